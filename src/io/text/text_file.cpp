#include "io/text/text_file.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/project/utf8_sequence.h"
#include "io/imports/dna_import_questions.h"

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

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) { return Utf8SequenceAt(text, i); }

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

bool TextDecoder::Feed(std::string_view bytes, bool last, std::string* out) {
    if (refused()) return false;
    if (held_.empty()) return Decode(bytes, last, out);
    // The bytes held back go first; joined with this piece they are at most a piece long.
    std::string joined = std::move(held_);
    held_.clear();
    joined.append(bytes);
    return Decode(joined, last, out);
}

bool TextDecoder::Decode(std::string_view bytes, bool last, std::string* out) {
    if (!started_) {
        // The file's start tells a UTF-16 file and the byte-order mark: held until three bytes are known.
        if (bytes.size() < 3 && !last) {
            held_.assign(bytes);
            return true;
        }
        started_ = true;
        if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
            refusal_ = file_name_ + ", line 1: the file is UTF-16 text; save it as UTF-8 (or ANSI) text. "
                                    "Nothing of the file was read.";
            return false;
        }
        // A text editor may put the byte-order mark before the first field; it is no part of it.
        if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    }
    if (out != nullptr) out->reserve(out->size() + bytes.size());
    std::size_t run = 0;  // start of the bytes not yet copied, all of them text as they stand
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if (IsRefusedControl(c, check_)) {
                refusal_ = Refusal(file_name_, line_, c);
                return false;
            }
            if (c == '\n') ++line_;
            ++i;
            continue;
        }
        // A sequence is at most four bytes long: one that the piece may have cut waits for the next.
        if (!last && bytes.size() - i < 4) break;
        if (const std::size_t length = Utf8SequenceLength(bytes, i); length > 0) {
            i += length;
            continue;
        }
        // Only this byte is not UTF-8: it alone is read as Windows-1252.
        if (out != nullptr) {
            out->append(bytes.substr(run, i - run));
            AppendWindows1252(*out, c);
        }
        if (fallback_lines_.empty() || fallback_lines_.back() != line_) fallback_lines_.push_back(line_);
        run = ++i;
    }
    if (out != nullptr) out->append(bytes.substr(run, i - run));
    held_.assign(bytes.substr(i));
    return true;
}

std::string TextDecoder::Notice() const {
    if (refused() || fallback_lines_.empty()) return {};
    return file_name_ + ", " + LineList(fallback_lines_) +
           ": characters that are not UTF-8 were read as Windows-1252. Check the names on " +
           (fallback_lines_.size() == 1 ? "this line." : "these lines.");
}

DecodedText DecodeText(std::string_view bytes, const std::string& file_name, TextCheck check) {
    DecodedText result;
    TextDecoder decoder(file_name, check);
    if (!decoder.Feed(bytes, true, &result.text)) {
        result = DecodedText{};
        result.refused = true;
        result.refusal = decoder.refusal();
        return result;
    }
    result.notice = decoder.Notice();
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

TextFile CheckTextFile(const std::filesystem::path& path, TextCheck check, std::size_t* size) {
    TextFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) return file;
    TextDecoder decoder(path.filename().string(), check);
    std::string piece(std::size_t{1} << 20, '\0');
    std::size_t total = 0;
    for (;;) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) return file;
        total += got;
        const bool last = got < piece.size();
        if (!decoder.Feed(std::string_view(piece).substr(0, got), last, nullptr)) break;
        if (last) break;
    }
    file.status = decoder.refused() ? TextFileStatus::kRefused : TextFileStatus::kRead;
    file.refusal = decoder.refusal();
    file.notice = decoder.Notice();
    if (size != nullptr) *size = total;
    return file;
}

DecodedFileBuffer::DecodedFileBuffer(const std::filesystem::path& path, TextCheck check, std::size_t piece,
                                     std::size_t checked_size)
    : file_(path, std::ios::binary),
      decoder_(path.filename().string(), check),
      file_name_(path.filename().string()),
      checked_size_(checked_size) {
    // No piece larger than the file: most files read here are far smaller than a piece, and a piece
    // of a megabyte made for each would cost more than reading it. One byte more than the file holds,
    // so that the first read already finds its end; a file that grew since is read on piece by piece.
    std::size_t size = piece < 1 ? 1 : piece;
    if (file_.is_open()) {
        file_.seekg(0, std::ios::end);
        const std::streamoff end = file_ ? static_cast<std::streamoff>(file_.tellg()) : -1;
        file_.clear();
        file_.seekg(0, std::ios::beg);
        if (end >= 0 && static_cast<std::uintmax_t>(end) < size) size = static_cast<std::size_t>(end) + 1;
    }
    bytes_.resize(size);
}

DecodedFileBuffer::int_type DecodedFileBuffer::underflow() {
    if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
    text_.clear();
    // A piece may decode to nothing yet (bytes held back): read on until there is text or the end.
    while (text_.empty() && !done_) {
        if (!file_.is_open()) {
            done_ = failed_ = true;
            break;
        }
        file_.read(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
        const auto got = static_cast<std::size_t>(file_.gcount());
        if (file_.bad()) {
            done_ = failed_ = true;
            break;
        }
        read_size_ += got;
        const bool last = got < bytes_.size();
        if (last && checked_size_ != kUnknownSize && read_size_ != checked_size_) {
            changed_ = file_name_ + ", line 1: the file changed after it was checked (it held " +
                       std::to_string(checked_size_) + " bytes, now " + std::to_string(read_size_) +
                       "). Nothing of the file was read.";
            text_.clear();
            done_ = failed_ = true;
            break;
        }
        if (!decoder_.Feed(std::string_view(bytes_).substr(0, got), last, &text_)) {
            text_.clear();  // a refused file gives no text past the refusal
            done_ = failed_ = true;
            break;
        }
        done_ = last;
    }
    if (text_.empty()) {
        setg(nullptr, nullptr, nullptr);
        return traits_type::eof();
    }
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(*gptr());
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
