// The case's results once something they were computed from has changed: every command that reads
// them (Save results in every form, Scale, View result, Sort) says that they must be calculated
// again and writes and changes nothing, whichever change it was and whether or not the window that
// made it withdrew them; the list shows no results. Calculated again, every command works on the
// new values, which are checked against a brute-force sum over the persons' ordered genotypes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "case/included_systems_dlg.h"
#include "case/pedigree_calculation.h"
#include "core/project/case_inputs_hash.h"
#include "io/reports/lr_table.h"
#include "io/reports/report_format.h"
#include "io/reports/report_writer.h"
#include "pedigree_test_support.h"
#include "resources/case_templates.h"
#include "resources/report_templates.h"

namespace {

using namespace pedigree_test;

constexpr int kList = res::IDC_PEDS_LIST;
constexpr char kCalculateFirst[] = "Perform calculations before reviewing the results";

class TempFolder {
 public:
  TempFolder()
      : folder_(std::filesystem::temp_directory_path() / ("genarium-withdrawn-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the records hold as results, in list order.
std::string ResultsOf(const ProjectData& project) {
  std::ostringstream out;
  out.precision(17);
  for (const PedigreeRecord& r : project.pedigrees) {
    out << r.GetName() << ' ' << r.lr << ' ' << r.ln_lr << ' ' << r.posterior << ' ' << r.prior << ' '
        << r.ln_likelihood << ' ' << r.reference;
    for (double v : r.system_lrs) out << ' ' << v;
    out << '\n';
  }
  return out.str();
}

// ---- The likelihood of the example by brute force ----

// Founder alleles drawn one after another under theta t: the k-th draw (k from 0) gives allele a,
// drawn c times before, with probability ((1 - t) p[a] + t c) / (1 + (k - 1) t).
double FounderDraws(const std::vector<int>& alleles, const std::vector<double>& p, double t) {
  std::vector<int> drawn(p.size(), 0);
  double probability = 1.0;
  for (std::size_t k = 0; k < alleles.size(); ++k) {
    const int a = alleles[k];
    probability *= ((1 - t) * p[a] + t * drawn[a]) / (1 + (static_cast<double>(k) - 1) * t);
    ++drawn[a];
  }
  return probability;
}

// The ordered genotypes (paternal, maternal) of a typing a/b.
std::vector<std::pair<int, int>> Orders(int a, int b) {
  if (a == b) return {{a, a}};
  return {{a, b}, {b, a}};
}

// P(parent passes `allele`) without mutation.
double Passes(const std::pair<int, int>& parent, int allele) {
  return 0.5 * (parent.first == allele) + 0.5 * (parent.second == allele);
}

// The probability of the three typings at one marker: the mother is the child's mother; the
// alleged father is the child's father, or (unrelated) the child's paternal allele is a founder
// allele. Summed over every ordered genotype of the three persons.
double TrioLikelihood(const std::vector<double>& p, const DnaObservation& mother, const DnaObservation& child,
                      const DnaObservation& father, bool father_is_parent, double theta) {
  double sum = 0.0;
  for (const auto& m : Orders(mother.allele1 - 1, mother.allele2 - 1))
    for (const auto& f : Orders(father.allele1 - 1, father.allele2 - 1))
      for (const auto& c : Orders(child.allele1 - 1, child.allele2 - 1)) {
        std::vector<int> founders{m.first, m.second, f.first, f.second};
        double transmissions = Passes(m, c.second);
        if (father_is_parent) transmissions *= Passes(f, c.first);
        else founders.push_back(c.first);
        sum += FounderDraws(founders, p, theta) * transmissions;
      }
  return sum;
}

// The example's LR of "Paternity" against "Unrelated" at theta, per marker, from its typings and
// frequencies.
std::vector<double> ExampleMarkerLrs(ProjectData& project, double theta) {
  PersonRecord* mother = project.persons.GetAt(1);
  PersonRecord* child = project.persons.GetAt(2);
  PersonRecord* father = project.persons.GetAt(3);
  EXPECT_EQ(mother->GetName(), "Mother");
  EXPECT_EQ(child->GetName(), "Child");
  EXPECT_EQ(father->GetName(), "Alleged father");
  std::vector<double> lrs;
  int s = 0;
  for (const AlleleSystem& system : *project.GetActiveSystems()) {
    ++s;
    std::vector<double> p;
    for (const AlleleRecord& allele : system.alleles) p.push_back(allele.frequency);
    const DnaObservation& m = *mother->FindObservation(s);
    const DnaObservation& c = *child->FindObservation(s);
    const DnaObservation& f = *father->FindObservation(s);
    lrs.push_back(TrioLikelihood(p, m, c, f, true, theta) / TrioLikelihood(p, m, c, f, false, theta));
  }
  return lrs;
}

double Product(const std::vector<double>& values) {
  double product = 1.0;
  for (double v : values) product *= v;
  return product;
}

TEST(WithdrawnResults, TheBruteForceSumGivesTheExamplesPaternityIndexByHand) {
  // At theta 0 the sum is the textbook index (0.5 / p17)(1 / p19)(0.5 / p22); under theta the child's
  // paternal allele is drawn after the four founder alleles of the parents, (1 + 3t) / (2 (t + (1 - t) p))
  // where the father is heterozygous and (1 + 3t) / (2t + (1 - t) p) where he is 19/19.
  auto project = ReadCase(ExamplePath());
  EXPECT_NEAR(Product(ExampleMarkerLrs(*project, 0.0)), 31.25, 1e-12);
  const double t = 0.2;
  const double d3 = (1 + 3 * t) / (2 * (t + (1 - t) * 0.2)), vwa = (1 + 3 * t) / (2 * t + (1 - t) * 0.2);
  const std::vector<double> lrs = ExampleMarkerLrs(*project, t);
  ASSERT_EQ(lrs.size(), 3u);
  EXPECT_NEAR(lrs[0], d3, 1e-12);
  EXPECT_NEAR(lrs[1], vwa, 1e-12);
  EXPECT_NEAR(lrs[2], d3, 1e-12);
  EXPECT_NEAR(Product(lrs), 14.1093, 5e-5);
}

// ---- Every kind of change, every command ----

// A change made after Calculate. Most are made on the project as any window or import might make
// them, without withdrawing the results itself: the rule must hold whoever forgot to.
struct Change {
  const char* what;
  std::function<void(HeadlessHost&, Driver&, ProjectData&)> make;
};

AlleleSystem& System(ProjectData& project, int s) { return *project.GetActiveSystems()->GetAt(s); }
CalculationParameters& Parameters(ProjectData& project) { return *project.GetParameters(); }

// The example's database again, under another name, as a second database.
void AddSecondDatabase(ProjectData& project) {
  auto other = ReadCase(ExamplePath());
  project.databases.Append(
      std::make_unique<FrequencyDatabase>("Second database", other->GetActiveDatabase()->ReleaseSystems()));
}

// A change made on the project itself, as a window or an import makes it.
Change OnTheProject(const char* what, std::function<void(ProjectData&)> edit) {
  return {what, [edit](HeadlessHost&, Driver&, ProjectData& project) { edit(project); }};
}

std::vector<Change> Changes() {
  using P = ProjectData&;
  return {
      {"theta 0.2 in Parameters",
       [](HeadlessHost& host, Driver& d, ProjectData&) {
         host.script().dialog("Set Parameters", [](Driver& x) {
           x.type(res::IDC_PARAM_THETA, "0.2");
           x.click(res::IDC_PARAM_SAVE);
         });
         d.click(res::IDC_PEDS_PARAMETERS);
         EXPECT_EQ(d.cell(kList, 0, 3), "");  // the list went empty at once
       }},
      OnTheProject("generation parameter", [](P p) { Parameters(p).generation_parameter = 3; }),
      OnTheProject("inbreeding parameter", [](P p) { Parameters(p).inbreeding = 0.5; }),
      OnTheProject("promiscuity parameter", [](P p) { Parameters(p).promiscuity = 0.5; }),
      OnTheProject("maximum generations", [](P p) { Parameters(p).max_generations = 1; }),
      OnTheProject("case DNA data not used", [](P p) { Parameters(p).use_case_dna = false; }),
      OnTheProject("a marker's mutation model",
                   [](P p) {
                     System(p, 1).male_model = 1;
                     System(p, 1).male_rate = 0.002;
                   }),
      OnTheProject("a marker's dropout probability", [](P p) { System(p, 2).dropout_probability = 0.1; }),
      OnTheProject("a marker's minimum allele frequency", [](P p) { System(p, 3).minor_allele_frequency = 0.3; }),
      OnTheProject("an allele frequency", [](P p) { System(p, 1).alleles.GetAt(4)->frequency = 0.25; }),
      OnTheProject("a marker added to the active database",
                   [](P p) {
                     auto system = std::make_unique<AlleleSystem>("TH01");
                     system->alleles.Append(std::make_unique<AlleleRecord>("6", 1.0));
                     p.GetActiveSystems()->Append(std::move(system));
                   }),
      OnTheProject("a typing", [](P p) { p.persons.GetAt(2)->FindObservation(1)->allele2 = 5; }),
      OnTheProject("a peak height", [](P p) { p.persons.GetAt(3)->FindObservation(2)->peak_height1 = 100; }),
      OnTheProject("a person marked for dropout", [](P p) { p.persons.GetAt(3)->consider_dropout = true; }),
      OnTheProject("a person's year of birth", [](P p) { p.persons.GetAt(3)->year_of_birth = 1960; }),
      OnTheProject("File > Advanced: minimum frequencies forced", [](P p) { p.force_minor_allele_frequency = true; }),
      OnTheProject("File > Advanced: typing error", [](P p) { Parameters(p).typing_error = 0.01; }),
      OnTheProject("a known relation removed", [](P p) { p.known_relations.RemoveAt(1); }),
      OnTheProject("a pedigree's relation added",
                   [](P p) { p.pedigrees.GetAt(2)->relations.Append(new RelationRecord{2, 1, 0}); }),
      OnTheProject("a pedigree's relationship", [](P p) { p.pedigrees.GetAt(2)->relationship = "Direct-match"; }),
      OnTheProject("another database",
                   [](P p) {
                     AddSecondDatabase(p);
                     ASSERT_TRUE(p.SwitchDatabase(2));
                   }),
      {"a marker excluded, the included-systems window closed with Escape",
       [](HeadlessHost&, Driver& d, ProjectData&) {
         d.click(res::IDC_PEDS_INCLUDED);
         ui::Dialog* included = d.as<CPedigreesDlg>().IncludedSystemsWindow();
         ASSERT_NE(included, nullptr);
         included->user_row_click(res::IDC_INCL_INCLUDED, 1);
         included->user_click(res::IDC_INCL_EXCLUDE);
         EXPECT_EQ(d.cell(kList, 0, 3), "");  // the list went empty with the move
         included->user_escape();
       }},
      OnTheProject("withdrawn by an edit", [](P p) { p.InvalidateResults(); }),
  };
}

// A command that reads the case's results, clicked with Paternity selected.
struct Command {
  const char* what;
  int button;
};

const Command kCommands[] = {{"Save results", res::IDC_PEDS_SAVE_RESULTS},
                             {"Scale", res::IDC_PEDS_SCALE},
                             {"View result", res::IDC_PEDS_VIEW_RESULT},
                             {"Sort", res::IDC_PEDS_SORT}};

TEST(WithdrawnResults, EveryCommandThatReadsResultsIsRefusedAfterEveryChangeTheyDependOn) {
  for (const Change& change : Changes()) {
    SCOPED_TRACE(std::string("after: ") + change.what);
    HeadlessHost host;
    auto project = ReadCase(ExamplePath());
    RunWindow(host, *project, [&](Driver& d) {
      Calculate(host, d);
      ASSERT_EQ(d.cell(kList, 0, 3), "31.25");
      change.make(host, d, *project);
      EXPECT_FALSE(ResultsAvailable(*project));
      const std::string before = ResultsOf(*project);  // a change that withdraws them marks the first LR
      // A refused command changes nothing, so each is tried in turn on the same window. Save results
      // refuses before it asks what to write: no form is chosen, no file named (a report dialog or
      // a file dialog would fail the script). The others neither rescale, reorder nor show anything.
      for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        d.row_click(kList, 0);
        host.script().message(kCalculateFirst).expect_caption("Error");
        d.click(command.button);
        EXPECT_EQ(d.cell(kList, 0, 0), "Paternity");
        EXPECT_EQ(d.cell(kList, 0, 3), "");
        EXPECT_EQ(d.cell(kList, 1, 3), "");
        EXPECT_EQ(ResultsOf(*project), before);
        EXPECT_FALSE(ResultsAvailable(*project));
      }
    }, {}, 1);  // Calculate on this thread alone: the window runs once per change
    host.Finish();  // nothing the script did not expect was shown, no file dialog among it
    EXPECT_TRUE(host.transcript().Texts("shell").empty());
  }
}

// ---- Calculated again ----

// The report option dialog: type entry, contents entry, format entry (0: left as proposed).
struct Form {
  const char* what;
  int type, contents, format;
  std::vector<const char*> files;  // in the order they are asked for
};

const Form kForms[] = {
    {"LR file", 1, 0, 0, {"lr.txt"}},
    {"LR file + Simple report", 3, 1, 0, {"lr.txt", "report.rtf"}},
    {"LR file + Moderate report", 3, 2, 0, {"lr.txt", "report.rtf"}},
    {"LR file + Complete report", 3, 3, 0, {"lr.txt", "report.rtf"}},
    {"Simple report", 2, 1, 0, {"report.rtf"}},
    {"Moderate report", 2, 2, 0, {"report.rtf"}},
    {"Complete report", 2, 3, 0, {"report.rtf"}},
    {"LR table ';'", 2, 0, 2, {"table.csv"}},
    {"LR table tab", 2, 0, 3, {"table.txt"}},
};

void SaveResults(HeadlessHost& host, Driver& d, const Form& form, const TempFolder& files) {
  host.script().dialog(res::IDD_REPORT, [&](Driver& r) {
    r.select(res::IDC_REPORT_TYPE, form.type);
    if (form.format > 0) r.select(res::IDC_REPORT_FORMAT, form.format);
    if (form.contents > 0) r.select(res::IDC_REPORT_CONTENTS, form.contents);
    r.click(res::IDC_REPORT_OPEN);  // opens nothing
    r.click(res::IDC_REPORT_SAVE);
  });
  for (const char* name : form.files) host.script().file().choose(files.File(name));
  d.click(res::IDC_PEDS_SAVE_RESULTS);
}

TEST(WithdrawnResults, CalculatedAgainEveryCommandWorksOnTheNewValues) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  project->SetName("Example");
  const std::vector<double> marker_lrs = ExampleMarkerLrs(*project, 0.2);
  const double lr = Product(marker_lrs);
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    host.script().dialog("Set Parameters", [](Driver& x) {
      x.type(res::IDC_PARAM_THETA, "0.2");
      x.click(res::IDC_PARAM_SAVE);
    });
    d.click(res::IDC_PEDS_PARAMETERS);
    // The results of theta 0 are neither written nor brought back as current.
    host.script().message(kCalculateFirst).expect_caption("Error");
    d.click(res::IDC_PEDS_SAVE_RESULTS);
    d.row_click(kList, 1);
    host.script().message(kCalculateFirst).expect_caption("Error");
    d.click(res::IDC_PEDS_SCALE);
    EXPECT_EQ(d.cell(kList, 0, 3), "");
    Calculate(host, d);
    ASSERT_TRUE(ResultsAvailable(*project));
    const PedigreeRecord& paternity = *project->pedigrees.GetAt(1);
    ASSERT_EQ(paternity.GetName(), "Paternity");
    EXPECT_NEAR(paternity.lr, lr, 1e-9 * lr);
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(paternity.system_lrs[s], marker_lrs[s], 1e-9 * marker_lrs[s]) << s;
    EXPECT_NEAR(Number(d.cell(kList, 0, 3)), lr, 1e-8 * lr);

    // Save results in every form writes the values of theta 0.2.
    for (const Form& form : kForms) {
      SCOPED_TRACE(form.what);
      TempFolder files;
      d.row_click(kList, 0);
      SaveResults(host, d, form, files);
      for (const char* name : form.files) {
        const std::string text = ReadFile(files.File(name));
        const std::string file = name;
        if (file == "lr.txt") {
          EXPECT_EQ(text, LrFileText(paternity.lr, paternity.ln_lr));
          EXPECT_NEAR(std::stod(text), lr, 1e-8 * lr);
        } else if (file == "report.rtf") {
          const std::string expected =
              form.contents == 1 ? ComposeSimpleReport(*project, &project->pedigrees, project->persons,
                                                       project->databases, project->known_relations, "Example")
              : form.contents == 2 ? ComposeModerateReport(*project, "Example", project->pedigrees, project->persons,
                                                           project->databases, project->known_relations)
                                   : ComposeCompleteReport(*project, "Example", project->pedigrees, project->persons,
                                                           project->databases, project->known_relations);
          EXPECT_EQ(text, expected);
          EXPECT_EQ(text.find("3.125e+01"), std::string::npos);  // the LR of theta 0 is nowhere
          if (form.contents >= 2) {
            EXPECT_NE(text.find("Theta (Fst) parameter: 0.2"), std::string::npos);
          }
        } else {
          EXPECT_EQ(text, ComposeLrTable(*project, file == "table.txt" ? 1 : 0));
          EXPECT_EQ(text.find("3.125e+01"), std::string::npos);
        }
      }
    }

    // View result shows the product of the new per-marker LRs.
    host.script().dialog("Compare DNA", [&](Driver& c) {
      const std::string total = c.text(res::IDC_COMPARE_TOTAL);
      ASSERT_EQ(total.rfind("Total LR: ", 0), 0u) << total;
      EXPECT_NEAR(std::stod(total.substr(10)), lr, 1e-8 * lr);
      c.click(res::IDC_COMPARE_CLOSE);
    });
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_VIEW_RESULT);

