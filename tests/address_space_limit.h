#pragma once
// Helpers of the tests that run work under an address-space limit, to see memory running out
// reported instead of ending the program.

#include <unistd.h>

#include <fstream>

namespace address_space {

// The sanitizers' shadow memory does not live under an address-space limit: such tests skip there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The process's virtual memory now, in bytes.
inline long long VirtualBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGE_SIZE);
}

}  // namespace address_space
