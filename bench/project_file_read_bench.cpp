// Reading a familial-search project file into a project that keeps its active database (the
// database import): every profile's typings are carried over to the active database by name, so
// the cost must grow linearly with the number of profiles. The file is read from disk, as the
// program reads it; its text is not kept in memory meanwhile, so that the peak memory of the run
// is the reader's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/project/project_data.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "ui/headless/headless_host.h"
#include "uniform_database.h"

namespace {

using uniform_database::kAlleles;
using uniform_database::kSystems;

// The text of a familial-search project with `profiles` packed profiles of every system.
std::string FamilialProjectText(int profiles) {
    ProjectData project;
    project.databases.Append(uniform_database::Make("Familial"));
    project.active_database = 1;
    project.SetMode(3);
    for (int i = 0; i < profiles; ++i) {
        auto* person = new PersonRecord("P" + std::to_string(i));
        person->packed = true;
        for (int s = 1; s <= kSystems; ++s) {
            const int alleles[2] = {1 + (i + s) % kAlleles, 1 + (i * 7 + s) % kAlleles};
            if (!person->packed_entries.Append(s, alleles)) std::abort();
        }
        project.fs_database.Append(person);
    }
    return ProjectFileText(project);
}

// A file of the benchmark's own, removed when the run ends.
class BenchFile {
public:
    explicit BenchFile(const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("genarium_read_bench_" + std::to_string(std::random_device{}()) + ".gnr")) {
        std::ofstream out(path_, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ~BenchFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The reader's own peak memory where the system can tell it (Linux): the peak resident size is
// reset before reading and read back after. -1 elsewhere.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double PeakMemoryMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = -1.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1.0;
}

void BM_ReadFamilialProjectKeepingTheActiveDatabase(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    const BenchFile file(FamilialProjectText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<ProjectData>();
        project->databases.Append(uniform_database::Make("Active"));
        project->SwitchDatabase(1, [](const NewAlleleQuestion&) { return NewAlleleAnswer{}; });
        bool dvi = false;
        ResetPeakMemory();
        state.ResumeTiming();
        std::ifstream in(file.path(), std::ios::binary);
        if (ReadProjectFile(in, dvi, *project) != 1) state.SkipWithError("the file was not read");
        if (project->fs_database.GetCount() != state.range(0)) state.SkipWithError("profiles lost");
        state.PauseTiming();
        state.counters["peak_MB"] = PeakMemoryMegabytes();
        project.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadFamilialProjectKeepingTheActiveDatabase)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

}  // namespace