    // Scale to Paternity: Unrelated's LR is the inverse; Sort then puts Paternity first still.
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_SCALE);
    EXPECT_NEAR(Number(d.cell(kList, 1, 3)), 1 / lr, 1e-8 / lr);
    EXPECT_EQ(d.cell(kList, 0, 3), "1");
    d.click(res::IDC_PEDS_SORT);
    EXPECT_EQ(d.cell(kList, 0, 0), "Paternity");
    EXPECT_TRUE(ResultsAvailable(*project));
  });
  host.Finish();
  EXPECT_TRUE(host.transcript().Texts("shell").empty());
}

// ---- What does not withdraw them, and what brings them back ----

TEST(WithdrawnResults, WhatNoResultReadsLeavesThemCurrent) {
  HeadlessHost host;
  TempFolder files;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    CalculationParameters& p = *project->GetParameters();
    p.display_prior = 0;
    p.theta_d12_vwa = 0.1;
    p.extra_females = 2;
    project->decimals = 4;
    project->SetName("Renamed");
    project->pedigrees.GetAt(1)->name = "Father";
    project->persons.GetAt(3)->include_in_simulation = false;
    project->persons.GetAt(3)->database = 2;  // the typings are read in the active database
    EXPECT_TRUE(ResultsAvailable(*project));
    // Without a person marked for dropout the logistic model and the sweep reach no result.
    project->logistic_dropout = true;
    project->beta0 = 6;
    project->dropout_step = 0.1;
    EXPECT_TRUE(ResultsAvailable(*project));
    SaveResults(host, d, kForms[0], files);
  });
  host.Finish();
  EXPECT_EQ(ReadFile(files.File("lr.txt")), LrFileText(31.25));
}

