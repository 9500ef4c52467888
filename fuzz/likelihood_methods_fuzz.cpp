// libFuzzer target: the engine's ways of summing one system's likelihood (variable elimination,
// its partitions under theta, the descents of the observed alleles, the closed sum over typed
// pedigrees) on small pedigrees drawn from the bytes, each against the brute-force sum over every
// genotype. Any disagreement beyond rounding stops the run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    const bool silent_allele = in.next(4) == 0;
    const int model = in.next(6) - 1;
    const engine_case::SystemSetup s = engine_case::random_system(J, silent_allele, model, in.next(5));
    static const double thetas[] = {0.0, 0.01, 0.05, 0.3};
    const double theta = thetas[in.next(4)];

    brute::Matrix female, male;
    engine_case::full_matrices(s, female, male);
    const int silent = s.silent ? J - 1 : -1;
    const double expected = brute::likelihood_nested(persons, s.p, theta, female, male, silent);

    const engine_case::AlleleSystem system(s);
    const allele_model& m = system.model;
    const std::vector<allele_person> alleles = engine_case::allele_persons(persons);

    double value = -1.0;
    // Under theta the partitions of many founder alleles can take seconds even here (Bell numbers):
    // those are left out, the other ways still compared.
    const elimination_result r = theta == 0.0 ? eliminate_alleles(alleles, m, value)
                                              : eliminate_alleles_theta(alleles, m, theta, 2e7, value);
    if (r == elimination_result::too_large) {
        std::fprintf(stderr, "the elimination did not finish\n");
        std::abort();
    }
    if (r == elimination_result::ok) require_close(value, expected, "the elimination");
    if (descent_likelihood(alleles, m, theta, value)) require_close(value, expected, "the descents");
    if (typed_pedigree_likelihood(alleles, m, theta, value)) require_close(value, expected, "the typed sum");
    return 0;
}
