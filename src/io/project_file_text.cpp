#include "io/project_file_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace project_file {
namespace {

constexpr char kEscape = '\x1b';

bool IsSpace(char c) {
    // A table: words are scanned character by character over the whole of a large file.
    static constexpr auto kSpace = [] {
        std::array<bool, 256> table{};
        for (const unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) table[c] = true;
        return table;
    }();
    return kSpace[static_cast<unsigned char>(c)];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view StripCr(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

}  // namespace

int TextCursor::LineNumber() const {
    const std::size_t end = std::min(pos_, text_.size());
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

std::optional<std::string_view> TextCursor::LineView() {
    if (AtEnd()) return std::nullopt;
    return RestView();
}

std::optional<std::string> TextCursor::Line() {
    const auto line = LineView();
    if (!line) return std::nullopt;
    return std::string(*line);
}

void TextCursor::SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

std::optional<std::string_view> TextCursor::WordView() {
    SkipSpace();
    if (AtEnd()) return std::nullopt;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
}

std::optional<std::string> TextCursor::Word() {
    const auto word = WordView();
    if (!word) return std::nullopt;
    return std::string(*word);
}

std::optional<long long> TextCursor::Integer() {
    SkipSpace();
    if (AtEnd()) return std::nullopt;
    std::size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-') {
        negative = text_[p] == '-';
        ++p;
    }
    long long value = 0;
    const char* first = text_.data() + p;
    const char* last = text_.data() + text_.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || (first < last && *first == '-')) return std::nullopt;
    pos_ = static_cast<std::size_t>(ptr - text_.data());
    return negative ? -value : value;
}

std::optional<double> TextCursor::Real() {
    SkipSpace();
    if (AtEnd()) return std::nullopt;
    std::size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-') {
        negative = text_[p] == '-';
        ++p;
    }
    // Only decimal notation, as a stream reads it: no "inf", "nan" or hexadecimal forms.
    if (p >= text_.size() || !(IsDigit(text_[p]) || text_[p] == '.')) return std::nullopt;
    double value = 0.0;
    const char* first = text_.data() + p;
    const char* last = text_.data() + text_.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Keep the stream's behaviour of taking the number's text; an out-of-range value is not a value.
        return std::nullopt;
    }
    if (ec != std::errc()) return std::nullopt;
    pos_ = static_cast<std::size_t>(ptr - text_.data());
    return negative ? -value : value;
}

std::string_view TextCursor::RestView() {
    if (AtEnd()) return {};
    const std::size_t nl = text_.find('\n', pos_);
    const std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
    const std::string_view rest = StripCr(text_.substr(pos_, end - pos_));
    pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
    return rest;
}

std::string TextCursor::Rest() { return std::string(RestView()); }

std::optional<std::string> TextCursor::UntilTab() {
    std::size_t p = pos_;
    while (p < text_.size() && text_[p] != '\t' && text_[p] != '\n') ++p;
    if (p >= text_.size() || text_[p] != '\t') return std::nullopt;
    std::string value(text_.substr(pos_, p - pos_));
    pos_ = p + 1;
    return value;
}

bool TextCursor::SkipPast(char c) {
    const std::size_t p = text_.find(c, pos_);
    if (p == std::string_view::npos) {
        pos_ = text_.size();
        return false;
    }
    pos_ = p + 1;
    return true;
}

std::string QuotedText(const std::string& line) {
    if (line.size() < 2) return {};
    return line.substr(1, line.size() - 2);
}

std::string ValueText(const std::string& rest) {
    if (rest.empty()) return {};
    return rest.substr(1);
}

std::string FormatGeneral(double value, int digits) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (ec != std::errc()) return {};
    return std::string(buffer, ptr);
}

std::string EncodeText(std::string_view text, bool escape_tab) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\n': out += kEscape; out += 'n'; break;
            case '\r': out += kEscape; out += 'r'; break;
            case '\t':
                if (escape_tab) {
                    out += kEscape;
                    out += 't';
                } else {
                    out += c;
                }
                break;
            case kEscape: out += kEscape; out += kEscape; break;
            default: out += c;
        }
    }
    return out;
}

std::string DecodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kEscape || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'e': break;  // stands for nothing: keeps an empty text from looking like a missing one
            default: out += c;
        }
    }
    return out;
}

std::string ProtectCharacter(std::string_view encoded, std::size_t index) {
    if (index >= encoded.size()) return std::string(encoded);
    std::string out(encoded.substr(0, index));
    out += kEscape;
    out += encoded.substr(index);
    return out;
}

}  // namespace project_file
