// Data a project file gives back otherwise than the project holds it: what the file has no place for
// (a person's category, a profile's known contributors, the relationship a search match gave a case
// pedigree) and numbers the file cuts to its six or ten significant digits. The save names each, with
// the value opening the file gives, and names nothing the file gives back as it is; the file indeed
// opens with the named value, and saving what it opened as names nothing again.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/example_test_support.h"
#include "case/pedigree_calculation.h"
#include "core/project/import_options.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_changes.h"
#include "io/project_file/project_file_scope.h"

namespace {

using example_test::ExampleProjectTest;

// Builds the exact text the save's warning box must show, with one "- item" line for each entry
// between a fixed opening and closing. The scripted message is matched against this text, so it
// has to follow the save's wording word for word.
std::string Question(const std::vector<std::string>& items) {
  std::string text = "A project file saved now will not hold:\n";
  for (const std::string& item : items) text += "- " + item + "\n";
  return text + "They will be missing, or given back as said, when the file is opened again. Save anyway?";
}

// The active database's system of that name (the project hands its systems out as they are).
AlleleSystem& System(const ProjectData& p, const std::string& name) {
  for (AlleleSystem& s : *p.GetActiveSystems())
    if (s.name == name) return s;
  // Throws rather than returning something, so a misspelled system name fails the case instead of
  // letting the change edit nothing.
  throw std::runtime_error("no system " + name);
}
// Looks an allele up by its name string, such as "14", not by position in the system's list.
AlleleRecord& Allele(AlleleSystem& s, const std::string& name) {
  for (AlleleRecord& a : s.alleles)
    if (a.name == name) return a;
  throw std::runtime_error("no allele " + name);
}

// The case's likelihoods, pedigree-major, from the case engine.
std::vector<double> CaseLikelihoods(const ProjectData& project) {
  // A non-empty failure is reported as a test failure, but the likelihoods are still returned, so
  // the caller's comparison runs either way.
  const PedigreeComputation computation = ComputeWithEngine(project, 1);
  EXPECT_EQ(computation.failure, "");
  return computation.likelihoods;
}

// One save scenario, applied to a freshly opened shipped example. An empty `items` means the save
// must ask nothing, and a null `notice` means reopening the saved file must show no message.
// `PrintTo` makes gtest print a case by its `what` text.
struct DataCase {
  friend void PrintTo(const DataCase& c, std::ostream* out) { *out << c.what; }
  const char* what;
  const char* example;                                // the shipped example the change is made to
  std::function<void(ProjectData&)> change;
  std::vector<std::string> items;                     // what the save names; empty: nothing
  std::function<void(const ProjectData&)> reopened;   // what opening the saved file gives
  const char* notice = nullptr;                        // what opening the saved file tells, if anything
};

// Built once, on the first call, as a function-local static, so the vector that `ValuesIn` reads
// stays alive for the whole run.
const std::vector<DataCase>& Cases() {
  static const std::vector<DataCase> cases = {
      {"the first marker's mutation rate, cut to six digits", "paternity.gnr",
       [](ProjectData& p) {
         // The model is set along with the rate. The save then names this rate only for its
         // rounding: 0.00123456789 has nine significant digits, cut to six it gives 0.00123457.
         // Compare the unused-range case below, where no model is set.
         System(p, "D3S1358").male_model = 2;
         System(p, "D3S1358").male_rate = 0.00123456789;
       },
       {"D3S1358's male mutation rate 0.00123456789 (given back rounded: 0.00123457)"},
       [](const ProjectData& p) { EXPECT_EQ(System(p, "D3S1358").male_rate, 0.00123457); }},
      {"the same rate on a later marker, written with ten digits", "paternity.gnr",
       [](ProjectData& p) {
         // The same nine-digit value fits in the ten digits this marker is written with, so the
         // save names nothing and the value comes back exactly.
         System(p, "FGA").male_model = 2;
         System(p, "FGA").male_rate = 0.00123456789;
       },
       {},
       [](const ProjectData& p) { EXPECT_EQ(System(p, "FGA").male_rate, 0.00123456789); }},
      {"the first marker's range and second rate", "paternity.gnr",
       [](ProjectData& p) {
         AlleleSystem& s = System(p, "D3S1358");
         // Model 5 is set first, so the range and the second rate are named for their rounding:
         // 0.123456789 gives 0.123457, and 1.23456789e-6 gives 1.23457e-06.
         s.female_model = 5;
         s.female_rate = 0.001;
         s.female_range = 0.123456789;
         s.female_second_rate = 1.23456789e-6;
       },
       {"D3S1358's female mutation range 0.123456789 (given back rounded: 0.123457)",
        "D3S1358's female second mutation rate 1.23456789e-06 (given back rounded: 1.23457e-06)"},
       [](const ProjectData& p) {
         EXPECT_EQ(System(p, "D3S1358").female_range, 0.123457);
         EXPECT_EQ(System(p, "D3S1358").female_second_rate, 1.23457e-6);
       }},
      {"the first marker's dropout probability and minimum", "paternity.gnr",
       [](ProjectData& p) {
         // The 10-digit 0.0123456789 comes back as 0.0123457. The save calls this field the
         // "minimum allele frequency".
         System(p, "D3S1358").dropout_probability = 0.0123456789;
         System(p, "D3S1358").minor_allele_frequency = 0.00123456789;
       },
       {"D3S1358's dropout probability 0.0123456789 (given back rounded: 0.0123457)",
        "D3S1358's minimum allele frequency 0.00123456789 (given back rounded: 0.00123457)"},
       [](const ProjectData& p) {
         EXPECT_EQ(System(p, "D3S1358").dropout_probability, 0.0123457);
         EXPECT_EQ(System(p, "D3S1358").minor_allele_frequency, 0.00123457);
       }},
      {"a silent-allele frequency and an allele frequency past ten digits", "paternity.gnr",
       [](ProjectData& p) {
         AlleleSystem& s = System(p, "D3S1358");
         // Twelve significant digits, cut to ten: 0.012345678901 becomes 0.01234567890, which
         // prints as 0.0123456789. The allele is set to 0.12 minus this value, 0.107654321099,
         // which comes back as 0.1076543211. The reopened check looks only at the silent
         // frequency.
         s.silent_frequency = 0.012345678901;
         Allele(s, "14").frequency = 0.12 - 0.012345678901;
       },
       {"D3S1358's silent allele frequency 0.012345678901 (given back rounded: 0.0123456789)",
        "D3S1358's allele \"14\" frequency 0.107654321099 (given back rounded: 0.1076543211)"},
       [](const ProjectData& p) { EXPECT_EQ(System(p, "D3S1358").silent_frequency, 0.0123456789); }},
      {"allele frequencies past ten digits", "paternity.gnr",
       [](ProjectData& p) {
         AlleleSystem& s = System(p, "vWA");
         // The two alleles still sum to 0.3, since allele 16 gets 0.3 minus allele 15's value.
         // Each is named with its own ten-digit rounding.
         Allele(s, "15").frequency = 0.123456789012;
         Allele(s, "16").frequency = 0.3 - 0.123456789012;
       },
       {"vWA's allele \"15\" frequency 0.123456789012 (given back rounded: 0.123456789)",
        "vWA's allele \"16\" frequency 0.176543210988 (given back rounded: 0.176543211)"},
       [](const ProjectData& p) { EXPECT_EQ(Allele(System(p, "vWA"), "15").frequency, 0.123456789); }},
      {"peak heights", "paternity.gnr",
       [](ProjectData& p) {
         // The logistic model is switched on first: with it off, the file keeps no peak heights at
         // all (see the case two further down). With it on, only rounding applies, so 1234.5678
         // becomes 1234.57.
         p.logistic_dropout = true;
         DnaObservation* o = p.persons.GetAt(1)->FindObservation(1);
         o->peak_height1 = 1234.5678;
         o->peak_height2 = 2345.6789;
       },
       {"the peak heights 1234.5678 and 2345.6789 of the case person \"Mother\" at D3S1358 (given back rounded: "
        "1234.57 and 2345.68)"},
       [](const ProjectData& p) {
         // Reads by position: the typing looked up by system 1 in the change is expected at item 1
         // of the person's first DNA list after reopening.
         const DnaObservation* o = p.persons.GetAt(1)->GetDnaList(0)->GetAt(1);
         EXPECT_EQ(o->peak_height1, 1234.57);
         EXPECT_EQ(o->peak_height2, 2345.68);
       }},
      {"peak heights the file holds", "paternity.gnr",
       [](ProjectData& p) {
         p.logistic_dropout = true;
         // 1234.5 has five significant digits and fits in six, so nothing is named.
         p.persons.GetAt(1)->FindObservation(1)->peak_height1 = 1234.5;
       },
       {},
       [](const ProjectData& p) { EXPECT_EQ(p.persons.GetAt(1)->GetDnaList(0)->GetAt(1)->peak_height1, 1234.5); }},
      {"peak heights while the logistic dropout model is off", "paternity.gnr",
       [](ProjectData& p) { p.persons.GetAt(1)->FindObservation(1)->peak_height1 = 1234.5; },
       {"the peak heights 1234.5 and 0 of the case person \"Mother\" at D3S1358 (the file holds peak heights only "
        "while the logistic dropout model is on: it gives 0 and 0)"},
       [](const ProjectData& p) { EXPECT_EQ(p.persons.GetAt(1)->GetDnaList(0)->GetAt(1)->peak_height1, 0.0); }},
      {"a mutation range and a second rate the model does not use", "paternity.gnr",
       [](ProjectData& p) {
         // No model is set here. The save names both values as unused, and the file gives back 0.1
         // and 0 in their place.
         System(p, "D3S1358").female_range = 0.2;
         System(p, "D3S1358").male_second_rate = 2e-5;
       },
       {"D3S1358's female mutation range 0.2, which its model does not use (the file gives 0.1)",
        "D3S1358's male second mutation rate 2e-05, which its model does not use (the file gives 0)"},
       [](const ProjectData& p) {
         EXPECT_EQ(System(p, "D3S1358").female_range, 0.1);
         EXPECT_EQ(System(p, "D3S1358").male_second_rate, 0.0);
       }},
      {"the second rates an older file gives every system", "paternity.gnr",
       [](ProjectData& p) {
         // Many unused parameters are folded into one item: a count, plus the first of them as an
         // example. The reopened check looks only at the male second rate of each system.
         for (AlleleSystem& s : *p.GetActiveSystems()) s.female_second_rate = s.male_second_rate = 1e-05;
       },
       {"6 mutation parameters that their models do not use in the active database, such as D3S1358's female second "
        "mutation rate 1e-05, which its model does not use (the file gives 0)"},
       [](const ProjectData& p) {
         for (const AlleleSystem& s : *p.GetActiveSystems()) EXPECT_EQ(s.male_second_rate, 0.0) << s.name;
       }},
      {"a second database made active", "paternity.gnr",
       [](ProjectData& p) {
         ItemList<AlleleSystem> systems;
         // Copies of the active systems form the second database, "Other". `SwitchDatabase` makes
         // it active, and the callback gives the default answer to any new-allele question.
         for (const AlleleSystem& s : *p.GetActiveSystems()) systems.Append(std::make_unique<AlleleSystem>(s));
         p.databases.Append(std::make_unique<FrequencyDatabase>("Other", std::move(systems)));
         ASSERT_TRUE(p.SwitchDatabase(2, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; }));
       },
       {"the order of the databases \"Example database\", \"Other\" (the file gives \"Other\", \"Example "
        "database\": the active database first)"},
       [](const ProjectData& p) {
         // The file writes the active database first, so after reopening "Other" sits at
         // `GetAt(1)` and `active_database` is 1.
         ASSERT_EQ(p.databases.GetCount(), 2);
         EXPECT_EQ(p.databases.GetAt(1)->name, "Other");
         EXPECT_EQ(p.active_database, 1);
       }},
      {"a case person typed twice at one system", "paternity.gnr",
       [](ProjectData& p) { p.persons.GetAt(1)->dna.Append(std::make_unique<DnaObservation>(1, 1, 4)); },
       {"the typing 15/16 of the case person \"Mother\" at D3S1358 (the file gives none)"},
       [](const ProjectData& p) {
         // The reader keeps the later typing of the system: the one added last.
         const DnaObservation* kept = nullptr;
         for (const DnaObservation& o : p.persons.GetAt(1)->dna)
           if (o.system == 1) kept = &o;
         ASSERT_NE(kept, nullptr);
         // Allele indices 1 and 4, as in the appended typing. The expected notice names first.gnr
         // because the reopened file is the copy made after the first save.
         EXPECT_EQ(kept->allele1, 1);
         EXPECT_EQ(kept->allele2, 4);
       },
       "A person holds two typings of one allele system; the later one was kept:\n\"Mother\", allele system "
       "\"D3S1358\" (file first.gnr, line 21)"},
      {"a case person typed twice at one system, the later typing lacking an allele", "paternity.gnr",
       [](ProjectData& p) { p.persons.GetAt(1)->dna.Append(std::make_unique<DnaObservation>(1, 1, 0)); },
       {"the typing -/14 of the case person \"Mother\" at D3S1358 (the file gives none)"},
       [](const ProjectData& p) {
         // The file does not hold the later typing: the earlier one stays.
         int typings = 0;
         for (const DnaObservation& o : p.persons.GetAt(1)->dna)
           if (o.system == 1) {
             ++typings;
             EXPECT_EQ(o.allele1, 2);
             EXPECT_EQ(o.allele2, 3);
           }
         // Exactly one typing of system 1 is left: the earlier 2/3.
         EXPECT_EQ(typings, 1);
       }},
      {"a search match's relationship", "paternity.gnr",
       [](ProjectData& p) { p.pedigrees.GetAt(1)->relationship = "Direct-match"; },
       {"the relationship \"Direct-match\" of the case pedigree \"Paternity\" (the file gives \"None\")"},
       [](const ProjectData& p) { EXPECT_EQ(p.pedigrees.GetAt(1)->relationship, "None"); }},
      {"a case person's category", "paternity.gnr",
       [](ProjectData& p) { p.persons.GetAt(1)->category = "Offender"; },
       {"the category \"Offender\" of the case person \"Mother\" (the file gives none)"},
       [](const ProjectData& p) { EXPECT_EQ(p.persons.GetAt(1)->category, ""); }},
      {"a profile's known contributors", "familial_search.gnr",
       [](ProjectData& p) {
         // Two contributors are added. The save names their count, not their names.
         PersonRecord* profile = p.fs_profiles.GetAt(1);
         profile->known_contributors.Append(std::make_unique<PersonRecord>("Victim"));
         profile->known_contributors.Append(std::make_unique<PersonRecord>("Partner"));
       },
       {"2 known contributors of the profile \"Crime stain 117\" (the file gives 0)"},
       [](const ProjectData& p) { EXPECT_TRUE(p.fs_profiles.GetAt(1)->known_contributors.IsEmpty()); }},
      {"the category of one database person", "familial_search.gnr",
       [](ProjectData& p) { p.fs_database.GetAt(2)->category = "Arrestee"; },
       {"the category \"Arrestee\" of the database person \"DB-0002\" (the file gives none)"},
       [](const ProjectData& p) { EXPECT_EQ(p.fs_database.GetAt(2)->category, ""); }},
      {"the categories of many database persons", "familial_search.gnr",
       [](ProjectData& p) {
         // With twelve persons the item gives only the count, with no person's name, unlike the
         // single-person case above.
         for (int i = 1; i <= 12; ++i) p.fs_database.GetAt(i)->category = "Offender";
       },
       {"the category of 12 database persons"},
       [](const ProjectData& p) {
         for (const PersonRecord& person : p.fs_database) EXPECT_EQ(person.category, "");
       }},
      {"a database person typed twice at one system", "familial_search.gnr",
       [](ProjectData& p) {
         PersonRecord& person = *p.fs_database.GetAt(3);
         // The person has to be stored packed, because the second typing is appended to
         // `packed_entries`.
         ASSERT_TRUE(person.packed);
         const int alleles[2] = {1, 2};
         // Adds a second typing at system 1 with allele indices 1 and 2. `Append` reports whether
         // it took the typing.
         ASSERT_TRUE(person.packed_entries.Append(1, alleles));
       },
       {"1 typing of the database person \"DB-0003\" (the file leaves it out)"},
       [](const ProjectData& p) {
         // The reader keeps the later typing of the system: the one added last.
         std::vector<std::vector<int>> kept = p.fs_database.GetAt(3)->ExpandPackedDnaData(1);
         // Only the first expanded typing of system 1 is checked.
         EXPECT_EQ(kept[0], (std::vector<int>{1, 2}));
       },
       "A person holds two typings of one allele system; the later one was kept:\n\"DB-0003\", allele system "
       "\"D3S1358\" (file first.gnr, line 688)"},
      {"a database person typed twice at one system, the later typing with an allele the system lacks",
       "familial_search.gnr",
       [](ProjectData& p) {
         PersonRecord& person = *p.fs_database.GetAt(3);
         ASSERT_TRUE(person.packed);
         // 99 stands for an allele the system lacks, as the case's title says.
         const int alleles[2] = {1, 99};
         ASSERT_TRUE(person.packed_entries.Append(1, alleles));
       },
       {"1 typing of the database person \"DB-0003\" (the file leaves it out)"},
       [](const ProjectData& p) {
         // The file does not write the later typing: the earlier one stays.
         std::vector<std::vector<int>> kept = p.fs_database.GetAt(3)->ExpandPackedDnaData(1);
         ASSERT_EQ(kept[0].size(), 2u);
         // The earlier typing stays: the second allele is not 99.
         EXPECT_NE(kept[0][1], 99);
       }},
      {"a family member's year of birth", "dvi.gnr",
       [](ProjectData& p) { p.reference_families.GetAt(1)->persons.GetAt(1)->year_of_birth = 1950; },
       {"the year of birth 1950 of the member \"Father\" of family \"Family Andersen\" (the file gives none)"},
       [](const ProjectData& p) { EXPECT_EQ(p.reference_families.GetAt(1)->persons.GetAt(1)->year_of_birth, -1); }},
  };
  return cases;
}

