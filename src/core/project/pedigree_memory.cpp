#include "core/project/pedigree_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "core/project/memory_budget.h"

namespace {

// 0: none; the machine's budget applies.
std::atomic<double> budget_override{0.0};

// The address space the process may still take, in bytes; infinity when it is not limited.
double AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1e300;
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    if (!(statm >> pages)) return static_cast<double>(limit.rlim_cur) / 2;
    const double used = static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGE_SIZE));
    return std::max(0.0, static_cast<double>(limit.rlim_cur) - used);
}

// Measured by bench/pedigree_memory_bench.cpp (64-bit Linux, glibc's allocator), with a tenth more
// for allocators that round otherwise. Held in the project: the record with its persons' and its
// relations' nodes, the engine's pedigree with three entries per person.
constexpr double kProjectBase = 850.0;
constexpr double kProjectPerNamed = 13.0;
constexpr double kProjectPerExtra = 330.0;  // an extra person is a whole person record
constexpr double kProjectPerRelation = 85.0;
// Opening: the file's content, the staging project and the project, held together at the peak. The
// save question holds less (no staging project): the file's text, its content and the project.
constexpr double kOpeningBase = 1850.0;
constexpr double kOpeningPerNamed = 26.0;
constexpr double kOpeningPerExtra = 660.0;
constexpr double kOpeningPerRelation = 190.0;

// A name longer than a string holds in place takes a block of its own (rounded, with its header).
double NameBytes(int length) { return length > 15 ? length + 24.0 : 0.0; }

}  // namespace

double PedigreeProjectBytes(const PedigreeSize& size) {
    return kProjectBase + kProjectPerNamed * size.named + kProjectPerExtra * size.extra +
           kProjectPerRelation * size.relations + NameBytes(size.name_length);
}

double PedigreeOpeningBytes(const PedigreeSize& size) {
    return kOpeningBase + kOpeningPerNamed * size.named + kOpeningPerExtra * size.extra +
           kOpeningPerRelation * size.relations + 3 * NameBytes(size.name_length);
}

double PedigreeMemoryBudget() {
    const double set = budget_override.load();
    if (set > 0) return set;
    // More than 64 GB is never planned for, whatever the machine says.
    return std::min({PhysicalMemoryBytes(), 64e9, AddressSpaceLeft()}) / 2;
}

PedigreeMemoryBudgetOverride::PedigreeMemoryBudgetOverride(double bytes) : previous_(budget_override.exchange(bytes)) {}

PedigreeMemoryBudgetOverride::~PedigreeMemoryBudgetOverride() { budget_override.store(previous_); }
