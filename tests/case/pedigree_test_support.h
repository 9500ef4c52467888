#pragma once
// Helpers of the pedigrees window tests: a case read from a project file, the window run with a
// script, and likelihoods of small cases worked out by hand (Hardy-Weinberg, no mutation, theta 0).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "case/pedigrees_dlg.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_reader.h"
#include "resources/pedigree_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

namespace pedigree_test {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

inline std::unique_ptr<ProjectData> ReadCase(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  auto project = std::make_unique<ProjectData>();
  bool is_dvi = true;
  EXPECT_EQ(ReadProjectFile(in, is_dvi, *project), 1) << path;
  return project;
}

inline std::string ExamplePath() { return std::string(GENARIUM_FIXTURES) + "/../../examples/paternity.gnr"; }

// Runs the pedigrees window over the project; `drive` works it, then it is closed. Without a
// simulation handed over, Simulate says that it is not available. Calculate runs on `threads`
// worker threads (0: one per processor).
inline void RunWindow(HeadlessHost& host, ProjectData& project, const std::function<void(Driver&)>& drive,
                      CPedigreesDlg::SimulationOpener simulate = {}, int threads = 0) {
  host.script().dialog("Pedigrees", [&](Driver& d) {
    drive(d);
    d.escape();
  });
  CPedigreesDlg window(&project, std::move(simulate));
  window.SetThreadCount(threads);
  window.DoModal();
}

// Calculate without saving.
inline void Calculate(HeadlessHost& host, Driver& d) {
  host.script().message("Save project before calculations?").answer(ui::IDNO);
  d.click(res::IDC_PEDS_CALCULATE);
}

// The probability of an unordered genotype {a, b} from allele frequencies pa, pb.
inline double GenotypeProbability(double pa, double pb, bool homozygote) {
  return homozygote ? pa * pa : 2 * pa * pb;
}

inline double Number(const std::string& text) { return std::stod(text); }

}  // namespace pedigree_test
