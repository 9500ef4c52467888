// A case's pedigrees against the memory they may take, on a machine made small: what Generate
// makes up to its limit saves and opens again, and a file whose pedigrees would not fit is refused
// by File > Open and the command line with a message naming it, the open project left as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/example_test_support.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/pedigree_generation.h"
#include "core/project/pedigree_memory.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_scope.h"
#include "project_snapshot.h"

namespace {

using example_test::ExampleProjectTest;

// What the project's pedigrees weigh against the budget, as Generate weighs the pedigrees it makes.
double GenerationCost(const ProjectData& project) {
  const pedigree_set& set = project.GetEngine(0)->pedigrees;
  double cost = 0.0;
  for (int i = 0; i < set.pedigree_count; ++i)
    cost += GeneratedPedigreeBytes(GeneratedPedigreeSize(set, *pedigree_set_at(&set, i)));
  return cost;
}

// Removes every pedigree after the first `kept`.
void KeepFirstPedigrees(ProjectData& project, int kept) {
  std::vector<int> positions;
  for (int k = kept + 1; k <= project.pedigrees.GetCount(); ++k) positions.push_back(k);
  RemoveCasePedigrees(project, positions);
}

class PedigreeMemory : public ExampleProjectTest {
 protected:
  // The paternity example with every pedigree Generate makes with one extra person of each sex,
  // generated on a machine whose budget is exactly what they take; saved as generated.gnr.
  std::string GeneratedAtTheLimit() {
    ProjectData& project = Open("paternity.gnr");
    const int own = project.pedigrees.GetCount();
    EXPECT_EQ(GenerateCasePedigrees(project, 1, 1).outcome, GenerationOutcome::kDone);
    generated_ = project.pedigrees.GetCount();
    EXPECT_GT(generated_, 100);
    cost_ = GenerationCost(project);
    KeepFirstPedigrees(project, own);
    {
      // A byte less: nothing is added.
      PedigreeMemoryBudgetOverride small(cost_ - 1);
      EXPECT_EQ(GenerateCasePedigrees(project, 1, 1).outcome, GenerationOutcome::kTooLarge);
      EXPECT_EQ(project.pedigrees.GetCount(), own);
      EXPECT_EQ(project.GetEngine(0)->pedigrees.pedigree_count, own);
    }
    PedigreeMemoryBudgetOverride exact(cost_);
    EXPECT_EQ(GenerateCasePedigrees(project, 1, 1).outcome, GenerationOutcome::kDone);
    EXPECT_EQ(project.pedigrees.GetCount(), generated_);
    const std::string path = folder.File("generated.gnr");
    host.script().file().choose(path);
    Run(res::ID_FILE_SAVE);
    host.Finish();
    EXPECT_FALSE(app.Project().IsModified());
    return path;
  }

  int generated_ = 0;
  double cost_ = 0.0;
};

TEST_F(PedigreeMemory, WhatGenerateMakesAtItsLimitOpensAgainOnTheSameMachine) {
  const std::string path = GeneratedAtTheLimit();
  PedigreeMemoryBudgetOverride same(cost_);
  host.script().file().choose(path);
  Run(res::ID_FILE_OPEN);
  host.Finish();
  EXPECT_EQ(Title(), "Genarium - generated");
  EXPECT_EQ(app.Project().pedigrees.GetCount(), generated_);
  EXPECT_EQ(app.Project().GetEngine(0)->pedigrees.pedigree_count, generated_);
  EXPECT_EQ(LeftOutOfProjectFileQuestion(app.Project()), "");
}

TEST_F(PedigreeMemory, AFileWhosePedigreesWouldNotFitIsRefusedByEachDoorAndTheProjectStays) {
  const std::string path = GeneratedAtTheLimit();
  Open("missing_person.gnr");
  const std::string before = WholeProjectSnapshot(app.Project());
  const std::string title = Title();
  const std::vector<std::string> recent = app.RecentFiles().Paths();
  std::vector<std::string> shown;
  host.message_pilot = [&shown](const std::string& message, unsigned) {
    shown.push_back(message);
    return ui::IDOK;
  };
  PedigreeMemoryBudgetOverride quarter(cost_ / 4);
  host.script().file().choose(path);
  Run(res::ID_FILE_OPEN);
  EXPECT_EQ(app.OpenProjectPath(path), 0);
  host.Finish();
  host.message_pilot = nullptr;
  ASSERT_EQ(shown.size(), 2u);
  for (const std::string& message : shown) {
    SCOPED_TRACE(message);
    EXPECT_EQ(message.rfind("generated.gnr cannot be opened: there is not enough memory for its " +
                                std::to_string(generated_) + " pedigrees, which would take about ",
                            0),
              0u);
    EXPECT_NE(message.find(" this computer can give them. Nothing of it was read."), std::string::npos);
  }
  EXPECT_EQ(WholeProjectSnapshot(app.Project()), before);
  EXPECT_EQ(Title(), title);
  EXPECT_FALSE(app.Project().IsModified());
  EXPECT_EQ(app.RecentFiles().Paths(), recent);
}

}  // namespace
