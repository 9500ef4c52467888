// How names show on screen, at the sizes the windows meet: the rows of a list of 50,000 persons
// (ASCII names, accented names, names of other scripts, and a list where every name has a look-alike
// twin), a question's one name told apart from such a list, and the bad input of a 200 KB name and a
// name of 100,000 marks; and the same lists as a report writes them, whole and in a 20-column table
// column, by the same rule.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/written_name.h"

namespace {

constexpr int kPersons = 50000;

std::vector<std::string> Names(const std::string& stem) {
    std::vector<std::string> names;
    names.reserve(kPersons);
    for (int i = 0; i < kPersons; ++i) names.push_back(stem + " " + std::to_string(i));
    return names;
}

const std::vector<std::string>& Ascii() {
    static const std::vector<std::string> names = Names("Anna Maria Berg");
    return names;
}

const std::vector<std::string>& Accented() {
    static const std::vector<std::string> names = Names("Ren\xC3\xA9" "e M\xC3\xBCller-J\xC3\xB8rgensen");
    return names;
}

// Persian with a non-joiner, Devanagari, Cyrillic, Japanese, by turns.
const std::vector<std::string>& Scripts() {
    static const std::vector<std::string> names = [] {
        const std::string stems[] = {
            "\xD8\xB9\xD9\x84\xDB\x8C\xE2\x80\x8C\xD8\xB1\xD8\xB6\xD8\xA7",
            "\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8D\xE0\xA4\xB7\xE0\xA4\xAE\xE0\xA4\xBE",
            "\xD0\x9E\xD0\xBB\xD1\x8C\xD0\xB3\xD0\xB0",
            "\xE7\x94\xB0\xE4\xB8\xAD\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89",
        };
        std::vector<std::string> made;
        for (int i = 0; i < kPersons; ++i) made.push_back(stems[i % 4] + " " + std::to_string(i));
        return made;
    }();
    return names;
}

// Each name twice: with "e" and a combining accent, and with the composed letter; every pair must be
// told apart.
const std::vector<std::string>& Twins() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kPersons / 2; ++i) {
            made.push_back("Ren\xC3\xA9" "e " + std::to_string(i));
            made.push_back("Rene\xCC\x81" "e " + std::to_string(i));
        }
        return made;
    }();
    return names;
}

using NameList = const std::vector<std::string>& (*)();
using ListRule = std::vector<std::string> (*)(const std::vector<std::string>&);

// Every name of the list as `rule` shows it.
void ShowEach(benchmark::State& state, ListRule rule, NameList names) {
    const std::vector<std::string>& list = names();
    for (auto _ : state) benchmark::DoNotOptimize(rule(list));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(list.size()));
}

std::vector<std::string> ReportColumn(const std::vector<std::string>& names) { return ColumnNameList(names, 20); }

void BM_ListRows(benchmark::State& state, NameList names) { ShowEach(state, MessageNameList, names); }
BENCHMARK_CAPTURE(BM_ListRows, ascii, Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListRows, accented, Accented)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListRows, scripts, Scripts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListRows, twins, Twins)->Unit(benchmark::kMillisecond);

// A report's 20-column table of the same names, and its lines that write them whole.
void BM_ReportColumn(benchmark::State& state, NameList names) { ShowEach(state, ReportColumn, names); }
BENCHMARK_CAPTURE(BM_ReportColumn, ascii, Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReportColumn, accented, Accented)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReportColumn, twins, Twins)->Unit(benchmark::kMillisecond);

void BM_WrittenList(benchmark::State& state, NameList names) { ShowEach(state, WrittenNameList, names); }
BENCHMARK_CAPTURE(BM_WrittenList, accented, Accented)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WrittenList, twins, Twins)->Unit(benchmark::kMillisecond);

// A question that names one person of the list, told apart from the others.
void BM_ListedName(benchmark::State& state) {
    for (auto _ : state) {
        const ListedMessageNames listed(Accented());
        benchmark::DoNotOptimize(listed.Shown(Accented()[123]));
    }
}
BENCHMARK(BM_ListedName)->Unit(benchmark::kMillisecond);

void BM_LongName(benchmark::State& state) {
    std::string name(200 * 1024, 'a');
    name[3] = '\xFF';
    for (auto _ : state) benchmark::DoNotOptimize(MessageName(name));
}
BENCHMARK(BM_LongName)->Unit(benchmark::kMillisecond);

void BM_NameOfMarks(benchmark::State& state) {
    std::string name;
    for (int i = 0; i < 100000; ++i) name += (i % 2 != 0) ? "\xCC\x81" : "\xCC\x96";
    for (auto _ : state) benchmark::DoNotOptimize(MessageName(name));
}
BENCHMARK(BM_NameOfMarks)->Unit(benchmark::kMillisecond);

// Two 200 KB names that differ in their last character, in one list.
void BM_LongTwins(benchmark::State& state) {
    const std::string name(200 * 1024, 'a');
    const std::vector<std::string> names = {name + "x", name + "y"};
    for (auto _ : state) benchmark::DoNotOptimize(MessageNameList(names));
}
BENCHMARK(BM_LongTwins)->Unit(benchmark::kMillisecond);

}  // namespace
