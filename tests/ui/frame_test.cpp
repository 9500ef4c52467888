#include "ui/frame.h"

#include <gtest/gtest.h>

#include "ui/headless/headless_host.h"

namespace {

using namespace ui;
using ui::headless::HeadlessHost;

const MenuTemplate& TestMenu() {
  static const MenuTemplate m{1, {{"&File", 0, "", {{"&Open", 10, "Ctrl+O", {}, false}}, false}}};
  return m;
}

class Target : public CommandTarget {
 public:
  int opened = 0;
  int recent = -1;
  const MessageMap& Messages() const override {
    static const MessageMap map{{10, Notify::Click, &Target::OnOpen},
                                {ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, Notify::Click,
                                 &Target::OnRecent}};
    return map;
  }
  void OnOpen() { ++opened; }
  void OnRecent(int id) { recent = id - ID_FILE_MRU_FIRST; }
};

TEST(FrameTest, CommandsWithoutHandlerAreDisabled) {
  HeadlessHost host;
  Frame frame(TestMenu(), nullptr, nullptr);
  Target app;
  EXPECT_FALSE(frame.IsCommandEnabled(10));
  frame.AddCommandTarget(&app);
  EXPECT_TRUE(frame.IsCommandEnabled(10));
  EXPECT_FALSE(frame.IsCommandEnabled(32775));
  EXPECT_TRUE(frame.OnCommand(10));
  EXPECT_FALSE(frame.OnCommand(32775));
  EXPECT_EQ(app.opened, 1);
  EXPECT_TRUE(frame.OnCommand(ID_FILE_MRU_FIRST + 2));
  EXPECT_EQ(app.recent, 2);
}

TEST(FrameTest, StatusBarToggleAndTitleRecord) {
  HeadlessHost host;
  Frame frame(TestMenu(), nullptr, nullptr);
  frame.Create();
  EXPECT_TRUE(frame.IsCommandChecked(ID_VIEW_STATUS_BAR));
  frame.OnCommand(ID_VIEW_STATUS_BAR);
  EXPECT_FALSE(frame.IsStatusBarVisible());
  frame.SetWindowText("Genarium - Untitled");
  EXPECT_EQ(host.transcript().Texts("title"), std::vector<std::string>{"Genarium - Untitled"});
  frame.OnCommand(ID_APP_EXIT);
  EXPECT_TRUE(host.QuitPosted());
}

}  // namespace
