#include "core/engine/working_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double int_power(double r, int n) {
    if (n < 0) return 0.0;
    double v = 1.0;
    for (int i = 0; i < n; ++i) v *= r;
    return v;
}

namespace {

// r^0 .. r^n, each by the same products int_power takes (so the very same values), in one pass
// instead of one pass per entry of a matrix.
std::vector<double> powers(double r, int n) {
    std::vector<double> pw(static_cast<std::size_t>(std::max(n, 0)) + 1, 1.0);
    for (int i = 1; i <= n; ++i) pw[static_cast<std::size_t>(i)] = pw[static_cast<std::size_t>(i) - 1] * r;
    return pw;
}

std::vector<double> model0(double K, int q, int J, bool lumped) {
    std::vector<double> M(static_cast<std::size_t>(q) * q, 0.0);
    if (J <= 1) {  // one allele: nothing to mutate to
        for (int j = 0; j < q; ++j) M[j * q + j] = 1.0;
        return M;
    }
    const double off = K / (J - 1);
    for (int j = 0; j < q; ++j)
        for (int k = 0; k < q; ++k) M[j * q + k] = j == k ? 1.0 - K : off;
    if (lumped) {
        M[0] = 1.0 - K * (q - 1) / (J - 1);
        for (int j = 1; j < q; ++j) M[j * q + 0] = K * (J - q + 1) / (J - 1);
    }
    return M;
}

std::vector<double> model1(double K, const std::vector<double>& p, const std::vector<double>& table) {
    const int q = static_cast<int>(p.size());
    double c = 0.0;
    for (double f : table) c += f * (1.0 - f);
    if (c == 0.0 || table.empty()) c = 1.0;
    const double P = K / c;
    std::vector<double> M(static_cast<std::size_t>(q) * q);
    for (int j = 0; j < q; ++j)
        for (int k = 0; k < q; ++k) M[j * q + k] = P * p[k] + (j == k ? 1.0 - P : 0.0);
    return M;
}

std::vector<double> model2(double K, double r, int q) {
    std::vector<double> M(static_cast<std::size_t>(q) * q, 0.0);
    const std::vector<double> pw = powers(r, q);
    for (int j = 0; j < q; ++j) {
        M[j * q + j] = 1.0 - K;
        if (q < 2) continue;
        const double scale = K * (1.0 - r) / r / (2.0 - pw[j] - pw[q - 1 - j]);
        for (int k = 0; k < q; ++k)
            if (k != j) M[j * q + k] = scale * pw[std::abs(j - k)];
    }
    return M;
}

std::vector<double> model3(double K, double r, const std::vector<double>& p) {
    const int q = static_cast<int>(p.size());
    std::vector<double> M(static_cast<std::size_t>(q) * q, 0.0);
    const std::vector<double> pw = powers(r, q);
    const double C = q < 2 ? 0.0 : K * (1.0 - r) * (1.0 - r) / (2.0 * r * (pw[q] + q - q * r - 1.0));
    for (int j = 0; j < q; ++j) {
        double others = 0.0;
        for (int k = 0; k < q; ++k) {
            if (k == j) continue;
            M[j * q + k] = C * pw[std::abs(j - k)] / p[j];
            others += M[j * q + k];
        }
        M[j * q + j] = 1.0 - others;
    }
    return M;
}

}  // namespace

std::vector<double> build_model_matrix(int model, double rate, double range, const std::vector<double>& p,
                                       const std::vector<double>& table, bool lumped) {
    const int q = static_cast<int>(p.size());
    const int J = static_cast<int>(table.size());
    // A single allele has nothing to mutate to, unless it is the lump of several.
    if (q < 2 && !(lumped && J >= 2)) return std::vector<double>(static_cast<std::size_t>(q) * q, 1.0);
    switch (model) {
        case 1: return model1(rate, p, table);
        case 2: return model2(rate, range, q);
        case 3: return model3(rate, range, p);
        default: return model0(rate, q, J, lumped);
    }
}

std::vector<double> build_side_matrix(int model, double rate, double range, const std::vector<double>& p,
                                      const std::vector<double>& table, bool lumped, int silent_working,
                                      int silent_table) {
    const int q = static_cast<int>(p.size());
    if (silent_working < 0 || silent_working >= q) return build_model_matrix(model, rate, range, p, table, lumped);
    std::vector<double> p_real, table_real;
    for (int j = 0; j < q; ++j)
        if (j != silent_working) p_real.push_back(p[j]);
    for (int a = 0; a < static_cast<int>(table.size()); ++a)
        if (a != silent_table) table_real.push_back(table[a]);
    const std::vector<double> real = build_model_matrix(model, rate, range, p_real, table_real, lumped);
    const int n = q - 1;
    std::vector<double> M(static_cast<std::size_t>(q) * q, 0.0);
    auto at = [&](int i) { return i < silent_working ? i : i + 1; };
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) M[at(j) * q + at(k)] = real[j * n + k];
    M[silent_working * q + silent_working] = 1.0;
    return M;
}

