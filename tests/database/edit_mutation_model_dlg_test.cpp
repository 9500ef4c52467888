#include "database/edit_mutation_model_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database_test_util.h"
#include "resources/database_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using database_test::ReadOnly;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Strings = std::vector<std::string>;

// Male model 3 (rate 0.002, range 0.5), female model 5 (rate 0.001, range 0.4, second rate 2e-5).
CEditMutationModelDlg MakeEditor(int alleles = 3) {
    return CEditMutationModelDlg(3, 5, 0.002, 0.001, 0.5, 0.4, 1e-6, 2e-5, DefaultMutationSettings{}, alleles);
}

TEST(EditMutationModelDlg, OpensWithTheValuesAndTheirFieldStates) {
    HeadlessHost host;
    host.script().dialog("Mutation options", [](Driver& d) {
        EXPECT_EQ(d.items(res::IDC_MUT_MALE_MODEL),
                  (Strings{"Same as Female", "1. Equal probability (Simple)", "2. Proportional to freq.",
                           "3. Stepwise (Unstationary)", "4. Stepwise (Stationary)", "5. Extended stepwise",
                           "6. User matrix from file..."}));
        EXPECT_EQ(d.items(res::IDC_MUT_FEMALE_MODEL).front(), "Same as Male");
        EXPECT_EQ(d.selection(res::IDC_MUT_MALE_MODEL), 3);
        EXPECT_EQ(d.selection(res::IDC_MUT_FEMALE_MODEL), 5);
        EXPECT_EQ(d.text(res::IDC_MUT_MALE_RATE), "0.002");
        EXPECT_EQ(d.text(res::IDC_MUT_MALE_RANGE), "0.5");
        EXPECT_EQ(d.text(res::IDC_MUT_MALE_RATE2), "");
        EXPECT_EQ(d.text(res::IDC_MUT_FEMALE_RATE2), "2e-05");
        EXPECT_FALSE(ReadOnly(d, res::IDC_MUT_MALE_RANGE));
        EXPECT_TRUE(ReadOnly(d, res::IDC_MUT_MALE_RATE2));
        EXPECT_FALSE(ReadOnly(d, res::IDC_MUT_FEMALE_RATE2));
        d.select(res::IDC_MUT_MALE_MODEL, 1);
        EXPECT_TRUE(ReadOnly(d, res::IDC_MUT_MALE_RANGE));
        d.click(res::IDC_MUT_CANCEL);
    });
    CEditMutationModelDlg editor = MakeEditor();
    EXPECT_EQ(editor.DoModal(), CEditMutationModelDlg::kClosed);
    EXPECT_FALSE(editor.IsSaved());
    host.Finish();
}