// Combines the example-project fixture (`Open`, `host`, `folder`, `app`, `Run`) with the case
// parameter.
class SaveDataChanges : public ExampleProjectTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(SaveDataChanges, AreNamedAndTheFileOpensWithTheNamedValue) {
  const DataCase& c = GetParam();
  ProjectData& project = Open(c.example);
  c.change(project);
  // Marked modified so the save command treats the project as edited.
  project.SetModified();
  project.ReloadSystems();  // the engines take the change, as after an edit in a window
  // The in-memory check must list exactly `c.items`, in order, before anything is written.
  EXPECT_EQ(DataChangedByProjectFile(project), c.items);

  const std::string path = folder.File("changed.gnr");
  // The warning is scripted only when something is named. With an empty list the save must ask
  // nothing before its file dialog.
  if (!c.items.empty()) host.script().message(Question(c.items)).expect_caption("Warning").answer(ui::IDYES);
  host.script().file().choose(path);
  Run(res::ID_FILE_SAVE);
  host.Finish();
  const std::string first = folder.File("first.gnr");
  // Copied before the second save, which writes `changed.gnr` again. The file reopened below is
  // therefore the first write, and the notice names first.gnr.
  std::filesystem::copy_file(path, first);
  // Saved, the project holds what its file gives back, and saving it again asks nothing.
  c.reopened(app.Project());
  EXPECT_EQ(DataChangedByProjectFile(app.Project()), std::vector<std::string>{});
  // Only examples with case pedigrees have likelihoods. They are taken after the save, so they
  // reflect the values the file gives back.
  const bool has_case = !app.Project().pedigrees.IsEmpty();
  const std::vector<double> likelihoods = has_case ? CaseLikelihoods(app.Project()) : std::vector<double>{};
  // Nothing is scripted for this save: with nothing named, it must ask no question and show no
  // dialog.
  Run(res::ID_FILE_SAVE);
  host.Finish();

