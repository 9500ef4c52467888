/*
 * Reads a project file's text through a cursor that holds one piece of the input at a time, and
 * escapes, unescapes and names the values the file writes. TextCursor reads from the stream only
 * when a scan reaches the end of what it holds, first dropping what lies before the current line
 * and counting the line breaks it drops so line numbers stay right. Every read steps one offset
 * through the held text, so a view it returns stands only until the next call that reads on. The
 * free functions escape text, strip quotes and name extra persons.
 */
#include "io/project_file/project_file_text.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cstring>
#include <cmath>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/project/written_number.h"

namespace project_file {
namespace {

constexpr char kEscape = '\x1b';

bool IsSpace(char c) {
    // A table: words are scanned character by character over the whole of a large file.
    static constexpr auto kSpace = [] {
        std::array<bool, 256> table{};
        // The six characters the C locale counts as space; every other byte, those above 127
        // included, is not.
        for (const unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) table[c] = true;
        return table;
    }();
    // The cast through unsigned char makes bytes above 127 index the table instead of going
    // negative.
    return kSpace[static_cast<unsigned char>(c)];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line breaks in [p, end): sixteen characters at a time where the processor allows, since every
// character of a large file passes here once.
std::size_t CountLineBreaks(const char* p, const char* end) {
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128i line_break = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Each byte equal to a line break sets one bit of the 16-bit mask, so a chunk holding
        // three breaks gives a mask with three bits set.
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, line_break)));
        count += static_cast<std::size_t>(std::bitset<16>(mask).count());
    }
#endif
    // The last fewer than sixteen characters, or every character when SSE2 is not there.
    for (; p < end; ++p) count += *p == '\n';
    return count;
}

std::string_view StripCr(std::string_view s) {
    // Only one carriage return is removed, so a CRLF line reads like an LF one.
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

}  // namespace

// A piece of zero is raised to one: sgetn asked for no bytes gets none, which More would take as
// the end of the input.
TextCursor::TextCursor(std::istream& in, std::size_t piece) : stream_(&in), piece_(piece < 1 ? 1 : piece) {}

bool TextCursor::More(std::size_t needed) {
    // Reads on until the held text reaches past offset `needed`; false once the stream gives no
    // more, with everything read still held.
    while (needed >= data_.size()) {
        std::streambuf* source = stream_ != nullptr ? stream_->rdbuf() : nullptr;
        if (source == nullptr) return false;
        // What lies before the current line has been read past; the line itself stays, so that the
        // last line of the input can still be looked at once the input ends.
        if (const std::size_t drop = LineStart(pos_); drop > 0) {
            // The breaks in the dropped text are counted before it goes, since LineNumber counts
            // only held text; afterwards every held offset moves down by `drop`.
            CountLines(drop);
            buffer_.erase(0, drop);
            dropped_ += drop;
            pos_ -= drop;
            counted_ -= drop;
            needed -= drop;
        }
        const std::size_t size = buffer_.size();
        // Grows the buffer by a whole piece, reads into its end, then shrinks it back to the bytes
        // actually got.
        buffer_.resize(size + piece_);
        const std::streamsize got = source->sgetn(buffer_.data() + size, static_cast<std::streamsize>(piece_));
        buffer_.resize(size + static_cast<std::size_t>(got > 0 ? got : 0));
        // The view is taken again because erasing and resizing the string can move its characters.
        data_ = buffer_;
        if (got <= 0) {
            // The stream is forgotten, so no later call tries to read from it again.
            stream_ = nullptr;
            return false;
        }
        any_read_ = true;
        // Kept for EndsInLineBreak, since the held text can later be dropped whole.
        last_read_ = buffer_.back();
    }
    return true;
}

void TextCursor::CountLines(std::size_t offset) const {
    // Counts only the breaks between counted_ and `offset`, so each held character is counted once
    // however often the line number is asked for.
    offset = std::min(offset, data_.size());
    if (offset <= counted_) return;
    line_ += static_cast<int>(CountLineBreaks(data_.data() + counted_, data_.data() + offset));
    counted_ = offset;
}

