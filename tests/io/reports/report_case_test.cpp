// The results set by hand into the small case of the report tests are the engine's: the case is
// mirrored into the case engine and computed (theta 0, no mutation).
#include "io/reports/report_case.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/engine/engine.h"

TEST(ReportCase, HandComputedLikelihoodsAreTheEngines) {
    auto project = MakeReportCase();
    ASSERT_TRUE(project->SwitchDatabase(1));
    kinship_engine* engine = project->GetEngine(0);
    const int pedigrees = project->pedigrees.GetCount();
    const int systems = 2;
    std::vector<double> priors(static_cast<std::size_t>(pedigrees), 0.0);
    std::vector<double> likelihoods(static_cast<std::size_t>(pedigrees * systems), 0.0);
    int code = -1;
    engine_compute(engine, 1, -1, 5.0, 0.0, 0.0, 0.0, 3, priors.data(), likelihoods.data(), &code);
    ASSERT_EQ(code, 0);
    int p = 0;
    for (const PedigreeRecord& pedigree : project->pedigrees) {
        for (int s = 0; s < systems; ++s) {
            SCOPED_TRACE(pedigree.name + " system " + std::to_string(s + 1));
            const double stored = pedigree.system_likelihoods[static_cast<std::size_t>(s)];
            const double computed = likelihoods[static_cast<std::size_t>(p * systems + s)];
            if (stored == -1.0) EXPECT_EQ(computed, 0.0);  // a zero likelihood is stored as -1
            else EXPECT_NEAR(computed, stored, 1e-12 * stored);
        }
        ++p;
    }
}
