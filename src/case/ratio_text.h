#pragma once
// Text of a product of many ratios (an LR, a 1/RMP) that may lie beyond the range of a double: the
// case windows keep its natural logarithm and show it from there, in the form "%g" gives numbers
// in range ("8.67361738e+341").

#include <string>

// The value exp(ln_value) with `precision` significant digits; ln_value must be finite.
std::string RatioTextFromLog(double ln_value, int precision);

// A running product kept as a logarithm beside the plain product.
class LogProduct {
 public:
  // Multiplies by a factor that is 0 or above.
  void Multiply(double factor);
  double Value() const { return zero_ ? 0.0 : product_; }
  // Whether the plain product left the range of a double while the true value did not.
  bool OutOfRange() const;
  double Log() const { return log_; }

 private:
  double product_ = 1.0;
  double log_ = 0.0;
  bool zero_ = false;
};

// The product's text: `in_range` formats a value a double holds; otherwise the text comes from the
// logarithm with `precision` significant digits.
template <class Format>
std::string ProductText(const LogProduct& product, int precision, Format in_range) {
  return product.OutOfRange() ? RatioTextFromLog(product.Log(), precision) : in_range(product.Value());
}
