#include "io/project_file_number.h"

#include <charconv>
#include <system_error>

namespace {

// Reads the leading decimal number; false when none starts the text (after blanks).
bool ReadLeading(std::string_view text, double& value) {
    std::size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n' || text[p] == '\r' ||
                               text[p] == '\v' || text[p] == '\f'))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || !((text[p] >= '0' && text[p] <= '9') || text[p] == '.')) return false;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(text.data() + p, text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc()) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace

double ParseNumber(std::string_view text) {
    double value = 0.0;
    return ReadLeading(text, value) ? value : -1.0;
}

double LeadingNumber(std::string_view text) {
    double value = 0.0;
    return ReadLeading(text, value) ? value : 0.0;
}
