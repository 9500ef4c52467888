#include "case/ratio_text.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/project/lr_value.h"

std::string RatioTextFromLog(double ln_value, int precision) {
  // The one text of a value beyond the range of a double that every window, list and report writes.
  return LrText(std::numeric_limits<double>::infinity(), ln_value, precision);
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
