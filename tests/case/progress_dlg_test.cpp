#include "case/progress_dlg.h"

#include <gtest/gtest.h>

#include "resources/shell_ids.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::HeadlessHost;

TEST(ProgressDlgTest, ShowsInitiatingUntilTheFirstStatus) {
  HeadlessHost host;
  CProgressDlg progress("Blind search", 1, 5);
  ASSERT_TRUE(progress.Open());
  EXPECT_EQ(progress.GetWindowText(), "Blind search");
  EXPECT_EQ(progress.GetDlgItemText(res::IDC_PROGRESS_STATUS), "Initiating...");
  EXPECT_TRUE(progress.IsWindowVisible());
  EXPECT_EQ(progress.GetX(), 400);
  EXPECT_EQ(progress.GetY(), 200);
  ui::ProgressBar bar = progress.GetProgressBar(res::IDC_PROGRESS_BAR);
  EXPECT_EQ(bar.GetLower(), 1);
  EXPECT_EQ(bar.GetUpper(), 5);
  EXPECT_EQ(bar.model().bar_color, 0x0000FFu);  // pure blue
  progress.DestroyWindow();
  host.Finish();
}

TEST(ProgressDlgTest, StepsAndStatusTextsAreShownInOrder) {
  HeadlessHost host;
  CProgressDlg progress("Simulation", 2, 100000);
  progress.Open();
  for (int i = 1; i <= 3; ++i) {
    progress.SetStatusText("Simulation " + std::to_string(i));
    progress.StepIt();
  }
  EXPECT_EQ(progress.GetProgressBar(res::IDC_PROGRESS_BAR).GetPos(), 7);
  EXPECT_EQ(host.transcript().Texts("status"),
            (std::vector<std::string>{"Simulation 1", "Simulation 2", "Simulation 3"}));
  EXPECT_EQ(host.transcript().Count("progress"), 3);
  progress.DestroyWindow();
  EXPECT_TRUE(host.OpenWindows().empty());
  host.Finish();
}

TEST(ProgressDlgTest, DestroyedWhenItsOpenerEndsEarly) {
  HeadlessHost host;
  {
    CProgressDlg progress("Search", 1, 10);
    progress.Open();
    progress.StepIt();
  }  // the loop ended by an error: the object goes, and its window with it
  EXPECT_TRUE(host.OpenWindows().empty());
  host.Finish();
}

TEST(ProgressDlgTest, CancelIsTakenOnlyWhenTheLoopAsksAndOnlyOnce) {
  HeadlessHost host;
  CProgressDlg progress("Simulation progress", 1, 10, nullptr, true);
  ASSERT_TRUE(progress.Open());
  int polls = 0;
  host.on_take_input = [&](ui::Dialog& window) {
    ++polls;
    if (polls == 3) window.user_click(ui::IDCANCEL);
  };
  EXPECT_FALSE(progress.CancelRequested());
  EXPECT_FALSE(progress.CancelRequested());
  EXPECT_TRUE(progress.CancelRequested());
  EXPECT_TRUE(progress.CancelRequested());  // answered from the record, no further input taken
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(progress.GetDlgItemText(res::IDC_PROGRESS_STATUS), "Cancelling...");
  EXPECT_FALSE(progress.GetButton(ui::IDCANCEL).IsWindowEnabled());
  progress.DestroyWindow();
  host.Finish();
}

TEST(ProgressDlgTest, EscapeOnAWindowWithoutCancelIsHarmless) {
  HeadlessHost host;
  CProgressDlg progress("Search", 1, 10);
  progress.Open();
  progress.user_escape();
  EXPECT_TRUE(progress.CancelRequested());
  progress.DestroyWindow();
  host.Finish();
}

}  // namespace
