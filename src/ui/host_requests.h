#pragma once
// What a window asks the host to answer for it, shared by the services that ask and the hosts
// that answer: a file dialog's request and the user's answer, and which print window to show.

#include <string>
#include <vector>

namespace ui {

struct FileRequest {
  bool open = true;
  std::string default_ext;  // without the dot; appended to a saved name typed without one
  std::string file_name;    // proposed name
  std::string filter;       // "label|patterns|...||"
  bool multi_select = false;
  std::string title;
};

struct FileAnswer {
  bool ok = false;
  std::vector<std::string> paths;
};

enum class PrintJob { Print, Preview, Setup };

}  // namespace ui
