// What a case pedigree costs in memory, measured from the process's resident size: held in the
// project (its record and its engine pedigree), at its peak while Generate makes it, while the save
// question writes the project's file in memory and reads it back, and while File > Open reads its
// file into a started program (the parsed file, the staging project and the project). The estimates
// of core/project/pedigree_memory.h, by which Generate limits itself and File > Open refuses a file
// too large for the memory, are set from these figures; each row also gives the estimate, which must
// stay above what was measured.
//
// Counters, in bytes per pedigree: project_B (held), generate_B (Generate's peak), question_B (the save
// question's peak) and open_B (File > Open's peak), each less what the process held before the step;
// relations: the relations per pedigree; estimate_project_B, estimate_open_B: the estimates. Iterations
// are 1: the figures are sizes, not times.
//
// Generated/n: every pedigree Generate makes over the named persons with the extra persons:
//   0: three persons with birth years, up to three extra females and one extra male (15,268);
//   1: four persons with birth years, up to two extra females and one extra male (62,869);
//   2: three persons without birth years, up to one extra female and one extra male (2,058);
//   3: three persons without birth years, up to two extra females and two extra males (323,807).
// Built/named/extra_females/extra_males/relations: 20,000 pedigrees of one shape, added by hand.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/genarium_app.h"
#include "core/project/case_edits.h"
#include "core/project/pedigree_memory.h"
#include "core/project/project_data.h"
#include "generated_case.h"
#include "io/project_file/project_file_scope.h"
#include "io/project_file/project_file_writer.h"
#include "process_memory.h"
#include "ui/headless/headless_host.h"

