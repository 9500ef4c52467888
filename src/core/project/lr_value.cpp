#include "core/project/lr_value.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <limits>

namespace {

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn10 = 2.30258509299404568402;

std::string General(double value, int digits) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                 std::clamp(digits, 1, 17));
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

}  // namespace

void LrProduct::Rescale() {
    int e = 0;
    mantissa_ = std::frexp(mantissa_, &e);
    exponent_ += e;
}

double LrProduct::ScaledValue() const {
    const long long e = std::clamp<long long>(exponent_, INT_MIN / 2, INT_MAX / 2);
    return std::ldexp(mantissa_, static_cast<int>(e));
}

double LrProduct::Log() const {
    if (mantissa_ == 0.0) return -std::numeric_limits<double>::infinity();
    return std::log(mantissa_) + static_cast<double>(exponent_) * kLn2;
}

bool LrProduct::InRange() const {
    if (!std::isfinite(mantissa_)) return true;  // a factor was inf or NaN: that is the product
    const double v = Value();
    if (!std::isfinite(v)) return false;
    if (v == 0.0) return mantissa_ == 0.0;
    return std::fabs(v) >= DBL_MIN;
}

bool LrFits(double lr, double ln_lr) {
    if (std::isnan(ln_lr)) return true;
    if (!std::isfinite(lr)) return false;
    if (lr == 0.0) return ln_lr == -std::numeric_limits<double>::infinity();
    return lr >= DBL_MIN;
}

double LrLog(double lr, double ln_lr) { return LrFits(lr, ln_lr) ? std::log(lr) : ln_lr; }

bool LrMeetsLimit(double lr, double ln_lr, double limit) {
    if (LrFits(lr, ln_lr)) return LrMeetsLimit(lr, limit);
    if (std::isnan(limit)) return false;
    // ln_lr is a number here (LrFits holds for NaN): a positive LR or 0 (-inf).
    if (!(limit > 0.0)) return true;
    return ln_lr >= std::log(limit) - kLrLimitTolerance;
}

bool LrExceedsLimit(double lr, double ln_lr, double limit) {
    if (LrFits(lr, ln_lr)) return LrExceedsLimit(lr, limit);
    if (std::isnan(limit)) return false;
    if (limit < 0.0) return true;
    if (limit == 0.0) return ln_lr > -std::numeric_limits<double>::infinity();
    return ln_lr > std::log(limit) + kLrLimitTolerance;
}

bool LrGreater(double lr_a, double ln_a, double lr_b, double ln_b) {
    if (LrFits(lr_a, ln_a) && LrFits(lr_b, ln_b)) return lr_a > lr_b;
    return LrLog(lr_a, ln_a) > LrLog(lr_b, ln_b);
}

std::string LrText(double lr, double ln_lr, int digits) {
    if (LrFits(lr, ln_lr)) return General(lr, digits);
    // No finite log to read a mantissa from: the LR is infinite or 0 (or not a number) itself.
    if (!std::isfinite(ln_lr)) return General(std::exp(ln_lr), digits);
    const double log10 = ln_lr / kLn10;
    double exponent = std::floor(log10);
    std::string m = General(std::pow(10.0, log10 - exponent), digits);
    // Rounded to the digits asked for, the mantissa may reach 10 ("10", or "1e+01" at one digit):
    // it is then 1 with the next exponent.
    double rounded = 0.0;
    std::from_chars(m.data(), m.data() + m.size(), rounded);
    if (rounded >= 10.0) {
        exponent += 1.0;
        m = General(1.0, digits);
    }
    // The exponent as the integer it is, without a conversion that a log beyond the range of the
    // integer types would make undefined.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(exponent), std::chars_format::fixed, 0);
    std::string e_text = r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
    if (e_text.size() < 2) e_text = "0" + e_text;
    return m + (exponent < 0.0 ? "e-" : "e+") + e_text;
}

double LogSumExp(const double* ln_values, int count, double ln_rest) {
    double top = ln_rest;
    for (int i = 0; i < count; ++i) top = std::max(top, ln_values[i]);
    if (top == -std::numeric_limits<double>::infinity()) return top;
    if (!std::isfinite(top)) return top;
    double sum = ln_rest == -std::numeric_limits<double>::infinity() ? 0.0 : std::exp(ln_rest - top);
    for (int i = 0; i < count; ++i) sum += std::exp(ln_values[i] - top);
    return top + std::log(sum);
}
