#pragma once
// The application object: started by the host before its message loop, ended after it.

#include <string>
#include <vector>

#include "ui/message_map.h"

namespace ui {

class Frame;

class App : public CommandTarget {
 public:
  // Builds the main window; false ends the program.
  virtual bool InitInstance() = 0;
  // After the message loop; the process exit code.
  virtual int ExitInstance() { return 0; }

  Frame* GetMainWnd() const { return main_window_; }
  void SetMainWnd(Frame* frame) { main_window_ = frame; }
  // The command line as the user gave it: the whole text (program path quoted) and its words.
  std::string command_line;
  std::vector<std::string> args;

 private:
  Frame* main_window_ = nullptr;
};

}  // namespace ui
