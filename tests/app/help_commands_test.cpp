#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_test_support.h"
#include "resources/command_ids.h"

namespace {

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TEST_F(AppTest, HelpCommandsOpenTheShippedGuide) {
  Run(res::ID_HOMEPAGE);
  Run(res::ID_TUTORIAL);
  Run(res::ID_MANUAL);
  Run(res::ID_GETTING_STARTED_DVI);
  const std::vector<std::string> opened = host.transcript().Texts("shell");
  ASSERT_EQ(opened.size(), 4u);
  const char* pages[] = {"index.html", "tutorial.html", "manual.html", "dvi.html"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(pages[i]);
    EXPECT_EQ(FileName(opened[i]), pages[i]);
    EXPECT_TRUE(std::filesystem::path(opened[i]).is_absolute());
    EXPECT_TRUE(std::filesystem::exists(opened[i]));
  }
  host.Finish();
}

TEST_F(AppTest, AnInstalledPdfManualIsOpenedInstead) {
  // One in the current directory, one beside the program (the test's folder is both).
  folder.Write("manual.pdf", "%PDF-1.4\n");
  folder.Write("gettingStartedDVI.pdf", "%PDF-1.4\n");
  Run(res::ID_MANUAL);
  Run(res::ID_GETTING_STARTED_DVI);
  EXPECT_EQ(host.transcript().Texts("shell"),
            (std::vector<std::string>{folder.File("manual.pdf"), folder.File("gettingStartedDVI.pdf")}));
  host.Finish();
}

TEST_F(AppTest, ADocumentThatCannotBeOpenedIsReported) {
  folder.Write("manual.pdf", "%PDF-1.4\n");
  host.shell_failures.push_back(folder.File("manual.pdf"));
  host.script().message("Could not open the document " + folder.File("manual.pdf"));
  Run(res::ID_MANUAL);
  host.Finish();
}

TEST_F(AppTest, AMissingGuideIsReported) {
  EXPECT_EQ(app.HelpDocument(nullptr, "no-such-page.html"), "");
  host.Finish();
}

}  // namespace
