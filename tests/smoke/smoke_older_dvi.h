#pragma once
// The older DVI wizard in the smoke run (commands without menu entry): over the application's
// project with a reference mother, two unidentified persons and one template, 32793 walks the
// reference persons (adding one), the unidentified persons, the pedigrees page with the
// reference relation editor and the template editor, and the results (Sort, Display, Save results writing its report);
// 32796 then starts at the results and goes back through Previous to the unidentified page.

#include <filesystem>
#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class OlderDviSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit OlderDviSmoke(Expect expect) : expect_(std::move(expect)) {}

  bool Drive(ui::Dialog& d);
  void Run(ui::App& app);
  static const char* ExpectedTitles();

 private:
  Expect expect_;
  bool running_ = false;
  bool going_back_ = false;  // second walk: from the results back to the unidentified page
  std::filesystem::path report_;
};
