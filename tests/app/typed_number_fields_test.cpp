// Every kind of typed number, in the windows of every part of the program: a text that starts
// with a number but holds more ("19x0", "0.1x") is refused with a message saying what is wrong,
// never read as the number it starts with, and the project stays as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "case/advanced_dlg.h"
#include "case/case_test_support.h"
#include "case/dna_data_dlg2.h"
#include "case/dropout_dlg.h"
#include "case/parameters_dlg.h"
#include "case/persons_dlg.h"
#include "core/project/import_options.h"
#include "case/new_allele_dlg.h"
#include "database/add_allele_system_dlg.h"
#include "database/edit_mutation_model_dlg.h"
#include "dvi/match_dlg.h"
#include "dvi/missing_add_unid_dlg.h"
#include "project_snapshot.h"
#include "resources/case_templates.h"
#include "resources/database_templates.h"
#include "resources/dvi_results_templates.h"
#include "resources/dvi_wizard_templates.h"
#include "resources/pedigree_templates.h"
#include "resources/project_templates.h"
#include "resources/search_templates.h"
#include "resources/simulation_templates.h"
#include "search/scan_new_search_dlg.h"
#include "simulation/simulation_limit_dlg.h"
#include "ui/headless/headless_host.h"
#include "ui/typed_number.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

// One typed field: the window's title, how to open the window over the project, the field,
// the text, the button that reads it and the message the refusal must show.
struct Field {
  const char* kind;
  const char* window;
  std::function<void(ProjectData&)> open;
  int field;
  const char* text;
  int button;
  std::string message;
};

std::unique_ptr<ProjectData> SmallCase() {
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Mother", 0, {{1, 1, 2}}, 1960);
  case_test::AddPerson(*project, "Child", 1, {{1, 1, 3}}, 1990);
  EXPECT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  EXPECT_EQ(AddCasePedigree(*project, "Mother", 0, 0), 0);
  EXPECT_EQ(AddPedigreeRelation(*project, 2, 0, 1, false), 0);
  project->modified = false;
  return project;
}

const std::vector<Field>& Fields() {
  static const std::vector<Field> fields{
      {"year", "Persons", [](ProjectData& p) { CPersonsDlg(&p).DoModal(); }, res::IDC_PERSONS_YEAR, "19x0",
       res::IDC_PERSONS_ADD, "Year of birth must be a whole number from 0 to 9999, or empty when it is not known"},
      {"count", "Advanced",
       [](ProjectData& p) {
         CAdvancedDlg dialog({});
         dialog.SetProject(&p);
         dialog.DoModal();
       },
       res::IDC_ADV_DECIMALS, "5x", res::IDC_ADV_SAVE, ui::NotANumberMessage("Number of decimals", "5x", true)},
      {"count", "DVI module - Add unidentified person(s) (PM)",
       [](ProjectData& p) {
         ImportOptions options;
         CMissingAddUnidDlg page;
         CMissingAddUnidDlg::RunPage(&p, &page, &options);
       },
       res::IDC_UNID_SIZE, "12x", res::IDC_UNID_CLOSE, ui::NotANumberMessage("Size", "12x", true)},
      {"frequency", "New allele found",
       [](ProjectData&) {
         ImportOptions options{1, 3};
         CNewAlleleDlg dialog;
         CNewAlleleDlg::RunForAllele(2500, &dialog, &options, 0.0, "S1", "17", "vWA");
       },
       IDC_NEW_ALLELE_FREQUENCY, "0.1x", IDC_NEW_ALLELE_ADD, ui::NotANumberMessage("Frequency", "0.1x")},
      {"frequency", "New Marker",
       [](ProjectData& p) {
         CAddAlleleSystemDlg window;
         CAddAlleleSystemDlg::RunForSystem(p.GetEngine(0), 0, DefaultMutationSettings{}, &p, p.GetActiveSystems(),
                                           p.GetEngine(1), &window);
       },
       res::IDC_SYS_FREQUENCY, "0.1x", res::IDC_SYS_ADD, ui::NotANumberMessage("Frequency", "0.1x")},
      {"rate", "Mutation options",
       [](ProjectData&) {
         CEditMutationModelDlg editor(3, 5, 0.002, 0.001, 0.5, 0.4, 1e-6, 2e-5, DefaultMutationSettings{}, 3);
         editor.DoModal();
       },
       res::IDC_MUT_MALE_RATE, "0.002x", res::IDC_MUT_SAVE, ui::NotANumberMessage("Male rate", "0.002x")},
      {"rate", "Set Parameters", [](ProjectData& p) { CParametersDlg(&p).DoModal(); }, res::IDC_PARAM_THETA,
       "0.01x", res::IDC_PARAM_SAVE, "Incorrect kinship parameter"},
      {"height", "Add/Edit DNA data",
       [](ProjectData& p) {
         CDNADataDlg2 dialog;
         CDNADataDlg2::RunForPerson(&p, &p.persons, 1, &dialog, &p.databases);
       },
       res::IDC_DNA_HEIGHT1, "350x", res::IDC_DNA_ADD, "Height 1 must be a peak height of 0 or more"},
      {"threshold", "New search",
       [](ProjectData& p) {
         unsigned char started = 0;
         CScanNewSearchDlg(&started, &p).DoModal();
       },
       res::IDC_NEW_SEARCH_THRESHOLD, "5x", res::IDC_NEW_SEARCH_SEARCH, "Match threshold must be a number"},
      {"threshold", "Set match limit", [](ProjectData& p) { CMatchDlg(&p).DoModal(); }, res::IDC_MATCH_LIMIT, "2x",
       res::IDC_MATCH_UPDATE, "The match limit must be a number that is not negative."},
      {"threshold", "Simulation limits", [](ProjectData& p) { CSimulationLimitDlg(&p).DoModal(); },
       res::IDC_SIMLIM_THRESHOLD, "3x", res::IDC_SIMLIM_UPDATE, ui::NotANumberMessage("LR threshold", "3x")},
      {"threshold", "Dropout", [](ProjectData& p) { CDropoutDlg(&p).DoModal(); }, res::IDC_DROPOUT_STEP, "0.1x",
       res::IDC_DROPOUT_CALCULATE, ui::NotANumberMessage("Step", "0.1x")},
  };
  return fields;
}