namespace {

// The weights of each uncertain observation over ordered working pairs. Only genotypes of weight
// above 0 are entered, so every pair used is of marked alleles and never the lump.
void build_working_weights(system_node& s) {
    const std::size_t n = static_cast<std::size_t>(s.working_count);
    for (genotype_node& g : s.genotypes) {
        g.working_weights.clear();
        if (g.weights.empty()) continue;
        g.working_weights.assign(n * n, 0.0);
        for (const genotype_weight& w : g.weights) {
            if (!(w.weight > 0.0)) continue;
            const std::size_t a = static_cast<std::size_t>(s.working_map[w.allele1]);
            const std::size_t b = static_cast<std::size_t>(s.working_map[w.allele2]);
            g.working_weights[a * n + b] += w.weight;
            if (a != b) g.working_weights[b * n + a] += w.weight;
            if (a == b && s.has_silent) {
                // An a/a as seen may hide the silent allele, as an observed homozygote may.
                const std::size_t z = static_cast<std::size_t>(s.working_map[s.silent_position]);
                if (z != a) {
                    g.working_weights[a * n + z] += w.weight;
                    g.working_weights[z * n + a] += w.weight;
                }
            }
        }
    }
}

}  // namespace

bool build_working_data(system_node& s) {
    s.working_map.clear();
    s.working_frequencies.clear();
    s.working_count = 0;
    const int J = s.allele_count();
    s.full_allele_count = J;

    const mutation_parameters& m = s.mutation;
    int female = m.female_model;
    int male = m.male_model;
    // Without rates nothing mutates, except under a matrix the user supplied (model 5): that matrix is
    // the model itself and holds whatever the rates say.
    constexpr int kUserMatrixModel = 5;
    if (s.genotypes.empty()) {
        female = male = 0;
    } else if (m.female_rate == 0.0 && m.male_rate == 0.0) {
        if (female != kUserMatrixModel) female = 0;
        if (male != kUserMatrixModel) male = 0;
    }

    // Marked: the alleles that occur in a genotype of the system, and the silent allele.
    std::vector<char>& marked = s.working_marks;
    marked.assign(static_cast<std::size_t>(J), 0);
    for (const genotype_node& g : s.genotypes) {
        if (g.weights.empty()) {
            marked[g.allele1] = 1;
            marked[g.allele2] = 1;
        }
        for (const genotype_weight& w : g.weights)
            if (w.weight > 0.0) {
                marked[w.allele1] = 1;
                marked[w.allele2] = 1;
            }
    }
    if (s.has_silent) marked[s.silent_position] = 1;

    bool lumped = false;
    // The alleles nobody shows can stand as one allele where that is exact: without mutation, under
    // the equal-probability model (every other allele alike) and under the model proportional to
    // the frequencies (the chance to reach the lump is its frequency's share, and from any of its
    // alleles the chance to stay in it is the same). The stepwise models and given matrices tell
    // the alleles apart.
    auto lumpable = [](int model) { return model == 0 || model == 1; };
    if (!lumpable(female) || !lumpable(male) ||
        std::all_of(marked.begin(), marked.end(), [](char c) { return c != 0; })) {
        for (int a = 0; a < J; ++a) s.working_map.push_back(a);
        s.working_frequencies = s.frequencies;
        // The minimum is for the alleles of the case. Raising alleles that nobody has would give an
        // untyped person's alleles a total probability above 1 and make the value jump as soon as
        // mutation lifts the lumping; this way both computations agree.
        for (int a = 0; a < J; ++a)
            if (marked[a]) s.working_frequencies[a] = std::max(s.working_frequencies[a], s.minimum_frequency);
    } else {
        // Working allele 0 is the lump of every allele that no genotype shows.
        lumped = true;
        double lump = 1.0;
        s.working_frequencies.push_back(0.0);
        s.working_map.assign(J, 0);
        for (int a = 0; a < J; ++a) {
            if (!marked[a]) continue;
            s.working_map[a] = static_cast<int>(s.working_frequencies.size());
            s.working_frequencies.push_back(s.frequencies[a]);
            lump -= s.frequencies[a];
        }
        s.working_frequencies[0] = lump;
        // The lump keeps the summed frequency of its alleles, as they keep theirs when nothing is
        // lumped: raising it would give an untyped person's alleles a total above 1 and make the
        // value jump when mutation lifts the lumping.
        for (std::size_t w = 1; w < s.working_frequencies.size(); ++w)
            s.working_frequencies[w] = std::max(s.working_frequencies[w], s.minimum_frequency);
    }
    // Rounded frequencies may overshoot 1 and leave the lump below 0; a frequency is never negative.
    for (double& f : s.working_frequencies) f = std::max(f, 0.0);
    s.working_count = static_cast<int>(s.working_frequencies.size());

    const int silent_working = s.has_silent ? s.working_map[s.silent_position] : -1;
    const int silent_table = s.has_silent ? s.silent_position : -1;
    // Only the proportional and the stationary stepwise model read the working frequencies; the
    // others depend on the allele counts alone (which alleles were lumped does not matter).
    auto reads_frequencies = [](int model) { return model == 1 || model == 3; };
    const bool by_frequencies = reads_frequencies(female) || reads_frequencies(male);
    auto same_inputs = [&](const matrix_inputs& last) {
        return last.female == female && last.male == male && last.mutation == m && last.lumped == lumped &&
               last.silent_working == silent_working && last.silent_table == silent_table &&
               last.working_frequencies.size() == s.working_frequencies.size() &&
               (!by_frequencies || last.working_frequencies == s.working_frequencies) && last.table == s.frequencies &&
               last.female_caller == s.female_caller.values && last.male_caller == s.male_caller.values;
    };
    for (const cached_matrices& c : s.matrix_cache) {
        if (!same_inputs(c.from)) continue;
        s.female_matrix = c.female;
        s.male_matrix = c.male;
        build_working_weights(s);
        s.rebuild = false;
        return true;
    }
    s.female_matrix.clear();
    s.male_matrix.clear();

    auto side = [&](int stored, int effective, double rate, double range, const caller_matrix& given,
                    std::vector<double>& out) {
        if (stored >= 4 && effective >= 4) {
            if (given.size != J || lumped) return false;
            out = given.values;
            return true;
        }
        // Model 4 or 5 without effect (no mutation, or nothing observed): the engine's own model 0 matrix.
        out = build_side_matrix(effective >= 4 ? 0 : effective, rate, range, s.working_frequencies, s.frequencies,
                                lumped, s.has_silent ? s.working_map[s.silent_position] : -1,
                                s.has_silent ? s.silent_position : -1);
        return true;
    };
    const bool ok = side(m.female_model, female, m.female_rate, m.female_range, s.female_caller, s.female_matrix) &&
                    side(m.male_model, male, m.male_rate, m.male_range, s.male_caller, s.male_matrix);
    if (!ok) {
        s.female_matrix.clear();
        s.male_matrix.clear();
        return false;
    }
    // Kept for the next builds (which alleles a data set shows changes the allele count back and
    // forth); the oldest entry makes room. Large matrices are kept once only.
    const std::size_t kept = s.working_count <= 32 ? 8 : 1;
    while (s.matrix_cache.size() >= kept) s.matrix_cache.erase(s.matrix_cache.begin());
    cached_matrices entry;
    entry.from = {female, male, m, lumped, silent_working, silent_table, s.working_frequencies, s.frequencies,
                  s.female_caller.values, s.male_caller.values};
    entry.female = s.female_matrix;
    entry.male = s.male_matrix;
    s.matrix_cache.push_back(std::move(entry));
    build_working_weights(s);
    s.rebuild = false;
    return true;
}

bool mutation_factors_nonnegative(const mutation_parameters& m, const std::vector<double>& frequencies,
                                  int silent_position) {
    // Table frequencies, not raised ones: a raised frequency only makes a diagonal larger (model 1
    // adds P p[j] to it, model 3 takes C r^d / p[j] from it), so what passes here stays non-negative
    // for any minimum frequency and any set of observed alleles.
    auto side_ok = [&](int model, double rate, double range) {
        if (model < 1 || model > 3 || rate == 0.0) return true;
        for (double v : build_side_matrix(model, rate, range, frequencies, frequencies, false, silent_position,
                                          silent_position))
            if (!(v >= 0.0)) return false;
        return true;
    };
    return side_ok(m.female_model, m.female_rate, m.female_range) && side_ok(m.male_model, m.male_rate, m.male_range);
}
