#pragma once
// Files the smoke run writes go to a folder of this process's own, so that runs side by side
// (several checkouts testing at once) never read or remove each other's files.

#include <filesystem>

// The folder, created on first use: the system's temporary folder / "genarium-smoke-<process id>".
std::filesystem::path SmokeScratchFolder();
