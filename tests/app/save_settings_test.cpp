// Settings a project file has no place for: every one that changes a number the user sees is named
// by the save, in the words of the window that sets it, when its value differs from the one opening
// the file gives back; and the file indeed opens with that value.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_scope.h"
#include "io/project_file/project_file_settings.h"
#include "resources/command_ids.h"

namespace {

// The question a save asks when only settings are lost.
std::string Question(const std::vector<std::string>& items) {
  std::string text = "A project file saved now will not hold:\n";
  for (const std::string& item : items) text += "- " + item + "\n";
  return text + "They will be missing, or given back as said, when the file is opened again. Save anyway?";
}

struct SettingCase {
  const char* setting;
  bool needs_case;                                     // the paternity example; else a new project
  std::function<void(ProjectData&)> change;
  std::string item;                                    // what the save names
  std::function<void(const ProjectData&)> reopened;   // the value opening the file gives, as named
};

AlleleSystem& FirstSystem(ProjectData& p) { return *p.GetActiveSystems()->GetAt(1); }

const std::vector<SettingCase>& Cases() {
  static const std::vector<SettingCase> cases = {
      {"direct-match settings", true, [](ProjectData& p) { p.GetParameters()->dropout = 0.2; },
       "File > Advanced's typing error 0.001, dropout probability 0.2 and dropin parameter 0.01 (opening the file "
       "gives 0.001, 0.1 and 0.01)",
       [](const ProjectData& p) { EXPECT_EQ(p.GetParameters()->dropout, 0.1); }},
      {"quick search", true, [](ProjectData& p) { p.quick_search = false; },
       "File > Advanced's Quick search unticked (opening the file gives it ticked)",
       [](const ProjectData& p) { EXPECT_TRUE(p.quick_search); }},
      {"allowed mismatches", true, [](ProjectData& p) { p.allowed_mismatches = 2; },
       "File > Advanced's Allowed mismatches 2 (opening the file gives 5)",
       [](const ProjectData& p) { EXPECT_EQ(p.allowed_mismatches, 5); }},
      {"force minor allele frequency", true,
       [](ProjectData& p) {
         FirstSystem(p).minor_allele_frequency = 0.3;  // held by the file: not named
         ASSERT_TRUE(p.SetForceMinorAlleleFrequency(true));
       },
       "File > Advanced's Force minor allele frequency ticked (opening the file gives it unticked)",
       [](const ProjectData& p) {
         EXPECT_FALSE(p.force_minor_allele_frequency);
         EXPECT_EQ(p.GetActiveSystems()->GetAt(1)->minor_allele_frequency, 0.3);
       }},
      {"number of decimals", true, [](ProjectData& p) { p.decimals = 4; },
       "File > Advanced's Number of decimals 4 (opening the file gives 10)",
       [](const ProjectData& p) { EXPECT_EQ(p.decimals, 10); }},
      {"logistic dropout with no person written", false, [](ProjectData& p) { p.logistic_dropout = true; },
       "File > Advanced's Dropout (Logistic model) Use ticked (opening the file gives it unticked)",
       [](const ProjectData& p) { EXPECT_FALSE(p.logistic_dropout); }},
      {"Beta0", true,
       [](ProjectData& p) {
         p.logistic_dropout = true;  // held by the person lines: not named
         p.beta0 = 6.0;
       },
       "File > Advanced's Beta0 6 (opening the file gives 20)",
       [](const ProjectData& p) {
         EXPECT_TRUE(p.logistic_dropout);
         EXPECT_EQ(p.beta0, 20.0);
       }},
      {"Beta1", true,
       [](ProjectData& p) {
         p.logistic_dropout = true;
         p.beta1 = -1.2;
       },
       "File > Advanced's Beta1 -1.2 (opening the file gives -5)",
       [](const ProjectData& p) { EXPECT_EQ(p.beta1, -5.0); }},
      {"dropout sweep", true,
       [](ProjectData& p) {
         p.dropout_lower = 0.05;
         p.dropout_higher = 0.3;
         p.dropout_step = 0.05;
       },
       "File > Advanced's Step dropout probability ticked, with Dropout's Lower limit 0.05, Higher limit 0.3 and "
       "Step 0.05 (opening the file gives it unticked)",
       [](const ProjectData& p) { EXPECT_EQ(p.dropout_step, -1.0); }},
      {"theta beyond the file's six digits", true, [](ProjectData& p) { p.GetParameters()->theta = 0.0123456789; },
       "Set Parameters' Theta (Fst) parameter 0.0123456789 (opening the file gives 0.0123457)",
       [](const ProjectData& p) { EXPECT_EQ(p.GetParameters()->theta, 0.0123457); }},
      {"generation parameter", true, [](ProjectData& p) { p.GetParameters()->generation_parameter = 2.5; },
       "Set Parameters' Generation parameter 2.5 (opening the file gives 1)",
       [](const ProjectData& p) { EXPECT_EQ(p.GetParameters()->generation_parameter, 1.0); }},
      {"maximum generations", true, [](ProjectData& p) { p.GetParameters()->max_generations = -1; },
       "Set Parameters' Maximum generations -1 (opening the file gives 5)",
       [](const ProjectData& p) { EXPECT_EQ(p.GetParameters()->max_generations, 5); }},
      {"inbreeding parameter", true, [](ProjectData& p) { p.GetParameters()->inbreeding = 0.5; },
       "Set Parameters' Inbreeding parameter 0.5 (opening the file gives 1)",
       [](const ProjectData& p) { EXPECT_EQ(p.GetParameters()->inbreeding, 1.0); }},
      {"promiscuity parameter", true, [](ProjectData& p) { p.GetParameters()->promiscuity = 0.25; },
       "Set Parameters' Promiscuity parameter 0.25 (opening the file gives 1)",
       [](const ProjectData& p) { EXPECT_EQ(p.GetParameters()->promiscuity, 1.0); }},
      {"case-specific DNA data", true, [](ProjectData& p) { p.GetParameters()->use_case_dna = false; },
       "Set Parameters' Use Case-specific DNA data No (opening the file gives Yes)",
       [](const ProjectData& p) { EXPECT_TRUE(p.GetParameters()->use_case_dna); }},
      {"a marker left out", true, [](ProjectData& p) { FirstSystem(p).included = false; },
       "Included Systems' Excluded: \"D3S1358\" (opening the file gives none)",
       [](const ProjectData& p) {
         for (const AlleleSystem& s : *p.GetActiveSystems()) EXPECT_TRUE(s.included) << s.name;
       }},
      {"a marker of a database not active left out", true,
       [](ProjectData& p) {
         auto db = std::make_unique<FrequencyDatabase>("Other");
         auto system = std::make_unique<AlleleSystem>("TH01");
         system->alleles.Append(std::make_unique<AlleleRecord>("6", 0.4));
         system->alleles.Append(std::make_unique<AlleleRecord>("7", 0.6));
         system->included = false;
         db->systems.Append(std::move(system));
         p.databases.Append(std::move(db));
       },
       "Included Systems' Excluded: \"TH01\" of database \"Other\" (opening the file gives none)",
       [](const ProjectData& p) {
         ASSERT_EQ(p.databases.GetCount(), 2);
         EXPECT_TRUE(p.databases.GetAt(2)->systems.GetAt(1)->included);
       }},
      {"the pedigree Scale set", true,
       [](ProjectData& p) {
         p.pedigrees.GetAt(1)->ln_likelihood = -10.0;
         p.pedigrees.GetAt(2)->ln_likelihood = -12.0;
         p.pedigrees.GetAt(1)->reference = true;
       },
       "Pedigrees' Scale: the LRs versus \"Paternity\" (opening the file, Calculate gives them versus \"Unrelated\")",
       [](const ProjectData& p) {
         for (const PedigreeRecord& r : p.pedigrees) EXPECT_FALSE(r.reference) << r.name;
       }},
      {"number of simulations", true, [](ProjectData& p) { p.number_of_simulations = 5000; },
       "Simulation's Number of simulations 5000 (opening the file gives 1000)",
       [](const ProjectData& p) { EXPECT_EQ(p.number_of_simulations, 1000); }},
      {"seed", true,
       [](ProjectData& p) {
         p.random_seed = false;
         p.simulation_seed = 42;
       },
       "Simulation's Random seed unticked, with Seed 42 (opening the file gives it ticked)",
       [](const ProjectData& p) { EXPECT_TRUE(p.random_seed); }},
      {"will be genotyped", true,
       [](ProjectData& p) {
         p.persons.GetAt(1)->include_in_simulation = true;
         p.persons.GetAt(3)->include_in_simulation = true;
       },
       "Simulation's Will be genotyped: \"Mother\", \"Alleged father\" (opening the file gives none)",
       [](const ProjectData& p) {
         for (const PersonRecord& person : p.persons) EXPECT_FALSE(person.include_in_simulation) << person.name;
       }},
      {"DVI match limit", true, [](ProjectData& p) { p.dvi_match_limit = 100.0; },
       "Set match limit's Threshold/Limit 100 (opening the file gives 1)",
       [](const ProjectData& p) { EXPECT_EQ(p.dvi_match_limit, 1.0); }},
      {"DVI prior outside DVI mode", true,
       [](ProjectData& p) {
         p.dvi_use_list = false;
         p.dvi_case_size = 50;
       },
       "DVI module - Add unidentified person(s) (PM)'s Use list unticked, with Size (Used for priors) 50 (opening "
       "the file gives it ticked)",
       [](const ProjectData& p) { EXPECT_TRUE(p.dvi_use_list); }},
      {"search LR threshold", true, [](ProjectData& p) { p.lr_threshold = 100.0; },
       "New search's Match threshold and Familial searching - Options' LR threshold 100 (opening the file gives 1)",
       [](const ProjectData& p) { EXPECT_EQ(p.lr_threshold, 1.0); }},
      {"search versus", true, [](ProjectData& p) { p.versus_code = 4; },
       "New search's and Familial searching - Options' Scale versus Siblings (opening the file gives Unrelated)",
       [](const ProjectData& p) { EXPECT_EQ(p.versus_code, 1); }},
      {"search relationships", true, [](ProjectData& p) { p.relation_names = {"Siblings", "Cousins"}; },
       "New search's Relations and Familial searching - Options' Relationships: \"Siblings\", \"Cousins\" (opening "
       "the file gives none)",
       [](const ProjectData& p) { EXPECT_TRUE(p.relation_names.empty()); }},
  };
  return cases;
}

class SaveSettingsTest : public AppTest {
 protected:
  // The paternity example, or a new project (no person, an empty database).
  ProjectData& Start(bool needs_case) {
    if (app.Project().IsModified()) host.script().message("Do you want to save current project?").answer(ui::IDNO);
    if (needs_case) {
      host.script().file().choose(ExampleCasePath());
      Run(res::ID_FILE_OPEN);
    } else {
      Run(res::ID_NEW_PROJECT);
    }
    return app.Project();
  }
};

// Each setting changed alone: the save names it and nothing else, and the file opens with the value
// the save named. Unchanged, as every opened file and new project has it, none is named.
TEST_F(SaveSettingsTest, EachSettingTheFileCannotHoldIsNamedAndComesBackAsNamed) {
  int n = 0;
  for (const SettingCase& c : Cases()) {
    SCOPED_TRACE(c.setting);
    ProjectData& project = Start(c.needs_case);
    ASSERT_EQ(project.persons.GetCount(), c.needs_case ? 3 : 0);
    EXPECT_TRUE(DataLeftOutOfProjectFile(project).empty());
    c.change(project);
    EXPECT_EQ(SettingsLeftOutOfProjectFile(project), std::vector<std::string>{c.item});
    EXPECT_EQ(LeftOutOfProjectFileQuestion(project), Question({c.item}));

    const std::string path = folder.File("setting" + std::to_string(n++) + ".gnr");
    ASSERT_NO_FATAL_FAILURE(SaveAnsweringYesAndReopen(Question({c.item}), path));
    const ProjectData& reopened = app.Project();
    EXPECT_EQ(reopened.persons.GetCount(), c.needs_case ? 3 : 0);
    c.reopened(reopened);
    EXPECT_TRUE(DataLeftOutOfProjectFile(reopened).empty());
  }
  host.Finish();
}

// Several at once: one question naming each, in the order of the windows.
TEST_F(SaveSettingsTest, SettingsChangedTogetherAreNamedInOneQuestion) {
  ProjectData& project = Start(true);
  std::vector<std::string> items;
  for (const SettingCase& c : Cases()) {
    // One item names the markers left out of every database.
    if (!c.needs_case || std::string(c.setting) == "a marker of a database not active left out") continue;
    c.change(project);
    items.push_back(c.item);
  }
  ASSERT_TRUE(project.logistic_dropout);
  EXPECT_EQ(SettingsLeftOutOfProjectFile(project), items);
  host.script().message(LeftOutOfProjectFileQuestion(project)).expect_caption("Warning").answer(ui::IDNO);
  Run(res::ID_FILE_SAVE);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  host.Finish();
}

// What the file holds is not named: the logistic switch rides on the person lines, the DVI prior
// settings on a DVI file's prior section, theta on the database line to six digits; Beta0 and
// Beta1 take no part with the logistic model off, nor the seed with Random seed ticked.
TEST_F(SaveSettingsTest, SettingsTheFileHoldsOrThatTakeNoPartAreNotNamed) {
  ProjectData& project = Start(true);
  project.logistic_dropout = true;
  project.GetParameters()->theta = 0.0125;
  EXPECT_EQ(SettingsLeftOutOfProjectFile(project), std::vector<std::string>{});
  project.logistic_dropout = false;
  project.beta0 = 6.0;
  project.beta1 = -1.2;
  project.simulation_seed = 42;
  EXPECT_EQ(SettingsLeftOutOfProjectFile(project), std::vector<std::string>{});

  // In DVI mode the file holds the prior settings (and the unidentified persons in its person block).
  project.SetMode(2);
  project.unidentified_persons.Append(std::make_unique<PersonRecord>("Victim"));
  project.dvi_use_list = false;
  project.dvi_case_size = 50;
  project.logistic_dropout = true;
  project.beta0 = 20.0;
  project.beta1 = -5.0;
  EXPECT_EQ(SettingsLeftOutOfProjectFile(project), std::vector<std::string>{});
  const std::unique_ptr<ProjectData> reopened = ReopenedSettings(project);
  EXPECT_EQ(reopened->GetMode(), 2);
  EXPECT_FALSE(reopened->dvi_use_list);
  EXPECT_EQ(reopened->dvi_case_size, 50);
  EXPECT_TRUE(reopened->logistic_dropout);
  EXPECT_EQ(reopened->GetParameters()->theta, 0.0125);
  host.Finish();
}

// The values opening a file gives are those of a new project: "config.ini"'s where it sets them.
// A project whose parameters are config.ini's loses none; one whose parameters are the program's
// own defaults without config.ini loses them.
TEST_F(SaveSettingsTest, TheParametersAFileOpensWithAreConfigIni) {
  folder.Write("config.ini",
               "[Parameters]\nInbreeding 0.5\nPromiscuity 0.25\nKinship 0.01\nMaxGenerations 4\nGenerationParameter 2\n");
  ProjectData& project = Start(true);
  EXPECT_EQ(project.GetParameters()->generation_parameter, 2.0);
  EXPECT_EQ(project.GetParameters()->theta, 0.0);  // the file's
  EXPECT_EQ(SettingsLeftOutOfProjectFile(project), std::vector<std::string>{});
  project.GetParameters()->generation_parameter = 1.0;
  project.GetParameters()->max_generations = 5;
  const std::vector<std::string> items = {"Set Parameters' Generation parameter 1 (opening the file gives 2)",
                                          "Set Parameters' Maximum generations 5 (opening the file gives 4)"};
  EXPECT_EQ(SettingsLeftOutOfProjectFile(project), items);
  ASSERT_NO_FATAL_FAILURE(SaveAnsweringYesAndReopen(Question(items), folder.File("config.gnr")));
  EXPECT_EQ(app.Project().GetParameters()->generation_parameter, 2.0);
  EXPECT_EQ(app.Project().GetParameters()->max_generations, 4);
  EXPECT_EQ(app.Project().GetParameters()->inbreeding, 0.5);
  host.Finish();
}

// The settings are read back from a file written in every mode, with and without a person: the
// logistic switch comes back exactly where a person line carries it, theta always.
TEST(ReopenedSettings, AreWhatAFileOfEachModeGivesBack) {
  for (int mode : {0, 1, 2, 3}) {
    for (bool person : {false, true}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (person ? " with a person" : ""));
      ProjectData project;
      project.SetMode(mode);
      project.logistic_dropout = true;
      project.GetParameters()->theta = 0.03;
      project.dvi_use_list = false;
      project.dvi_case_size = 7;
      if (person) (mode == 2 ? project.unidentified_persons : project.persons).Append(std::make_unique<PersonRecord>("P"));
      const std::unique_ptr<ProjectData> reopened = ReopenedSettings(project);
      EXPECT_EQ(reopened->GetMode(), mode == 0 ? 1 : mode);
      EXPECT_EQ(reopened->logistic_dropout, person);
      EXPECT_EQ(reopened->GetParameters()->theta, 0.03);
      EXPECT_EQ(reopened->dvi_use_list, mode != 2);
      EXPECT_EQ(reopened->dvi_case_size, mode == 2 ? 7 : 0);
    }
  }
}

}  // namespace
