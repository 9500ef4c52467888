// Every way a case person enters or leaves the case keeps each pedigree's relations on the same
// persons. The pedigrees' extra persons are numbered after the named persons, so a person added or
// removed moves them; a path that forgot to move a pedigree's relations along would make "Extra
// Male 1 -> Child" read "Temp -> Child" and change the likelihoods without a word.
//
// Each row starts from one case, takes one path through the real windows (or the reader), and then
// compares the case told by names with what the path should have made of it; the case engine's
// likelihoods with those of a fresh project built from that description by name; and the same for
// the project saved and read back. The base case's half-sibling pedigree is also checked against a
// sum over the untyped father's genotypes written out here.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/case_by_name.h"
#include "case/case_dlg.h"
#include "case/persons_dlg.h"
#include "core/project/blind_match_list.h"
#include "core/project/case_person_edit.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer_text.h"
#include "project_snapshot.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "resources/import_templates.h"
#include "resources/search_templates.h"
#include "search/merge_samples_dlg.h"

namespace {

using case_by_name::BaseCase;
using case_by_name::Case;
using case_by_name::EnterDatabase;
using case_by_name::kD3;
using case_by_name::kVwa;
using case_by_name::Temp;
using ui::headless::Driver;

// ---- A sum over genotypes, for the half-brothers pedigree of the base case ----

// P(child a/b | the mother passes allele m, the father passes allele f).
double Pair(int a, int b, int m, int f) { return (a == m && b == f) || (a == f && b == m) ? 1.0 : 0.0; }

double Genotype(const double* p, int a, int b) { return a == b ? p[a] * p[a] : 2 * p[a] * p[b]; }

// One system: Mother m1/m2 is Child's mother; an untyped father g1/g2 of Child and of Brother, whose
// mother is unknown (she passes allele x with its frequency).
double HalfBrothers(const double* p, int n, int m1, int m2, int c1, int c2, int b1, int b2) {
  double sum = 0.0;
  for (int g1 = 0; g1 < n; ++g1) {
    for (int g2 = g1; g2 < n; ++g2) {
      double child = 0.0;
      for (int m : {m1, m2})
        for (int f : {g1, g2}) child += 0.25 * Pair(c1, c2, m, f);
      double brother = 0.0;
      for (int f : {g1, g2})
        for (int x = 0; x < n; ++x) brother += 0.5 * p[x] * Pair(b1, b2, x, f);
      sum += Genotype(p, g1, g2) * child * brother;
    }
  }
  return Genotype(p, m1, m2) * sum;
}

// ---- The paths ----

class CasePersonPaths : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterDatabase(app.Project());
    case_by_name::Build(BaseCase(), app.Project());
  }
  ProjectData& Project() { return app.Project(); }

  // Checks the project against the expected case: by names, by likelihoods against a fresh
  // project built from the expected case, and once more after saving and reading back.
  void Check(const Case& expected) {
    EXPECT_EQ(case_by_name::Text(case_by_name::Describe(Project())), case_by_name::Text(expected));
    ProjectData fresh;
    EnterDatabase(fresh);
    case_by_name::Build(expected, fresh);
    const std::vector<double> want = case_by_name::Likelihoods(fresh);
    {
      SCOPED_TRACE("the case engine");
      case_by_name::ExpectSameLikelihoods(case_by_name::Likelihoods(Project()), want);
    }
    // The engine rebuilt from the records, as an edit of a person does.
    const PersonRecord* first = Project().persons.GetAt(1);
    ASSERT_EQ(EditCasePerson(Project(), 1, first->name, first->sex, first->year_of_birth, first->is_child), 0);
    {
      SCOPED_TRACE("the engine rebuilt from the records");
      case_by_name::ExpectSameLikelihoods(case_by_name::Likelihoods(Project()), want);
    }
    std::istringstream saved(project_file::RenderProjectFile(project_file::ContentFromProject(Project())));
    ProjectData read;
    bool is_dvi = false;
    ASSERT_EQ(ReadProjectFile(saved, is_dvi, read), 1);
    EXPECT_EQ(case_by_name::Text(case_by_name::Describe(read)), case_by_name::Text(expected));
    SCOPED_TRACE("saved and read back");
    case_by_name::ExpectSameLikelihoods(case_by_name::Likelihoods(read), want);
  }

  void RunPersons(const std::function<void(Driver&)>& drive) {
    host.script().dialog("Persons", [&](Driver& d) {
      drive(d);
      d.escape();
    });
    Run(res::ID_PERSONS);
  }
  void RunCaseDna(const std::function<void(Driver&)>& drive) {
    host.script().dialog("Case-related DNA Data", [&](Driver& d) {
      drive(d);
      d.close();
    });
    Run(res::ID_CASE_DNA);
  }
  // A file of the case DNA window's Import: the project keeps its name.
  void ImportInCaseDna(const std::string& path, const std::function<void()>& format_questions) {
    RunCaseDna([&](Driver& d) {
      host.script().file().choose(path);
      host.script().message("Change project name to " + std::filesystem::path(path).stem().string()).answer(ui::IDNO);
      format_questions();
      d.click(res::IDC_CASE_IMPORT);
    });
  }
  void ImportThroughFileMenu(const std::string& path, const std::function<void()>& format_questions) {
    host.script().file().choose(path);
    format_questions();
    Run(res::ID_IMPORT_DNA);
  }
  std::string Table() {
    return folder.Write("temp.txt",
                        "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n"
                        "Temp\tX\tY\t15\t15\t16\t18\t\n");
  }
  std::string GenemapperExport() {
    return folder.Write("temp_gm.txt",
                        "Sample\tMarker\tAllele 1\tAllele 2\n"
                        "Temp\tAMEL\tX\tY\nTemp\tD3S1358\t15\t15\nTemp\tvWA\t16\t18\n");
  }
  std::function<void()> GenemapperQuestions() {
    return [this] {
      host.script().message("Is the file exported from Genemapper?").answer(ui::IDYES);
      host.script().dialog("Import samples", [](Driver& picker) {
        picker.row_click(IDC_GENEMAPPER_SAMPLES, 0);
        picker.click(IDC_GENEMAPPER_IMPORT);
      });
    };
  }
  std::string CodisExport() {
    return folder.Write("temp_codis.xml",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<CODISIMPORTFILE>\n"
                        "  <SPECIMEN>\n"
                        "    <SPECIMENID>Temp</SPECIMENID>\n"
                        "    <LOCUS>\n"
                        "      <LOCUSNAME>AMEL</LOCUSNAME>\n"
                        "      <ALLELEVALUE>X</ALLELEVALUE>\n"
                        "      <ALLELEVALUE>Y</ALLELEVALUE>\n"
                        "    </LOCUS>\n"
                        "    <LOCUS>\n"
                        "      <LOCUSNAME>D3S1358</LOCUSNAME>\n"
                        "      <ALLELEVALUE>15</ALLELEVALUE>\n"
                        "    </LOCUS>\n"
                        "    <LOCUS>\n"
                        "      <LOCUSNAME>vWA</LOCUSNAME>\n"
                        "      <ALLELEVALUE>16</ALLELEVALUE>\n"
                        "      <ALLELEVALUE>18</ALLELEVALUE>\n"
                        "    </LOCUS>\n"
                        "  </SPECIMEN>\n"
                        "</CODISIMPORTFILE>\n");
  }
  std::function<void()> CodisQuestions() {
    return [this] { host.script().message("Is the file in CODIS xml format?").answer(ui::IDYES); };
  }
  std::function<void()> NoQuestions() {
    return [] {};
  }
};

