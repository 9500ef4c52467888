// Tools > "Familial searching (Beta)" through the application's own pages: the database page,
// the options page and back, with the project mode set as the lists fill; and through to the
// search page over the hand case, with the options the options page stored.

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "resources/command_ids.h"
#include "resources/familial_search_templates.h"
#include "resources/familial_templates.h"
#include "search/familial_search_dlg.h"

using ui::headless::Driver;

namespace {

std::vector<std::string> FirstColumn(Driver& d, int id) {
  std::vector<std::string> out;
  for (int r = 0; r < d.row_count(id); ++r) out.push_back(d.cell(id, r, 0));
  return out;
}

// The program's project made the hand case: M1 alleles 1-4 (0.1, 0.2, 0.3, 0.4), M2 alleles 1-3
// (0.2, 0.3, 0.5); reference R (female) 1/2, 1/1; candidates C1 (male) 1/3, 1/1, C2 (female)
// untyped, C3 (female) 3/4 with M2 untyped.
void MakeHandCase(ProjectData& project) {
  project.databases.RemoveAll();
  auto database = std::make_unique<FrequencyDatabase>("Hand");
  const std::vector<std::pair<std::string, std::vector<double>>> systems{{"M1", {0.1, 0.2, 0.3, 0.4}},
                                                                        {"M2", {0.2, 0.3, 0.5}}};
  for (const auto& [name, frequencies] : systems) {
    auto system = std::make_unique<AlleleSystem>(name);
    system->female_model = system->male_model = 1;
    for (size_t a = 0; a < frequencies.size(); ++a)
      system->alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a + 1), frequencies[a]));
    database->systems.Append(std::move(system));
  }
  project.databases.Append(std::move(database));
  project.active_database = 1;
  ASSERT_TRUE(project.ReloadSystems());
  auto add = [](ItemList<PersonRecord>& list, const char* name, int sex, std::vector<std::vector<int>> typings) {
    auto* person = new PersonRecord(name);
    person->sex = sex;
    for (const auto& t : typings) person->dna.Append(new DnaObservation(t[0], t[1], t[2]));
    list.Append(person);
  };
  add(project.fs_profiles, "R", 0, {{1, 1, 2}, {2, 1, 1}});
  add(project.fs_database, "C1", 1, {{1, 1, 3}, {2, 1, 1}});
  add(project.fs_database, "C2", 0, {});
  add(project.fs_database, "C3", 0, {{1, 3, 4}});
}

// One column of the search page's match list.
std::vector<std::string> MatchColumn(Driver& d, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < d.row_count(res::IDC_FS_MATCHES); ++r) out.push_back(d.cell(res::IDC_FS_MATCHES, r, column));
  return out;
}

std::vector<std::string> Lrs(Driver& d) { return MatchColumn(d, 5); }

}  // namespace

