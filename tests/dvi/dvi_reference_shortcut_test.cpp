// At theta 0 the DVI search may take a reference pedigree's likelihood as the family's times the
// unidentified person's own; that is only sound where it gives what computing the two together
// gives. Theta 1e-12 always computes them together, and moves no value by more than about 1e-11 of
// itself: on the shipped DVI example, with a forced minimum frequency that raises rare alleles,
// theta 0 must give the values of theta 1e-12 to that precision (the shortcut taken apart gave LRs
// some percent off, 2.704 against 2.6).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/project/project_data.h"
#include "dvi/dvi_search.h"
#include "io/project_file/project_file_reader.h"

namespace {

// Every record's LR, posterior and per-system reference likelihoods, in the search's order.
std::vector<double> SearchValues(double theta, bool quick, bool force_minimum) {
    std::ifstream in(std::string(GENARIUM_FIXTURES) + "/../../examples/dvi.gnr", std::ios::binary);
    ProjectData project;
    bool dvi = true;
    EXPECT_EQ(ReadProjectFile(in, dvi, project), 1);
    for (AlleleSystem& system : *project.GetActiveSystems()) system.minor_allele_frequency = 0.06;
    EXPECT_TRUE(project.SetForceMinorAlleleFrequency(force_minimum));
    project.GetParameters()->theta = theta;
    project.dvi_match_limit = 0.0;
    project.quick_search = quick;
    const DviSearchOutcome outcome = DviSearch(project, ReadDviSearchSettings(project), 1);
    std::vector<double> values;
    for (const auto& record : outcome.records) {
        values.push_back(record->lr);
        values.push_back(record->posterior);
        values.insert(values.end(), record->reference_likelihoods.begin(), record->reference_likelihoods.end());
    }
    return values;
}

}  // namespace

TEST(DviReferenceShortcut, ThetaZeroGivesTheValuesOfTheJointComputation) {
    for (const bool force_minimum : {true, false})
        for (const bool quick : {true, false}) {
            SCOPED_TRACE(std::string(force_minimum ? "minimum forced" : "no minimum") + (quick ? ", quick" : ", full"));
            const std::vector<double> apart = SearchValues(0.0, quick, force_minimum);
            const std::vector<double> joint = SearchValues(1e-12, quick, force_minimum);
            ASSERT_EQ(apart.size(), joint.size());
            ASSERT_GT(apart.size(), 20u);
            double worst = 0.0;
            for (size_t i = 0; i < apart.size(); ++i) {
                const double scale = std::max(std::fabs(apart[i]), std::fabs(joint[i]));
                if (scale > 0.0) worst = std::max(worst, std::fabs(apart[i] - joint[i]) / scale);
            }
            EXPECT_LT(worst, 1e-9);
        }
}
