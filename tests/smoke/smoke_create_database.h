#pragma once
// Database creation in the smoke run: File > Create database over a small table of typed
// samples; from it the DNA entry of a sample, the allele-system window of a marker and Check data
// (a direct-match search that finds the duplicate sample); each window closes again and the window closes
// without Create, leaving the program's project as it was.

#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class CreateDatabaseSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit CreateDatabaseSmoke(Expect expect) : expect_(std::move(expect)) {}

  // Works one of the windows of this run while it runs; false otherwise.
  bool Drive(ui::Dialog& d);
  void Run(ui::App& app);
  // The titles of the windows the run opens, in order, each followed by ";".
  static std::string ExpectedTitles(bool check_data);

 private:
  Expect expect_;
  bool running_ = false;
  std::string samples_path_;
};
