// Tools > "Familial searching (Beta)" through the application's own pages: the database page,
// the options page and back, with the project mode set as the lists fill.

#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "resources/command_ids.h"
#include "resources/familial_templates.h"

using ui::headless::Driver;

namespace {

std::vector<std::string> FirstColumn(Driver& d, int id) {
  std::vector<std::string> out;
  for (int r = 0; r < d.row_count(id); ++r) out.push_back(d.cell(id, r, 0));
  return out;
}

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
