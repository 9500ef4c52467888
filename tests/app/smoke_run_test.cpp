#include "app/smoke_run.h"

#include <gtest/gtest.h>

#include "app/genarium_app.h"
#include "core/project/project_data.h"
#include "ui/headless/headless_host.h"

namespace {

// The same scripted run the desktop program makes under --smoke, here on the headless host.
TEST(SmokeRunTest, OpensAndClosesEveryDialog) {
  ui::headless::HeadlessHost host;
  CGenariumApp app;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(RunSmoke(app), 0);
  const std::vector<std::string> every_dialog{"About Genarium",       "Case notes",
                                              "New allele found",     "Export results",
                                              "Create report",        "Export to R-Genarium",
                                              "Import samples",       "Persons",
                                              "Known relations",      "Case-related DNA Data",
                                              "Add/Edit DNA data",    "Add/Edit DNA data",
                                              "Add/Edit DNA data",    "Compare DNA",
                                              "Compare DNA",          "Select database",
                                              "Case-related DNA Data", "Add/Edit DNA data",
                                              "Advanced",             "Edit database",
                                              "New Marker",           "Options",
                                              "Mutation options",     "Mutation options",
                                              "Advanced",             "View mutation matrix",
                                              "Create database",      "Add/Edit DNA data",
                                              "Edit Marker"};
  EXPECT_EQ(host.transcript().Texts("dialog"), every_dialog);
  EXPECT_EQ(host.transcript().Count("ended"), static_cast<int>(every_dialog.size()));  // nested ones end first
  EXPECT_EQ(host.transcript().Count("status"), 20);  // 19 steps of the progress window, one file of the import
  EXPECT_TRUE(host.OpenWindows().empty());
  EXPECT_EQ(app.Project().GetCaseNotes(), "Smoke test\nsecond line");
  app.ExitInstance();
  host.Finish();
}

}  // namespace
