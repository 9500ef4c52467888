#pragma once

// An independent likelihood for small pedigrees: the plain sum over every ordered genotype of every
// person of founder-allele probabilities (with the theta correction in closed form), transmissions
// through full allele-by-allele mutation matrices and the observation indicator. Nothing here
// uses the engine, so the engine is checked against the definition, not against itself.

#include <cmath>
#include <vector>

namespace brute {

struct Person {
    int sex = 0;  // 1 male
    int father = -1;
    int mother = -1;
    bool typed = false;
    int a = 0;  // observed unordered pair (allele positions)
    int b = 0;
};

using Matrix = std::vector<std::vector<double>>;  // [parent allele][allele passed]

// Observation rule: the pair itself, or for an observed homozygote a/a also a with the silent allele.
inline bool observed(const Person& p, int x, int y, int silent) {
    if ((x == p.a && y == p.b) || (x == p.b && y == p.a)) return true;
    if (silent >= 0 && p.a == p.b) return (x == p.a && y == silent) || (x == silent && y == p.a);
    return false;
}

// Probability of one sequence of founder alleles with the given counts per allele (Polya urn form).
inline double founder_probability(const std::vector<int>& counts, const std::vector<double>& p, double theta) {
    double num = 1.0;
    int total = 0;
    for (std::size_t a = 0; a < p.size(); ++a) {
        for (int i = 0; i < counts[a]; ++i) num *= (1.0 - theta) * p[a] + i * theta;
        total += counts[a];
    }
    double den = 1.0;
    for (int i = 0; i < total; ++i) den *= (1.0 - theta) + i * theta;
    return num / den;
}

inline double likelihood(const std::vector<Person>& persons, const std::vector<double>& p, double theta,
                         const Matrix& female, const Matrix& male, int silent) {
    const int n = static_cast<int>(persons.size());
    const int J = static_cast<int>(p.size());
    std::vector<std::vector<std::pair<int, int>>> candidates(n);
    for (int i = 0; i < n; ++i)
        for (int x = 0; x < J; ++x)
            for (int y = 0; y < J; ++y)
                if (!persons[i].typed || observed(persons[i], x, y, silent)) candidates[i].push_back({x, y});
    std::vector<std::pair<int, int>> g(n);
    std::vector<int> counts(J);
    double sum = 0.0;
    auto leaf = [&] {
        std::fill(counts.begin(), counts.end(), 0);
        double prob = 1.0;
        for (int i = 0; i < n; ++i) {
            const Person& q = persons[i];
            if (q.father < 0) ++counts[g[i].first];
            else prob *= 0.5 * male[g[q.father].first][g[i].first] + 0.5 * male[g[q.father].second][g[i].first];
            if (q.mother < 0) ++counts[g[i].second];
            else prob *= 0.5 * female[g[q.mother].first][g[i].second] + 0.5 * female[g[q.mother].second][g[i].second];
        }
        return prob * founder_probability(counts, p, theta);
    };
    auto rec = [&](auto& self, int i) -> void {
        if (i == n) {
            sum += leaf();
            return;
        }
        for (const auto& c : candidates[i]) {
            g[i] = c;
            self(self, i + 1);
        }
    };
    rec(rec, 0);
    return sum;
}

// The same sum as `likelihood`, organised as nested loops over the persons with parents before
// children, so that a partial product that is already 0 is not extended and the founder alleles are
// drawn one after the other (the urn form of the theta correction). Fast enough for pedigrees of a
// dozen persons at three alleles; checked against `likelihood` where both run.
inline double likelihood_nested(const std::vector<Person>& persons, const std::vector<double>& p, double theta,
                                const Matrix& female, const Matrix& male, int silent) {
    const int n = static_cast<int>(persons.size());
    const int J = static_cast<int>(p.size());
    std::vector<int> order;  // parents before children
    std::vector<char> placed(n, 0);
    while (static_cast<int>(order.size()) < n)
        for (int i = 0; i < n; ++i) {
            const Person& q = persons[i];
            if (placed[i] || (q.father >= 0 && !placed[q.father]) || (q.mother >= 0 && !placed[q.mother])) continue;
            placed[i] = 1;
            order.push_back(i);
        }
    std::vector<std::pair<int, int>> g(n);
    std::vector<int> counts(J, 0);
    int drawn = 0;
    // Probability of drawing founder allele x next, then counted as drawn.
    auto draw = [&](int x) { return ((1.0 - theta) * p[x] + theta * counts[x]) / ((1.0 - theta) + theta * drawn); };
    auto rec = [&](auto& self, int k) -> double {
        if (k == n) return 1.0;
        const int i = order[k];
        const Person& q = persons[i];
        double sum = 0.0;
        for (int x = 0; x < J; ++x)
            for (int y = 0; y < J; ++y) {
                if (q.typed && !observed(q, x, y, silent)) continue;
                double f = 1.0;
                if (q.father < 0) f *= draw(x);
                else f *= 0.5 * male[g[q.father].first][x] + 0.5 * male[g[q.father].second][x];
                if (q.father < 0) { ++counts[x]; ++drawn; }
                if (q.mother < 0) f *= draw(y);
                else f *= 0.5 * female[g[q.mother].first][y] + 0.5 * female[g[q.mother].second][y];
                if (q.mother < 0) { ++counts[y]; ++drawn; }
                if (f != 0.0) {
                    g[i] = {x, y};
                    sum += f * self(self, k + 1);
                }
                if (q.mother < 0) { --counts[y]; --drawn; }
                if (q.father < 0) { --counts[x]; --drawn; }
            }
        return sum;
    };
    return rec(rec, 0);
}

// The mutation models written out over all J alleles (row = parent's allele).
inline Matrix equal_model(int J, double K) {
    Matrix m(J, std::vector<double>(J, J > 1 ? K / (J - 1) : 0.0));
    for (int j = 0; j < J; ++j) m[j][j] = 1.0 - K;
    if (J == 1) m[0][0] = 1.0;
    return m;
}

inline Matrix proportional_model(const std::vector<double>& p, double K) {
    const int J = static_cast<int>(p.size());
    double c = 0.0;
    for (double f : p) c += f * (1.0 - f);
    const double P = K / c;
    Matrix m(J, std::vector<double>(J));
    for (int j = 0; j < J; ++j)
        for (int k = 0; k < J; ++k) m[j][k] = P * p[k] + (j == k ? 1.0 - P : 0.0);
    return m;
}

// Unstationary stepwise: off-diagonal mass K shared geometrically by distance, normalised per row.
inline Matrix stepwise_model(int J, double K, double r) {
    Matrix m(J, std::vector<double>(J, 0.0));
    for (int j = 0; j < J; ++j) {
        double w = 0.0;
        for (int k = 0; k < J; ++k)
            if (k != j) w += std::pow(r, std::abs(j - k));
        for (int k = 0; k < J; ++k) m[j][k] = k == j ? 1.0 - K : K * std::pow(r, std::abs(j - k)) / w;
    }
    return m;
}

// Stationary stepwise: m[j][k] p[j] symmetric, so p is stationary.
inline Matrix stationary_stepwise_model(const std::vector<double>& p, double K, double r) {
    const int J = static_cast<int>(p.size());
    const double C = K * (1 - r) * (1 - r) / (2 * r * (std::pow(r, J) + J - J * r - 1));
    Matrix m(J, std::vector<double>(J, 0.0));
    for (int j = 0; j < J; ++j) {
        double off = 0.0;
        for (int k = 0; k < J; ++k)
            if (k != j) off += m[j][k] = C * std::pow(r, std::abs(j - k)) / p[j];
        m[j][j] = 1.0 - off;
    }
    return m;
}

// A matrix over the real alleles with a silent allele appended as the last row and column: a
// silent allele neither mutates nor is mutated to.
inline Matrix with_silent_apart(const Matrix& real) {
    const std::size_t n = real.size();
    Matrix m(n + 1, std::vector<double>(n + 1, 0.0));
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t k = 0; k < n; ++k) m[j][k] = real[j][k];
    m[n][n] = 1.0;
    return m;
}