std::size_t TextCursor::LineStart(std::size_t offset) const {
    // The offset just past the last line break before `offset`, or 0 when there is none; e.g. text
    // "ab\ncd" with offset 4 gives 3.
    const std::size_t found = data_.substr(0, std::min(offset, data_.size())).rfind('\n');
    return found == std::string_view::npos ? 0 : found + 1;
}

int TextCursor::LineNumber() const {
    CountLines(pos_);
    return line_;
}

std::size_t TextCursor::LineEnd() {
    std::size_t scanned = 0;  // from the cursor on: a relative offset, unchanged when a piece is read
    for (;;) {
        const std::size_t nl = data_.find('\n', pos_ + scanned);
        if (nl != std::string_view::npos) return nl;
        // Nothing held from the cursor on is a line break; the next search starts after it once
        // another piece is in.
        scanned = data_.size() - pos_;
        if (!More(data_.size())) return data_.size();
    }
}

// The scanning loops work on local pointers: the characters they read could otherwise alias the
// cursor's own members, which would then be loaded again for every character.
std::size_t TextCursor::TokenLength() {
    std::size_t length = 0;
    for (;;) {
        const char* const start = data_.data() + pos_;
        const char* const end = data_.data() + data_.size();
        const char* p = start + length;
        while (p < end && !IsSpace(*p)) ++p;
        length = static_cast<std::size_t>(p - start);
        // A word running to the end of the held text may go on in the next piece, so more is read
        // and the scan resumes after the characters already passed.
        if (p < end || !More(pos_ + length)) return length;
    }
}

std::optional<std::string_view> TextCursor::LineView() {
    if (AtEnd()) return std::nullopt;
    return RestView();
}

std::optional<std::string> TextCursor::Line() {
    const auto line = LineView();
    if (!line) return std::nullopt;
    // Copied, since the view points into a buffer that a later read can move.
    return std::string(*line);
}

void TextCursor::SkipSpace() {
    for (;;) {
        const char* const begin = data_.data();
        const char* const end = begin + data_.size();
        const char* p = begin + pos_;
        while (p < end && IsSpace(*p)) ++p;
        pos_ = static_cast<std::size_t>(p - begin);
        if (p < end || !More(pos_)) return;
    }
}

std::optional<std::string_view> TextCursor::WordView() {
    SkipSpace();
    if (AtEnd()) return std::nullopt;
    const std::size_t length = TokenLength();
    // The view is taken after TokenLength, which may read on and move the held text.
    const std::string_view word = data_.substr(pos_, length);
    pos_ += length;
    return word;
}

std::optional<std::string> TextCursor::Word() {
    const auto word = WordView();
    if (!word) return std::nullopt;
    return std::string(*word);
}

// A number never spans a blank. Read from a piece that ends inside its word, a number could come out
// shorter than the whole text gives it: a number that did not stop at a blank is read again once the
// whole word is held.
std::optional<long long> TextCursor::Integer() {
    SkipSpace();
    if (AtEnd()) return std::nullopt;
    // A first pass whose number does not stop at a blank reads the whole word and tries again with
    // `held` set; e.g. "12" ending a piece could begin "1234".
    for (bool held = false;; held = true) {
        std::size_t p = pos_;
        bool negative = false;
        // The sign is taken here and from_chars reads the digits alone: from_chars takes no '+',
        // and a '-' after the sign is refused below, so "+7" gives 7 while "--7" gives nothing.
        if (data_[p] == '+' || data_[p] == '-') {
            negative = data_[p] == '-';
            ++p;
        }
        long long value = 0;
        const char* first = data_.data() + p;
        const char* last = data_.data() + data_.size();
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (!held && !(ptr < last && IsSpace(*ptr))) {
            TokenLength();
            continue;
        }
        // On failure pos_ stays put, so the caller can read the same text another way.
        if (ec != std::errc() || (first < last && *first == '-')) return std::nullopt;
        // pos_ moves only past the digits, so "12abc" gives 12 and leaves "abc" for the next read.
        pos_ = static_cast<std::size_t>(ptr - data_.data());
        return negative ? -value : value;
    }
}

