// libFuzzer target: the engine's ways of summing one system's likelihood (variable elimination,
// its partitions under theta, the descents of the observed alleles, the closed sum over typed
// pedigrees) on small pedigrees drawn from the bytes, each against the brute-force sum over every
// genotype. Any disagreement beyond rounding stops the run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "../tests/core/engine/brute_force.h"
#include "../tests/core/engine/engine_case.h"
#include "core/engine/allele_descent.h"
#include "core/engine/allele_elimination.h"
#include "core/engine/typed_pedigree.h"

namespace {

class ByteSource {
public:
    ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int next(int choices) { return at_ < size_ ? data_[at_++] % choices : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void require_close(double value, double expected, const char* method) {
    const double tolerance = 1e-9 * std::abs(expected) + 1e-300;
    if (std::abs(value - expected) <= tolerance) return;
    std::fprintf(stderr, "%s gives %.17g, the brute-force sum %.17g\n", method, value, expected);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteSource in(data, size);
    const int J = 2 + in.next(3);
    // The brute force visits J^2 genotypes per untyped person: keep it to a few thousand leaves.
    const int count = 1 + in.next(J == 4 ? 4 : 6);
    std::vector<brute::Person> persons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        brute::Person& p = persons[static_cast<std::size_t>(i)];
        p.sex = in.next(2);
        // Parents come earlier, so the links form no cycle; any earlier person of the right sex
        // may be one, which gives loops and inbreeding.
        for (int parent_sex : {1, 0}) {
            std::vector<int> candidates;
            for (int j = 0; j < i; ++j)
                if (persons[static_cast<std::size_t>(j)].sex == parent_sex) candidates.push_back(j);
            const int choice = in.next(static_cast<int>(candidates.size()) + 1);
            if (choice > 0) (parent_sex == 1 ? p.father : p.mother) = candidates[static_cast<std::size_t>(choice - 1)];
        }
        p.typed = in.next(3) > 0;
        p.a = in.next(J);
        p.b = in.next(J);
    }
    engine_case::SystemSetup s;
    s.p = J == 2 ? std::vector<double>{0.35, 0.65}
                 : J == 3 ? std::vector<double>{0.2, 0.5, 0.3} : std::vector<double>{0.1, 0.4, 0.3, 0.2};
    s.silent = in.next(4) == 0;
    const int model = in.next(6) - 1;
    if (model >= 0) {
        s.female_model = model;
        s.male_model = in.next(5);
        s.female_rate = 0.05;
        s.male_rate = 0.08;
        s.female_range = 0.5;
        s.male_range = 0.3;
        s.female_given = engine_case::given_matrix(J, 0.5);
        s.male_given = engine_case::given_matrix(J, 3.0);
    }
    static const double thetas[] = {0.0, 0.01, 0.05, 0.3};
    const double theta = thetas[in.next(4)];

    brute::Matrix female, male;
    engine_case::full_matrices(s, female, male);
    const int silent = s.silent ? J - 1 : -1;
    const double expected = brute::likelihood_nested(persons, s.p, theta, female, male, silent);

    std::vector<double> female_flat, male_flat;
    for (int j = 0; j < J; ++j)
        for (int k = 0; k < J; ++k) {
            female_flat.push_back(female[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]);
            male_flat.push_back(male[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]);
        }
    std::vector<allele_person> alleles;
    for (const brute::Person& p : persons) alleles.push_back({p.father, p.mother, p.typed, p.a, p.b});
    allele_model m;
    m.n = J;
    m.frequencies = s.p.data();
    m.female_matrix = female_flat.data();
    m.male_matrix = male_flat.data();
    m.has_silent = s.silent;
    m.silent = s.silent ? J - 1 : 0;

    double value = -1.0;
    const elimination_result r =
        theta == 0.0 ? eliminate_alleles(alleles, m, value)
                     : eliminate_alleles_theta(alleles, m, theta, std::numeric_limits<double>::infinity(), value);
    if (r != elimination_result::ok) {
        std::fprintf(stderr, "the elimination did not finish\n");
        std::abort();
    }
    require_close(value, expected, "the elimination");
    if (descent_likelihood(alleles, m, theta, value)) require_close(value, expected, "the descents");
    if (typed_pedigree_likelihood(alleles, m, theta, value)) require_close(value, expected, "the typed sum");
    return 0;
}
