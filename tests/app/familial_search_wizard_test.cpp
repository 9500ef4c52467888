// Tools > "Familial searching (Beta)" through to the search page: the hand case searched with the
// options the options page stored, then "<- Previous", a higher threshold, "Next ->" and Sort.

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "resources/command_ids.h"
#include "resources/familial_search_templates.h"
#include "resources/familial_templates.h"
#include "search/familial_search_dlg.h"

using ui::headless::Driver;

namespace {

// M1 alleles 1-4 (0.1, 0.2, 0.3, 0.4), M2 alleles 1-3 (0.2, 0.3, 0.5); reference R (female) 1/2,
// 1/1; candidates C1 (male) 1/3, 1/1; C2 untyped; C3 3/4 with M2 untyped.
void HandCase(ProjectData& project) {
  project.databases.RemoveAll();
  auto database = std::make_unique<FrequencyDatabase>("Search db");
  const std::vector<std::pair<std::string, std::vector<double>>> systems = {{"M1", {0.1, 0.2, 0.3, 0.4}},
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
    auto* p = new PersonRecord(name);
    p->sex = sex;
    for (const auto& t : typings) p->dna.Append(new DnaObservation(t[0], t[1], t[2]));
    list.Append(p);
    return p;
  };
  add(project.fs_profiles, "R", 0, {{1, 1, 2}, {2, 1, 1}});
  add(project.fs_database, "C1", 1, {{1, 1, 3}, {2, 1, 1}})->PackDnaData();
  add(project.fs_database, "C2", 0, {})->PackDnaData();
  add(project.fs_database, "C3", 0, {{1, 3, 4}})->PackDnaData();
  project.relation_names = {"Parent-child", "Siblings", "Half-siblings", "Cousins", "Double-cousins", "Direct-match"};
}

std::vector<std::string> Column(Driver& d, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < d.row_count(res::IDC_FS_MATCHES); ++r) out.push_back(d.cell(res::IDC_FS_MATCHES, r, column));
  return out;
}

}  // namespace

TEST_F(AppTest, FamilialSearchingReachesTheSearchPageAndItsCopiesFollowTheOptions) {
  HandCase(app.Project());
  host.script()
      .dialog("Familial searching - Import database", [](Driver& d) { d.click(res::IDC_FSDB_NEXT); })
      .dialog("Familial searching - Options", [](Driver& d) { d.click(res::IDC_FSP_NEXT); })
      .dialog("Database search - Perform search",
              [](Driver& d) {
                d.as<CDatabaseSearchDlg>().SetThreadCount(1);
                d.click(res::IDC_FS_SEARCH);
                EXPECT_EQ(Column(d, 5), (std::vector<std::string>{"12.5", "13.5", "5.25", "2.75", "6", "1", "1", "1",
                                                                  "1", "1", "1"}));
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
        EXPECT_EQ(Column(d, 4), std::vector<std::string>{"Siblings"});
        EXPECT_EQ(Column(d, 5), std::vector<std::string>{"13.5"});
        d.click(res::IDC_FS_CLOSE);
      });
  ASSERT_TRUE(Run(res::ID_FAMILIAL_SEARCH));
  ProjectData& project = app.Project();
  EXPECT_EQ(project.GetMode(), 3);
  ASSERT_EQ(project.fs_matches.GetCount(), 1);
  EXPECT_EQ(project.fs_matches.Settings().threshold, 1.0);  // the threshold the matches were found with
  host.Finish();
}
