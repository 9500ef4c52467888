// Pairwise kinship likelihoods: pair evaluations per second on 24 markers of 20 alleles.
// One item = one pair of profiles scored over all 24 markers (the product of the per-marker LRs
// against the unrelated baseline). Three ways to score: the formulas per marker, precomputed
// per-marker LR tables, and the form over the project's records (DNA lists, as the dialogs call it).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/project/mutation_matrix.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/pairwise_table.h"
#include "core/project/project_data.h"

namespace {

// Builds one shared fixture of per-marker allele frequencies, mutation rows and 512 random
// profiles, then times the same pair score in three ways. Each benchmark walks the ordered pairs
// of profiles in turn, multiplies the 24 per-marker ratios of the chosen relation to the unrelated
// baseline, and counts one item per pair. The formula form calls the per-marker functions every
// time. The table form does its work before the loop and then only looks values up. The records
// form goes through a project, its database and DNA lists. All three take the same relation and
// theta arguments from AllRelations.
constexpr int kMarkers = 24;
constexpr int kAlleles = 20;
constexpr int kProfiles = 512;

// The order must match kRelationNames and, for the first six values, kIbd, because both arrays are
// indexed by the relation's value.
enum Relation { kUnrelatedRel, kSiblingsRel, kHalfRel, kCousinsRel, kDoubleRel, kSecondRel, kParentChildRel,
                kDirectRel, kDirectExactRel };
const char* const kRelationNames[] = {"Unrelated", "Siblings", "Half-siblings", "Cousins", "Double-cousins",
                                      "2nd Cousins", "Parent-Child", "Direct-match", "Direct-match exact"};
// Only the six relations before kParentChildRel have an entry here; Value and the records form
// reach kIbd only for those six, because the other three take their own branches.
const IbdCoefficients kIbd[] = {kUnrelated, kSiblings, kHalfSiblings, kCousins, kDoubleCousins, kSecondCousins};

// Built once from seed 7, so every run scores the same pairs with the same frequencies and
// mutation rows.
struct Fixture {
    std::vector<std::vector<double>> freq;     // per marker
    std::vector<MutationRows> mutation;        // per marker
    std::vector<std::vector<int>> profiles;    // per profile: 2 * kMarkers alleles (0-based)
    ObservationErrors errors{0.001, 0.1, 0.01};

    Fixture() {
        std::mt19937 rng(7);
        // Gamma(2, 1) draws, normalised by their sum, give each marker uneven frequencies that add
        // up to 1.
        std::gamma_distribution<double> gamma(2.0, 1.0);
        for (int m = 0; m < kMarkers; ++m) {
            std::vector<double> f(kAlleles);
            double sum = 0;
            for (double& x : f) sum += (x = gamma(rng));
            for (double& x : f) x /= sum;
            freq.push_back(f);
            std::vector<MutationAllele> alleles;
            std::vector<std::string> names;
            for (int a = 0; a < kAlleles; ++a) names.push_back(std::to_string(8 + a));
            for (int a = 0; a < kAlleles; ++a) alleles.push_back({names[a], f[a]});
            // Allele names run from 8 to 27, the same names the records form gives its alleles.
            mutation.push_back(BuildMutationMatrix({0.002, 0.5, 1e-6, 3}, alleles, false).matrix.ToRows());
        }
        for (int p = 0; p < kProfiles; ++p) {
            std::vector<int> alleles;
            for (int m = 0; m < kMarkers; ++m) {
                // Alleles are 0-based indices drawn by that marker's frequencies, so common
                // alleles appear more often; the records form adds 1 to each index.
                std::discrete_distribution<int> pick(freq[m].begin(), freq[m].end());
                alleles.push_back(pick(rng));
                alleles.push_back(pick(rng));
            }
            profiles.push_back(alleles);
        }
    }

    PairMarker Marker(int m, double theta) const { return PairMarker{freq[m], theta, 0.0}; }

