// Saving and opening a large familial-search project as the program does: File > Save writes the
// project with WriteProjectFile, File > Open reads the file from disk into a project of its own,
// Database > Import takes over the databases of such a file into a project without systems. The
// counter peak_MB is the process's peak resident size during the step (reset before it), held_MB
// what the process held before it (the project being saved, or nothing but the program when opening),
// so that peak_MB - held_MB is what the step itself needs on top.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "agreeing_questions.h"
#include "app/genarium_app.h"
#include "core/project/import_options.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/frequency_table.h"
#include "io/project_file/project_file_scope.h"
#include "io/project_file/project_file_writer.h"
#include "ui/headless/headless_host.h"
#include "process_memory.h"
#include "uniform_database.h"

namespace {

using process_memory::StatusMegabytes;
using uniform_database::kAlleles;
using uniform_database::kSystems;

// A familial-search project with `profiles` packed profiles typed at every system.
std::unique_ptr<ProjectData> FamilialProject(int profiles) {
    auto project = std::make_unique<ProjectData>();
    project->databases.Append(uniform_database::Make("Familial"));
    project->active_database = 1;
    project->SetMode(3);
    for (int i = 0; i < profiles; ++i) {
        auto* person = new PersonRecord("P" + std::to_string(i));
        person->packed = true;
        for (int s = 1; s <= kSystems; ++s) {
            const int alleles[2] = {1 + (i + s) % kAlleles, 1 + (i * 7 + s) % kAlleles};
            if (!person->packed_entries.Append(s, alleles)) std::abort();
        }
        project->fs_database.Append(person);
    }
    return project;
}

std::filesystem::path BenchPath(const char* what) {
    return std::filesystem::temp_directory_path() /
           ("genarium_" + std::string(what) + "_bench_" + std::to_string(std::random_device{}()) + ".gnr");
}

void Report(benchmark::State& state, double held, const std::filesystem::path& file) {
    state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
    state.counters["held_MB"] = held;
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / (1024.0 * 1024.0);
}

// Writes the project of state.range(0) profiles at every iteration; with `ask`, the question on what
// the file would not hold or give back otherwise comes first, as File > Save asks it (it reads what the
// file would give back of the project; this project's frequencies of 1/12 and its settings are named,
// and the answer is Yes).
void SaveLoop(benchmark::State& state, bool ask) {
    const auto project = FamilialProject(static_cast<int>(state.range(0)));
    const std::filesystem::path file = BenchPath(ask ? "file_save" : "save");
    for (auto _ : state) {
        state.PauseTiming();
        const double held = StatusMegabytes("VmRSS:");
        process_memory::ResetPeak();
        state.ResumeTiming();
        if (ask) benchmark::DoNotOptimize(LeftOutOfProjectFileQuestion(*project));
        std::string reason;
        if (WriteProjectFile(*project, file.string(), &reason) != 0) state.SkipWithError(reason.c_str());
        state.PauseTiming();
        Report(state, held, file);
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

void BM_SaveFamilialProject(benchmark::State& state) { SaveLoop(state, false); }
BENCHMARK(BM_SaveFamilialProject)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// File > Save as a whole: the question, then the writing.
void BM_FileSaveFamilialProject(benchmark::State& state) { SaveLoop(state, true); }
BENCHMARK(BM_FileSaveFamilialProject)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The question alone, for the share of it in the save.
void BM_SaveQuestionFamilialProject(benchmark::State& state) {
    const auto project = FamilialProject(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(LeftOutOfProjectFileQuestion(*project));
}
BENCHMARK(BM_SaveQuestionFamilialProject)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenFamilialProject(benchmark::State& state) {
    const std::filesystem::path file = BenchPath("open");
    {
        const auto project = FamilialProject(static_cast<int>(state.range(0)));
        std::string reason;
        if (WriteProjectFile(*project, file.string(), &reason) != 0) state.SkipWithError(reason.c_str());
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (auto _ : state) {
        state.PauseTiming();
        ui::headless::HeadlessHost host;
        auto app = std::make_unique<CGenariumApp>();
        app->SetProgramDir(folder.string());
        if (!app->InitInstance()) state.SkipWithError("the program did not start");
        // The heap the written project left is given back, so that held_MB is what is in use.
        malloc_trim(0);
        const double held = StatusMegabytes("VmRSS:");
        process_memory::ResetPeak();
        state.ResumeTiming();
        if (app->OpenProjectPath(file.string()) != 1) state.SkipWithError("the file was not opened");
        state.PauseTiming();
        Report(state, held, file);
        if (app->Project().fs_database.GetCount() != state.range(0)) state.SkipWithError("profiles lost");
        app->Project().modified = false;
        app->ExitInstance();
        app.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_OpenFamilialProject)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportFamilialProjectDatabases(benchmark::State& state) {
    const std::filesystem::path file = BenchPath("import");
    {
        const auto project = FamilialProject(static_cast<int>(state.range(0)));
        std::string reason;
        if (WriteProjectFile(*project, file.string(), &reason) != 0) state.SkipWithError(reason.c_str());
    }
    for (auto _ : state) {
        state.PauseTiming();
        ui::headless::HeadlessHost host;
        host.message_pilot = [](const std::string&, unsigned) { return ui::IDOK; };
        // As the File menu's import: a project whose only database, "Database", has no systems yet.
        auto project = std::make_unique<ProjectData>();
        project->databases.Append(std::make_unique<FrequencyDatabase>("Database"));
        project->active_database = 1;
        AgreeingQuestions questions({.yes = false, .ok = true});
        // The heap the written project left is given back, so that held_MB is what is in use.
        malloc_trim(0);
        const double held = StatusMegabytes("VmRSS:");
        process_memory::ResetPeak();
        state.ResumeTiming();
        const int result = ImportDatabaseFile(DefaultMutationSettings{}, *project, file.string(), 1, questions);
        state.PauseTiming();
        Report(state, held, file);
        if (result != kDatabaseProjectFileRead) state.SkipWithError("the file was not imported");
        const FrequencyDatabase* active = project->GetActiveDatabase();
        if (active == nullptr || active->systems.GetCount() != kSystems || !project->fs_database.IsEmpty())
            state.SkipWithError("the databases were not taken over alone");
        project.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_ImportFamilialProjectDatabases)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
