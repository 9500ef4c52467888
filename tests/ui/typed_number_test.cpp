// Numbers typed into a dialog's edit box: a point or a comma is the decimal mark whatever the
// user's locale, and the number shown reads back as itself.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/dialog.h"
#include "ui/headless/headless_host.h"

namespace {

using namespace ui;
using ui::headless::Driver;
using ui::headless::HeadlessHost;

constexpr int IDC_RATE = 1001;

const DialogTemplate& RateTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = 501;
    d.title = "Rate";
    d.rect = {0, 0, 120, 60};
    d.controls = {{ControlKind::Edit, IDC_RATE, "", {}, 0}, {ControlKind::Button, IDOK, "OK", {}, 0}};
    return d;
  }();
  return t;
}

class RateDlg : public Dialog {
 public:
  RateDlg() : Dialog(RateTemplate()) {}
  double rate = 0.25;
  std::string shown;
  void DoDataExchange(DataExchange& dx) override { dx.Text(IDC_RATE, rate); }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    shown = GetDlgItemText(IDC_RATE);
    return true;
  }
};

struct Typed {
  const char* text;
  bool taken;
  double value;
};

const Typed kTyped[] = {
    {"0.5", true, 0.5},      {"0,5", true, 0.5},       {" -1,25 ", true, -1.25}, {"+2.5e-3", true, 0.0025},
    {"12", true, 12.0},      {"1.2.3", false, 0},      {"1,2,3", false, 0},      {"1,2.3", false, 0},
    {"0x10", false, 0},      {"inf", false, 0},        {"nan", false, 0},        {"", false, 0},
    {"1e999", false, 0},     {"0.5 cM", false, 0},     {"++1", false, 0},        {",", false, 0},
};

void CheckTyped() {
  for (const Typed& t : kTyped) {
    HeadlessHost host;
    RateDlg dlg;
    bool took = true;
    auto& script = host.script().dialog("Rate", [&](Driver& d) {
      d.type(IDC_RATE, t.text);
      d.click(IDOK);
      took = d.ended();
      if (!took) {
        d.type(IDC_RATE, "1");
        d.click(IDOK);
      }
    });
    if (!t.taken) script.message("Enter a number.");
    EXPECT_EQ(dlg.DoModal(), IDOK) << t.text;
    EXPECT_EQ(took, t.taken) << '"' << t.text << '"';
    if (t.taken) {
      EXPECT_DOUBLE_EQ(dlg.rate, t.value) << t.text;
    }
    host.Finish();
  }
}

TEST(TypedNumber, PointOrCommaIsTheDecimalMark) { CheckTyped(); }

TEST(TypedNumber, ShownNumberReadsBackAsItself) {
  HeadlessHost host;
  RateDlg dlg;
  dlg.rate = 1.0 / 3.0;
  host.script().dialog("Rate", [](Driver& d) { d.click(IDOK); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.shown, "0.333333333333333");
  EXPECT_EQ(dlg.rate, 0.333333333333333);
  host.Finish();
}

// Under a locale whose decimal mark is a comma the C library reads "0.5" as 0; the dialog must not.
// The locale is built for the test when the system can (localedef); otherwise the test is skipped.
TEST(TypedNumber, CommaLocaleChangesNothing) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "genarium-ui-locale";
  std::filesystem::create_directories(folder);
  const std::string build = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (!std::filesystem::exists(folder / "de_DE.UTF-8")) (void)std::system(build.c_str());
  setenv("LOCPATH", folder.string().c_str(), 1);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    unsetenv("LOCPATH");
    GTEST_SKIP() << "no comma-decimal locale can be made here";
  }
  ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);  // the locale really reads a point as the end
  CheckTyped();
  {
    HeadlessHost host;
    RateDlg dlg;
    host.script().dialog("Rate", [](Driver& d) { d.click(IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.shown, "0.25");
    EXPECT_EQ(dlg.rate, 0.25);
    host.Finish();
  }
  std::setlocale(LC_ALL, before.c_str());
  unsetenv("LOCPATH");
}

}  // namespace
