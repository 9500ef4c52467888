#include "core/project/written_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

std::string WrittenNumberText(double value, int digits) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

double AsWritten(double value, int digits) {
    if (!std::isfinite(value)) return value;
    const std::string text = WrittenNumberText(value, digits);
    double back = value;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back;
}

namespace {

double Sum(std::span<const double> frequencies) {
    double sum = 0.0;
    for (double f : frequencies) sum += f;
    return sum;
}

}  // namespace

bool SumsToOneAsWritten(std::span<const double> frequencies) {
    // Half a unit of each frequency's tenth significant digit, and an ulp of the sum per term.
    double written = 2.3e-16 * static_cast<double>(frequencies.size() + 1);
    for (double f : frequencies)
        if (f > 0.0) written += 0.5 * std::pow(10.0, std::floor(std::log10(f)) - (kFileFrequencyDigits - 1));
    return std::fabs(Sum(frequencies) - 1.0) <= written;
}

bool RescaleAsWritten(std::span<double> frequencies) {
    const double sum = Sum(frequencies);
    if (!(sum > 0.0) || !std::isfinite(sum)) return false;
    // Rounded to ten digits, frequencies divided by their sum add up to 1 within what the file's digits
    // allow, so one pass settles them; a second pass is there for sums that land on the very edge.
    for (int pass = 0; pass < 3 && !SumsToOneAsWritten(frequencies); ++pass) {
        const double by = Sum(frequencies);
        for (double& f : frequencies) f = AsWritten(f / by);
    }
    return true;
}
