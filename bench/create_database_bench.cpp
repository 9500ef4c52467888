// Database creation over a table of 100,000 typed samples at 24 markers of about 15 alleles each
// (2.4 million typings): the import of the table (staged, then committed; a sample is found by
// name through a hash), the marker statistics table and Create's new database from the counts.
// Targets: import under 3 s on one core, statistics under 0.5 s, Create under 0.1 s; the lists
// hold about 100 bytes per typing and the whole run peaks under 300 MB (see the counters).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>

#include "agreeing_questions.h"
#include "core/project/allele_system.h"
#include "core/project/person_record.h"
#include "database/marker_statistics.h"
#include "database/typed_sample_counts.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/typed_sample_import.h"
#include "io/imports/typed_sample_stage.h"

namespace {

constexpr int kSamples = 100000;
constexpr int kMarkers = 24;
constexpr int kAlleles = 15;

// One column per marker, "a,b" cells; allele names 6 .. 20 with a few ".3" variants.
const std::string& Table() {
    static const std::string text = [] {
        std::string t = "Sample id";
        for (int m = 0; m < kMarkers; ++m) t += "\tMARKER" + std::to_string(m);
        t += "\n";
        unsigned state = 12345;
        auto next = [&state] {
            state = state * 214013u + 2531011u;
            return (state >> 16) & 0x7fff;
        };
        auto allele = [](unsigned r) {
            const unsigned a = r % kAlleles;
            return a == 3 ? std::string("9.3") : std::to_string(6 + a);
        };
        for (int i = 0; i < kSamples; ++i) {
            t += "SAMPLE" + std::to_string(i);
            for (int m = 0; m < kMarkers; ++m) {
                const std::string first = allele(next());  // one draw after the other, with every compiler
                t += "\t" + first + "," + allele(next());
            }
            t += "\n";
        }
        return t;
    }();
    return text;
}

struct Lists {
    ItemList<PersonRecord> samples;
    ItemList<AlleleSystem> markers;
    SingleCountLedger ledger;
};

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void Import(Lists& l) {
    AgreeingQuestions questions({.yes = false, .ok = false});
    if (ReadTypedSampleTable(Table(), "bench.txt", l.samples, l.markers, questions, &l.ledger) != kTypedImportRead)
        std::abort();
}

void BM_ImportTable(benchmark::State& state) {
    Table();
    double bytes_per_typing = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        auto lists = std::make_unique<Lists>();
        state.ResumeTiming();
        Import(*lists);
        state.PauseTiming();
        bytes_per_typing = static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd - before) / (double(kSamples) * kMarkers);
        lists.reset();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_typing"] = bytes_per_typing;
    state.counters["peak_rss_mb"] = static_cast<double>(PeakResidentKb()) / 1024.0;
}
BENCHMARK(BM_ImportTable)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Statistics(benchmark::State& state) {
    Lists lists;
    Import(lists);
    for (auto _ : state) {
        std::ostringstream out;
        WriteMarkerStatisticsTable(out, lists.markers, lists.samples);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

void BM_Create(benchmark::State& state) {
    Lists lists;
    Import(lists);
    const std::unordered_set<const AlleleSystem*> edited;
    for (auto _ : state) {
        ItemList<AlleleSystem> systems = DatabaseFromCounts(lists.markers, edited);
        benchmark::DoNotOptimize(systems.GetCount());
        // Create also empties the sample list; that is measured with the removal below.
    }
}
BENCHMARK(BM_Create)->Unit(benchmark::kMillisecond);

void BM_CreateReleasingTheSamples(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto lists = std::make_unique<Lists>();
        Import(*lists);
        state.ResumeTiming();
        ItemList<AlleleSystem> systems = DatabaseFromCounts(lists->markers, {});
        lists->samples.RemoveAll();
        benchmark::DoNotOptimize(systems.GetCount());
        state.PauseTiming();
        lists.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateReleasingTheSamples)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