std::optional<double> TextCursor::Real() {
    SkipSpace();
    if (AtEnd()) return std::nullopt;
    for (bool held = false;; held = true) {
        std::size_t p = pos_;
        bool negative = false;
        if (data_[p] == '+' || data_[p] == '-') {
            negative = data_[p] == '-';
            ++p;
        }
        // A sign at the very end of the held text may be followed by digits in the next piece.
        if (p >= data_.size() && !held) {
            TokenLength();
            continue;
        }
        // Only decimal notation, as a stream reads it: no "inf", "nan" or hexadecimal forms.
        if (p >= data_.size() || !(IsDigit(data_[p]) || data_[p] == '.')) return std::nullopt;
        double value = 0.0;
        const char* first = data_.data() + p;
        const char* last = data_.data() + data_.size();
        // The general format takes fixed and exponent forms, e.g. "1.5e3" gives 1500, while
        // "1e999" comes back out of range.
        auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
        if (!held && !(ptr < last && IsSpace(*ptr))) {
            TokenLength();
            continue;
        }
        if (ec == std::errc::result_out_of_range) {
            // Keep the stream's behaviour of taking the number's text; an out-of-range value is not a value.
            return std::nullopt;
        }
        if (ec != std::errc()) return std::nullopt;
        pos_ = static_cast<std::size_t>(ptr - data_.data());
        return negative ? -value : value;
    }
}

std::string_view TextCursor::RestView() {
    if (AtEnd()) return {};
    const std::size_t end = LineEnd();
    const std::string_view rest = StripCr(data_.substr(pos_, end - pos_));
    // The cursor steps over the line break; at the end of input it stays at the end.
    pos_ = end == data_.size() ? end : end + 1;
    return rest;
}

std::string TextCursor::Rest() { return std::string(RestView()); }

std::optional<std::string> TextCursor::UntilTab() {
    std::size_t length = 0;
    for (;;) {
        while (pos_ + length < data_.size() && data_[pos_ + length] != '\t' && data_[pos_ + length] != '\n') ++length;
        // `length` counts from pos_, so it stays right when More drops text before the line.
        if (pos_ + length < data_.size() || !More(pos_ + length)) break;
    }
    // No tab before the line break or the end of input: nothing is taken and the cursor stays put.
    if (pos_ + length >= data_.size() || data_[pos_ + length] != '\t') return std::nullopt;
    std::string value(data_.substr(pos_, length));
    pos_ += length + 1;
    return value;
}

bool TextCursor::SkipPast(char c) {
    for (;;) {
        const std::size_t p = data_.find(c, pos_);
        if (p != std::string_view::npos) {
            pos_ = p + 1;
            return true;
        }
        // Nothing found in the held text: all of it is passed, and the search goes on in the next
        // piece.
        pos_ = data_.size();
        if (!More(pos_)) return false;
    }
}

std::optional<char> TextCursor::Peek() {
    if (AtEnd()) return std::nullopt;
    // The next character as it stands, blanks included; nothing is consumed.
    return data_[pos_];
}

std::string_view TextCursor::PeekRawRest() {
    if (AtEnd()) return {};
    const std::size_t end = LineEnd();
    // Keeps any trailing carriage return and leaves the cursor where it is.
    return data_.substr(pos_, end - pos_);
}

std::string_view TextCursor::PeekRest() { return StripCr(PeekRawRest()); }

std::string_view TextCursor::PeekWord() {
    // Blanks before the word are consumed; the word itself is not.
    SkipSpace();
    if (AtEnd()) return {};
    const std::size_t length = TokenLength();  // may read on, which moves the text held
    return data_.substr(pos_, length);
}

