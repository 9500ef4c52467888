#pragma once
// The fixture of the tests that drive the family editor as a user: a DVI project of ten
// equifrequent alleles, the headless host and the editor run on one family.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/project/import_options.h"
#include "dvi/missing_add_family.h"
#include "ui/headless/headless_host.h"
#include "wizard_test_support.h"

class FamilyEditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    project = wizard_test::TenAlleleProject();
    project->SetMode(2);
  }
  // The family editor on family `f` (1-based), driven by `drive`; every scripted step must be taken.
  void EditFamily(int f, std::function<void(ui::headless::Driver&)> drive) {
    host.script().dialog("DVI module - Edit reference family", std::move(drive));
    CMissingAddFamily editor;
    CMissingAddFamily::RunForFamily(project.get(), &options, true, f, &editor);
    EXPECT_TRUE(host.script().empty()) << host.script().Leftover();
  }

  ui::headless::HeadlessHost host;
  ImportOptions options;
  std::unique_ptr<ProjectData> project;
};
