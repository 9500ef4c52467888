// The quick scan without the memory for its value tables: it reports, as the other searches do,
// instead of ending the program with the user's work unsaved.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "address_space_limit.h"
#include "dvi/dvi_quick_scan.h"
#include "dvi/dvi_test_support.h"

namespace {

using namespace dvi_test;

using address_space::kSanitized;
using address_space::VirtualBytes;

// One system of 120 alleles: 7260 genotypes, so each value table of the scan holds 53 million
// pairs (420 MB), seven of them; one victim and one mother.
std::unique_ptr<ProjectData> LargeSystemProject() {
    auto project = MakeDviProject({{"S1", Equifrequent(120)}});
    AddUnidentified(*project, "V1", 1, {{1, 1, 2}});
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 3}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    project->relation_names = {"Parent-Child"};
    return project;
}

// Leaves the process 200 MB more address space than it has; false when the system refuses.
bool LimitAddressSpace() {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(VirtualBytes() + 200LL * 1000 * 1000);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

TEST(QuickScanMemoryDeathTest, TablesBeyondTheMemoryAreReportedInsteadOfEndingTheProgram) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory does not live under an address-space limit";
    EXPECT_EXIT(
        {
            auto project = LargeSystemProject();
            if (!LimitAddressSpace()) std::exit(3);
            const DviQuickScanOutcome outcome = DviQuickScan(*project, 2);
            std::cerr << outcome.failure << std::endl;
            std::exit(outcome.records.empty() && !outcome.cancelled &&
                              outcome.failure == "There is not enough memory for the quick scan. Nothing was changed."
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "There is not enough memory for the quick scan");
}

}  // namespace
