// A genotype is an unordered pair: entered a/b or b/a, first entered one way and then re-entered
// the other, it gives the same likelihood to the last bit, so that no value depends on how or in
// which order a typing was entered (rebuilding an engine from records that hold b/a must give
// what the engine that first saw a/b gave).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "core/engine/engine.h"
#include "engine_case.h"

namespace {

using engine_case::CaseEngine;

// Every pedigree's likelihood at every system, as bits.
std::vector<std::uint64_t> Bits(kinship_engine& e, double theta) {
    const int pedigrees = e.pedigrees.pedigree_count;
    std::vector<double> priors(static_cast<size_t>(pedigrees)), values(static_cast<size_t>(pedigrees * e.system_count));
    int code = 1;
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    std::vector<std::uint64_t> bits;
    for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

// Two men and a woman; pedigree 0 unrelated, pedigree 1 the first man the father of the woman.
// Genotype g of person i is entered as given.
void Build(kinship_engine& e, const std::vector<double>& p, const std::vector<std::pair<int, int>>& genotypes) {
    int code = 0, position = 0;
    for (int sex : {1, 1, 0}) engine_add_person(&e, sex, -1, 0, &position, &code);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 1);
    engine_add_pedigree_relation(&e, 1, 0, 2, &code);
    ASSERT_EQ(code, 0);
    engine_add_system(&e, static_cast<int>(p.size()), p.data(), 0, 1, 1, 0.01, 0.02, 0.5, 0.5, 0.0,
                      static_cast<int>(p.size()), &position, &code);
    ASSERT_EQ(code, 0);
    for (int i = 0; i < 3; ++i) {
        engine_set_genotype(&e, i, 0, genotypes[static_cast<size_t>(i)].first, genotypes[static_cast<size_t>(i)].second,
                            &code);
        ASSERT_EQ(code, 0);
    }
}

TEST(GenotypeOrder, EitherOrderAndARetypingGiveTheSameBits) {
    const std::vector<std::vector<double>> tables = {{0.25, 0.25, 0.5}, {0.125, 0.3, 0.5, 0.075}};
    int compared = 0;
    for (const std::vector<double>& p : tables)
        for (double theta : {0.0, 0.03, 0.2})
            for (int a = 0; a < static_cast<int>(p.size()); ++a)
                for (int b = a + 1; b < static_cast<int>(p.size()); ++b)
                    for (int c = 0; c < static_cast<int>(p.size()); ++c) {
                        SCOPED_TRACE("theta " + std::to_string(theta) + ", " + std::to_string(a) + "/" +
                                     std::to_string(b) + " beside " + std::to_string(c) + "/" + std::to_string(b));
                        CaseEngine forward, backward, retyped;
                        Build(forward.e, p, {{a, b}, {c, b}, {a, c}});
                        Build(backward.e, p, {{b, a}, {b, c}, {c, a}});
                        Build(retyped.e, p, {{a, b}, {c, b}, {a, c}});
                        const std::vector<std::uint64_t> want = Bits(forward.e, theta);
                        EXPECT_EQ(Bits(backward.e, theta), want);
                        // The typings entered again the other way round, in the engine that holds them.
                        int code = 0;
                        engine_set_genotype(&retyped.e, 0, 0, b, a, &code);
                        engine_set_genotype(&retyped.e, 1, 0, b, c, &code);
                        engine_set_genotype(&retyped.e, 2, 0, c, a, &code);
                        EXPECT_EQ(Bits(retyped.e, theta), want);
                        ++compared;
                    }
    EXPECT_GT(compared, 50);
}

}  // namespace
