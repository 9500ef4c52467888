#include "ui/services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ui/headless/headless_host.h"

namespace {

using namespace ui;
using ui::headless::HeadlessHost;
using ui::headless::ScriptFailure;

TEST(MessageBoxTest, EmptyCaptionShowsTheApplicationTitle) {
  HeadlessHost host;
  host.script().message("Could not open file").expect_caption("Genarium");
  host.script().message("Select alleles").expect_caption("Error");
  EXPECT_EQ(MessageBox("Could not open file"), IDOK);
  EXPECT_EQ(MessageBox("Select alleles", "Error"), IDOK);
  host.Finish();
}

TEST(MessageBoxTest, DefaultAnswerIsTheFirstButtonAndOthersMustExist) {
  HeadlessHost host;
  host.script().message("Continue?");
  EXPECT_EQ(MessageBox("Continue?", "Notification", MB_YESNO), IDYES);
  host.script().message("Sure?").answer(IDCANCEL);
  EXPECT_THROW(MessageBox("Sure?", "", MB_YESNO), ScriptFailure);  // a Yes/No box has no Cancel
  host.Finish();
}

TEST(MessageBoxTest, WrongCaptionFails) {
  HeadlessHost host;
  host.script().message("Error").expect_caption("Error");
  EXPECT_THROW(MessageBox("Error"), ScriptFailure);
  host.Finish();
}

TEST(FilterTest, ParsesLabelsAndPatterns) {
  std::vector<FileFilter> f =
      ParseFilter("Genarium files (*.gnr)|*.gnr|Txt files (*.txt)|*.txt|All Files (*.*)|*.*||");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].label, "Genarium files (*.gnr)");
  EXPECT_EQ(f[0].patterns, "*.gnr");
  EXPECT_EQ(f[2].patterns, "*.*");
  EXPECT_TRUE(ParseFilter("").empty());
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("genarium_ui_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(FileDialogTest, SaveAppendsTheDefaultExtensionOnlyWhenNoneWasTyped) {
  HeadlessHost host;
  struct Case { const char* typed; const char* saved; };
  const Case cases[] = {{"smith", "smith.gnr"}, {"smith.txt", "smith.txt"}, {"a.b.gnr", "a.b.gnr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    host.script().file().choose(Path(c.typed));
    FileDialog fd(false, ".gnr", "Untitled", file_flags::kOverwritePrompt);
    ASSERT_EQ(fd.DoModal(), IDOK);
    EXPECT_EQ(fd.GetPathName(), Path(c.saved));
  }
  host.Finish();
}

TEST_F(FileDialogTest, CompletedNameThatExistsIsConfirmed) {
  std::ofstream(Path("smith.gnr")) << "x";
  HeadlessHost host;
  host.script()
      .file().choose(Path("smith"))
      .message("smith.gnr already exists.\nDo you want to replace it?").answer(IDNO)
      .file().choose(Path("jones"));
  FileDialog fd(false, "gnr", "smith", file_flags::kOverwritePrompt);
  ASSERT_EQ(fd.DoModal(), IDOK);
  EXPECT_EQ(fd.GetFileName(), "jones.gnr");
  EXPECT_EQ(fd.GetFileTitle(), "jones");
  host.Finish();
}

// Every save dialog asks before it replaces a file: with or without the flag, a name typed whole
// or completed with the extension. An open dialog asks nothing.
TEST_F(FileDialogTest, EverySaveOfAnExistingFileIsConfirmed) {
  std::ofstream(Path("list.txt")) << "x";
  HeadlessHost host;
  for (const unsigned flags : {0u, file_flags::kOverwritePrompt}) {
    SCOPED_TRACE(flags);
    host.script()
        .file().choose(Path("list.txt"))
        .message("list.txt already exists.\nDo you want to replace it?").expect_caption("Confirm Save As").answer(IDNO)
        .file().choose(Path("list"))
        .message("list.txt already exists.\nDo you want to replace it?").answer(IDYES);
    FileDialog fd(false, "txt", "", flags);
    ASSERT_EQ(fd.DoModal(), IDOK);
    EXPECT_EQ(fd.GetPathName(), Path("list.txt"));
  }
  host.script().file().choose(Path("list.txt"));
  FileDialog open(true, "txt");
  ASSERT_EQ(open.DoModal(), IDOK);
  host.Finish();
}

TEST_F(FileDialogTest, CancelAndMultiSelect) {
  HeadlessHost host;
  host.script().file().cancel();
  FileDialog cancelled(true);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetPathName(), "");

  host.script().file().choose({Path("a.txt"), Path("b.txt")});
  FileDialog several(true, {}, {}, file_flags::kAllowMultiSelect, "Txt Files (*.txt)|*.txt||");
  ASSERT_EQ(several.DoModal(), IDOK);
  EXPECT_EQ(several.GetPathNames().size(), 2u);

  host.script().file().choose({Path("a.txt"), Path("b.txt")});
  FileDialog single(true);
  EXPECT_THROW(single.DoModal(), ScriptFailure);
  host.Finish();
}

TEST(ShellOpenTest, IsRecorded) {
  HeadlessHost host;
  ShellOpen("manual.pdf");
  EXPECT_TRUE(host.transcript().Contains("shell", "manual.pdf"));
}

TEST(ClockTest, HeadlessClockIsSettable) {
  HeadlessHost host;
  host.SetNow(86400);
  EXPECT_EQ(Now(), 86400);
}

TEST(RecentFileListTest, MostRecentFirstWithoutDuplicatesUpToCapacity) {
  RecentFileList list(4);
  for (const char* p : {"/a.gnr", "/b.gnr", "/c.gnr", "/d.gnr", "/e.gnr", "/c.gnr"}) list.Add(p);
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/c.gnr", "/e.gnr", "/d.gnr", "/b.gnr"}));
  EXPECT_TRUE(list.Remove(1));
  EXPECT_FALSE(list.Remove(3));
  EXPECT_FALSE(list.Get(3).has_value());
  EXPECT_EQ(list.MenuText(0), "&1 c.gnr");
}

TEST(RecentFileListTest, SurvivesTheProfile) {
  HeadlessHost host;
  RecentFileList list(4);
  list.Add("/x/one & two.gnr");
  list.Add("/x/three.gnr");
  Profile profile = GetProfile();
  list.Save(profile);
  RecentFileList again(4);
  again.Load(GetProfile());
  EXPECT_EQ(again.Paths(), list.Paths());
  EXPECT_EQ(again.MenuText(1), "&2 one && two.gnr");
  list.Remove(0);
  list.Save(profile);
  again.Load(GetProfile());
  EXPECT_EQ(again.GetSize(), 1);
}

TEST(ProfileTest, IntegersAndFallbacks) {
  HeadlessHost host;
  Profile p = GetProfile();
  EXPECT_EQ(p.GetInt("Settings", "Width", 5), 5);
  p.WriteInt("Settings", "Width", 640);
  EXPECT_EQ(p.GetInt("Settings", "Width", 5), 640);
  p.WriteString("Settings", "Width", "wide");
  EXPECT_EQ(p.GetInt("Settings", "Width", 5), 5);
}

}  // namespace