void TextCursor::SkipToEnd() {
    // Reads every remaining piece; More keeps the current line, so the input's last line is still
    // held for LastLine.
    pos_ = data_.size();
    while (More(pos_)) pos_ = data_.size();
}

// True only when nothing was ever held: no text dropped and none held now.
bool TextCursor::InputEmpty() const { return dropped_ == 0 && data_.empty(); }

bool TextCursor::EndsInLineBreak() const {
    if (!data_.empty()) return data_.back() == '\n';
    // Once the held text is all dropped, e.g. after reading past a final line break, the last byte
    // read tells whether the input ended with one.
    return any_read_ && last_read_ == '\n';
}

// The text after the last held line break, without a trailing carriage return; empty when the
// input ends in a line break.
std::string_view TextCursor::LastLine() const { return StripCr(data_.substr(LineStart(data_.size()))); }

std::string QuotedText(const std::string& line) {
    // Drops the first and last characters without looking at them: a line of a quote, "ab" and a
    // quote gives "ab", and a line of one character gives empty.
    if (line.size() < 2) return {};
    return line.substr(1, line.size() - 2);
}

std::string ValueText(const std::string& rest) {
    if (rest.empty()) return {};
    // Drops the first character only; an empty rest gives empty.
    return rest.substr(1);
}

std::string FormatGeneral(double value, int digits) { return WrittenNumberText(value, digits); }

// Writes line breaks, carriage returns and, when asked, tabs as the escape followed by n, r or t,
// and doubles the escape itself, so the result holds no line break; e.g. "a", a line break, "b"
// gives "a", the escape, "nb".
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

// Reverses EncodeText: the escape followed by n, r or t gives the character it stands for,
// followed by another escape gives one escape, by e gives nothing, and by any other character
// gives that character alone.
std::string DecodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape that is the last character is kept as it is.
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

// Puts one escape before the character at `index`, e.g. "ab" with index 0 becomes the escape then
// "ab"; an index past the end leaves the text unchanged.
std::string ProtectCharacter(std::string_view encoded, std::size_t index) {
    if (index >= encoded.size()) return std::string(encoded);
    std::string out(encoded.substr(0, index));
    out += kEscape;
    out += encoded.substr(index);
    return out;
}

namespace {

constexpr std::string_view kExtraFemale = "Extra Female ";
constexpr std::string_view kExtraMale = "Extra Male ";

}  // namespace

std::string ExtraPersonName(int number, int extra_females) {
    // Females are numbered first and males go on after them, each from 1: with extra_females 2,
    // number 2 gives "Extra Female 2" and number 3 gives "Extra Male 1".
    if (number <= extra_females) return std::string(kExtraFemale) + std::to_string(number);
    // A negative extra_females counts as zero for the males.
    return std::string(kExtraMale) + std::to_string(number - std::max(extra_females, 0));
}

// Reads a name made by ExtraPersonName back to its number within its sex, or 0 when the text is no
// such name; `female` is set before the digits are checked, so it means something only with a
// nonzero result.
int ExtraPersonMarker(std::string_view text, bool& female) {
    female = text.substr(0, kExtraFemale.size()) == kExtraFemale;
    const std::size_t prefix = female ? kExtraFemale.size() : kExtraMale.size();
    if (!female && text.substr(0, kExtraMale.size()) != kExtraMale) return 0;
    const std::string_view digits = text.substr(prefix);
    // An empty number, a leading zero or more than six digits is refused, so each number has one
    // spelling and k stays at most 999999.
    if (digits.empty() || digits.size() > 6 || digits.front() == '0') return 0;
    int k = 0;
    for (char c : digits) {
        // Any character after the digits refuses the whole text, e.g. "Extra Male 3a".
        if (c < '0' || c > '9') return 0;
        k = k * 10 + (c - '0');
    }
    return k;
}

}  // namespace project_file
