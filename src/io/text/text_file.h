#pragma once
// The one door through which every reader gets the text of a file: the project file, frequency
// tables, DNA tables, reference-family tables and keyword files, typed samples, CODIS and
// Genemapper exports, user matrices and "config.ini".
//
// What comes out is UTF-8 without a byte-order mark. Text that is valid UTF-8 stays as it is;
// only the bytes that are not (files written by older versions or other programs in
// Windows-1252) are read as Windows-1252 characters, and the user is told which lines. A file
// that is not text at all (a NUL byte, or a control character where a name could stand) is
// refused before a reader sees it, with a message naming the file and the line.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ImportQuestions;

// How strictly the characters of a file are checked.
enum class TextCheck {
    kNames,  // a table: every field may name something, so a control character other than TAB,
             // CR and LF refuses the file
    kNoNul,  // a project file, whose notes are free text: only a NUL byte refuses it
};

struct DecodedText {
    bool refused = false;
    std::string text;     // UTF-8, without a byte-order mark
    std::string notice;   // set when bytes were read as Windows-1252: what the user is told
    std::string refusal;  // set when refused: the message
};

// Decodes the bytes of a file; file_name is for the messages.
DecodedText DecodeText(std::string_view bytes, const std::string& file_name, TextCheck check);

// The same decoding, piece by piece, for files read without holding them whole: the pieces' texts
// joined are exactly what DecodeText gives for the bytes joined, whatever the pieces' bounds, and so
// are the refusal and the notice.
class TextDecoder {
public:
    TextDecoder(std::string file_name, TextCheck check) : file_name_(std::move(file_name)), check_(check) {}

    // Decodes the next bytes of the file, appending their text to `out` (nothing when null, for a
    // check alone); `last` with the file's last bytes. A few bytes may be held back until the next
    // piece shows how they read. False once the file is refused (refusal()); then nothing more is
    // decoded.
    bool Feed(std::string_view bytes, bool last, std::string* out);
    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    // After the last piece: what the user is told about bytes read as Windows-1252, or empty.
    std::string Notice() const;

private:
    bool Decode(std::string_view bytes, bool last, std::string* out);

    std::string file_name_;
    TextCheck check_;
    bool started_ = false;    // the file's first bytes (UTF-16 mark, byte-order mark) were looked at
    std::string held_;        // bytes held back from the last piece
    int line_ = 1;
    std::vector<int> fallback_lines_;
    std::string refusal_;
};

enum class TextFileStatus { kRead, kUnreadable, kRefused };

struct TextFile {
    TextFileStatus status = TextFileStatus::kUnreadable;
    std::string text;
    std::string notice;
    std::string refusal;
};

// Reads and decodes a whole file. kUnreadable (no message) when it cannot be opened or read.
TextFile ReadTextFile(const std::filesystem::path& path, TextCheck check);

// Reads a file in pieces and decodes it without keeping its text: what ReadTextFile would find
// (status, notice, refusal; `text` stays empty), and in `size` how many bytes the file holds.
TextFile CheckTextFile(const std::filesystem::path& path, TextCheck check, std::size_t* size = nullptr);

// A file's decoded text as a stream, read and decoded a piece at a time, so that its text is never
// held whole. A refusal met on the way (the file changed since it was checked) ends the text there
// and is kept in refusal(); a read error ends it too (failed()). Given the number of bytes the file
// held when it was checked, a file found to hold another number at its end has changed since: that
// fails too, with its own refusal.
class DecodedFileBuffer : public std::streambuf {
public:
    static constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);
    DecodedFileBuffer(const std::filesystem::path& path, TextCheck check, std::size_t piece = std::size_t{1} << 20,
                      std::size_t checked_size = kUnknownSize);
    bool is_open() const { return file_.is_open(); }
    bool failed() const { return failed_; }
    std::string refusal() const { return decoder_.refused() ? decoder_.refusal() : changed_; }

protected:
    int_type underflow() override;

private:
    std::ifstream file_;
    TextDecoder decoder_;
    std::string file_name_;
    std::string bytes_;
    std::string text_;
    std::size_t checked_size_;
    std::size_t read_size_ = 0;
    std::string changed_;  // why the file is not the one checked, when its size says so
    bool done_ = false;
    bool failed_ = false;
};

// ReadTextFile for the importers: the notice and the refusal are told through `questions`.
// False when the file cannot be read (nothing told) or is refused (told).
bool ReadImportFile(const std::filesystem::path& path, ImportQuestions& questions, std::string& text,
                    TextCheck check = TextCheck::kNames);

// The refusal for a control character where names stand, or empty when the text holds none;
// for a text first read under kNoNul that turns out to be a table.
std::string ControlCharacterRefusal(std::string_view text, const std::string& file_name);

// Length of the valid UTF-8 sequence at text[i] (1 for ASCII); 0 when the bytes there are not
// one (a stray continuation byte, a sequence cut short, an overlong form, a surrogate or a
// value beyond Unicode).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);
bool IsValidUtf8(std::string_view text);
// Every byte read as a Windows-1252 character, in UTF-8.
std::string Windows1252ToUtf8(std::string_view text);
