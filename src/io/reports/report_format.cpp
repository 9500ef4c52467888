#include "io/reports/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/project/lr_value.h"
#include "ui/host.h"
#include "ui/services.h"

namespace {

// Precisions beyond what a double holds only add noise; the cap also keeps buffers bounded.
constexpr int kMaxPrecision = 60;

int ClampPrecision(int precision) { return std::clamp(precision, 0, kMaxPrecision); }

// As printf's "%.*g", "%.*e" or "%.*f" in the C locale, whatever locale the program runs in: a
// report must never write a decimal comma.
std::string Convert(std::chars_format format, int precision, double value) {
    char buffer[512];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, format, ClampPrecision(precision));
    if (r.ec != std::errc()) return std::string();
    return std::string(buffer, r.ptr);
}

}  // namespace

std::string PadSpaces(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 1u, ' '); }

std::string NowText() {
    // The host's clock, so that a scripted run dates its reports reproducibly.
    return NowText(ui::CurrentHostOrNull() != nullptr ? ui::Now() : std::time(nullptr));
}

std::string NowText(std::time_t when) {
    // Written out by hand rather than through strftime so that neither the locale nor the
    // platform can change the day and month names of a report.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return "\n";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  kDays[std::clamp(local.tm_wday, 0, 6)], kMonths[std::clamp(local.tm_mon, 0, 11)],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return buffer;
}

std::string FormatG(double value, int precision) { return Convert(std::chars_format::general, precision, value); }
std::string FormatE(double value, int precision) { return Convert(std::chars_format::scientific, precision, value); }
std::string FormatF(double value, int precision) { return Convert(std::chars_format::fixed, precision, value); }
std::string FormatDefault(double value, int precision) { return FormatG(value, precision); }

std::string SimplePosteriorText(double posterior) {
    if (posterior > 0.999999) return ">0.999999";
    if (posterior > 0.9999 && posterior < 0.999999) return FormatF(posterior, 6);
    return FormatG(posterior, 4);
}

std::string DetailedPosteriorText(double posterior, int decimals, int precision) {
    int d = ClampPrecision(decimals);
    if (std::pow(10.0, d) * (1.0 - posterior) < 1.0) return ">0." + std::string(d, '9');
    return FormatDefault(posterior, precision < 0 ? d : precision);
}

std::string LrFileText(double lr, double ln_lr) {
    std::string text = LrText(lr, ln_lr, 10);
    // The file's readers expect the exponent form of the Windows C runtime: at least three digits.
    std::size_t e = text.find('e');
    if (e != std::string::npos && e + 2 <= text.size()) {
        std::string digits = text.substr(e + 2);
        while (digits.size() < 3) digits.insert(0, 1, '0');
        text = text.substr(0, e + 2) + digits;
    }
    if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
    std::replace(text.begin(), text.end(), 'e', 'E');
    std::size_t mark = text.find('E');
    if (mark != std::string::npos) {
        std::size_t at = mark + 2;  // the first digit after the exponent's sign
        for (int dropped = 0; dropped < 2 && at < text.size() && text[at] == '0'; ++dropped)
            text.erase(at, 1);
    }
    return text;
}

std::optional<double> MarkerRatio(double likelihood, double reference_likelihood) {
    if (likelihood == -1.0 && reference_likelihood == -1.0) return 1.0;
    if (reference_likelihood == 0.0) return std::nullopt;
    double ratio = likelihood / reference_likelihood;
    if (!std::isfinite(ratio) || ratio < 0.0) return std::nullopt;
    return ratio;
}
