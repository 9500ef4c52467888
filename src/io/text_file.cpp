#include "io/text_file.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "io/dna_import_questions.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kLinesNamed = 5;  // a message names at most this many lines

void AppendWindows1252(std::string& out, unsigned char c) {
    // 0x80..0x9F differ from Latin-1; the five unassigned bytes stay as their C1 controls.
    static const uint16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    const uint32_t code = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsRefusedControl(unsigned char c, TextCheck check) {
    if (c == 0) return true;
    if (check == TextCheck::kNoNul) return false;
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

std::string Hex(unsigned char c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned>(c));
    return buffer;
}

std::string Refusal(const std::string& file_name, int line, unsigned char c) {
    const std::string what = c == 0 ? "a NUL byte: this is not a text file"
                                    : "the control character " + Hex(c) + " where names stand: this is not a text file";
    return file_name + ", line " + std::to_string(line) + ": " + what + ". Nothing of the file was read.";
}

std::string LineList(const std::vector<int>& lines) {
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size() && i < kLinesNamed; ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > kLinesNamed) text += " and " + std::to_string(lines.size() - kLinesNamed) + " more";
    return text;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const std::size_t n = text.size();
    if (i >= n) return 0;
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t follow = 0;
    uint32_t code = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        follow = 1;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        follow = 2;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        follow = 3;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (follow >= n - i) return 0;  // the sequence runs past the end
    for (std::size_t k = 1; k <= follow; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        code = (code << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[follow] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return follow + 1;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) AppendWindows1252(out, static_cast<unsigned char>(c));
    return out;
}

std::string ControlCharacterRefusal(std::string_view text, const std::string& file_name) {
    int line = 1;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') ++line;
        if (IsRefusedControl(c, TextCheck::kNames)) return Refusal(file_name, line, c);
    }
    return {};
}

DecodedText DecodeText(std::string_view bytes, const std::string& file_name, TextCheck check) {
    DecodedText result;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        result.refused = true;
        result.refusal = file_name + ", line 1: the file is UTF-16 text; save it as UTF-8 (or ANSI) text. "
                                     "Nothing of the file was read.";
        return result;
    }
    // A text editor may put the byte-order mark before the first field; it is no part of it.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());

    result.text.reserve(bytes.size());
    std::vector<int> fallback_lines;
    int line = 1;
    std::size_t run = 0;  // start of the bytes not yet copied, all of them text as they stand
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if (IsRefusedControl(c, check)) {
                result = DecodedText{};
                result.refused = true;
                result.refusal = Refusal(file_name, line, c);
                return result;
            }
            if (c == '\n') ++line;
            ++i;
            continue;
        }
        if (const std::size_t length = Utf8SequenceLength(bytes, i); length > 0) {
            i += length;
            continue;
        }
        // Only this byte is not UTF-8: it alone is read as Windows-1252.
        result.text.append(bytes.substr(run, i - run));
        AppendWindows1252(result.text, c);
        if (fallback_lines.empty() || fallback_lines.back() != line) fallback_lines.push_back(line);
        run = ++i;
    }
    result.text.append(bytes.substr(run));
    if (!fallback_lines.empty())
        result.notice = file_name + ", " + LineList(fallback_lines) +
                        ": characters that are not UTF-8 were read as Windows-1252. Check the names on " +
                        (fallback_lines.size() == 1 ? "this line." : "these lines.");
    return result;
}

TextFile ReadTextFile(const std::filesystem::path& path, TextCheck check) {
    TextFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) return file;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return file;
    DecodedText decoded = DecodeText(bytes, path.filename().string(), check);
    file.status = decoded.refused ? TextFileStatus::kRefused : TextFileStatus::kRead;
    file.text = std::move(decoded.text);
    file.notice = std::move(decoded.notice);
    file.refusal = std::move(decoded.refusal);
    return file;
}

bool ReadImportFile(const std::filesystem::path& path, ImportQuestions& questions, std::string& text,
                    TextCheck check) {
    TextFile file = ReadTextFile(path, check);
    if (file.status == TextFileStatus::kUnreadable) return false;
    if (file.status == TextFileStatus::kRefused) {
        questions.Tell(file.refusal);
        return false;
    }
    if (!file.notice.empty()) questions.Tell(file.notice);
    text = std::move(file.text);
    return true;
}