TEST_F(CasePersonPaths, TheBaseCaseIsWhatItsPedigreesSay) {
  // The half-brothers pedigree by a sum over the untyped father's genotypes, system by system.
  // Spare and Spare 2, unrelated, are typed 12/16 at D3S1358 only.
  const double spares = Genotype(kD3, 0, 3) * Genotype(kD3, 0, 3);
  const double d3 = HalfBrothers(kD3, 4, 0, 1, 1, 2, 1, 3) * spares;
  const double vwa = HalfBrothers(kVwa, 3, 0, 1, 1, 2, 1, 2);
  const std::vector<double> l = case_by_name::Likelihoods(Project());
  ASSERT_EQ(l.size(), 5u);
  EXPECT_NEAR(l[1], d3 * vwa, 1e-12 * d3 * vwa);
  // A known grandmother and mother of Brother untyped: the same likelihood as half brothers.
  EXPECT_NEAR(l[3], l[1], 1e-12 * l[1]);
  Check(BaseCase());
}

TEST_F(CasePersonPaths, PersonsAddThenTyped) {
  RunPersons([](Driver& d) {
    d.type(res::IDC_PERSONS_NAME, "Temp");
    d.click(res::IDC_PERSONS_MALE);
    d.click(res::IDC_PERSONS_ADD);
  });
  const int n = Project().persons.GetCount();
  ASSERT_EQ(SetCaseGenotype(Project(), n, 1, 3, 3), 0);
  ASSERT_EQ(SetCaseGenotype(Project(), n, 2, 1, 3), 0);
  Case expected = BaseCase();
  expected.persons.push_back(Temp());
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, PersonsRemove) {
  RunPersons([](Driver& d) {
    d.row_click(res::IDC_PERSONS_LIST, 3);  // Spare
    d.click(res::IDC_PERSONS_REMOVE);
  });
  Case expected = BaseCase();
  expected.Remove("Spare");
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, PersonsEdit) {
  RunPersons([](Driver& d) {
    d.row_click(res::IDC_PERSONS_LIST, 1);  // Child
    d.click(res::IDC_PERSONS_EDIT);
    d.type(res::IDC_PERSONS_NAME, "Son");
    d.click(res::IDC_PERSONS_ADD);
  });
  Case expected = BaseCase();
  expected.Rename("Child", "Son");
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, CaseDnaRemovePerson) {
  RunCaseDna([](Driver& d) {
    d.row_click(res::IDC_CASE_PERSONS, 3);
    d.click(res::IDC_CASE_REMOVE_PERSON);
  });
  Case expected = BaseCase();
  expected.Remove("Spare");
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, CaseDnaImportOfADnaTable) {
  ImportInCaseDna(Table(), NoQuestions());
  Case expected = BaseCase();
  expected.persons.push_back(Temp());
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, CaseDnaImportOfAGenemapperExport) {
  ImportInCaseDna(GenemapperExport(), GenemapperQuestions());
  Case expected = BaseCase();
  expected.persons.push_back(Temp());
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, CaseDnaImportOfACodisExport) {
  ImportInCaseDna(CodisExport(), CodisQuestions());
  Case expected = BaseCase();
  expected.persons.push_back(Temp());
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, FileImportOfADnaTable) {
  ImportThroughFileMenu(Table(), NoQuestions());
  Case expected = BaseCase();
  expected.persons.push_back(Temp());
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, FileImportOfAGenemapperExport) {
  ImportThroughFileMenu(GenemapperExport(), GenemapperQuestions());
  Case expected = BaseCase();
  expected.persons.push_back(Temp());
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, FileImportOfACodisExport) {
  ImportThroughFileMenu(CodisExport(), CodisQuestions());
  Case expected = BaseCase();
  expected.persons.push_back(Temp());
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, TheProjectReaderAddingAFilesCase) {
  // A file whose case is Temp alone, with a pedigree of its own whose extra male fathers Temp.
  Case file_case;
  file_case.persons = {Temp()};
  file_case.pedigrees = {{"Temp's father", 0, 1, {{"Extra Male 1", "Temp"}}}};
  ProjectData source;
  EnterDatabase(source);
  case_by_name::Build(file_case, source);
  std::istringstream file(project_file::RenderProjectFile(project_file::ContentFromProject(source)));
  bool is_dvi = false;
  ASSERT_EQ(ReadProjectFile(file, is_dvi, Project()), 1);
  Case expected = BaseCase();
  expected.persons.push_back(Temp());
  expected.pedigrees.push_back(file_case.pedigrees[0]);
  Check(expected);
  host.Finish();
}

