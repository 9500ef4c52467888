#include "app/project_path.h"

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "project_snapshot.h"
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

TEST_F(AppTest, AnOlderProjectFileInWindows1252ShowsItsNamesCorrectly) {
  TextFile example = ReadTextFile(ExampleCasePath(), TextCheck::kNoNul);
  ASSERT_EQ(example.status, TextFileStatus::kRead);
  std::string text = example.text;
  const size_t at = text.find("\"Mother\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 8, "\"M\xfctter\"");
  const std::string path = folder.Write("old.gnr", text);
  host.script().file().choose(path);
  host.script()
      .message("old.gnr, line 6: characters that are not UTF-8 were read as Windows-1252. Check the names on this line.")
      .answer(ui::IDOK);
  Run(res::ID_FILE_OPEN);
  ASSERT_EQ(app.Project().persons.GetCount(), 3);
  EXPECT_EQ(app.Project().persons.GetAt(1)->GetName(), "M\xc3\xbctter");
  host.Finish();
}

TEST_F(AppTest, OneBadByteLeavesTheUtf8NamesOfAProjectFileAsTheyAre) {
  std::string text = ReadTextFile(ExampleCasePath(), TextCheck::kNoNul).text;
  const size_t mother = text.find("\"Mother\"");
  ASSERT_NE(mother, std::string::npos);
  text.replace(mother, 8, "\"M\xc3\xbcller\"");  // UTF-8
  const size_t child = text.find("\"Child\"");
  ASSERT_NE(child, std::string::npos);
  text.replace(child, 7, "\"J\xf6rg\"");  // one byte that is no UTF-8
  const std::string path = folder.Write("mixed.gnr", text);
  host.script().file().choose(path);
  host.script()
      .message("mixed.gnr, line 21: characters that are not UTF-8 were read as Windows-1252. Check the names on this line.")
      .answer(ui::IDOK);
  Run(res::ID_FILE_OPEN);
  ASSERT_EQ(app.Project().persons.GetCount(), 3);
  EXPECT_EQ(app.Project().persons.GetAt(1)->GetName(), "M\xc3\xbcller");  // not "MÃ¼ller"
  EXPECT_EQ(app.Project().persons.GetAt(2)->GetName(), "J\xc3\xb6rg");
  host.Finish();
}

TEST_F(AppTest, AProjectFileWithANulByteIsRefusedAndTheProjectStays) {
  std::string text = ReadTextFile(ExampleCasePath(), TextCheck::kNoNul).text;
  text.insert(text.find("\"Child\""), std::string(1, '\0'));
  const std::string path = folder.Write("broken.gnr", text);
  const std::string before = WholeProjectSnapshot(app.Project());
  host.script().file().choose(path);
  host.script()
      .message("broken.gnr, line 21: a NUL byte: this is not a text file. Nothing of the file was read.")
      .answer(ui::IDOK);
  Run(res::ID_FILE_OPEN);
  EXPECT_EQ(WholeProjectSnapshot(app.Project()), before);
  host.Finish();
}

}  // namespace
