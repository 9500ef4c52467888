#include "io/reports/lr_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "io/reports/report_case.h"
#include "ui/headless/headless_host.h"
#include "file_test_support.h"

using ui::headless::HeadlessHost;

TEST(WriteLrOnlyFile, WritesTheValueAloneWithoutLineBreak) {
    const std::string folder = TestOutputFolder("WriteLrOnlyFile.Value");
    struct Case { double lr; const char* text; double ln_lr = std::nan(""); };
    const double ln10 = std::log(10.0);
    const Case cases[] = {
        {25.0 / 9.0, "2.777777778"},
        // Beyond the double's range the LR is written from its ln.
        {std::numeric_limits<double>::infinity(), "    1E+400", 400 * ln10},
        {0.0, "  2.5E-400", -400 * ln10 + std::log(2.5)},
        {5.0, "         5"},
        {1.5e12, "  1.5E+12"},
        {5e-7, "    5E-7"},
        {1e100, "    1E+100"},
        {123456.789, "123456.789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = folder + "/lr.txt";
        ASSERT_EQ(WriteLrOnlyFile(path, c.lr, c.ln_lr), 0);
        EXPECT_EQ(ReadWholeFile(path), c.text);
    }
}

TEST(WriteLrOnlyFile, SmallCaseMatchesTheExpectedFile) {
    auto project = MakeReportCase();
    const std::string path = TestOutputFolder("WriteLrOnlyFile.SmallCase") + "/TrioLR.txt";
    ASSERT_EQ(WriteLrOnlyFile(path, project->pedigrees.GetAt(1)->lr), 0);
    EXPECT_EQ(ReadWholeFile(path), ReadFixture("trio_lr_file.txt"));
}

TEST(WriteLrOnlyFile, UnopenableFileIsReported) {
    HeadlessHost host;
    const std::string folder = TestOutputFolder("WriteLrOnlyFile.Unopenable");
    host.script().message(test_files::OutputFailure(test_files::NoFolderReason(folder + "/no/such/folder", "lr.txt")));
    host.script().message(test_files::OutputFailure(test_files::FolderInPlaceReason(folder)));
    EXPECT_EQ(WriteLrOnlyFile(folder + "/no/such/folder/lr.txt", 2.0), -1);
    EXPECT_EQ(WriteLrOnlyFile(folder, 2.0), -1);
    EXPECT_FALSE(std::filesystem::exists(folder + "/no"));
    host.Finish();
}
