#pragma once
// The familial-searching search page in the smoke run: over the application's own project, with a
// reference profile and three packed database persons added, the page searches every
// relationship, sorts, views a match, thins the list to the top 3, opens the summary dialog
// (cancelled) and closes; the added persons and matches are taken out again afterwards.

#include <functional>
#include <string>

namespace ui {
class App;
class Dialog;
}  // namespace ui

class FamilialSearchSmoke {
 public:
  using Expect = std::function<void(bool ok, const std::string& what)>;
  explicit FamilialSearchSmoke(Expect expect) : expect_(std::move(expect)) {}

  bool Drive(ui::Dialog& d);
  void Run(ui::App& app);
  static const char* ExpectedTitles();

 private:
  Expect expect_;
  bool running_ = false;
};