TEST_F(AppTest, FamilialSearchingWalksItsPagesBackAndForthAndKeepsWhatWasEntered) {
  host.script()
      .dialog("Familial searching - Import database",
              [](Driver& d) {
                d.type(res::IDC_FSDB_NAME, "Candidate");
                d.click(res::IDC_FSDB_ADD);
                d.click(res::IDC_FSDB_NEXT);
              })
      .dialog("Familial searching - Options",
              [](Driver& d) {
                EXPECT_EQ(d.row_count(res::IDC_FSP_LIST), 0);
                d.type(res::IDC_FSP_NAME, "Trace");
                d.click(res::IDC_FSP_ADD);
                d.row_click(res::IDC_FSP_RELATIONS, 0);
                d.extend_click(res::IDC_FSP_RELATIONS, 1);
                d.type(res::IDC_FSP_THRESHOLD, "2");
                d.click(res::IDC_FSP_PREV);
              })
      .dialog("Familial searching - Import database",
              [](Driver& d) {
                EXPECT_EQ(FirstColumn(d, res::IDC_FSDB_LIST), std::vector<std::string>{"Candidate"});
                d.click(res::IDC_FSDB_NEXT);
              })
      .dialog("Familial searching - Options", [](Driver& d) {
        EXPECT_EQ(FirstColumn(d, res::IDC_FSP_LIST), std::vector<std::string>{"Trace"});
        EXPECT_EQ(d.selected_rows(res::IDC_FSP_RELATIONS), (std::vector<int>{0, 1}));
        EXPECT_EQ(d.text(res::IDC_FSP_THRESHOLD), "2");
        d.click(res::IDC_FSP_CLOSE);
      });
  ASSERT_TRUE(Run(res::ID_FAMILIAL_SEARCH));
  ProjectData& project = app.Project();
  EXPECT_EQ(project.GetMode(), 3);
  EXPECT_EQ(project.fs_database.GetCount(), 1);
  EXPECT_TRUE(project.fs_database.GetAt(1)->packed);
  EXPECT_EQ(project.fs_profiles.GetCount(), 1);
  EXPECT_EQ(project.relation_names, (std::vector<std::string>{"Parent-child", "Siblings"}));
  EXPECT_EQ(project.lr_threshold, 2.0);
  host.Finish();
}

TEST_F(AppTest, FamilialSearchingClosedOverEmptyListsLeavesTheMode) {
  host.script().dialog("Familial searching - Import database", [](Driver& d) { d.click(res::IDC_FSDB_CLOSE); });
  ASSERT_TRUE(Run(res::ID_FAMILIAL_SEARCH));
  EXPECT_EQ(app.Project().GetMode(), 0);
  host.script().dialog("Familial searching - Import database", [](Driver& d) { d.close(); });
  app.Project().fs_profiles.Append(new PersonRecord("Trace"));
  ASSERT_TRUE(Run(res::ID_FAMILIAL_SEARCH));
  EXPECT_EQ(app.Project().GetMode(), 3);
  host.Finish();
}

// The whole wizard over the hand case: the options chosen on page 2 reach the search of page 3,
// whose values are worked out by hand (R-C1: parent-child 2.5 x 5, siblings 1.5 x 9, half
// siblings 1.75 x 3, cousins 1.375 x 2, double cousins 1.5 x 4; C2 untyped: 1 six times, the
// direct match of C1 is 0 and C3 reaches 1 in nothing); a raised threshold reaches the next
// Sort; a database person removed on page 1 takes the matches with it.
TEST_F(AppTest, FamilialSearchingFromOptionsToMatchesAndBack) {
  MakeHandCase(app.Project());
  host.script()
      .dialog("Familial searching - Import database",
              [](Driver& d) {
                EXPECT_EQ(FirstColumn(d, res::IDC_FSDB_LIST), (std::vector<std::string>{"C1", "C2", "C3"}));
                d.click(res::IDC_FSDB_NEXT);
              })
      .dialog("Familial searching - Options",
              [](Driver& d) {
                for (int r = 0; r < 6; ++r) {
                  if (r == 0) d.row_click(res::IDC_FSP_RELATIONS, r);
                  else d.extend_click(res::IDC_FSP_RELATIONS, r);
                }
                d.type(res::IDC_FSP_THRESHOLD, "1");
                d.click(res::IDC_FSP_UNRELATED);
                d.click(res::IDC_FSP_NEXT);
              })
      .dialog("Database search - Perform search",
              [](Driver& d) {
                d.click(res::IDC_FS_SEARCH);
                EXPECT_EQ(Lrs(d), (std::vector<std::string>{"12.5", "13.5", "5.25", "2.75", "6", "1", "1", "1", "1",
                                                            "1", "1"}));
                d.click(res::IDC_FS_PREVIOUS);
              })
      .dialog("Familial searching - Options",
              [](Driver& d) {
                d.type(res::IDC_FSP_THRESHOLD, "3");
                d.click(res::IDC_FSP_NEXT);
              })
      .dialog("Database search - Perform search", [](Driver& d) {
        EXPECT_EQ(d.row_count(res::IDC_FS_MATCHES), 11);  // kept until the next Sort or Search
        d.click(res::IDC_FS_SORT);
        EXPECT_EQ(Lrs(d), (std::vector<std::string>{"13.5", "12.5", "6", "5.25"}));
        d.click(res::IDC_FS_CLOSE);
      });
  ASSERT_TRUE(Run(res::ID_FAMILIAL_SEARCH));
  EXPECT_EQ(app.Project().fs_matches.GetCount(), 4);

  host.script()
      .dialog("Familial searching - Import database",
              [](Driver& d) {
                d.row_click(res::IDC_FSDB_LIST, 0);
                d.click(res::IDC_FSDB_REMOVE);
                d.click(res::IDC_FSDB_NEXT);
              })
      .message(kFamilialMatchesClearedNotice).expect_caption("Notification").answer(ui::IDOK)
      .dialog("Familial searching - Options", [](Driver& d) { d.click(res::IDC_FSP_NEXT); })
      .dialog("Database search - Perform search", [](Driver& d) {
        EXPECT_EQ(d.row_count(res::IDC_FS_MATCHES), 0);
        d.click(res::IDC_FS_VIEW);  // nothing to view: nothing happens
        d.click(res::IDC_FS_CLOSE);
      });
  ASSERT_TRUE(Run(res::ID_FAMILIAL_SEARCH));
  EXPECT_TRUE(app.Project().fs_matches.IsEmpty());
  EXPECT_EQ(app.Project().fs_database.GetCount(), 2);
  host.Finish();
}

