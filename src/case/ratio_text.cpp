#include "case/ratio_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Mantissa(double value, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
  return buffer;
}

}  // namespace

std::string RatioTextFromLog(double ln_value, int precision) {
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  const double log10_value = ln_value / std::log(10.0);
  double exponent = std::floor(log10_value);
  std::string mantissa = Mantissa(std::pow(10.0, log10_value - exponent), precision);
  if (std::atof(mantissa.c_str()) >= 10.0 || mantissa.find('e') != std::string::npos) {  // rounded up to 10
    exponent += 1.0;
    mantissa = Mantissa(std::pow(10.0, log10_value - exponent), precision);
  }
  const long long e = static_cast<long long>(exponent);
  char power[32];
  std::snprintf(power, sizeof power, "e%c%02lld", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return mantissa + power;
}

void LogProduct::Multiply(double factor) {
  if (factor == 0.0) {
    zero_ = true;
    return;
  }
  product_ *= factor;
  log_ += std::log(factor);
}

bool LogProduct::OutOfRange() const {
  return !zero_ && std::isfinite(log_) && (std::isinf(product_) || product_ == 0.0);
}
