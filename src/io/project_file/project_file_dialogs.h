#pragma once
// What the project file reader may say to the user while it reads, kept apart so that the parser's
// parts can take it without the reader's whole interface.

#include <functional>
#include <string>

namespace project_file {

// The reader's conversations with the user: a Yes/No question (true = Yes) and a message that does not
// stop the reading.
struct ReaderDialogs {
    std::function<bool(const std::string&)> ask_yes_no;
    std::function<void(const std::string&)> tell;
    std::string file_name;  // names the file in messages; may be empty
};

}  // namespace project_file