// Through to the search page with the options as stored (every relationship, threshold 1): the
// search, then "<- Previous", a higher threshold, "Next ->" and Sort; the project's matches keep
// the threshold they were found with.
TEST_F(AppTest, FamilialSearchingReachesTheSearchPageAndItsCopiesFollowTheOptions) {
  MakeHandCase(app.Project());
  for (PersonRecord& person : app.Project().fs_database) person.PackDnaData();
  app.Project().relation_names = {"Parent-child", "Siblings", "Half-siblings", "Cousins", "Double-cousins",
                                  "Direct-match"};
  host.script()
      .dialog("Familial searching - Import database", [](Driver& d) { d.click(res::IDC_FSDB_NEXT); })
      .dialog("Familial searching - Options", [](Driver& d) { d.click(res::IDC_FSP_NEXT); })
      .dialog("Database search - Perform search",
              [](Driver& d) {
                d.as<CDatabaseSearchDlg>().SetThreadCount(1);
                d.click(res::IDC_FS_SEARCH);
                EXPECT_EQ(MatchColumn(d, 5), (std::vector<std::string>{"12.5", "13.5", "5.25", "2.75", "6", "1", "1",
                                                                       "1", "1", "1", "1"}));
                d.click(res::IDC_FS_PREVIOUS);
              })
      .dialog("Familial searching - Options",
              [](Driver& d) {
                d.type(res::IDC_FSP_THRESHOLD, "13");
                d.click(res::IDC_FSP_NEXT);
              })
      .dialog("Database search - Perform search", [](Driver& d) {
        EXPECT_EQ(d.row_count(res::IDC_FS_MATCHES), 11);  // the project's matches, until a sort or search
        d.click(res::IDC_FS_SORT);
        EXPECT_EQ(MatchColumn(d, 4), std::vector<std::string>{"Siblings"});
        EXPECT_EQ(MatchColumn(d, 5), std::vector<std::string>{"13.5"});
        d.click(res::IDC_FS_CLOSE);
      });
  ASSERT_TRUE(Run(res::ID_FAMILIAL_SEARCH));
  ProjectData& project = app.Project();
  EXPECT_EQ(project.GetMode(), 3);
  ASSERT_EQ(project.fs_matches.GetCount(), 1);
  EXPECT_EQ(project.fs_matches.Settings().threshold, 1.0);  // the threshold the matches were found with
  host.Finish();
}