TEST(WithdrawnResults, TheDropoutModelCountsWhereAPersonIsMarkedForDropout) {
  auto project = ReadCase(ExamplePath());
  const CaseResultsStamp unmarked = StampCaseResults(*project);
  project->logistic_dropout = true;
  project->beta1 = -1.2;
  project->dropout_step = 0.1;
  EXPECT_EQ(StampCaseResults(*project), unmarked);
  project->persons.GetAt(3)->consider_dropout = true;
  const CaseResultsStamp marked = StampCaseResults(*project);
  EXPECT_NE(marked, unmarked);
  for (double ProjectData::*setting : {&ProjectData::beta0, &ProjectData::beta1, &ProjectData::dropout_lower,
                                       &ProjectData::dropout_higher, &ProjectData::dropout_step}) {
    const double kept = (*project).*setting;
    (*project).*setting = kept + 0.05;
    EXPECT_NE(StampCaseResults(*project), marked);
    (*project).*setting = kept;
    EXPECT_EQ(StampCaseResults(*project), marked);
  }
  // The logistic parameters count only while the model is on, the range only with a sweep.
  project->logistic_dropout = false;
  project->dropout_step = -1.0;
  const CaseResultsStamp plain = StampCaseResults(*project);
  project->beta0 = 6;
  project->dropout_higher = 0.3;
  EXPECT_EQ(StampCaseResults(*project), plain);
}