TEST_F(CasePersonPaths, BlindSearchMergeOfTwoCasePersons) {
  BlindMatch match;
  match.person1 = 4;  // Spare
  match.person2 = 5;  // Spare 2
  match.lr = 100.0;
  match.SetRelationship(BlindRelationship::DirectMatch);
  Project().blind_search_matches.Assign({match}, StampBlindSearch(Project(), Project().persons, {}), {});
  // Spare 2's profile is kept under the name "Merged": Spare, the one before it, goes.
  host.script().dialog("Merge samples", [](Driver& m) {
    m.select(res::IDC_MERGE_PROFILE, 1);
    m.type(res::IDC_MERGE_NAME, "Merged");
    m.click(res::IDC_MERGE_MERGE);
  });
  CMergeSamplesDlg merge;
  merge.matches = &Project().blind_search_matches;
  merge.data_set = &Project().persons;
  merge.project = &Project();
  merge.match_position = 0;
  merge.DoModal();
  Case expected = BaseCase();
  expected.Remove("Spare");
  expected.Rename("Spare 2", "Merged");
  Check(expected);
  host.Finish();
}

// Merging two case persons removes one of them with its relations: the merge asks as the Persons
// window does, and No changes nothing. A name another person has, ignoring letter case, is refused.
TEST_F(CasePersonPaths, MergingAwayAPersonInPedigreesAsksFirst) {
  BlindMatch match;
  match.person1 = 3;  // Brother, in every pedigree but the first
  match.person2 = 5;  // Spare 2
  match.lr = 100.0;
  match.SetRelationship(BlindRelationship::DirectMatch);
  Project().blind_search_matches.Assign({match}, StampBlindSearch(Project(), Project().persons, {}), {});
  Project().modified = false;
  const std::string before = WholeProjectSnapshot(Project());
  auto merge = [this] {
    CMergeSamplesDlg dialog;
    dialog.matches = &Project().blind_search_matches;
    dialog.data_set = &Project().persons;
    dialog.project = &Project();
    dialog.match_position = 0;
    dialog.DoModal();
  };
  const std::string question =
      "Removing Brother also removes every relation with this person.\n\n"
      "These pedigrees change and may become equal to others:\n   Half brothers\n   Brothers\n"
      "   Half brothers, Brother's mother\n   Uncle\n\nDo you want to remove this person?";
  host.script().dialog("Merge samples", [&](Driver& m) {
    m.select(res::IDC_MERGE_PROFILE, 1);  // Spare 2's profile: Brother goes
    m.type(res::IDC_MERGE_NAME, " child ");
    host.script()
        .message("Name already exists, please choose another one\n\"child\" is another spelling of \"Child\", which "
                 "the list holds.")
        .expect_caption("Error");
    m.click(res::IDC_MERGE_MERGE);
    m.type(res::IDC_MERGE_NAME, "brother ");  // the removed person's own name, in other letters
    host.script().message(question).expect_caption("Confirm").answer(ui::IDNO);
    m.click(res::IDC_MERGE_MERGE);
    EXPECT_FALSE(m.ended());
    m.click(res::IDC_MERGE_CANCEL);
  });
  merge();
  EXPECT_EQ(WholeProjectSnapshot(Project()), before);
  host.script().dialog("Merge samples", [&](Driver& m) {
    m.select(res::IDC_MERGE_PROFILE, 1);
    m.type(res::IDC_MERGE_NAME, "brother ");
    host.script().message(question).answer(ui::IDYES);
    m.click(res::IDC_MERGE_MERGE);
  });
  merge();
  Case expected = BaseCase();
  expected.Remove("Brother");
  expected.Rename("Spare 2", "brother");
  Check(expected);
  host.Finish();
}

}  // namespace