  host.script().file().choose(first);
  // The notice is scripted only for cases that expect one when the file is opened.
  if (c.notice != nullptr) host.script().message(c.notice);
  Run(res::ID_FILE_OPEN);
  c.reopened(app.Project());
  // The likelihoods are those of the file.
  if (has_case) {
    // Compared exactly with the likelihoods taken before the file was reopened.
    EXPECT_EQ(CaseLikelihoods(app.Project()), likelihoods);
  }
  // What the file opened as is what it gives back.
  EXPECT_TRUE(DataLeftOutOfProjectFile(app.Project()).empty());
  host.Finish();
}

// One test per case, named from `what`. Any character that is not a letter or digit becomes '_',
// so "peak heights" gives peak_heights, since gtest accepts only such names.
INSTANTIATE_TEST_SUITE_P(EachKind, SaveDataChanges, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DataCase>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The second rate the program gives every new system (and a model switch gives) is its own, not the
// user's: on a model that uses none it is not named, though the file writes 0 in its place.
TEST_F(ExampleProjectTest, TheProgramsOwnSecondRateOnAModelThatUsesNoneIsNotNamed) {
  ProjectData& project = Open("paternity.gnr");
  for (AlleleSystem& s : *project.GetActiveSystems()) {
    // Only the male model is checked against 4. That is the premise this test rests on.
    ASSERT_LT(s.male_model, 4);
    // A value-initialized `DefaultMutationSettings` supplies the rates a new system gets.
    s.female_second_rate = DefaultMutationSettings{}.female_second_rate;
    s.male_second_rate = DefaultMutationSettings{}.male_second_rate;
  }
  // Nothing is named, even though the file writes 0 in place of these rates.
  EXPECT_EQ(DataChangedByProjectFile(project), std::vector<std::string>{});
  host.Finish();
}

TEST_F(ExampleProjectTest, ShippedExamplesSavedUnchangedNameNothing) {
  // Each of the five shipped examples, opened unchanged.
  for (const char* name : {"paternity.gnr", "blind_search.gnr", "dvi.gnr", "familial_search.gnr", "missing_person.gnr"}) {
    SCOPED_TRACE(name);
    const ProjectData& project = Open(name);
    EXPECT_EQ(DataChangedByProjectFile(project), std::vector<std::string>{});
    // An empty question text means saving would ask nothing.
    EXPECT_EQ(LeftOutOfProjectFileQuestion(project), "");
  }
  host.Finish();
}

}  // namespace