TEST(EditMutationModelDlg, SaveRefusesBadNumbersSayingWhy) {
    struct Case {
        const char* male_rate;
        const char* male_range;
        const char* female_rate2;
        const char* message;  // null: saved
    };
    const Case cases[] = {
        // the engines cannot hold a rate or range of 1: refused here, saying so
        {"1", "0.5", "0.1", "Male rate must be below 1"},
        {"0.002", "1", "0.1", "Male range must be below 1"},
        {"0.999", "0.5", "0", nullptr},
        {"1.1", "0.5", "0.1", "Male rate must be from 0 to 1"},
        {"x", "0.5", "0.1", "Male rate: \"x\" is not a number"},
        {"0.002x", "0.5", "0.1", "Male rate: \"0.002x\" is not a number"},
        {"0.002", "0.5x", "0.1", "Male range: \"0.5x\" is not a number"},
        // a stepwise model cannot step with range 0
        {"0.002", "0", "0.1", "Male range must be above 0 when the rate is above 0"},
        {"0", "0", "0.1", nullptr},        // ... unless nothing mutates
        {"0.002", "0.5", "-1", "Female rate 2 must be from 0 to 1"},
        {"0,003", "0.5", "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.male_rate) + " " + c.male_range + " " + c.female_rate2);
        HeadlessHost host;
        host.script().dialog("Mutation options", [&](Driver& d) {
            d.type(res::IDC_MUT_MALE_RATE, c.male_rate);
            d.type(res::IDC_MUT_MALE_RANGE, c.male_range);
            d.type(res::IDC_MUT_FEMALE_RATE2, c.female_rate2);
            if (c.message) host.script().message(c.message).expect_caption("Error");
            d.click(res::IDC_MUT_SAVE);
            EXPECT_EQ(d.ended(), c.message == nullptr);
            if (c.message) d.click(res::IDC_MUT_CANCEL);
        });
        CEditMutationModelDlg editor = MakeEditor();
        editor.DoModal();
        EXPECT_EQ(editor.IsSaved(), c.message == nullptr);
        if (c.message == nullptr) {
            EXPECT_EQ(editor.Male().rate, c.male_rate[1] == ',' ? 0.003 : std::stod(c.male_rate));
        }
        host.Finish();
    }
}

TEST(EditMutationModelDlg, SameAsTheOtherSexCopiesTheTypedTexts) {
    HeadlessHost host;
    host.script().dialog("Mutation options", [](Driver& d) {
        d.type(res::IDC_MUT_MALE_RATE, "0.004");  // typed, not saved
        d.select(res::IDC_MUT_FEMALE_MODEL, 0);   // "Same as Male"
        EXPECT_EQ(d.selection(res::IDC_MUT_FEMALE_MODEL), 3);
        EXPECT_EQ(d.text(res::IDC_MUT_FEMALE_RATE), "0.004");
        EXPECT_EQ(d.text(res::IDC_MUT_FEMALE_RANGE), "0.5");
        EXPECT_EQ(d.text(res::IDC_MUT_FEMALE_RATE2), "");
        d.click(res::IDC_MUT_SAVE);
    });
    CEditMutationModelDlg editor = MakeEditor();
    editor.DoModal();
    ASSERT_TRUE(editor.IsSaved());
    EXPECT_EQ(editor.Female().model, 3);
    EXPECT_EQ(editor.Female().rate, 0.004);
    EXPECT_EQ(editor.Female().range, 0.5);
    host.Finish();
}

TEST(EditMutationModelDlg, DefaultsFillEveryField) {
    HeadlessHost host;
    host.script().dialog("Mutation options", [](Driver& d) {
        d.click(res::IDC_MUT_DEFAULTS);
        EXPECT_EQ(d.selection(res::IDC_MUT_MALE_MODEL), 1);
        EXPECT_EQ(d.selection(res::IDC_MUT_FEMALE_MODEL), 1);
        EXPECT_EQ(d.text(res::IDC_MUT_MALE_RATE), "0");
        EXPECT_EQ(d.text(res::IDC_MUT_MALE_RANGE), "0.1");
        EXPECT_EQ(d.text(res::IDC_MUT_FEMALE_RATE2), "1e-06");
        EXPECT_TRUE(ReadOnly(d, res::IDC_MUT_FEMALE_RATE2));
        d.click(res::IDC_MUT_SAVE);
    });
    CEditMutationModelDlg editor = MakeEditor();
    editor.DoModal();
    EXPECT_TRUE(editor.IsSaved());
    EXPECT_EQ(editor.Male().model, 1);
    EXPECT_EQ(editor.Female().second_rate, 1e-6);
    host.Finish();
}

TEST(EditMutationModelDlg, RefusedMatrixFileKeepsTheModel) {
    const std::string path = testing::TempDir() + "bad_matrix.txt";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("0.5\t0.4\t0.05\n0.1\t0.8\t0.1\n0\t0\t1\n", f);
        std::fclose(f);
    }
    HeadlessHost host;
    host.script().dialog("Mutation options", [](Driver& d) {
        d.select(res::IDC_MUT_MALE_MODEL, 6);
        EXPECT_EQ(d.selection(res::IDC_MUT_MALE_MODEL), 3);
        d.select(res::IDC_MUT_MALE_MODEL, 6);
        EXPECT_EQ(d.selection(res::IDC_MUT_MALE_MODEL), 3);
        EXPECT_FALSE(ReadOnly(d, res::IDC_MUT_MALE_RATE));
        d.click(res::IDC_MUT_SAVE);
    });
    host.script().file().cancel();
    host.script().file().choose(path);
    host.script().message("Row does not sum up to 1 (file bad_matrix.txt, line 1)").expect_caption("Error").answer(ui::IDOK);
    CEditMutationModelDlg editor = MakeEditor();
    editor.DoModal();
    EXPECT_EQ(editor.Male().model, 3);
    EXPECT_FALSE(editor.Male().matrix);
    std::remove(path.c_str());
    host.Finish();
}

}  // namespace
