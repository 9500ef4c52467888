// File > Open and the save question on large projects, which must grow with the project and not
// with its square: four times the pedigrees at most six times the time, and the question (which
// writes the project's file in memory, reads it back as File > Open does and compares) no dearer
// than half as much again as opening the same file from disk.
//
// Projects:
//   Generated/0: three persons (a woman, a man, a woman, born 15 years apart) with every pedigree
//     of up to three extra females and one extra male: 15,268 pedigrees;
//   Generated/1: four persons (woman, man, woman, man) with up to two extra females and one extra
//     male: 62,869 pedigrees, 4.1 times as many;
//   Generated/2: the three persons of Generated/0 without birth years, with up to two extra females
//     and two extra males: 323,807 pedigrees, a file of hundreds of thousands (opened, not asked);
//   LargeCase: 4,000 case persons in families of four (father, mother, two children, the parents
//     known), every person typed at 20 markers, three pedigrees;
//   LargeDvi: 20,000 unidentified persons and 2,000 reference families of three typed members with
//     a reference pedigree and a template pedigree.
// The counters give the pedigrees or persons and the time per pedigree or person; opening gives
// open_peak_MB, the peak resident size during the opening less what the process held before it.
// Generation itself (the engine's and the records') is timed by BM_GenerateCasePedigrees, and in
// the pedigrees window by BM_PedigreesWindowGenerate; the window's fill by
// BM_PedigreesWindowGeneratedPedigrees, its Remove of every other pedigree by
// BM_PedigreesWindowRemoveSelected, Calculate with Sort by
// BM_PedigreesWindowCalculateAndSort (its time is the wall's: Calculate works on several threads). On a
// shared or virtual machine the figures vary from run to run: compare medians of a few repetitions
// (--benchmark_repetitions=3).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/genarium_app.h"
#include "case/pedigrees_dlg.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_scope.h"
#include "io/project_file/project_file_writer.h"
#include "generated_case.h"
#include "process_memory.h"
#include "resources/pedigree_templates.h"
#include "ui/headless/driver.h"
#include "ui/headless/headless_host.h"

