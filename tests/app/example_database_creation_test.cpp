// The typed samples of the database-creation example: the allele counts, the frequencies of the
// database they make, the marker statistics and the data check's find, against counts and formulas
// worked from the file's text here.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <unordered_set>

#include "app/example_test_support.h"
#include "database/marker_statistics.h"
#include "database/typed_sample_counts.h"
#include "io/imports/typed_sample_import.h"
#include "search/blind_scan.h"

using namespace example_test;

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

// What the file says, counted here: per marker (header order) the allele counts, the samples
// typed and the heterozygous ones.
struct HandMarker {
  std::string name;
  std::map<double, std::pair<std::string, int>> counts;  // by repeat number: name, count
  int typed = 0;
  int heterozygous = 0;
};

std::vector<HandMarker> CountByHand(const std::string& text, int& samples) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitTabs(line);
  std::vector<HandMarker> markers;
  for (std::size_t c = 3; c + 1 < header.size(); c += 2) markers.push_back(HandMarker{header[c].substr(0, header[c].size() - 2), {}, 0, 0});
  samples = 0;
  while (std::getline(in, line) && !line.empty()) {
    ++samples;
    const std::vector<std::string> cells = SplitTabs(line);
    for (std::size_t m = 0; m < markers.size(); ++m) {
      const std::string& a = cells[3 + 2 * m];
      const std::string& b = cells[4 + 2 * m];
      if (a == " " || b == " ") continue;  // a failed marker
      ++markers[m].typed;
      if (a != b) ++markers[m].heterozygous;
      for (const std::string& allele : {a, b}) {
        auto& entry = markers[m].counts[std::stod(allele)];
        entry.first = allele;
        ++entry.second;
      }
    }
  }
  return markers;
}

struct HandStatistics {
  std::vector<double> p;
  int n = 0;
  double ho, he, pic, pe, pd, pi_typical;
};

// The textbook formulas, each sum written out over alleles or genotypes.
HandStatistics StatisticsByHand(const HandMarker& marker) {
  HandStatistics s;
  for (const auto& [repeat, entry] : marker.counts) s.n += entry.second;
  for (const auto& [repeat, entry] : marker.counts) s.p.push_back(static_cast<double>(entry.second) / s.n);
  double homozygosity = 0.0, pairs = 0.0, genotype_squares = 0.0;
  for (std::size_t k = 0; k < s.p.size(); ++k) {
    homozygosity += s.p[k] * s.p[k];
    genotype_squares += std::pow(s.p[k] * s.p[k], 2);
    for (std::size_t l = k + 1; l < s.p.size(); ++l) {
      pairs += s.p[k] * s.p[k] * s.p[l] * s.p[l];
      genotype_squares += std::pow(2 * s.p[k] * s.p[l], 2);
    }
  }
  s.ho = static_cast<double>(marker.heterozygous) / marker.typed;
  s.he = (1.0 - homozygosity) * s.n / (s.n - 1.0);  // unbiased expected heterozygosity
  s.pic = 1.0 - homozygosity - 2.0 * pairs;          // polymorphism information content
  s.pe = s.ho * s.ho * (1.0 - 2.0 * s.ho * (1.0 - s.ho) * (1.0 - s.ho));  // power of exclusion
  s.pd = 1.0 - genotype_squares;                     // power of discrimination (Hardy-Weinberg genotypes)
  s.pi_typical = 1.0 / (2.0 * (1.0 - s.ho));         // typical paternity index
  return s;
}

void ExpectRelative(double actual, double expected, double tolerance) {
  EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected));
}

