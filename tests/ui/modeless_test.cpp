#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/headless/headless_host.h"

namespace {

using namespace ui;
using ui::headless::HeadlessHost;

const DialogTemplate& StepTemplate() {
  static const DialogTemplate t{
      600, "Working", {0, 0, 100, 40},
      {{ControlKind::Static, 10, "Initiating...", {}, 0},
       {ControlKind::ProgressBar, 11, "", {}, 0}},
      0};
  return t;
}

TEST(ModelessTest, ProgressAndStatusAreRecordedAndNoScriptIsNeeded) {
  HeadlessHost host;
  {
    Dialog window(StepTemplate());
    ASSERT_TRUE(window.Create());
    EXPECT_TRUE(window.IsOpen());
    window.ShowWindow(true);
    window.MoveWindow(400, 200);
    ProgressBar bar = window.GetProgressBar(11);
    bar.SetRange(0, 3);
    bar.SetStep(1);
    for (int i = 1; i <= 3; ++i) {
      window.SetDlgItemText(10, "Step " + std::to_string(i));
      bar.StepIt();
      window.UpdateWindow();
    }
    EXPECT_EQ(host.OpenWindows().size(), 1u);
    EXPECT_EQ(window.GetX(), 400);
    window.DestroyWindow();
    EXPECT_FALSE(window.IsOpen());
  }
  EXPECT_TRUE(host.OpenWindows().empty());
  EXPECT_EQ(host.transcript().Texts("status"),
            (std::vector<std::string>{"Step 1", "Step 2", "Step 3"}));
  EXPECT_EQ(host.transcript().Count("progress"), 4);  // the range, then three steps
  host.Finish();
}

TEST(ModelessTest, WindowStillOpenIsDestroyedWithItsObject) {
  HeadlessHost host;
  {
    Dialog window(StepTemplate());
    window.Create();
  }
  EXPECT_TRUE(host.OpenWindows().empty());
  EXPECT_TRUE(host.transcript().Contains("window", "Working"));
}

}  // namespace
