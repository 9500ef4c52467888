// Random sequences of person adds, removals, edits and imports (DNA tables and project files) on a
// case whose pedigrees use extra persons: after every step the case, told by names, is the one kept
// alongside by names, and every pedigree's likelihood equals that of a fresh project built from the
// same persons and relations by name. A step that moved the named persons without moving the
// pedigrees' extra persons along shows at once.
//
// The random numbers come from std::mt19937 (its output is fixed by the standard), each drawn in a
// statement of its own, so that every compiler takes the same sequence.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/case_by_name.h"
#include "app/case_import_mirror.h"
#include "case/dialog_import_questions.h"
#include "core/project/case_person_edit.h"
#include "core/project/import_options.h"
#include "io/imports/dna_import.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer_text.h"
#include "ui/headless/headless_host.h"

namespace {

using case_by_name::Case;
using case_by_name::Link;

class Steps {
 public:
  Steps(std::uint32_t seed, ProjectData& project, const TempFolder& folder)
      : rng_(seed), project_(project), folder_(folder) {}

  // One random step; its description.
  std::string Step(Case& expected) {
    const int persons = static_cast<int>(expected.persons.size());
    int kind = Draw(6);
    if (persons >= 10 && kind != 1) kind = 1;  // keep the case small
    if (persons == 0 && (kind == 1 || kind == 2)) kind = 0;
    switch (kind) {
      case 0: return Add(expected);
      case 1: return Remove(expected);
      case 2: return Edit(expected);
      case 3: return ImportTable(expected);
      case 4: return ReadFile(expected);
      default: return AddPedigree(expected);
    }
  }