namespace {

using generated_case::EmptyCase;
using generated_case::kAlleles;
using generated_case::kSystems;
using generated_case::TypeCasePerson;

constexpr generated_case::Shape kShapes[] = {{"fmf", 3, 1, true}, {"fmfm", 2, 1, true}, {"fmf", 2, 2, false}};

std::unique_ptr<ProjectData> LargeCase(int persons) {
    auto project = EmptyCase(1);
    for (int p = 1; p <= persons; ++p) {
        // Father, mother, son, daughter.
        const int role = (p - 1) % 4;
        if (AddCasePerson(*project, "Person " + std::to_string(p), role == 0 || role == 2 ? 1 : 0,
                          role < 2 ? 1960 : 1990, false) != 0)
            std::abort();
        TypeCasePerson(*project, p);
    }
    for (int family = 1; family + 3 <= persons; family += 4)
        for (int child : {family + 2, family + 3})
            for (int parent : {family, family + 1})
                if (AddKnownRelation(*project, parent, child) != 0) std::abort();
    // The known relations alone, then one extra male as the first son's brother, then the two sons
    // as half-brothers through him.
    if (AddCasePedigree(*project, "Known relations", 0, 0) != 0 || AddCasePedigree(*project, "Extra man", 0, 1) != 0)
        std::abort();
    if (AddCasePedigree(*project, "Extra father", 0, 1) != 0 ||
        AddPedigreeRelation(*project, 3, persons, 0, false) != 0)
        std::abort();
    return project;
}

PersonRecord* TypedRecord(const std::string& name, int sex, int seed) {
    auto* person = new PersonRecord(name, sex, false, 1, -1, -1);
    for (int s = 1; s <= kSystems; ++s)
        person->dna.Append(new DnaObservation(s, 1 + (seed + s) % kAlleles, 1 + (seed * 7 + s) % kAlleles));
    return person;
}

std::unique_ptr<ProjectData> LargeDvi(int unidentified, int families) {
    auto project = EmptyCase(2);
    for (int u = 0; u < unidentified; ++u)
        project->unidentified_persons.Append(TypedRecord("U" + std::to_string(u + 1), u % 2, u));
    for (int f = 0; f < families; ++f) {
        auto family = std::make_unique<ReferenceFamily>("F" + std::to_string(f + 1));
        family->persons.Append(TypedRecord("Father", 1, 3 * f));
        family->persons.Append(TypedRecord("Mother", 0, 3 * f + 1));
        family->persons.Append(TypedRecord("Child", 1, 3 * f + 2));
        auto relate = [](PedigreeRecord& pedigree, int parent, int child) {
            pedigree.relations.Append(new RelationRecord{parent, child, 0});
        };
        // Members by 1-based position, the missing person -1; the reference pedigree gathers the
        // template's links.
        auto missing = std::make_unique<PedigreeRecord>("Second child");
        for (int c : {3, kFamilyMissingPerson}) relate(*missing, 1, c), relate(*missing, 2, c);
        family->pedigrees.Append(std::move(missing));
        CompleteReferencePedigree(*family);
        project->reference_families.Append(std::move(family));
    }
    return project;
}

std::filesystem::path BenchPath(const char* what) {
    return std::filesystem::temp_directory_path() /
           ("genarium_" + std::string(what) + "_bench_" + std::to_string(std::random_device{}()) + ".gnr");
}

void Count(benchmark::State& state, const char* what, int n) {
    state.counters[what] = n;
    state.counters[std::string("per_") + what] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

int PedigreesOrPersons(const ProjectData& project) {
    if (project.GetMode() == 2) return project.unidentified_persons.GetCount();
    return project.pedigrees.GetCount() > 100 ? project.pedigrees.GetCount() : project.persons.GetCount();
}

const char* Unit(const ProjectData& project) {
    return project.GetMode() != 2 && project.pedigrees.GetCount() > 100 ? "pedigrees" : "persons";
}

// Every opening and every question starts from a heap that holds nothing of the last one (given back
// to the system), as a user's opening or save does: memory the process already holds would spare
// them the system's work of handing out fresh pages, which on a virtual machine costs as much as the
// reading itself and would make the figures depend on what ran before.
void GiveHeapBack(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

// The save question: what the file would not hold or give back otherwise (nothing here).
void QuestionLoop(benchmark::State& state, const ProjectData& project) {
    for (auto _ : state) {
        GiveHeapBack(state);
        const std::string question = LeftOutOfProjectFileQuestion(project);
        if (!question.empty()) state.SkipWithError(("the save asks: " + question.substr(0, 500)).c_str());
        benchmark::DoNotOptimize(question.data());
    }
    Count(state, Unit(project), PedigreesOrPersons(project));
}

// The writing of the save, for comparison.
void WriteLoop(benchmark::State& state, const ProjectData& project) {
    const std::filesystem::path file = BenchPath("size_write");
    for (auto _ : state) {
        std::string reason;
        if (WriteProjectFile(project, file.string(), &reason) != 0) state.SkipWithError(reason.c_str());
    }
    Count(state, Unit(project), PedigreesOrPersons(project));
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// File > Open of the project's file into a started program.
void OpenLoop(benchmark::State& state, const ProjectData& written) {
    const std::filesystem::path file = BenchPath("size_open");
    std::string reason;
    if (WriteProjectFile(written, file.string(), &reason) != 0) state.SkipWithError(reason.c_str());
    const int expected = PedigreesOrPersons(written);
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ui::headless::HeadlessHost host;
        auto app = std::make_unique<CGenariumApp>();
        app->SetProgramDir(file.parent_path().string());
        if (!app->InitInstance()) state.SkipWithError("the program did not start");
        malloc_trim(0);
        const double held = process_memory::StatusMegabytes("VmRSS:");
        process_memory::ResetPeak();
        state.ResumeTiming();
        if (app->OpenProjectPath(file.string()) != 1) state.SkipWithError("the file was not opened");
        state.PauseTiming();
        peak = std::max(peak, process_memory::StatusMegabytes("VmHWM:") - held);
        if (PedigreesOrPersons(app->Project()) != expected) state.SkipWithError("the file gave back another project");
        app->Project().modified = false;
        app->ExitInstance();
        app.reset();
        state.ResumeTiming();
    }
    Count(state, Unit(written), expected);
    state.counters["open_peak_MB"] = peak;
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

const ProjectData& Generated(int shape) {
    static std::unique_ptr<ProjectData> projects[std::size(kShapes)];
    auto& project = projects[static_cast<std::size_t>(shape)];
    if (!project) project = generated_case::Generated(kShapes[static_cast<std::size_t>(shape)]);
    return *project;
}

const ProjectData& Large() {
    static const std::unique_ptr<ProjectData> project = LargeCase(4000);
    return *project;
}

const ProjectData& Dvi() {
    static const std::unique_ptr<ProjectData> project = LargeDvi(20000, 2000);
    return *project;
}

void BM_GenerateCasePedigrees(benchmark::State& state) {
    const generated_case::Shape& shape = kShapes[static_cast<std::size_t>(state.range(0))];
    int pedigrees = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = generated_case::NamedPersons(shape);
        state.ResumeTiming();
        if (GenerateCasePedigrees(*project, shape.extra_females, shape.extra_males).outcome != GenerationOutcome::kDone)
            state.SkipWithError("generation refused");
        state.PauseTiming();
        pedigrees = project->pedigrees.GetCount();
        project.reset();
        state.ResumeTiming();
    }
    Count(state, "pedigrees", pedigrees);
}
BENCHMARK(BM_GenerateCasePedigrees)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenGeneratedPedigrees(benchmark::State& state) { OpenLoop(state, Generated(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_OpenGeneratedPedigrees)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SaveQuestionGeneratedPedigrees(benchmark::State& state) {
    QuestionLoop(state, Generated(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SaveQuestionGeneratedPedigrees)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteGeneratedPedigrees(benchmark::State& state) {
    WriteLoop(state, Generated(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WriteGeneratedPedigrees)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pedigrees window opened on the generated pedigrees: its list filled, one row per pedigree.
void BM_PedigreesWindowGeneratedPedigrees(benchmark::State& state) {
    ProjectData& project = const_cast<ProjectData&>(Generated(static_cast<int>(state.range(0))));
    ui::headless::HeadlessHost host;
    int rows = 0;
    for (auto _ : state) {
        host.script().dialog("Pedigrees", [&rows](ui::headless::Driver& d) {
            rows = d.row_count(res::IDC_PEDS_LIST);
            d.escape();
        });
        CPedigreesDlg window(&project, {});
        window.DoModal();
    }
    if (rows != project.pedigrees.GetCount()) state.SkipWithError("the list does not show every pedigree");
    Count(state, "pedigrees", rows);
}
BENCHMARK(BM_PedigreesWindowGeneratedPedigrees)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Generate in the pedigrees window on the named persons alone, the extra persons typed into its
// dialog: the pedigrees, their records and the list refilled with them.
void BM_PedigreesWindowGenerate(benchmark::State& state) {
    const generated_case::Shape& shape = kShapes[static_cast<std::size_t>(state.range(0))];
    std::unique_ptr<ProjectData> project = generated_case::NamedPersons(shape);
    ui::headless::HeadlessHost host;
    int rows = 0;
    host.script().dialog("Pedigrees", [&](ui::headless::Driver& d) {
        for (auto _ : state) {
            host.script().dialog("Generate Pedigrees", [&shape](ui::headless::Driver& g) {
                g.type(res::IDC_GEN_FEMALES, std::to_string(shape.extra_females));
                g.type(res::IDC_GEN_MALES, std::to_string(shape.extra_males));
                g.click(ui::IDOK);
            });
            d.click(res::IDC_PEDS_GENERATE);
            state.PauseTiming();
            rows = d.row_count(res::IDC_PEDS_LIST);
            d.click(res::IDC_PEDS_REMOVE_ALL);
            state.ResumeTiming();
        }
        d.escape();
    });
    CPedigreesDlg window(project.get(), {});
    window.DoModal();
    if (rows != Generated(static_cast<int>(state.range(0))).pedigrees.GetCount())
        state.SkipWithError("the window generated other pedigrees");
    Count(state, "pedigrees", rows);
}
BENCHMARK(BM_PedigreesWindowGenerate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Remove in the pedigrees window with every other row of the generated pedigrees selected: the
// records and the engine's pedigrees removed, the others renumbered, the list refilled.
void BM_PedigreesWindowRemoveSelected(benchmark::State& state) {
    const generated_case::Shape& shape = kShapes[static_cast<std::size_t>(state.range(0))];
    ui::headless::HeadlessHost host;
    int removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ProjectData> project = generated_case::Generated(shape);
        const int before = project->pedigrees.GetCount();
        host.script().dialog("Pedigrees", [&](ui::headless::Driver& d) {
            ui::ListView list = d.dialog().GetListView(res::IDC_PEDS_LIST);
            // The first row selected with the focus, so that each further row is selected in
            // constant time.
            for (int row = 0; row < list.GetItemCount(); row += 2) list.SetItemState(row, true, row == 0);
            state.ResumeTiming();
            d.click(res::IDC_PEDS_REMOVE);
            state.PauseTiming();
            removed = before - d.row_count(res::IDC_PEDS_LIST);
            d.escape();
        });
        CPedigreesDlg window(project.get(), {});
        window.DoModal();
        if (removed != (before + 1) / 2 || project->GetEngine(0)->pedigrees.pedigree_count != before - removed)
            state.SkipWithError("Remove did not remove the selected pedigrees");
        project.reset();
        state.ResumeTiming();
    }
    Count(state, "pedigrees", removed);
}
BENCHMARK(BM_PedigreesWindowRemoveSelected)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Calculate in the pedigrees window over the generated pedigrees (the question whether to save first
// answered No), then Sort by posterior: the likelihoods of every pedigree at every marker, the list
// refilled with the results, and the pedigrees reordered. The window's opening is not timed (see
// BM_PedigreesWindowGeneratedPedigrees); Calculate runs on several threads, so the time is the wall's.
void BM_PedigreesWindowCalculateAndSort(benchmark::State& state) {
    const generated_case::Shape& shape = kShapes[static_cast<std::size_t>(state.range(0))];
    ui::headless::HeadlessHost host;
    host.message_pilot = [](const std::string&, unsigned) { return ui::IDNO; };
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = generated_case::Generated(shape);  // Calculate and Sort change the project
        host.script().dialog("Pedigrees", [&state, &rows](ui::headless::Driver& d) {
            state.ResumeTiming();
            d.click(res::IDC_PEDS_CALCULATE);
            d.click(res::IDC_PEDS_SORT);
            state.PauseTiming();
            rows = d.row_count(res::IDC_PEDS_LIST);
            if (d.cell(res::IDC_PEDS_LIST, 0, 3).empty()) rows = -1;
            d.escape();
        });
        CPedigreesDlg window(project.get(), {});
        window.DoModal();
        project.reset();
        state.ResumeTiming();
    }
    if (rows < 0) state.SkipWithError("no results in the list");
    Count(state, "pedigrees", rows);
}
BENCHMARK(BM_PedigreesWindowCalculateAndSort)
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_OpenLargeCase(benchmark::State& state) { OpenLoop(state, Large()); }
BENCHMARK(BM_OpenLargeCase)->Unit(benchmark::kMillisecond);

void BM_SaveQuestionLargeCase(benchmark::State& state) { QuestionLoop(state, Large()); }
BENCHMARK(BM_SaveQuestionLargeCase)->Unit(benchmark::kMillisecond);

void BM_WriteLargeCase(benchmark::State& state) { WriteLoop(state, Large()); }
BENCHMARK(BM_WriteLargeCase)->Unit(benchmark::kMillisecond);

void BM_OpenLargeDvi(benchmark::State& state) { OpenLoop(state, Dvi()); }
BENCHMARK(BM_OpenLargeDvi)->Unit(benchmark::kMillisecond);

void BM_SaveQuestionLargeDvi(benchmark::State& state) { QuestionLoop(state, Dvi()); }
BENCHMARK(BM_SaveQuestionLargeDvi)->Unit(benchmark::kMillisecond);

void BM_WriteLargeDvi(benchmark::State& state) { WriteLoop(state, Dvi()); }
BENCHMARK(BM_WriteLargeDvi)->Unit(benchmark::kMillisecond);

}  // namespace
