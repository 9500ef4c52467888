// Importing CODIS profiles into a familial-search database that already holds as many profiles,
// half of them with the names read (duplicates checked): each person read is looked up by name,
// so the import must take time linear in the number of profiles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "agreeing_questions.h"
#include "core/project/project_data.h"
#include "io/imports/codis_profiles.h"
#include "ui/headless/headless_host.h"

namespace {

constexpr int kSystems = 20;
constexpr int kAlleles = 12;

FrequencyDatabase* MakeDatabase() {
    auto* db = new FrequencyDatabase("Active");
    for (int s = 0; s < kSystems; ++s) {
        auto* system = new AlleleSystem("sys" + std::to_string(s));
        for (int a = 0; a < kAlleles; ++a)
            system->alleles.Append(new AlleleRecord(std::to_string(8 + a), 1.0 / kAlleles));
        db->systems.Append(system);
    }
    return db;
}

std::string CodisFile(int profiles, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CODISIMPORTFILE>\n";
    for (int i = 0; i < profiles; ++i) {
        // Names P0, P2, P4 ... are new; P1, P3 ... are held already.
        out << "  <SPECIMEN>\n    <SPECIMENID>P" << (i % 2 == 0 ? profiles + i : i) << "</SPECIMENID>\n";
        for (int s = 0; s < kSystems; ++s) {
            out << "    <LOCUS>\n      <LOCUSNAME>sys" << s << "</LOCUSNAME>\n";
            out << "      <ALLELEVALUE>" << 8 + (i + s) % kAlleles << "</ALLELEVALUE>\n";
            out << "      <ALLELEVALUE>" << 8 + (i * 7 + s) % kAlleles << "</ALLELEVALUE>\n    </LOCUS>\n";
        }
        out << "  </SPECIMEN>\n";
    }
    out << "</CODISIMPORTFILE>\n";
    return path;
}

void BM_ImportCodisProfiles(benchmark::State& state) {
    ui::headless::HeadlessHost host;
    const int n = static_cast<int>(state.range(0));
    const std::string path = CodisFile(n, (std::filesystem::temp_directory_path() / "genarium-codis-bench.xml").string());
    AgreeingQuestions questions;  // duplicates are checked when asked; every allele is known
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<ProjectData>();
        project->databases.Append(MakeDatabase());
        project->active_database = 1;
        for (int i = 0; i < n; ++i) {
            auto* person = new PersonRecord("P" + std::to_string(i), 0, false, 1, 0, -1);
            person->packed = true;
            project->fs_database.Append(person);
        }
        state.ResumeTiming();
        if (ReadCodisProfiles(*project, path, questions, 4) != 1) state.SkipWithError("not imported");
        if (project->fs_database.GetCount() != n + n / 2) state.SkipWithError("duplicates not merged");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportCodisProfiles)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

}  // namespace