 private:
  int Draw(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

  case_by_name::Person NewPerson() {
    case_by_name::Person p;
    p.name = "P" + std::to_string(++counter_);
    p.sex = Draw(2);
    for (int s = 1; s <= 2; ++s) {
      const int typed = Draw(3);
      if (typed == 0) continue;
      const int alleles = s == 1 ? 4 : 3;
      const int a = Draw(alleles) + 1;
      const int b = Draw(alleles) + 1;
      p.typings.push_back({s, a, b});
    }
    return p;
  }

  std::string Add(Case& expected) {
    const case_by_name::Person p = NewPerson();
    EXPECT_EQ(AddCasePerson(project_, p.name, p.sex, -1, false), 0);
    for (const case_by_name::Typing& t : p.typings)
      EXPECT_EQ(SetCaseGenotype(project_, project_.persons.GetCount(), t.system, t.allele1, t.allele2), 0);
    expected.persons.push_back(p);
    return "add " + p.name;
  }

  std::string Remove(Case& expected) {
    const int n = Draw(static_cast<int>(expected.persons.size())) + 1;
    const std::string name = expected.persons[static_cast<std::size_t>(n - 1)].name;
    EXPECT_EQ(RemoveCasePerson(project_, n), 0);
    expected.Remove(name);
    return "remove " + name;
  }

  // A new name, or the other sex for a person who is nobody's parent (no relation can refuse it).
  std::string Edit(Case& expected) {
    const int n = Draw(static_cast<int>(expected.persons.size())) + 1;
    const int what = Draw(2);
    case_by_name::Person& p = expected.persons[static_cast<std::size_t>(n - 1)];
    bool parent = false;
    for (const Link& l : expected.known) parent = parent || l.first == p.name;
    for (const case_by_name::Pedigree& pedigree : expected.pedigrees)
      for (const Link& l : pedigree.relations) parent = parent || l.first == p.name;
    const PersonRecord& record = *project_.persons.GetAt(n);
    DroppedByEdit dropped;
    std::string step;
    if (what == 0 || parent) {
      const std::string name = "R" + std::to_string(++counter_);
      step = "rename " + p.name + " to " + name;
      EXPECT_EQ(EditCasePerson(project_, n, name, record.sex, record.year_of_birth, record.is_child, &dropped), 0);
      expected.Rename(p.name, name);
    } else {
      step = "change the sex of " + p.name;
      p.sex = 1 - p.sex;
      EXPECT_EQ(EditCasePerson(project_, n, record.name, p.sex, record.year_of_birth, record.is_child, &dropped), 0);
    }
    EXPECT_TRUE(dropped.empty()) << step;
    return step;
  }

  // One or two new persons from a DNA table, mirrored into the case as File > Import does.
  std::string ImportTable(Case& expected) {
    const int count = Draw(2) + 1;
    const char* d3[] = {"12", "14", "15", "16"};
    const char* vwa[] = {"16", "17", "18"};
    std::string text = "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n";
    std::string step = "import";
    std::vector<case_by_name::Person> added;
    for (int i = 0; i < count; ++i) {
      case_by_name::Person p = NewPerson();
      text += p.name + (p.sex ? "\tX\tY" : "\tX\tX");
      for (int s = 1; s <= 2; ++s) {
        const case_by_name::Typing* typing = nullptr;
        for (const case_by_name::Typing& t : p.typings)
          if (t.system == s) typing = &t;
        if (typing == nullptr) {
          text += "\t \t ";
          continue;
        }
        const char** names = s == 1 ? d3 : vwa;
        text += std::string("\t") + names[typing->allele1 - 1] + "\t" + names[typing->allele2 - 1];
      }
      text += "\t\n";
      step += " " + p.name;
      added.push_back(p);
    }
    const std::string path = folder_.Write("import.txt", text);
    const int old_count = project_.persons.GetCount();
    ImportOptions options;
    DialogImportQuestions questions(&options);
    ImportDnaFile(path, questions, 1, project_);
    EXPECT_TRUE(MirrorCaseImport(project_, old_count).empty()) << step;
    for (case_by_name::Person& p : added) expected.persons.push_back(std::move(p));
    return step;
  }

  // A project file holding one new person and a pedigree whose extra persons are its parents,
  // read into the case.
  std::string ReadFile(Case& expected) {
    Case file_case;
    file_case.persons.push_back(NewPerson());
    const std::string name = file_case.persons[0].name;
    const int females = Draw(2);
    case_by_name::Pedigree pedigree{"Parents of " + name, females, 1, {{"Extra Male 1", name}}};
    if (females == 1) pedigree.relations.insert({"Extra Female 1", name});
    file_case.pedigrees.push_back(pedigree);
    ProjectData source;
    case_by_name::EnterDatabase(source);
    case_by_name::Build(file_case, source);
    std::istringstream file(project_file::RenderProjectFile(project_file::ContentFromProject(source)));
    bool is_dvi = false;
    EXPECT_EQ(ReadProjectFile(file, is_dvi, project_), 1);
    expected.persons.push_back(file_case.persons[0]);
    expected.pedigrees.push_back(pedigree);
    return "read a file with " + name;
  }

  // A pedigree with up to two extra persons of each sex and a few relations drawn among all its
  // persons; the ones the engine refuses (a cycle, a second father) are left out, and so is one
  // that the typings exclude (a likelihood of 0 would hide a wrong relation).
  std::string AddPedigree(Case& expected) {
    const int females = Draw(3);
    const int males = Draw(3);
    const std::string name = "Ped " + std::to_string(++counter_);
    EXPECT_EQ(AddCasePedigree(project_, name, females, males), 0);
    const int k = project_.pedigrees.GetCount();
    case_by_name::Pedigree pedigree{name, females, males, {}};
    const int named = static_cast<int>(expected.persons.size());
    const int total = named + females + males;
    const int links = Draw(5);
    for (int i = 0; i < links && total >= 2; ++i) {
      const int parent = Draw(total);
      const int child = Draw(total);
      if (AddPedigreeRelation(project_, k, parent, child, false) != 0) continue;
      if (case_by_name::Likelihoods(project_)[static_cast<std::size_t>(k - 1)] == 0.0) {
        EXPECT_EQ(RemovePedigreeRelation(project_, k, project_.pedigrees.GetAt(k)->relations.GetCount()), 0);
        continue;
      }
      pedigree.relations.insert({case_by_name::EndName(project_, project_.pedigrees.GetAt(k), parent),
                                 case_by_name::EndName(project_, project_.pedigrees.GetAt(k), child)});
    }
    expected.pedigrees.push_back(pedigree);
    return "add " + name;
  }

  std::mt19937 rng_;
  ProjectData& project_;
  const TempFolder& folder_;
  int counter_ = 0;
};

void ExpectLikeAFreshProject(ProjectData& project, const Case& expected) {
  ProjectData fresh;
  case_by_name::EnterDatabase(fresh);
  case_by_name::Build(expected, fresh);
  case_by_name::ExpectSameLikelihoods(case_by_name::Likelihoods(project), case_by_name::Likelihoods(fresh));
}

TEST(CasePersonSequences, EveryPedigreeKeepsItsPersonsAndLikelihoods) {
  ui::headless::HeadlessHost host;
  TempFolder folder;
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ProjectData project;
    case_by_name::EnterDatabase(project);
    Case expected = case_by_name::BaseCase();
    case_by_name::Build(expected, project);
    Steps steps(seed, project, folder);
    std::string done;
    for (int i = 0; i < 30; ++i) {
      done += steps.Step(expected) + "; ";
      SCOPED_TRACE(done);
      ASSERT_EQ(case_by_name::Text(case_by_name::Describe(project)), case_by_name::Text(expected));
      ExpectLikeAFreshProject(project, expected);
      if (::testing::Test::HasFailure()) return;
    }
    // Saved and read back, the case means the same.
    std::istringstream saved(project_file::RenderProjectFile(project_file::ContentFromProject(project)));
    ProjectData read;
    bool is_dvi = false;
    ASSERT_EQ(ReadProjectFile(saved, is_dvi, read), 1);
    EXPECT_EQ(case_by_name::Text(case_by_name::Describe(read)), case_by_name::Text(expected));
    ExpectLikeAFreshProject(read, expected);
  }
  host.Finish();
}

}  // namespace