TEST(ExampleDatabaseCreation, CountsFrequenciesAndMarkerStatisticsAreTheHandValues) {
  ui::headless::HeadlessHost host;
  const std::string path = ExamplePath("database_samples.txt");
  int sample_rows = 0;
  const std::vector<HandMarker> hand = CountByHand(ReadText(path), sample_rows);
  ASSERT_EQ(sample_rows, 200);
  ASSERT_EQ(hand.size(), 15u);

  ProjectData project;
  ItemList<PersonRecord> samples;
  ItemList<AlleleSystem> markers;
  NoQuestions questions;
  ASSERT_EQ(ImportDatabaseSamples(project, path, samples, markers, questions), kTypedImportRead);
  ASSERT_EQ(samples.GetCount(), 200);
  ASSERT_EQ(markers.GetCount(), 15);

  const std::vector<MarkerStatistics> stats = ComputeMarkerStatistics(markers, samples);
  ItemList<AlleleSystem> created = DatabaseFromCounts(markers, {});
  std::ostringstream table;
  WriteMarkerStatisticsTable(table, markers, samples);
  std::map<std::string, std::vector<std::string>> rows;  // the table's lines by their first field
  {
    std::istringstream in(table.str());
    std::string line;
    while (std::getline(in, line)) {
      const std::vector<std::string> fields = SplitTabs(line);
      rows[fields[0]] = fields;
    }
  }
  for (std::size_t m = 0; m < hand.size(); ++m) {
    SCOPED_TRACE(hand[m].name);
    const AlleleSystem& marker = *markers.GetAt(static_cast<int>(m) + 1);
    ASSERT_EQ(marker.name, hand[m].name);
    ASSERT_EQ(marker.AlleleCount(), static_cast<int>(hand[m].counts.size()));
    const HandStatistics want = StatisticsByHand(hand[m]);
    const MarkerStatistics& got = stats[m];
    EXPECT_EQ(got.n, want.n);
    EXPECT_EQ(marker.database_size, want.n);
    int a = 0;
    for (const auto& [repeat, entry] : hand[m].counts) {
      const AlleleRecord& allele = *marker.alleles.GetAt(a + 1);
      EXPECT_EQ(allele.name, entry.first);
      EXPECT_EQ(allele.frequency, entry.second);  // the count, until Create
      ExpectRelative(got.p[static_cast<std::size_t>(a)], want.p[static_cast<std::size_t>(a)], 1e-12);
      const AlleleRecord& made = *created.GetAt(static_cast<int>(m) + 1)->alleles.GetAt(a + 1);
      EXPECT_EQ(made.name, entry.first);
      // Created, the frequency is held as a project file gives it back: to ten significant digits.
      ExpectRelative(made.frequency, want.p[static_cast<std::size_t>(a)], 5e-10);
      ++a;
    }
    ExpectRelative(got.ho, want.ho, 1e-12);
    ExpectRelative(got.he, want.he, 1e-12);
    ExpectRelative(got.pic, want.pic, 1e-12);
    ExpectRelative(got.pe, want.pe, 1e-12);
    ExpectRelative(got.pd, want.pd, 1e-12);
    ExpectRelative(got.pi_typical, want.pi_typical, 1e-12);
    // The written table: six significant digits, column m + 1.
    const std::size_t column = m + 1;
    EXPECT_EQ(rows["Alleles"][column], hand[m].name);
    EXPECT_EQ(std::stoi(rows["N"][column]), want.n);
    const std::pair<const char*, double> lines[] = {{"Ho", want.ho},   {"He", want.he}, {"PIC", want.pic},
                                                    {"PE", want.pe},   {"PD", want.pd}, {"PItypical", want.pi_typical}};
    for (const auto& [label, value] : lines) ExpectRelative(std::stod(rows[label][column]), value, 5e-6);
    for (const auto& [repeat, entry] : hand[m].counts)
      ExpectRelative(std::stod(rows[entry.first][column]), static_cast<double>(entry.second) / want.n, 5e-6);
  }
}

// Check data scans the samples with the frequencies counted so far (and no error rates): the one
// sample typed twice is its only direct match, with the LR 1 / P(genotype) over its markers.
TEST(ExampleDatabaseCreation, TheDataCheckFindsTheSampleTypedTwice) {
  ui::headless::HeadlessHost host;
  const std::string path = ExamplePath("database_samples.txt");
  ProjectData project;
  ItemList<PersonRecord> samples;
  ItemList<AlleleSystem> markers;
  NoQuestions questions;
  ASSERT_EQ(ImportDatabaseSamples(project, path, samples, markers, questions), kTypedImportRead);
  int sample_rows = 0;
  const std::vector<HandMarker> hand = CountByHand(ReadText(path), sample_rows);

  CheckDataSet set = CheckDataFromCounts(markers, samples);
  ProjectData temporary;
  temporary.databases.Append(std::make_unique<FrequencyDatabase>("Untitled database", std::move(set.systems)));
  temporary.active_database = 1;
  const BlindScanModel model = BlindScanModel::Build(temporary, 1, 15);
  std::vector<BlindMatch> matches;
  ASSERT_TRUE(ScanBlindPairs(model, MakeBlindScanData(model, set.samples), {BlindRelationship::DirectMatch}, 1.0, 1,
                             nullptr, matches));
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(set.samples.GetAt(static_cast<int>(matches[0].person1))->name, "POP-0041");
  EXPECT_EQ(set.samples.GetAt(static_cast<int>(matches[0].person2))->name, "POP-0198");

  // By hand from the file: the two rows' alleles and the counted frequencies.
  std::istringstream in(ReadText(path));
  std::string line;
  std::vector<std::string> first, second;
  while (std::getline(in, line)) {
    if (line.rfind("POP-0041\t", 0) == 0) first = SplitTabs(line);
    if (line.rfind("POP-0198\t", 0) == 0) second = SplitTabs(line);
  }
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  double lr = 1.0;
  for (std::size_t m = 0; m < hand.size(); ++m) {
    const std::string& a = first[3 + 2 * m];
    const std::string& b = first[4 + 2 * m];
    EXPECT_EQ(a, second[3 + 2 * m]);
    EXPECT_EQ(b, second[4 + 2 * m]);
    const double n = StatisticsByHand(hand[m]).n;
    const double pa = hand[m].counts.at(std::stod(a)).second / n, pb = hand[m].counts.at(std::stod(b)).second / n;
    lr /= a == b ? pa * pa : 2 * pa * pb;
  }
  ExpectRelative(matches[0].lr, lr, 1e-10);
}

}  // namespace
