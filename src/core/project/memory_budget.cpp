#include "core/project/memory_budget.h"

#include <unistd.h>

#include <cstdio>

double PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 64.0 * 1024 * 1024 * 1024;
    return static_cast<double>(pages) * static_cast<double>(size);
}

double ResultMemoryBudget() { return PhysicalMemoryBytes() / 2; }

std::string MemoryText(double bytes) {
    char text[64];
    if (bytes >= 1e9)
        std::snprintf(text, sizeof text, "%.1f GB", bytes / 1e9);
    else if (bytes >= 1e6)
        std::snprintf(text, sizeof text, "%.0f MB", bytes / 1e6);
    else
        std::snprintf(text, sizeof text, "%.0f kB", bytes / 1e3);
    return text;
}
