#include "io/imports/dna_import_text.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/project/message_name.h"

std::vector<std::string> SplitImportLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line ends where the text does; a CR before that end is a line break too, as
        // before any LF, so that it never becomes part of the last cell.
        if (end == std::string_view::npos) end = text.size();
        std::size_t stop = end;
        // CR LF ends the line as LF does, and so does the CR CR LF of a doubly converted file.
        while (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitTabFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string FieldAt(const std::vector<std::string>& fields, std::size_t i) {
    return i < fields.size() ? fields[i] : std::string();
}

std::vector<std::string> ColumnOfLines(const std::vector<std::string>& lines, std::size_t first, std::size_t column,
                                       bool to_empty_line) {
    std::vector<std::string> cells;
    for (std::size_t n = first; n < lines.size(); ++n) {
        if (to_empty_line && lines[n].empty()) break;
        cells.push_back(FieldAt(SplitTabFields(lines[n]), column));
    }
    return cells;
}

bool IsBlankLine(std::string_view line) {
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// Length of the number starting at text[0] (no white space), 0 when none.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) { ++i; ++digits; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) { ++i; ++digits; }
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t exp_digits = 0;
        while (j < text.size() && IsDigit(text[j])) { ++j; ++exp_digits; }
        if (exp_digits > 0) i = j;
    }
    return i;
}

}  // namespace

std::size_t LeadingDecimalLength(std::string_view text) {
    std::size_t skip = SkipSpace(text);
    std::size_t len = NumberLength(text.substr(skip));
    return len == 0 ? 0 : skip + len;
}

double LeadingDecimal(std::string_view text) {
    std::string_view rest = text.substr(SkipSpace(text));
    std::size_t len = NumberLength(rest);
    if (len == 0) return 0.0;
    std::string_view number = rest.substr(0, len);
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow or underflow; read it as the C library would
        value = std::strtod(std::string(number).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return 0.0;
    }
    (void)ptr;
    return negative ? -value : value;
}

namespace {

void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the entity starting at text[0] == '&'; returns its length, 0 when it is none.
std::size_t DecodeEntity(std::string_view text, std::string& out) {
    static const struct { std::string_view name; char value; } kNamed[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& e : kNamed) {
        if (text.substr(0, e.name.size()) == e.name) {
            out += e.value;
            return e.name.size();
        }
    }
    if (text.size() < 4 || text[1] != '#') return 0;
    bool hex = text[2] == 'x' || text[2] == 'X';
    std::size_t i = hex ? 3 : 2;
    unsigned long code = 0;
    std::size_t digits = 0;
    for (; i < text.size() && digits < 8; ++i, ++digits) {
        char c = text[i];
        int d;
        if (IsDigit(c)) d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(d);
    }
    if (digits == 0 || i >= text.size() || text[i] != ';') return 0;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    AppendUtf8(out, code);
    return i + 1;
}

}  // namespace

std::string DecodeXmlEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&') {
            std::size_t used = DecodeEntity(text.substr(i), out);
            if (used > 0) {
                i += used;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string QuoteForMessage(std::string_view text) { return QuotedMessageName(text); }
