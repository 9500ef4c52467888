#include "core/project/message_name.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/project/utf8_sequence.h"

namespace {

// Where two alike names differ past the cut, each shows this many characters from its start, and
// this many before and from the first place where they differ.
constexpr std::size_t kHeadCharacters = 30;
constexpr std::size_t kAroundCharacters = 10;

// One character of the name (or one byte that is none) as a message shows it.
struct Shown {
    std::string text;
    std::size_t width = 1;  // the characters it shows
};

// kExact shows every byte that is not UTF-8 by its value and doubles a backslash, so that two
// different names never show alike.
enum class Form { kReadable, kExact };

// Characters that steer the direction of the text around them: shown, they could make a message
// read in another order than it is written.
bool SteersDirection(char32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

Shown Escape(const char* format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    const std::string shown(text);
    return {shown, shown.size()};
}

std::vector<Shown> ShownCharacters(std::string_view name, Form form) {
    std::vector<Shown> shown;
    for (std::size_t i = 0; i < name.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceAt(name, i, &code);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(name[i]);
            shown.push_back(form == Form::kExact ? Escape("\\x%02X", byte) : Shown{"\xEF\xBF\xBD", 1});
            ++i;
            continue;
        }
        if (code == '\t') shown.push_back({"\\t", 2});
        else if (code == '\n') shown.push_back({"\\n", 2});
        else if (code == '\r') shown.push_back({"\\r", 2});
        else if (code < 0x20 || code == 0x7F) shown.push_back(Escape("\\x%02X", static_cast<unsigned>(code)));
        else if ((code >= 0x80 && code <= 0x9F) || SteersDirection(code))
            shown.push_back(Escape("\\u%04X", static_cast<unsigned>(code)));
        else if (code == '\\' && form == Form::kExact) shown.push_back({"\\\\", 2});
        else shown.push_back({std::string(name.substr(i, length)), 1});
        i += length;
    }
    return shown;
}

// The characters of `shown` from `begin` while their width stays within `characters`; `end` is
// where it stopped.
std::string Take(const std::vector<Shown>& shown, std::size_t begin, std::size_t characters, std::size_t& end) {
    std::string text;
    std::size_t width = 0;
    for (end = begin; end < shown.size() && width + shown[end].width <= characters; ++end) {
        width += shown[end].width;
        text += shown[end].text;
    }
    return text;
}

std::string Cut(const std::vector<Shown>& shown) {
    std::size_t end = 0;
    std::string text = Take(shown, 0, kMessageNameCharacters, end);
    if (end < shown.size()) text += "...";
    return text;
}

// The name's start, then what lies around `differ`, the first character in which it differs from
// the other name; `before` is where that stretch starts, the same for both names, as the characters
// before `differ` are the same in both.
std::string AroundDifference(const std::vector<Shown>& shown, std::size_t head_end, std::size_t before,
                             std::size_t differ) {
    std::string text;
    for (std::size_t i = 0; i < head_end; ++i) text += shown[i].text;
    if (before > head_end) text += "...";
    for (std::size_t i = before; i < differ && i < shown.size(); ++i) text += shown[i].text;
    std::size_t end = differ;
    if (differ < shown.size()) {
        // At least the character that differs, however wide its escape.
        text += shown[differ].text;
        text += Take(shown, differ + 1, kAroundCharacters > shown[differ].width ? kAroundCharacters - shown[differ].width : 0, end);
    }
    if (end < shown.size()) text += "...";
    return text;
}

}  // namespace

std::string MessageName(std::string_view name) { return Cut(ShownCharacters(name, Form::kReadable)); }

std::string QuotedMessageName(std::string_view name) { return "\"" + MessageName(name) + "\""; }

std::pair<std::string, std::string> MessageNames(std::string_view first, std::string_view second) {
    std::pair<std::string, std::string> shown{MessageName(first), MessageName(second)};
    if (first == second || shown.first != shown.second) return shown;
    for (const Form form : {Form::kReadable, Form::kExact}) {
        const std::vector<Shown> a = ShownCharacters(first, form);
        const std::vector<Shown> b = ShownCharacters(second, form);
        std::size_t differ = 0;
        while (differ < a.size() && differ < b.size() && a[differ].text == b[differ].text) ++differ;
        const std::size_t differ_width = std::max(differ < a.size() ? a[differ].width : 0,
                                                  differ < b.size() ? b[differ].width : 0);
        std::size_t width = differ_width;
        for (std::size_t i = 0; i < differ; ++i) width += a[i].width;
        if (width <= kMessageNameCharacters) {
            shown = {Cut(a), Cut(b)};  // the cut shows the difference
        } else {
            std::size_t head_end = 0;
            (void)Take(a, 0, kHeadCharacters, head_end);
            std::size_t before = differ;
            for (std::size_t around = 0; before > head_end && around + a[before - 1].width <= kAroundCharacters; --before)
                around += a[before - 1].width;
            shown = {AroundDifference(a, head_end, before, differ), AroundDifference(b, head_end, before, differ)};
        }
        // Readable, two names can still look alike (a backslash written before "x1B" beside an escape).
        if (shown.first != shown.second) return shown;
    }
    // The exact form is one text per name; only "..." could make two cut texts alike.
    std::size_t end = 0;
    return {Take(ShownCharacters(first, Form::kExact), 0, std::string::npos, end),
            Take(ShownCharacters(second, Form::kExact), 0, std::string::npos, end)};
}

std::pair<std::string, std::string> QuotedMessageNames(std::string_view first, std::string_view second) {
    const auto [a, b] = MessageNames(first, second);
    return {"\"" + a + "\"", "\"" + b + "\""};
}