// Sum over every ordered genotype of every person of founder, transmission and observation
// probabilities; person `soft` contributes its weight table instead of an observation.
inline double likelihood_weighted(const std::vector<Person>& persons, int soft, const std::vector<double>& weights,
                      const std::vector<double>& p, double theta, const Matrix& female,
                      const Matrix& male, int silent) {
    const int n = static_cast<int>(persons.size());
    const int J = static_cast<int>(p.size());
    std::vector<std::pair<int, int>> g(n);
    auto leaf = [&] {
        std::vector<int> counts(J, 0);
        double prob = 1.0;
        for (int i = 0; i < n; ++i) {
            const Person& q = persons[i];
            const auto [x, y] = g[i];
            if (i == soft)
                prob *= weights[x * J + y];
            else if (q.typed && !observed(q, x, y, silent))
                return 0.0;
            if (q.father < 0) ++counts[x];
            else prob *= 0.5 * male[g[q.father].first][x] + 0.5 * male[g[q.father].second][x];
            if (q.mother < 0) ++counts[y];
            else prob *= 0.5 * female[g[q.mother].first][y] + 0.5 * female[g[q.mother].second][y];
        }
        return prob * founder_probability(counts, p, theta);
    };
    double sum = 0.0;
    auto rec = [&](auto& self, int i) -> void {
        if (i == n) {
            sum += leaf();
            return;
        }
        for (int x = 0; x < J; ++x)
            for (int y = 0; y < J; ++y) {
                // Genotypes whose leaves are all 0 are skipped (only to keep the sum quick).
                if (i == soft ? weights[x * J + y] == 0.0 : persons[i].typed && !observed(persons[i], x, y, silent))
                    continue;
                g[i] = {x, y};
                self(self, i + 1);
            }
    };
    rec(rec, 0);
    return sum;
}

}  // namespace brute
