#pragma once
// LR distributions from the simulation's tables. For the pair (n vs d | t) — numerator pedigree n,
// denominator d, true pedigree t, which is n or d — each row of t's table gives x = its entry n and
// y = its entry d (natural log-likelihoods) and the LR e^(x - y), or log10 LR = (x - y) / ln 10.
// x = -inf gives an LR of 0, y = -inf an infinite LR; a row where both are -inf has no LR: it is
// left out of every statistic and counted as such.

#include <string>
#include <vector>

struct PedigreeSimulationState;

struct LrPair {
  int numerator = 0;    // 0-based pedigree positions
  int denominator = 0;
  int truth = 0;
};

// The pairs with numerator n (0-based) in computation order: for i, then j, over the P pedigrees,
// every (i, j) with i != j and n among them, the true pedigree being i.
std::vector<LrPair> PairsOfNumerator(int n, int pedigrees);

// ln LR of one row, or not-a-number when the row has no LR.
double RowLnLr(double x, double y);

struct LrStatistics {
  int kept = 0;       // rows with an LR
  int left_out = 0;   // rows whose two likelihoods are both 0
  double median = 0.0, mean = 0.0, p99 = 0.0, p95 = 0.0, p50 = 0.0, p5 = 0.0, p1 = 0.0;
  double stdev = 0.0, max = 0.0, min = 0.0;
  // The mean exists (an infinite mean is shown as one; both zeros and infinite LRs on the log10
  // scale leave it undefined).
  bool MeanDefined() const;
};

// The statistics of one pair over the table of its true pedigree. `scratch` holds the values
// (its memory is reused between calls). Percentile p is the value at 0-based index
// floor(kept * p) - 1 of the sorted values (index 0 at least); the median the middle value, or the
// mean of the two middle ones.
LrStatistics ComputeLrStatistics(const PedigreeSimulationState& table, const LrPair& pair, bool use_log10,
                                 std::vector<double>& scratch);

// A statistic's cell: "%.4g", or "NaN/Inf" for plus infinity and not-a-number.
std::string StatisticCellText(double value);

// How many rows of `table` give LR(a vs b) at or above the threshold (natural scale), and how many
// rows have an LR at all.
struct LimitCount {
  int at_or_above = 0;
  int kept = 0;
};
LimitCount CountLrAtOrAbove(const PedigreeSimulationState& table, int a, int b, double threshold);
