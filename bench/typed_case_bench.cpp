// A case whose persons are typed at every one of 20 systems (12 alleles each): the cost of a
// typing must not grow with the persons the case already holds.
//   ReadTypedCase/<persons>: File > Open's reader takes a case project of that many typed persons
//     into a new project (persons, records and engine typings); per_typing is the time per typing.
//   EditTypings/<persons>: 2,000 typings changed through the case edit that the DNA windows use,
//     spread evenly over the persons (the last person among them); per_typing as above.
//   ImportTypedTable/<persons>: a DNA table of that many typed persons imported into an empty case,
//     as Import DNA does (the table read and the typings entered into the case engine).
//   ImportIntoTypedCase/<persons>: a DNA table of 1,000 new typed persons read into a case that
//     holds that many typed persons (the table read, its names looked up among the persons held,
//     the records added); per_typing is per imported typing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "agreeing_questions.h"
#include "app/case_import_mirror.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import.h"
#include "io/imports/dna_import_questions.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "ui/headless/headless_host.h"
#include "uniform_database.h"

namespace {

using uniform_database::kAlleles;
using uniform_database::kSystems;

int FirstAllele(int person, int system) { return 1 + (person + system) % kAlleles; }
int SecondAllele(int person, int system) { return 1 + (person * 7 + system) % kAlleles; }

// The text of a case project of `persons` persons typed at every system. The records are written
// as they are; no engine is needed to write them.
std::string TypedCaseText(int persons) {
    ProjectData project;
    project.databases.Append(uniform_database::Make("Case"));
    project.active_database = 1;
    for (int i = 0; i < persons; ++i) {
        auto* person = new PersonRecord("P" + std::to_string(i), i % 2, false, 1, i, -1);
        for (int s = 1; s <= kSystems; ++s) person->dna.Append(new DnaObservation(s, FirstAllele(i, s), SecondAllele(i, s)));
        project.persons.Append(person);
    }
    return ProjectFileText(project);
}

// A project holding the case of `persons` typed persons, read from its file as File > Open does.
std::unique_ptr<ProjectData> OpenTypedCase(const std::string& text) {
    auto project = std::make_unique<ProjectData>();
    std::istringstream in(text);
    bool dvi = false;
    if (ReadProjectFile(in, dvi, *project) != 1) return nullptr;
    return project;
}

void ReadTypedCase(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    const std::string text = TypedCaseText(persons);
    for (auto _ : state) {
        std::unique_ptr<ProjectData> project = OpenTypedCase(text);
        if (project == nullptr || project->persons.GetCount() != persons) state.SkipWithError("the case was not read");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["per_typing"] = benchmark::Counter(static_cast<double>(persons) * kSystems,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(ReadTypedCase)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void EditTypings(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    std::unique_ptr<ProjectData> project = OpenTypedCase(TypedCaseText(persons));
    if (project == nullptr) {
        state.SkipWithError("the case was not read");
        return;
    }
    constexpr int kEdits = 2000;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < kEdits; ++k) {
            // From the last person backwards, evenly spaced, every system in turn.
            const int n = persons - static_cast<int>(static_cast<long long>(k) * persons / kEdits);
            const int s = 1 + k % kSystems;
            if (SetCaseGenotype(*project, n, s, 1 + (n + round) % kAlleles, 1 + (n * 3 + round) % kAlleles) != 0)
                state.SkipWithError("a typing was refused");
        }
    }
    state.counters["per_typing"] = benchmark::Counter(
        kEdits, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(EditTypings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The DNA table of `persons` persons typed at every system ("Sample id", gender, then two columns
// a system).
std::string TypedTable(int persons) {
    std::string text = "Sample id\tAMEL 1\tAMEL 2";
    for (int s = 0; s < kSystems; ++s) text += "\tsys" + std::to_string(s) + " 1\tsys" + std::to_string(s) + " 2";
    text += "\n";
    for (int i = 0; i < persons; ++i) {
        text += "T" + std::to_string(i) + (i % 2 ? "\tX\tY" : "\tX\tX");
        for (int s = 1; s <= kSystems; ++s)
            text += "\t" + std::to_string(7 + FirstAllele(i, s)) + "\t" + std::to_string(7 + SecondAllele(i, s));
        text += "\n";
    }
    return text;
}

void ImportTypedTable(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("genarium_typed_table_bench_" + std::to_string(std::random_device{}()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        out << TypedTable(persons);
    }
    ui::headless::HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<ProjectData>();
        project->databases.Append(uniform_database::Make("Case"));
        project->active_database = 1;
        if (!project->ReloadSystems()) state.SkipWithError("the database was not entered");
        AgreeingQuestions questions({.yes = false, .ok = true});
        state.ResumeTiming();
        ImportDnaFile(file.string(), questions, 1, *project);
        const std::vector<std::string> problems = MirrorCaseImport(*project, 0);
        state.PauseTiming();
        if (!problems.empty() || project->persons.GetCount() != persons) state.SkipWithError("the table was not imported");
        project.reset();
        state.ResumeTiming();
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    state.counters["per_typing"] = benchmark::Counter(static_cast<double>(persons) * kSystems,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(ImportTypedTable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void ImportIntoTypedCase(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    constexpr int kImported = 1000;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("genarium_typed_case_bench_" + std::to_string(std::random_device{}()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        out << TypedTable(kImported);
    }
    const std::string text = TypedCaseText(persons);
    ui::headless::HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ProjectData> project = OpenTypedCase(text);
        if (project == nullptr) state.SkipWithError("the case was not read");
        AgreeingQuestions questions({.yes = false, .ok = true});
        state.ResumeTiming();
        ImportDnaFile(file.string(), questions, 1, *project);
        state.PauseTiming();
        if (project->persons.GetCount() != persons + kImported) state.SkipWithError("the table was not imported");
        project.reset();
        state.ResumeTiming();
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    state.counters["per_typing"] = benchmark::Counter(static_cast<double>(kImported) * kSystems,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(ImportIntoTypedCase)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