    double Value(Relation r, const PairMarker& mk, int m, int a1, int a2, int b1, int b2) const {
        switch (r) {
            case kParentChildRel: return ParentChildPair(mk, mutation[m], a1, a2, b1, b2);
            case kDirectRel: return DirectMatchPair(mk, errors, true, a1, a2, b1, b2);
            case kDirectExactRel: return DirectMatchPair(mk, errors, false, a1, a2, b1, b2);
            // Every relation from Unrelated to 2nd Cousins uses the IBD form with its own
            // coefficients.
            default: return IbdPair(mk, a1, a2, b1, b2, kIbd[r]);
        }
    }
};

// As a function-local static, the fixture is built on the first call, which comes before any timed
// loop, and is then shared by every benchmark.
const Fixture& Data() {
    static const Fixture fixture;
    return fixture;
}

// Formula per marker, divided by the unrelated baseline.
void BM_PairFormula(benchmark::State& state) {
    const Fixture& f = Data();
    const Relation r = static_cast<Relation>(state.range(0));
    // Theta arrives in hundredths: the argument 3 gives 0.03, which is the value the label assumes
    // for any non-zero theta.
    const double theta = state.range(1) / 100.0;
    std::vector<PairMarker> markers;
    for (int m = 0; m < kMarkers; ++m) markers.push_back(f.Marker(m, theta));
    size_t i = 0, j = 1;
    for (auto _ : state) {
        const std::vector<int>& x = f.profiles[i];
        const std::vector<int>& y = f.profiles[j];
        double lr = 1.0;
        for (int m = 0; m < kMarkers; ++m) {
            const int a1 = x[2 * m], a2 = x[2 * m + 1], b1 = y[2 * m], b2 = y[2 * m + 1];
            // For Unrelated the numerator and the denominator are the same call, so the product is
            // 1 and that row times the formula twice per marker.
            lr *= f.Value(r, markers[m], m, a1, a2, b1, b2) / IbdPair(markers[m], a1, a2, b1, b2, kUnrelated);
        }
        benchmark::DoNotOptimize(lr);
        // This walks every ordered pair, self-pairs included: after (0, 511) j wraps to 0 and i
        // steps to 1, giving (1, 0); after (511, 511) both return to 0.
        if (++j == f.profiles.size()) j = 0;
        if (j == 0 && ++i == f.profiles.size()) i = 0;
    }
    // One item is one pair, so items per second means pairs scored per second.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(kRelationNames[r]) + (theta > 0 ? ", theta 0.03" : ", theta 0"));
}

// Precomputed LR tables: one lookup per marker.
void BM_PairTable(benchmark::State& state) {
    const Fixture& f = Data();
    const Relation r = static_cast<Relation>(state.range(0));
    const double theta = state.range(1) / 100.0;
    std::vector<PairwiseTable> tables;
    for (int m = 0; m < kMarkers; ++m) {
        const PairMarker mk = f.Marker(m, theta);
        // Each table holds the relation's value for every genotype pair, and Ratio divides it by
        // the unrelated table, so the timed loop needs no division.
        const PairwiseTable num = PairwiseTable::Build(
            kAlleles, [&](int a1, int a2, int b1, int b2) { return f.Value(r, mk, m, a1, a2, b1, b2); });
        tables.push_back(PairwiseTable::Ratio(num, BuildIbdTable(mk, kUnrelated)));
    }
    // Genotype indices once per profile, as a caller scoring one profile against many would.
    std::vector<std::vector<int>> genotypes;
    for (const std::vector<int>& p : f.profiles) {
        std::vector<int> g;
        // The indices are computed outside the timed loop, so each iteration does only the 24
        // lookups.
        for (int m = 0; m < kMarkers; ++m) g.push_back(PairwiseTable::GenotypeIndex(p[2 * m], p[2 * m + 1]));
        genotypes.push_back(g);
    }
    size_t i = 0, j = 1;
    for (auto _ : state) {
        const int* x = genotypes[i].data();
        const int* y = genotypes[j].data();
        double lr = 1.0;
        for (int m = 0; m < kMarkers; ++m) lr *= tables[m].AtIndex(x[m], y[m]);
        benchmark::DoNotOptimize(lr);
        if (++j == f.profiles.size()) j = 0;
        if (j == 0 && ++i == f.profiles.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(kRelationNames[r]) + (theta > 0 ? ", theta 0.03" : ", theta 0"));
}

// The form over the project's records: active database, DNA lists, parameters.
void BM_PairProjectRecords(benchmark::State& state) {
    const Fixture& f = Data();
    const Relation r = static_cast<Relation>(state.range(0));
    const double theta = state.range(1) / 100.0;
    ProjectData project;
    auto* db = new FrequencyDatabase("bench");
    for (int m = 0; m < kMarkers; ++m) {
        std::string name = "M";
        name += std::to_string(m + 1);
        auto* s = new AlleleSystem(name);
        // The names and frequencies match the fixture, so all three forms score the same inputs.
        for (int a = 0; a < kAlleles; ++a) s->alleles.Append(new AlleleRecord(std::to_string(8 + a), f.freq[m][a]));
        // The frequency vector is rebuilt once the system's allele list is complete, before the
        // system joins the database.
        s->RebuildFrequencyVector();
        db->systems.Append(s);
    }
    project.databases.Append(db);
    // Theta and the three error figures are copied from the fixture, so this form scores with the
    // values the formula form uses.
    project.GetParameters()->theta = theta;
    project.GetParameters()->typing_error = f.errors.typing_error;
    project.GetParameters()->dropout = f.errors.dropout;
    project.GetParameters()->drop_in = f.errors.drop_in;
    std::vector<ItemList<DnaObservation>> lists(f.profiles.size());
    for (size_t p = 0; p < f.profiles.size(); ++p)
        for (int m = 0; m < kMarkers; ++m)
            lists[p].Append(new DnaObservation(m + 1, f.profiles[p][2 * m] + 1, f.profiles[p][2 * m + 1] + 1));
    const AlleleVector none{};
    size_t i = 0, j = 1;
    for (auto _ : state) {
        double lr = 1.0;
        // s counts systems from 1, so the mutation rows of system s sit at index s - 1.
        for (int s = 1; s <= kMarkers; ++s) {
            double num;
            switch (r) {
                case kParentChildRel:
                    num = ParentChildPairLikelihood(project, project, &lists[i], &lists[j], s, 0, none, none, 0, 0,
                                                    f.mutation[s - 1]);
                    break;
                case kDirectRel:
                case kDirectExactRel:
                    // The flag is true only for kDirectRel, as in the formula form's call.
                    num = DirectMatchPairLikelihood(project, project, &lists[i], &lists[j], s, 0, none, none, 0, 0,
                                                    r == kDirectRel);
                    break;
                default:
                    num = IbdPairLikelihood(project, project, &lists[i], &lists[j], s, 0, none, none, 0, 0, kIbd[r].k0,
                                            kIbd[r].k1, kIbd[r].k2);
            }
            // The coefficients 1, 0, 0 in the k0, k1, k2 places give the unrelated baseline that
            // the other two forms take from kUnrelated.
            lr *= num / IbdPairLikelihood(project, project, &lists[i], &lists[j], s, 0, none, none, 0, 0, 1, 0, 0);
        }
        benchmark::DoNotOptimize(lr);
        if (++j == f.profiles.size()) j = 0;
        if (j == 0 && ++i == f.profiles.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(kRelationNames[r]) + (theta > 0 ? ", theta 0.03" : ", theta 0"));
}

// Nine relations times two theta values, 0 and 3 hundredths, give each benchmark 18 runs with
// arguments {relation, theta}.
void AllRelations(benchmark::internal::Benchmark* b) {
    for (int r = kUnrelatedRel; r <= kDirectExactRel; ++r)
        for (int theta : {0, 3}) b->Args({r, theta});
}

}  // namespace

// All three forms get the same 18 argument pairs, so their rows can be compared one for one.
BENCHMARK(BM_PairFormula)->Apply(AllRelations);
BENCHMARK(BM_PairTable)->Apply(AllRelations);
BENCHMARK(BM_PairProjectRecords)->Apply(AllRelations);
