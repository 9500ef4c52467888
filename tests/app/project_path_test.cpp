#include "app/project_path.h"

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "resources/command_ids.h"

namespace {

TEST(ProjectPathTest, TheNameIsTheFileNameLessFourCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"/cases/2026/smith.gnr", "smith"}, {"C:\\cases\\smith.gnr", "smith"}, {"smith.txt", "smith"},
      {"/cases/case1", "c"},             {"/cases/.gnr", ""},               {"/cases/ab", ""},
      {"mixed/dir\\jones.gnr", "jones"}, {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(ProjectNameFromPath(path), name) << path;
}

TEST(ProjectPathTest, RecognisesUtf8) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("M\xc3\xbcller \xe2\x82\xac \xf0\x9f\xa7\xac"));
  EXPECT_FALSE(IsValidUtf8("M\xfcller"));          // Windows-1252
  EXPECT_FALSE(IsValidUtf8("end \xc3"));            // cut short
  EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));            // overlong
  EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));        // surrogate
  EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));    // beyond Unicode
}

TEST(ProjectPathTest, Windows1252BecomesUtf8) {
  EXPECT_EQ(Windows1252ToUtf8("M\xfcller"), "M\xc3\xbcller");
  EXPECT_EQ(Windows1252ToUtf8("\x80 \x9c \xff"), "\xe2\x82\xac \xc5\x93 \xc3\xbf");
  EXPECT_EQ(Windows1252ToUtf8("plain"), "plain");
}

TEST_F(AppTest, AnOlderProjectFileInWindows1252ShowsItsNamesCorrectly) {
  std::string text;
  ASSERT_TRUE(ReadProjectText(ExampleCasePath(), text));
  const size_t at = text.find("\"Mother\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 8, "\"M\xfctter\"");
  const std::string path = folder.Write("old.gnr", text);
  host.script().file().choose(path);
  Run(res::ID_FILE_OPEN);
  ASSERT_EQ(app.Project().persons.GetCount(), 3);
  EXPECT_EQ(app.Project().persons.GetAt(1)->GetName(), "M\xc3\xbctter");
  host.Finish();
}

}  // namespace
