// Numbers the program works out itself are held as the project file gives them back: frequencies
// rescaled on reading a file whose frequencies do not sum to 1, rescaled when a new allele is added,
// counted by Create database. Saving such a project asks nothing, saving it again asks nothing, and the
// likelihoods after opening the saved file are those before saving, to the last bit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/example_test_support.h"
#include "case/pedigree_calculation.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_scope.h"
#include "resources/create_database_templates.h"
#include "resources/project_templates.h"

namespace {

using example_test::ExamplePath;
using example_test::ReadText;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Every frequency of every database, in list order.
std::vector<double> Frequencies(const ProjectData& project) {
  std::vector<double> all;
  for (const FrequencyDatabase& db : project.databases)
    for (const AlleleSystem& s : db.systems) {
      for (const AlleleRecord& a : s.alleles) all.push_back(a.frequency);
      all.push_back(s.silent_frequency);
    }
  return all;
}

// The case's likelihoods, pedigree-major, from the case engine.
std::vector<double> CaseLikelihoods(const ProjectData& project) {
  const PedigreeComputation computation = ComputeWithEngine(project, 1);
  EXPECT_EQ(computation.failure, "");
  return computation.likelihoods;
}

// The sibling LR of two persons typed 1/2 and 2/3 (allele positions) at every system of the active
// database with three alleles or more, from the database's frequencies: the pairwise computation of
// the searches.
double SiblingLr(const ProjectData& project) {
  double lr = 1.0;
  int position = 0;
  for (const AlleleSystem& system : *project.GetActiveSystems()) {
    ++position;
    if (system.AlleleCount() < 3) continue;
    ItemList<DnaObservation> one, two;
    one.Append(std::make_unique<DnaObservation>(position, 1, 2));
    two.Append(std::make_unique<DnaObservation>(position, 2, 3));
    lr *= IbdPairLikelihood(project, project, &one, &two, position, 0, {}, {}, 0, 0, 0.25, 0.5, 0.25) /
          IbdPairLikelihood(project, project, &one, &two, position, 0, {}, {}, 0, 0, 1.0, 0.0, 0.0);
  }
  return lr;
}

class DerivedNumbers : public AppTest {
 protected:
  void Open(const std::string& path) {
    host.script().file().choose(path);
    Run(res::ID_FILE_OPEN);
  }

  // Saves the open project under `path`, saves it once more, and opens the file: no question on the
  // way, the second save writes the first's text, and the file opens with the project's frequencies
  // and likelihoods. `case_likelihoods`: whether the project holds a case to compute.
  void SaveSaveAndReopen(const std::string& path, bool case_likelihoods) {
    ProjectData& project = app.Project();
    EXPECT_EQ(LeftOutOfProjectFileQuestion(project), "");
    const std::vector<double> frequencies = Frequencies(project);
    const std::vector<double> likelihoods = case_likelihoods ? CaseLikelihoods(project) : std::vector<double>{};
    const double sibling_lr = SiblingLr(project);

    if (!project.saved_under_name) host.script().file().choose(path);
    Run(res::ID_FILE_SAVE);
    host.Finish();
    const std::string first = ReadText(app.Project().GetFilePath());
    Run(res::ID_FILE_SAVE);
    host.Finish();
    EXPECT_EQ(ReadText(app.Project().GetFilePath()), first);

    Open(app.Project().GetFilePath());
    host.Finish();
    const ProjectData& reopened = app.Project();
    EXPECT_EQ(Frequencies(reopened), frequencies);
    if (case_likelihoods) {
      EXPECT_EQ(CaseLikelihoods(reopened), likelihoods);
    }
    EXPECT_EQ(SiblingLr(reopened), sibling_lr);
    EXPECT_EQ(LeftOutOfProjectFileQuestion(reopened), "");
  }
};

struct FileCase {
  const char* what;
  std::string (*edit)(const std::string& text);
};

// Files whose frequencies do not sum to 1: the reader rescales them on opening.
const FileCase kFiles[] = {
    {"an allele frequency that makes its system sum to 1.1",
     [](const std::string& t) { return Replaced(t, "\"14\"\n0.12\n", "\"14\"\n0.22\n"); }},
    {"counts in place of frequencies",
     [](const std::string& t) {
       return Replaced(t, "\"20\"\n0.13\n\"21\"\n0.18\n\"22\"\n0.2\n\"23\"\n0.15\n\"24\"\n0.14\n\"25\"\n0.2\n",
                       "\"20\"\n13\n\"21\"\n18\n\"22\"\n20\n\"23\"\n15\n\"24\"\n14\n\"25\"\n23\n");
     }},
    {"a silent allele beyond the frequencies",
     [](const std::string& t) { return Replaced(t, "#FALSE#\n0\n5\t", "#TRUE#\n0.05\n5\t"); }},
    {"another database whose frequencies sum to 1.5",
     [](const std::string& t) {
       return Replaced(t, "#Databases: 1 ;", "#Databases: 2 ;") +
              "\n[Databases]\nnDatabases= 2\nName= Other\nTheta= 0\n[[Systems]]\nnSystems= 1\nName= TH01\n"
              "[[[System parameters]]]\nFemaleRate= 0\nMaleRate= 0\nFemaleModel= 0\nMaleModel= 0\nFemaleRange= 0.1\n"
              "MaleRange= 0.1\nFemaleRate2= 0.0\nMaleRate2= 0.0\nSilentAlleleFreq= 0\nDatabaseSize= 2500\n"
              "DropoutProbability= 0\n[[[Alleles]]]\nnAlleles= 3\nName\tFrequency\n6\t0.5\n7\t0.7\n8\t0.3\n";
     }},
};

TEST_F(DerivedNumbers, AFileWhoseFrequenciesDoNotSumToOneSavesWithoutAQuestion) {
  int n = 0;
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("case" + std::to_string(n) + ".gnr", c.edit(ReadText(ExamplePath("paternity.gnr"))));
    Open(path);
    host.Finish();
    ASSERT_EQ(app.Project().persons.GetCount(), 3);
    SaveSaveAndReopen(folder.File("saved" + std::to_string(n++) + ".gnr"), true);
  }
}

