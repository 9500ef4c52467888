// Telling a small file's kind from its start: the database import does it for every table it is
// given, before reading the table whole. Reading a few hundred bytes must not cost the piece of a
// megabyte a large project file is read in.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "io/imports/project_database_import.h"

namespace {

std::string SmallTable() {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("genarium-file-start-" + std::to_string(::getpid()))).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int s = 0; s < 4; ++s) {
        out << "S" << s << "\n";
        for (int a = 8; a < 16; ++a) out << a << "\t0.125\n";
        out << "\n";
    }
    return path;
}

void BM_SmallTableStart(benchmark::State& state) {
    const std::string path = SmallTable();
    for (auto _ : state) benchmark::DoNotOptimize(FileStartsAsProjectFile(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SmallTableStart);

}  // namespace
