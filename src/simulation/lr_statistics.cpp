#include "simulation/lr_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/project/pedigree_record.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

std::vector<LrPair> PairsOfNumerator(int n, int pedigrees) {
  std::vector<LrPair> pairs;
  for (int i = 0; i < pedigrees; ++i)
    for (int j = 0; j < pedigrees; ++j) {
      if (i == j || (i != n && j != n)) continue;
      pairs.push_back({n, i == n ? j : i, i});
    }
  return pairs;
}

double RowLnLr(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const bool x_zero = x == -kInf;
  const bool y_zero = y == -kInf;
  if (x_zero && y_zero) return kNaN;
  if (x_zero) return -kInf;
  if (y_zero) return kInf;
  return x - y;
}

bool LrStatistics::MeanDefined() const { return kept > 0 && !std::isnan(mean); }

LrStatistics ComputeLrStatistics(const PedigreeSimulationState& table, const LrPair& pair, bool use_log10,
                                 std::vector<double>& scratch) {
  LrStatistics st;
  scratch.clear();
  scratch.reserve(static_cast<std::size_t>(table.rows));
  double sum = 0.0;
  for (int r = 0; r < table.rows; ++r) {
    const double ln = RowLnLr(table.At(r, pair.numerator), table.At(r, pair.denominator));
    if (std::isnan(ln)) {
      ++st.left_out;
      continue;
    }
    const double v = use_log10 ? ln / std::log(10.0) : std::exp(ln);
    scratch.push_back(v);
    sum += v;
  }
  const std::size_t m = scratch.size();
  st.kept = static_cast<int>(m);
  if (m == 0) {
    st.median = st.mean = st.p99 = st.p95 = st.p50 = st.p5 = st.p1 = st.stdev = st.max = st.min = kNaN;
    return st;
  }
  st.mean = sum / static_cast<double>(m);
  double squares = 0.0;
  for (double v : scratch) squares += (v - st.mean) * (v - st.mean);
  st.stdev = m > 1 && std::isfinite(st.mean) ? std::sqrt(squares / static_cast<double>(m - 1)) : kNaN;

  auto percentile_index = [m](double p) {
    const auto k = static_cast<long long>(static_cast<double>(m) * p) - 1;
    return static_cast<std::size_t>(std::clamp<long long>(k, 0, static_cast<long long>(m) - 1));
  };
  std::vector<std::size_t> wanted = {0, m - 1, percentile_index(0.99), percentile_index(0.95),
                                     percentile_index(0.5), percentile_index(0.05), percentile_index(0.01)};
  if (m % 2 == 1) {
    wanted.push_back((m - 1) / 2);
  } else {
    wanted.push_back(m / 2 - 1);
    wanted.push_back(m / 2);
  }
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  // Selecting the few order statistics in turn costs linear time where a full sort would not.
  auto begin = scratch.begin();
  for (std::size_t k : wanted) {
    auto at = scratch.begin() + static_cast<std::ptrdiff_t>(k);
    std::nth_element(begin, at, scratch.end());
    begin = at + 1;
  }
  st.min = scratch[0];
  st.max = scratch[m - 1];
  st.p99 = scratch[percentile_index(0.99)];
  st.p95 = scratch[percentile_index(0.95)];
  st.p50 = scratch[percentile_index(0.5)];
  st.p5 = scratch[percentile_index(0.05)];
  st.p1 = scratch[percentile_index(0.01)];
  st.median = m % 2 == 1 ? scratch[(m - 1) / 2] : (scratch[m / 2 - 1] + scratch[m / 2]) / 2.0;
  return st;
}

std::string StatisticCellText(double value) {
  if (std::isnan(value) || value == kInf) return "NaN/Inf";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4g", value);
  return buffer;
}

LimitCount CountLrAtOrAbove(const PedigreeSimulationState& table, int a, int b, double threshold) {
  LimitCount count;
  // Compared as logarithms, so an LR beyond the range of a double still counts.
  const double ln_threshold = threshold > 0.0 ? std::log(threshold) : -kInf;
  const bool everything = !(threshold > 0.0);
  for (int r = 0; r < table.rows; ++r) {
    const double ln = RowLnLr(table.At(r, a), table.At(r, b));
    if (std::isnan(ln)) continue;
    ++count.kept;
    if (everything || ln >= ln_threshold) ++count.at_or_above;
  }
  return count;
}