// The paternity example with one imported person whose typing names an allele the database lacks:
// the new allele goes in with its frequency and the system's others are rescaled.
TEST_F(DerivedNumbers, ANewAlleleAddedWithRescalingSavesWithoutAQuestion) {
  Open(ExamplePath("paternity.gnr"));
  const std::string table = folder.Write("dna.txt",
                                         "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\n"
                                         "Brother\tX\tY\t13\t17\t16\t19\n");
  host.script().file().choose(table);
  host.script().dialog("New allele found", [](ui::headless::Driver& a) {
    a.type(IDC_NEW_ALLELE_FREQUENCY, "0.07");
    a.click(IDC_NEW_ALLELE_ADD);
  });
  Run(res::ID_IMPORT_DNA);
  host.Finish();
  const AlleleSystem& d3 = *app.Project().GetActiveSystems()->GetAt(1);
  ASSERT_EQ(d3.AlleleCount(), 6);
  EXPECT_EQ(d3.alleles.GetAt(1)->frequency, 0.06542056075);  // 0.07 / 1.07, to ten significant digits
  EXPECT_EQ(d3.alleles.GetAt(2)->frequency, 0.1121495327);   // 0.12 / 1.07
  SaveSaveAndReopen(folder.File("brother.gnr"), true);
}

// The guide's walk-through: the example's typed samples, Create, and the new database saved.
TEST_F(DerivedNumbers, ADatabaseMadeByCreateDatabaseSavesWithoutAQuestion) {
  const std::string path = folder.File("New database.gnr");
  host.script().dialog("Create database", [&](ui::headless::Driver& d) {
    host.script().file().choose(ExamplePath("database_samples.txt"));
    d.click(res::IDC_CDB_IMPORT);
    host.script()
        .message("This will replace the open project by a new project holding only the new database, continue?")
        .answer(ui::IDYES);
    host.script().message("Do you want to save the new database?").answer(ui::IDYES);
    host.script().file().choose(path);
    d.click(res::IDC_CDB_CREATE);
  });
  Run(res::ID_CREATE_DATABASE);
  host.Finish();
  ASSERT_EQ(app.Project().GetFilePath(), path);
  ASSERT_GT(app.Project().GetActiveSystems()->GetCount(), 10);
  SaveSaveAndReopen(path, false);
}

}  // namespace
