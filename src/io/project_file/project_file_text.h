#pragma once
// The text layer of project files: a cursor with the reading primitives the format is defined by (line,
// word, integer, real, rest), numbers in the "C" notation whatever the user's locale, and the escaping that
// keeps line breaks and the format's own markers inside a single line.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace project_file {

// Reading primitives over a text held in memory or read from a stream in pieces. Every primitive that must
// find something fails (returns nullopt / false) at the end of the input instead of producing a value, so
// no loop driven by the file can outrun it. Lines may end in LF or CR LF; a CR before the LF is never part
// of a value. Read from a stream, the cursor holds one piece and the line it stands on, never the whole
// text: a view it returns stays valid only until the next primitive is called.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : data_(text) {}
    // Reads `in` from where it stands, `piece` characters at a time.
    explicit TextCursor(std::istream& in, std::size_t piece = kPiece);
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;

    bool AtEnd() { return !Have(0); }
    // How many characters were read past so far.
    std::size_t Offset() const { return dropped_ + pos_; }
    // 1-based number of the line the cursor is on (for messages).
    int LineNumber() const;

    // The characters up to the next line break, which is consumed. Fails at the end of the input.
    std::optional<std::string> Line();
    // The next blank-delimited word; blanks and line breaks before it are skipped.
    std::optional<std::string> Word();
    // The next integer / real as a stream reads it: leading blanks and line breaks skipped, the longest
    // number taken, what follows left for the next primitive. Fails when no number starts there.
    std::optional<long long> Integer();
    std::optional<double> Real();
    // The remainder of the current line (possibly empty); the line break is consumed. Never fails.
    std::string Rest();
    // The text up to the next TAB on the current line; the TAB is consumed. Fails when the line ends first.
    std::optional<std::string> UntilTab();
    // Line, Word and Rest as views, for readers of large sections that keep nothing.
    std::optional<std::string_view> LineView();
    std::optional<std::string_view> WordView();
    std::string_view RestView();
    // Skips past the next occurrence of `c` on any line; false when there is none.
    bool SkipPast(char c);

    // Without consuming anything: the next character (nullopt at the end of the input), and the rest of
    // the current line, up to its LF, with (PeekRawRest) or without (PeekRest) a CR before it.
    std::optional<char> Peek();
    std::string_view PeekRest();
    std::string_view PeekRawRest();
    // The next blank-delimited word, blanks and line breaks before it skipped (as Word, Integer and Real
    // skip them), the word itself not consumed: a number's text as written, for a message.
    std::string_view PeekWord();

    // Reads to the end of the input, keeping nothing but its last line.
    void SkipToEnd();
    // At the end of the input: whether the input was empty, whether it ends in a line break, and its last
    // line when it does not (without a CR at its end).
    bool InputEmpty() const;
    bool EndsInLineBreak() const;
    std::string_view LastLine() const;

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    void SkipSpace();
    // Makes sure the text holds a character `ahead` places past the cursor, reading more when it can.
    // False when the input ends before.
    bool Have(std::size_t ahead) { return pos_ + ahead < data_.size() || More(pos_ + ahead); }
    bool More(std::size_t needed);
    // The length of the blank-delimited word at the cursor, read whole (nothing is consumed).
    std::size_t TokenLength();
    // The offset of the next LF at or after the cursor (reading on as needed), or the text's end.
    std::size_t LineEnd();
    // Brings the line count up to `offset` of the text.
    void CountLines(std::size_t offset) const;
    // Where the line holding `offset` starts.
    std::size_t LineStart(std::size_t offset) const;

    std::string_view data_;          // the text held: the whole text, or the stream's piece
    std::size_t pos_ = 0;            // the cursor, in data_
    std::istream* stream_ = nullptr;
    std::size_t piece_ = kPiece;
    std::string buffer_;             // read from the stream; data_ views it
    std::size_t dropped_ = 0;        // characters of the stream dropped before buffer_
    char last_read_ = '\n';          // the last character the stream gave
    bool any_read_ = false;
    mutable std::size_t counted_ = 0;  // line count: up to this offset of data_
    mutable int line_ = 1;             // the line number at counted_
};

// A quoted line without its first and last characters; shorter lines give an empty text.
std::string QuotedText(const std::string& line);
// A keyed value: the rest after the key without its first character (the blank after the key).
std::string ValueText(const std::string& rest);

// Real numbers as printf "%.*g" writes them in the "C" locale, with the given significant digits: the
// writer's numbers (WrittenNumberText, which also says what a derived number is held as).
std::string FormatGeneral(double value, int digits);

// Escaping of texts written on one line. Line breaks (LF, CR) and the escape character itself are written
// as the escape character (ESC, 0x1B) followed by a letter ("n", "r"; ESC twice); any other character
// after ESC stands for itself, which the writer uses to break up the format's markers inside names. A TAB
// is left as it is (a line holds it well) except where it separates values (`escape_tab`: "t"). Texts
// without these characters are written exactly as stored, and older files never hold ESC, so they read
// unchanged. ESC "e" stands for nothing; the writer uses it where an empty text would read as the end of a
// list.
std::string EncodeText(std::string_view text, bool escape_tab = false);
std::string DecodeText(std::string_view text);
// Writes the character at `index` of an encoded text as ESC and that character, so that the text no longer
// equals or ends in one of the format's markers ("Missing person", " (mixture)") while it still decodes to
// itself. The character must be a plain one (not part of an escape, not n, r, t or e).
std::string ProtectCharacter(std::string_view encoded, std::size_t index);

// The extra persons of a DVI family's pedigree. A pedigree that names any gives their numbers on two
// keyed lines before its number of relations, and its relations name them as the template editor shows
// them: "Extra Female k" for the k-th extra female, "Extra Male k" for the k-th extra male.
inline constexpr std::string_view kExtraFemalesKey = "nExtraFemales=";
inline constexpr std::string_view kExtraMalesKey = "nExtraMales=";
// The name of extra person `number` (1-based, the extra females first) of a pedigree with
// `extra_females` extra females; a number past them counts on among the extra males.
std::string ExtraPersonName(int number, int extra_females);
// k of a text "Extra Female k" or "Extra Male k", k written as a plain whole number from 1 to 999999
// (no sign, no leading zero), `female` telling which; 0 when the text is neither.
int ExtraPersonMarker(std::string_view text, bool& female);

}  // namespace project_file