class TypedNumberField : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TypedNumberField, TextThatStartsWithANumberButHoldsMoreIsRefused) {
  {
    const Field& f = Fields()[GetParam()];
    SCOPED_TRACE(std::string(f.kind) + " in " + f.window);
    HeadlessHost host;
    auto project = SmallCase();
    const std::string before = WholeProjectSnapshot(*project);
    host.script().dialog(f.window, [&](Driver& d) {
      const std::string window = f.window;
      if (window == "Persons") d.type(res::IDC_PERSONS_NAME, "Father");
      if (window == "New Marker") d.type(res::IDC_SYS_ALLELE, "8");
      if (f.field == res::IDC_UNID_SIZE) d.click(res::IDC_UNID_USE_LIST);  // the size is typed
      if (window == "Add/Edit DNA data") {  // a typing to go with the height
        d.select(res::IDC_DNA_SYSTEM, 1);
        d.select(res::IDC_DNA_ALLELE1, 1);
        d.select(res::IDC_DNA_ALLELE2, 2);
      }
      d.type(f.field, f.text);
      host.script().message(f.message);
      d.click(f.button);
      EXPECT_FALSE(d.ended());
      d.dialog().EndDialog(ui::IDCANCEL);
    });
    f.open(*project);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
    // Choosing a system in DNA entry marks the results stale by itself, typed number or not.
    if (std::string(f.window) == "Add/Edit DNA data") project->modified = false;
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, TypedNumberField, ::testing::Range<std::size_t>(0, Fields().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name = std::string(Fields()[info.param].kind) + "_" +
                                              std::to_string(info.param);
                           return name;
                         });

// The reading every field shares, on the spellings users type.
TEST(TypedNumberFields, OneReadingForEveryField) {
  struct Case {
    const char* text;
    bool number;
    double value;
    bool whole;
  };
  const Case cases[] = {
      {"1985", true, 1985, true},    {" 1985 ", true, 1985, true}, {"19x0", false, 0, false},
      {"1985b", false, 0, false},    {"0.1", true, 0.1, false},    {"0,1", true, 0.1, false},
      {"0.1x", false, 0, false},     {"abc", false, 0, false},     {"", false, 0, false},
      {"-0.2", true, -0.2, false},   {"+3", true, 3, true},        {"-4", true, -4, true},
      {"1e-5", true, 1e-5, false},   {"1e", false, 0, false},      {"1,2,3", false, 0, false},
      {"0.1.2", false, 0, false},    {"nan", false, 0, false},     {"inf", false, 0, false},
      {"0x10", false, 0, false},     {".5", true, 0.5, false},     {"5.", true, 5, false},
      {"1 000", false, 0, false},    {"0.00000", true, 0, false},  {"1e400", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> number = ui::ReadTypedNumber(c.text);
    ASSERT_EQ(number.has_value(), c.number);
    if (c.number) {
      EXPECT_DOUBLE_EQ(*number, c.value);
    }
    const std::optional<long long> whole = ui::ReadTypedWholeNumber(c.text);
    ASSERT_EQ(whole.has_value(), c.whole);
    if (c.whole) {
      EXPECT_EQ(*whole, static_cast<long long>(c.value));
    }
  }
}

}  // namespace
