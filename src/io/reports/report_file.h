#pragma once
// Writing a finished text to a file. Reports and exports are composed in memory first, so that a
// file is either written whole or, when writing fails, not left behind half-written.

#include <filesystem>
#include <fstream>
#include <string>

// Writes the text to the file at path, replacing what it held (text mode: each '\n' becomes the
// platform's line break). Returns false when the file cannot be opened or written; a regular file
// that was opened but not written completely is removed.
bool WriteTextFile(const std::string& path, const std::string& text);

// A file written beside its target under a temporary name and put in the target's place only when
// complete: until Commit succeeds the target is left as it was, and a temporary file that was
// not committed is removed when this object goes.
class TemporaryTextFile {
public:
    // Opens the temporary file "<path>.part" for writing.
    explicit TemporaryTextFile(const std::string& path);
    ~TemporaryTextFile();
    TemporaryTextFile(const TemporaryTextFile&) = delete;
    TemporaryTextFile& operator=(const TemporaryTextFile&) = delete;

    bool IsOpen() const { return out_.is_open(); }
    // Writes the text, closes the file and moves it to the target. False when any step failed
    // (the temporary file is then removed and the target untouched).
    bool Commit(const std::string& text);

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::ofstream out_;
    bool finished_ = false;  // committed, or failed and cleaned up
};
