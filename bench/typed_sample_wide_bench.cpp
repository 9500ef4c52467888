// The typed-sample import of database creation over wide tables: a few samples typed at many
// markers, every marker new (the first file) or every marker already listed (a second file).
// Staging a marker must not walk the markers staged before it: the time per column stays flat
// from 4,000 to 64,000 columns (see the per-column counter).
#include <benchmark/benchmark.h>

#include <string>

#include "agreeing_questions.h"
#include "core/project/allele_system.h"
#include "core/project/person_record.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/typed_sample_import.h"
#include "io/imports/typed_sample_stage.h"

namespace {

constexpr int kSamples = 3;

// One column per marker, "a,b" cells; sample names start with `prefix`.
std::string WideTable(int markers, const std::string& prefix) {
    std::string t = "Sample id";
    for (int m = 0; m < markers; ++m) t += "\tM" + std::to_string(m) + "_L";  // not read as column pairs
    t += "\n";
    for (int i = 0; i < kSamples; ++i) {
        t += prefix + std::to_string(i);
        for (int m = 0; m < markers; ++m) t += "\t" + std::to_string(10 + (m + i) % 5) + "," + std::to_string(11 + i);
        t += "\n";
    }
    return t;
}

void Read(const std::string& table, ItemList<PersonRecord>& samples, ItemList<AlleleSystem>& markers) {
    AgreeingQuestions questions({.yes = false, .ok = false});
    if (ReadTypedSampleTable(table, "wide.txt", samples, markers, questions) != kTypedImportRead) std::abort();
}

void BM_NewMarkers(benchmark::State& state) {
    const int markers = static_cast<int>(state.range(0));
    const std::string table = WideTable(markers, "S");
    for (auto _ : state) {
        ItemList<PersonRecord> samples;
        ItemList<AlleleSystem> list;
        Read(table, samples, list);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.counters["us_per_column"] = benchmark::Counter(
        static_cast<double>(markers) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NewMarkers)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

void BM_ListedMarkers(benchmark::State& state) {
    const int markers = static_cast<int>(state.range(0));
    const std::string first = WideTable(markers, "S");
    const std::string second = WideTable(markers, "T");
    for (auto _ : state) {
        state.PauseTiming();
        ItemList<PersonRecord> samples;
        ItemList<AlleleSystem> list;
        Read(first, samples, list);
        state.ResumeTiming();
        Read(second, samples, list);
        benchmark::DoNotOptimize(samples.GetCount());
    }
    state.counters["us_per_column"] = benchmark::Counter(
        static_cast<double>(markers) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListedMarkers)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
