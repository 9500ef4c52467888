#include "smoke/smoke_scratch.h"

#include <unistd.h>

#include <string>
#include <system_error>

std::filesystem::path SmokeScratchFolder() {
    std::error_code ec;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path(ec) / ("genarium-smoke-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    return folder;
}