namespace {

constexpr generated_case::Shape kGenerated[] = {
    {"fmf", 3, 1, true}, {"fmfm", 2, 1, true}, {"fmf", 1, 1, false}, {"fmf", 2, 2, false}};

constexpr int kBuiltPedigrees = 20000;

double Megabytes(const char* field) { return process_memory::StatusMegabytes(field); }

// The resident size once the heap has given back what it does not hold.
double HeldMegabytes() {
    malloc_trim(0);
    return Megabytes("VmRSS:");
}

// Runs the step and gives its peak resident size less what was held before it, in MB.
template <class Step>
double PeakOf(Step&& step) {
    const double held = HeldMegabytes();
    process_memory::ResetPeak();
    step();
    return Megabytes("VmHWM:") - held;
}

// Named persons alternately female and male, without birth years, and `count` pedigrees with the
// given extra persons and relations: relation j gives named person named - 1 - j / 2 its mother
// (j even) or its father, an extra person of that sex where the pedigree has one, else a named
// person of the first half.
std::unique_ptr<ProjectData> Built(int named, int extra_females, int extra_males, int relations, int count) {
    std::string sexes;
    for (int i = 0; i < named; ++i) sexes += i % 2 == 0 ? 'f' : 'm';
    auto project = generated_case::NamedPersons({sexes.c_str(), 0, 0, false});
    for (int k = 1; k <= count; ++k) {
        if (AddCasePedigree(*project, "Built " + std::to_string(k), extra_females, extra_males) != 0) std::abort();
        for (int j = 0; j < relations; ++j) {
            const int child = named - 1 - j / 2;
            const bool mother = j % 2 == 0;
            int parent = mother ? 0 : 1;  // named persons 0, 2, .. are female
            if (mother && extra_females > 0) parent = named + (j / 2) % extra_females;
            if (!mother && extra_males > 0) parent = named + extra_females + (j / 2) % extra_males;
            if (AddPedigreeRelation(*project, k, parent, child, false) != 0) std::abort();
        }
    }
    return project;
}

std::filesystem::path BenchPath() {
    return std::filesystem::temp_directory_path() /
           ("genarium_pedigree_memory_bench_" + std::to_string(std::random_device{}()) + ".gnr");
}

// The project's pedigrees: their count, their relations, and the estimates for them.
struct Pedigrees {
    int count = 0;
    double relations = 0.0;
    double estimate_project = 0.0;
    double estimate_open = 0.0;
};

Pedigrees Survey(const ProjectData& project) {
    Pedigrees p;
    const int named = project.persons.GetCount();
    for (const PedigreeRecord& record : project.pedigrees) {
        ++p.count;
        const int relations = record.relations.GetCount();
        p.relations += relations;
        const PedigreeSize size{named, record.extra_females + record.extra_males, relations,
                                static_cast<int>(record.name.size())};
        p.estimate_project += PedigreeProjectBytes(size);
        p.estimate_open += PedigreeOpeningBytes(size);
    }
    return p;
}

// Measures the project's pedigrees held, under the save question and under File > Open; `held` is
// the memory the pedigrees added to the project, `generated` the peak that made them (0: not measured).
void Measure(benchmark::State& state, const ProjectData& project, double held, double generated) {
    const Pedigrees p = Survey(project);
    const double per = 1e6 / p.count;
    double question = 0.0, open = 0.0;
    const std::filesystem::path file = BenchPath();
    std::string reason;
    if (WriteProjectFile(project, file.string(), &reason) != 0) state.SkipWithError(reason.c_str());
    for (auto _ : state) {
        question = PeakOf([&] {
            if (!LeftOutOfProjectFileQuestion(project).empty()) state.SkipWithError("the save asks");
        });
        ui::headless::HeadlessHost host;
        auto app = std::make_unique<CGenariumApp>();
        app->SetProgramDir(file.parent_path().string());
        if (!app->InitInstance()) state.SkipWithError("the program did not start");
        open = PeakOf([&] {
            if (app->OpenProjectPath(file.string()) != 1) state.SkipWithError("the file was not opened");
        });
        if (app->Project().pedigrees.GetCount() != p.count) state.SkipWithError("the file gave back another project");
        app->Project().modified = false;
        app->ExitInstance();
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    state.counters["pedigrees"] = p.count;
    state.counters["relations"] = p.relations / p.count;
    state.counters["project_B"] = held * per;
    if (generated > 0) state.counters["generate_B"] = generated * per;
    state.counters["question_B"] = question * per;
    state.counters["open_B"] = open * per;
    state.counters["estimate_project_B"] = p.estimate_project / p.count;
    state.counters["estimate_open_B"] = p.estimate_open / p.count;
    // Generate and File > Open refuse by these estimates: one below what was measured would let a
    // project be made that cannot be opened again.
    if (p.estimate_project < held * per * p.count || p.estimate_open < open * per * p.count)
        state.SkipWithError("an estimate is below the memory measured");
}

void BM_Generated(benchmark::State& state) {
    const generated_case::Shape& shape = kGenerated[static_cast<std::size_t>(state.range(0))];
    std::unique_ptr<ProjectData> project = generated_case::NamedPersons(shape);
    const double before = HeldMegabytes();
    const double generated = PeakOf([&] {
        if (GenerateCasePedigrees(*project, shape.extra_females, shape.extra_males).outcome != GenerationOutcome::kDone) std::abort();
    });
    Measure(state, *project, HeldMegabytes() - before, generated);
}
BENCHMARK(BM_Generated)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Built(benchmark::State& state) {
    const int named = static_cast<int>(state.range(0));
    std::unique_ptr<ProjectData> project = Built(named, 0, 0, 0, 0);
    const double before = HeldMegabytes();
    project = nullptr;
    project = Built(named, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                    static_cast<int>(state.range(3)), kBuiltPedigrees);
    Measure(state, *project, HeldMegabytes() - before, 0.0);
}
BENCHMARK(BM_Built)
    ->ArgNames({"named", "extra_females", "extra_males", "relations"})
    ->Args({3, 0, 0, 0})
    ->Args({3, 2, 2, 4})
    ->Args({3, 6, 6, 6})
    ->Args({40, 0, 0, 0})
    ->Args({40, 0, 0, 40})
    ->Args({40, 4, 4, 40})
    ->Args({200, 0, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