TEST(WithdrawnResults, TheIncludedSystemsWindowReworksThemOnCloseOnly) {
  HeadlessHost host;
  TempFolder files;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    auto& window = d.as<CPedigreesDlg>();
    // vWA out, the window hidden with Escape: nothing reworked them, they are not current.
    d.click(res::IDC_PEDS_INCLUDED);
    window.IncludedSystemsWindow()->user_row_click(res::IDC_INCL_INCLUDED, 1);
    window.IncludedSystemsWindow()->user_click(res::IDC_INCL_EXCLUDE);
    window.IncludedSystemsWindow()->user_escape();
    EXPECT_EQ(d.cell(kList, 0, 3), "");
    host.script().message(kCalculateFirst).expect_caption("Error");
    d.click(res::IDC_PEDS_SAVE_RESULTS);
    // Opened again and closed with Close: reworked for the systems now included, vWA's factor 5 out.
    d.click(res::IDC_PEDS_INCLUDED);
    window.IncludedSystemsWindow()->user_click(res::IDC_INCL_CLOSE);
    EXPECT_EQ(d.cell(kList, 0, 3), "6.25");
    SaveResults(host, d, kForms[0], files);
    // Any other change as well, and Close can no longer rework them.
    project->GetParameters()->theta = 0.2;
    d.click(res::IDC_PEDS_INCLUDED);
    window.IncludedSystemsWindow()->user_click(res::IDC_INCL_CLOSE);
    EXPECT_EQ(d.cell(kList, 0, 3), "");
    host.script().message(kCalculateFirst).expect_caption("Error");
    d.row_click(kList, 0);
    d.click(res::IDC_PEDS_SCALE);
  });
  host.Finish();
  EXPECT_EQ(ReadFile(files.File("lr.txt")), LrFileText(6.25));
}

TEST(WithdrawnResults, RemovingAPedigreeLeavesNoResultInTheList) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    d.row_click(kList, 1);
    d.click(res::IDC_PEDS_REMOVE);
    EXPECT_EQ(d.row_count(kList), 1);
    EXPECT_EQ(d.cell(kList, 0, 3), "");
    host.script().message(kCalculateFirst).expect_caption("Error");
    d.click(res::IDC_PEDS_SORT);
  });
  host.Finish();
}

}  // namespace
