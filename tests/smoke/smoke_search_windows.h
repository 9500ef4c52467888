#pragma once
// The blind-search windows in the smoke run: over the application's own project, with two case
// persons of equal typings added, Tools > Blind search (Ctrl+B) runs a new search of every
// relationship, sorts by person 1, views the direct match, opens the summary and match report
// dialogs (cancelled) and merges the two persons.

#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class SearchWindowsSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit SearchWindowsSmoke(Expect expect) : expect_(std::move(expect)) {}

  bool Drive(ui::Dialog& d);
  void Run(ui::App& app);
  static const char* ExpectedTitles();

 private:
  Expect expect_;
  bool running_ = false;
  int direct_row_ = -1;
};
