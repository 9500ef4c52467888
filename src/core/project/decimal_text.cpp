#include "core/project/decimal_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

bool ReadLeadingNumber(std::string_view text, double& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own for '+', and reads "inf"/"nan": both kept out here.
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) return false;
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

int ReplaceCommas(std::string& text) {
    // A comma byte never occurs inside a multibyte UTF-8 character, so a byte walk is safe.
    int count = 0;
    for (char& ch : text) {
        if (ch == ',') {
            ch = '.';
            ++count;
        }
    }
    return count;
}

double ParseDecimal(std::string_view text) {
    std::string copy(text);
    const int commas = ReplaceCommas(copy);
    double value = 0.0;
    if (commas <= 1 && ReadLeadingNumber(copy, value) && value != 0.0) return value;
    // Only these spellings count as a real zero; anything else that reads as 0 is not a number.
    static constexpr std::array<std::string_view, 6> zeros = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
    for (std::string_view zero : zeros)
        if (copy == zero) return 0.0;
    return -1.0;
}

std::string FormatReal(double value) {
    std::ostringstream out;
    out << value;
    return out ? out.str() : std::string();
}

std::string FormatInt(long long value) {
    std::ostringstream out;
    out << value;
    return out ? out.str() : std::string();
}
