// After a save whose question the user answered Yes, the project holds what its file gives back and
// saving again asks nothing: not after File > Save, not after the save before a calculation. What the
// file leaves out stays let go until something else would be lost; then the question names everything.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/example_test_support.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_changes.h"
#include "io/project_file/project_file_scope.h"
#include "resources/pedigree_templates.h"

namespace {

using example_test::ExampleProjectTest;

AlleleSystem& FirstSystem(const ProjectData& p) { return *p.GetActiveSystems()->GetAt(1); }

struct AgainCase {
  friend void PrintTo(const AgainCase& c, std::ostream* out) { *out << c.what; }
  const char* what;
  std::function<void(ProjectData&)> change;
  std::string question;                               // the first save's question
  std::function<void(const ProjectData&)> saved;      // the project once saved
  std::vector<std::string> let_go;                    // what the question names again after a new change
};

constexpr char kInbreeding[] = "Set Parameters' Inbreeding parameter 0.5 (opening the file gives 1)";
constexpr char kFooter[] = "They will be missing, or given back as said, when the file is opened again. Save anyway?";

const std::vector<AgainCase>& Cases() {
  static const std::vector<AgainCase> cases = {
      {"a number the file rounds", [](ProjectData& p) { FirstSystem(p).dropout_probability = 0.0123456789; },
       std::string("A project file saved now will not hold:\n- D3S1358's dropout probability 0.0123456789 (given back "
                   "rounded: 0.0123457)\n") + kFooter,
       [](const ProjectData& p) { EXPECT_EQ(FirstSystem(p).dropout_probability, 0.0123457); },
       {}},
      {"a setting the file has no place for", [](ProjectData& p) { p.quick_search = false; },
       std::string("A project file saved now will not hold:\n- File > Advanced's Quick search unticked (opening the "
                   "file gives it ticked)\n") + kFooter,
       [](const ProjectData& p) { EXPECT_FALSE(p.quick_search); },  // a setting stays the user's
       {"File > Advanced's Quick search unticked (opening the file gives it ticked)"}},
      {"the case of a DVI project",
       [](ProjectData& p) {
         p.unidentified_persons.Append(std::make_unique<PersonRecord>("Body 1"));
         p.SetMode(2);
       },
       std::string("The project is in DVI mode; a project file saved now will not hold:\n- the 3 case persons\n- the "
                   "case's 1 known relation\n- the case's 2 pedigrees\n") + kFooter,
       [](const ProjectData& p) { EXPECT_EQ(p.persons.GetCount(), 3); },  // the case stays in the project
       {"the 3 case persons", "the case's 2 pedigrees"}},
  };
  return cases;
}

class SaveAgain : public ExampleProjectTest, public ::testing::WithParamInterface<AgainCase> {};

TEST_P(SaveAgain, AsksNothingUntilSomethingElseWouldBeLost) {
  const AgainCase& c = GetParam();
  ProjectData& project = Open("paternity.gnr");
  c.change(project);
  project.SetModified();
  host.script().message(c.question).expect_caption("Warning").answer(ui::IDYES);
  host.script().file().choose(folder.File("saved.gnr"));
  Run(res::ID_FILE_SAVE);
  host.Finish();
  c.saved(app.Project());
  EXPECT_EQ(DataChangedByProjectFile(app.Project()), std::vector<std::string>{});

  // Saved again, under its name and under another: no question.
  Run(res::ID_FILE_SAVE);
  host.script().file().choose(folder.File("again.gnr"));
  Run(res::ID_FILE_SAVE_AS);
  host.Finish();
  EXPECT_EQ(example_test::ReadText(folder.File("again.gnr")), example_test::ReadText(folder.File("saved.gnr")));

  // Something else that the file cannot hold: the question names it, with what was let go before.
  app.Project().GetParameters()->inbreeding = 0.5;
  const std::string question = SaveQuestion(app.Project());
  EXPECT_NE(question.find(std::string("- ") + kInbreeding + "\n"), std::string::npos) << question;
  for (const std::string& item : c.let_go) EXPECT_NE(question.find("- " + item + "\n"), std::string::npos) << question;
  host.script().message(question).answer(ui::IDNO);
  Run(res::ID_FILE_SAVE);
  host.Finish();
}

INSTANTIATE_TEST_SUITE_P(EachKind, SaveAgain, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<AgainCase>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The save before a calculation: Yes at its question of what the file gives back, and the project
// calculates with what the file gives back; the next calculation's save asks nothing more.
TEST_F(ExampleProjectTest, TheSaveBeforeACalculationAsksOnceAndTheProjectTakesTheFilesValues) {
  ProjectData& project = Open("paternity.gnr");
  FirstSystem(project).alleles.GetAt(1)->frequency = 0.120000000001;
  FirstSystem(project).alleles.GetAt(2)->frequency = 0.249999999999;
  project.SetModified();
  host.script().dialog("Pedigrees", [&](ui::headless::Driver& d) {
    host.script().message("Save project before calculations?").answer(ui::IDYES);
    host.script()
        .message(std::string("A project file saved now will not hold:\n") +
                 "- D3S1358's allele \"14\" frequency 0.120000000001 (given back rounded: 0.12)\n" +
                 "- D3S1358's allele \"15\" frequency 0.249999999999 (given back rounded: 0.25)\n" + kFooter)
        .expect_caption("Warning")
        .answer(ui::IDYES);
    host.script().file().choose(folder.File("calculated.gnr"));
    d.click(res::IDC_PEDS_CALCULATE);
    host.script().message("Save project before calculations?").answer(ui::IDYES);
    d.click(res::IDC_PEDS_CALCULATE);
    d.close();
  });
  Run(res::ID_PEDIGREES);
  host.Finish();
  EXPECT_EQ(FirstSystem(app.Project()).alleles.GetAt(1)->frequency, 0.12);
  EXPECT_EQ(FirstSystem(app.Project()).alleles.GetAt(2)->frequency, 0.25);
  EXPECT_EQ(SaveQuestion(app.Project()), "");
}

}  // namespace
