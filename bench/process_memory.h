#pragma once
// The process's memory as Linux tells it (/proc/self): the peak resident size can be reset before a
// step and read after it, so that a benchmark tells what the step itself needed. -1 where the system
// cannot tell.

#include <fstream>
#include <string>

namespace process_memory {

// Starts a new peak: the peak resident size becomes the present one.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A field of /proc/self/status in MB: "VmHWM:" the peak resident size, "VmRSS:" the present one.
inline double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kilobytes = -1.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1.0;
}

}  // namespace process_memory
