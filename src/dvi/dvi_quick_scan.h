#pragma once
// The DVI quick scan: every unidentified person compared directly with every member of every
// reference family, for each chosen relationship, with the blind search's pairwise values (each
// marker's likelihood over that of the scale-versus relationship). A pair is kept when the product
// of its marker values is strictly above the threshold beyond rounding (LrExceedsLimit); its record
// carries the quick-scan mark.
//
// The direct match always takes the exact form, whatever the number of families: a pair's LR must
// not depend on how many others were scanned with it. The unidentified persons are the items of a
// worker pool run; the records are put together in person order, so every thread count gives the
// same list.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project/project_data.h"

struct DviQuickScanControl {
    std::atomic<long long> persons_done{0};
    std::atomic<bool> cancel{false};
    // Called on the thread that runs the scan about every 20 ms while its workers run, after
    // persons_done was brought up to date; true cancels.
    std::function<bool()> watch;
};

struct DviQuickScanOutcome {
    std::vector<std::unique_ptr<PedigreeRecord>> records;  // by person, family, member, relationship
    bool cancelled = false;
    std::string failure;  // the scan stopped on a failure (no memory): no records, and why
};

// Empty when the quick scan has a pair to compare (an unidentified person and a family member
// typed at a common allele system of the active database, as the blind search reads typings);
// otherwise why nothing is scanned, ending in "Nothing was searched."
std::string NothingToScanText(const ProjectData& project);

// Scans with the project's stored relationships, scale-versus code and threshold.
// threads <= 0: one per processor.
DviQuickScanOutcome DviQuickScan(const ProjectData& project, int threads, DviQuickScanControl* control = nullptr);
