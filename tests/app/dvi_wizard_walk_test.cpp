// The DVI wizard walked as a user: Ctrl+L, three victims typed by hand, a family with a typed
// mother and a template placing the missing person as her child, then Search on the results
// page. LRs by hand (ten alleles of frequency 0.1): a child of a 1/2 mother is 1/1 with
// probability 0.5 x 0.1 against 0.01 (LR 5), 1/3 with 0.5 x 0.1 against 0.02 (LR 2.5), 5/6 never
// (LR 0). With three victims the prior is 1/4 and the posteriors are 0.25 LR / (0.25 (5 + 2.5 + 0)
// + 1 - 3 x 0.25): 1.25 / 2.125 = 0.588235 and 0.625 / 2.125 = 0.294118.

#include <gtest/gtest.h>

#include <functional>

#include "app/app_test_support.h"
#include "case/case_test_support.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/dvi_results_templates.h"
#include "resources/dvi_wizard_templates.h"

namespace {

using ui::headless::Driver;

class DviWizardWalkTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ProjectData& project = app.Project();
    project.databases.RemoveAll();
    auto database = std::make_unique<FrequencyDatabase>("DVI db");
    auto system = std::make_unique<AlleleSystem>("M");
    system->female_model = system->male_model = 1;
    for (int a = 1; a <= 10; ++a) system->alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a), 0.1));
    database->systems.Append(std::move(system));
    project.databases.Append(std::move(database));
    project.active_database = 1;
    ASSERT_TRUE(project.ReloadSystems());
  }

  // Types a1/a2 at M into the person whose row is selected, through the DNA entry.
  void TypeDna(Driver& page, int list, int row, int edit_button, const std::string& a1, const std::string& a2) {
    page.row_click(list, row);
    host.script().dialog("Add/Edit DNA data", [a1, a2](Driver& d) {
      d.select_text(res::IDC_DNA_SYSTEM, "M");
      d.select_text(res::IDC_DNA_ALLELE1, a1);
      d.select_text(res::IDC_DNA_ALLELE2, a2);
      d.click(res::IDC_DNA_ADD);
      d.click(res::IDC_DNA_CLOSE);
    });
    page.click(edit_button);
  }

  void AddVictim(Driver& d, const std::string& name, const std::string& a1, const std::string& a2) {
    d.type(res::IDC_UNID_NAME, name);
    d.click(res::IDC_UNID_ADD);
    TypeDna(d, res::IDC_UNID_PERSONS, d.row_count(res::IDC_UNID_PERSONS) - 1, res::IDC_UNID_EDIT_DNA, a1, a2);
  }

  // Each page queues the page that follows it (`then`) just before it ends, since the script
  // takes the program's windows in the order they open, nested ones included.
  void VictimsPage(bool first_time, std::function<void()> then) {
    host.script().dialog("DVI module - Add unidentified person(s) (PM)", [this, first_time, then](Driver& d) {
      if (first_time) {
        AddVictim(d, "V1", "1", "1");
        AddVictim(d, "V2", "1", "3");
        host.script()
            .message("Name already exists, please choose another one\nThe list holds \"V2\".")
            .expect_caption("Error");
        d.type(res::IDC_UNID_NAME, "V2");
        d.click(res::IDC_UNID_ADD);
        AddVictim(d, "V3", "5", "6");
      }
      EXPECT_EQ(d.text(res::IDC_UNID_SIZE), "3");
      EXPECT_EQ(d.cell(res::IDC_UNID_PERSONS, 1, 2), "M: 1, 3; ");
      then();
      d.click(res::IDC_UNID_NEXT);
    });
  }

  void FamiliesPage(bool first_time, int button, std::function<void()> then) {
    host.script().dialog("DVI module - Add reference families (AM)", [this, first_time, button, then](Driver& d) {
      if (first_time) {
        host.script().dialog("DVI module - Add new reference family", [this](Driver& e) {
          e.type(res::IDC_FAMILY_NAME, "F1");
          e.type(res::IDC_FAMILY_PERSON_NAME, "Mother");
          e.click(res::IDC_FAMILY_FEMALE);
          e.click(res::IDC_FAMILY_ADD);
          TypeDna(e, res::IDC_FAMILY_PERSONS, 0, res::IDC_FAMILY_EDIT_DNA, "1", "2");
          host.script().dialog("Add new template pedigree", [](Driver& t) {
            t.select_text(res::IDC_TEMPLATE_PARENT, "Mother");
            t.select_text(res::IDC_TEMPLATE_CHILD, "Missing person");
            t.click(res::IDC_TEMPLATE_ADD);
            t.click(res::IDC_TEMPLATE_CLOSE);
          });
          e.click(res::IDC_FAMILY_PED_ADD);
          e.click(res::IDC_FAMILY_CLOSE);
        });
        d.click(res::IDC_REFS_ADD);
      }
      EXPECT_EQ(d.cell(res::IDC_REFS_FAMILIES, 0, 0), "F1");
      then();
      d.click(button);
    });
  }
};

TEST_F(DviWizardWalkTest, CtrlLToSearchAndBackAgain) {
  auto results_again = [this] {
    host.script().dialog("DVI module - Results", [](Driver& d) {
      EXPECT_EQ(d.row_count(res::IDC_DVI_MATCHES), 3);
      d.click(res::IDC_DVI_CLOSE);
    });
  };
  // Previous twice, then Next twice, comes back to the results.
  auto back_and_forth = [this, results_again] {
    FamiliesPage(false, res::IDC_REFS_PREVIOUS, [this, results_again] {
      VictimsPage(false, [this, results_again] { FamiliesPage(false, res::IDC_REFS_NEXT, results_again); });
    });
  };
  auto results = [this, back_and_forth] {
    host.script().dialog("DVI module - Results", [this, back_and_forth](Driver& d) {
      host.script().message("Save project before search?").answer(ui::IDNO).dialog("Set match limit", [](Driver& m) {
        m.type(res::IDC_MATCH_LIMIT, "0");
        m.click(res::IDC_MATCH_UPDATE);
      });
      d.click(res::IDC_DVI_SEARCH);
      ASSERT_EQ(d.row_count(res::IDC_DVI_MATCHES), 3);
      const std::vector<std::vector<std::string>> expected{{"V1", "0.25", "0.588235", "5"},
                                                           {"V2", "0.25", "0.294118", "2.5"},
                                                           {"V3", "0.25", "0", "0"}};
      for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(d.cell(res::IDC_DVI_MATCHES, r, 0), "F1");
        EXPECT_EQ((std::vector<std::string>{d.cell(res::IDC_DVI_MATCHES, r, 1), d.cell(res::IDC_DVI_MATCHES, r, 2),
                                            d.cell(res::IDC_DVI_MATCHES, r, 3), d.cell(res::IDC_DVI_MATCHES, r, 4)}),
                  expected[static_cast<std::size_t>(r)]);
      }
      back_and_forth();
      d.click(res::IDC_DVI_PREVIOUS);
    });
  };
  VictimsPage(true, [this, results] { FamiliesPage(true, res::IDC_REFS_NEXT, results); });
  // Ctrl+L, as the accelerator table gives it.
  int command = 0;
  for (const ui::Accelerator& a : app.MainFrame()->Accelerators()->keys)
    if (a.key == ui::KeyCode('L') && a.modifiers == ui::mod::kCtrl) command = a.command;
  ASSERT_TRUE(Run(command));
  EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
  EXPECT_EQ(app.Project().GetMode(), 2);
  EXPECT_EQ(Title(), "Genarium - " + app.Project().GetName());
  EXPECT_EQ(app.Project().dvi_case_size, 3);
}

}  // namespace
