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

#include <filesystem>
#include <string>
#include <string_view>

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

enum class TextFileStatus { kRead, kUnreadable, kRefused };

struct TextFile {
    TextFileStatus status = TextFileStatus::kUnreadable;
    std::string text;
    std::string notice;
    std::string refusal;
};

// Reads and decodes a whole file. kUnreadable (no message) when it cannot be opened or read.
TextFile ReadTextFile(const std::filesystem::path& path, TextCheck check);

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
