#include "database/mutation_matrix_dlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/project/mutation_matrix.h"
#include "database_test_util.h"
#include "resources/database_templates.h"
#include "ui/headless/headless_host.h"
#include "file_test_support.h"

namespace {

using namespace database_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Strings = std::vector<std::string>;

Strings Row(Driver& d, int row) {
    Strings out;
    for (int c = 0; c < static_cast<int>(d.column_titles(res::IDC_MAT_LIST).size()); ++c)
        out.push_back(d.cell(res::IDC_MAT_LIST, row, c));
    return out;
}

// D1: male model 3 (rate 0.002, range 0.5), female model 1 (rate 0.001), three alleles.
// D2: a silent allele, male model 5. D3: a male user matrix.
std::unique_ptr<ProjectData> MakeViewerProject() {
    AlleleSystem* d1 = MakeSystem("D1", {{"10", 0.2}, {"11", 0.3}, {"12", 0.5}});
    d1->male_model = 3;
    d1->male_rate = 0.002;
    d1->male_range = 0.5;
    d1->female_rate = 0.001;
    AlleleSystem* d2 = MakeSystem("D2", {{"7", 0.45}, {"8", 0.45}});
    d2->silent_frequency = 0.1;
    d2->male_model = 5;
    d2->male_rate = 0.002;
    d2->male_range = 0.5;
    AlleleSystem* d3 = MakeSystem("D3", {{"a", 0.5}, {"b", 0.5}});
    d3->male_model = 6;
    d3->male_matrix = std::make_shared<MutationMatrix>(2);
    d3->male_matrix->At(0, 0) = 0.9;
    d3->male_matrix->At(0, 1) = 0.1;
    d3->male_matrix->At(1, 0) = 0.25;
    d3->male_matrix->At(1, 1) = 0.75;
    AlleleSystem* d4 = MakeSystem("D4", {{"1", 0.5}, {"2", 0.5}});
    d4->male_model = 3;
    d4->male_rate = 0.002;
    d4->male_range = 0.0;  // no stepwise matrix has range 0
    return MakeProject({d1, d2, d3, d4});
}

int OpenWindow(ProjectData& project) {
    CMutationMatrixDlg viewer;
    viewer.SetProject(&project);
    return viewer.DoModal();
}

TEST(MutationMatrixDlg, ShowsTheMatrixOfTheChosenSystemAndSex) {
    HeadlessHost host;
    auto project = MakeViewerProject();
    host.script().dialog("View mutation matrix", [](Driver& d) {
        EXPECT_EQ(d.items(res::IDC_MAT_MARKER), (Strings{"Select marker...", "D1", "D2", "D3", "D4"}));
        EXPECT_EQ(d.checked(res::IDC_MAT_MALE), 1);
        EXPECT_EQ(d.text(res::IDC_MAT_PARAMETERS), "Model: \nRate: \nRange: \nRate2:");
        EXPECT_EQ(d.row_count(res::IDC_MAT_LIST), 0);
        d.select(res::IDC_MAT_MARKER, 1);
        EXPECT_EQ(d.text(res::IDC_MAT_PARAMETERS), "Model: Step-wise (Unstationary)\nRate: 0.002\nRange: 0.5");
        EXPECT_EQ(d.column_titles(res::IDC_MAT_LIST), (Strings{"Alleles", "10", "11", "12"}));
        EXPECT_EQ(d.row_count(res::IDC_MAT_LIST), 3);
        EXPECT_EQ(Row(d, 0), (Strings{"10", "0.998", "0.0013333", "0.00066667"}));
        d.click(res::IDC_MAT_FEMALE);
        EXPECT_EQ(d.text(res::IDC_MAT_PARAMETERS), "Model: Equal probability (Simple)\nRate: 0.001");
        EXPECT_EQ(Row(d, 0), (Strings{"10", "0.999", "0.0005", "0.0005"}));
        d.click(res::IDC_MAT_MALE);
        d.select(res::IDC_MAT_MARKER, 2);  // the silent allele is not shown
        EXPECT_EQ(d.text(res::IDC_MAT_PARAMETERS),
                  "Model: Extended step-wise\nRate: 0.002\nRange: 0.5\nRate2: 1e-06");
        EXPECT_EQ(d.column_titles(res::IDC_MAT_LIST), (Strings{"Alleles", "7", "8"}));
        EXPECT_EQ(d.row_count(res::IDC_MAT_LIST), 2);
        d.select(res::IDC_MAT_MARKER, 3);
        EXPECT_EQ(d.text(res::IDC_MAT_PARAMETERS), "Model: User matrix");
        EXPECT_EQ(Row(d, 1), (Strings{"b", "0.25", "0.75"}));
        d.select(res::IDC_MAT_MARKER, 4);
        EXPECT_EQ(d.row_count(res::IDC_MAT_LIST), 0);
        d.click(res::IDC_MAT_CLOSE);
    });
    const MutationMatrixResult refused =
        BuildMutationMatrix(0.002, 0.0, 1e-6, project->GetActiveSystems()->GetAt(4)->alleles, false, 3);
    ASSERT_FALSE(refused.Ok());
    host.script().message("The mutation matrix of D4 cannot be built: " + refused.error).answer(ui::IDOK);
    EXPECT_EQ(OpenWindow(*project), CMutationMatrixDlg::kClosed);
    host.Finish();
}

TEST(MutationMatrixDlg, ExportsTheShownMatrix) {
    const std::string path = testing::TempDir() + "D1.txt";
    std::filesystem::remove(path);  // a file left by an earlier run would be asked about
    HeadlessHost host;
    auto project = MakeViewerProject();
    host.script().dialog("View mutation matrix", [](Driver& d) {
        d.click(res::IDC_MAT_EXPORT);  // nothing chosen: nothing happens
        d.select(res::IDC_MAT_MARKER, 1);
        d.click(res::IDC_MAT_EXPORT);
        d.click(res::IDC_MAT_EXPORT);
        d.click(res::IDC_MAT_CLOSE);
    });
    host.script().file().choose(path);
    host.script().file().choose(testing::TempDir() + "no/such/folder/D1.txt");
    host.script()
        .message("Could not open file\n" +
                 test_files::NoFolderReason(testing::TempDir() + "no/such/folder", "D1.txt"))
        .expect_caption("Error")
        .answer(ui::IDOK);
    OpenWindow(*project);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "\t10\t11\t12\t\n"
              "10\t0.998\t0.00133333\t0.000666667\t\n"
              "11\t0.001\t0.998\t0.001\t\n"
              "12\t0.000666667\t0.00133333\t0.998\t\n");
    std::remove(path.c_str());
    host.Finish();
}

}  // namespace
