// One engine used as a search uses it: the family stays while one person after another is
// entered with its pedigrees and typings, computed and taken out again. The engine keeps its
// lookups and working storage from one person to the next; every person must still get, to the
// last bit, the values of a fresh engine that never held anyone else.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/engine/kinship_engine.h"
#include "engine_case.h"

namespace {

using engine_case::CaseEngine;

// Allele positions per system; -1: untyped there.
struct Typing {
    int a, b;
};
using Typings = std::vector<Typing>;

constexpr int kFather = 0, kMother = 1, kChild = 2, kMissing = 3, kPerson = 4;

void add_systems(kinship_engine& e) {
    int pos = 0, code = 0;
    // Four alleles and a silent one, equal-probability mutation (alleles nobody shows are lumped).
    const std::vector<double> silent = {0.3, 0.25, 0.2, 0.15, 0.1};
    engine_add_system(&e, 5, silent.data(), 1, 1, 1, 0.01, 0.02, 0.5, 0.5, 0.0, 5, &pos, &code);
    ASSERT_EQ(code, 0);
    // Six alleles, stepwise mutation (every allele kept apart).
    const std::vector<double> stepwise = {0.1, 0.2, 0.25, 0.2, 0.15, 0.1};
    engine_add_system(&e, 6, stepwise.data(), 0, 2, 2, 0.005, 0.005, 0.3, 0.3, 0.0, 6, &pos, &code);
    ASSERT_EQ(code, 0);
    // Three alleles, no mutation.
    const std::vector<double> plain = {0.5, 0.3, 0.2};
    engine_add_system(&e, 3, plain.data(), 0, 0, 0, 0.0, 0.0, 0.5, 0.5, 0.0, 3, &pos, &code);
    ASSERT_EQ(code, 0);
}

void set_typings(kinship_engine& e, int person, const Typings& t) {
    for (int s = 0; s < static_cast<int>(t.size()); ++s) {
        if (t[static_cast<std::size_t>(s)].a < 0) continue;
        int code = 1;
        engine_set_genotype(&e, person, s, t[static_cast<std::size_t>(s)].a, t[static_cast<std::size_t>(s)].b, &code);
        ASSERT_EQ(code, 0);
    }
}

// Father, mother and their typed child; the missing person, untyped and unrelated.
void enter_family(kinship_engine& e) {
    for (int sex : {1, 0, 1, 0}) {
        int pos = 0, code = 1;
        engine_add_person(&e, sex, -1, 0, &pos, &code);
        ASSERT_EQ(code, 0);
    }
    set_typings(e, kFather, {{0, 1}, {1, 2}, {0, 0}});
    set_typings(e, kMother, {{2, 2}, {3, 3}, {1, 2}});
    set_typings(e, kChild, {{0, 2}, {2, 3}, {0, 1}});
}

// The person after the family, with its typings, then its pedigrees: its parents' child; the
// father's child with an untyped extra woman; unrelated.
void enter_person(kinship_engine& e, const Typings& t) {
    int pos = 0, code = 1;
    engine_add_person(&e, 0, -1, 0, &pos, &code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(pos, kPerson);
    set_typings(e, kPerson, t);
    const int full = pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    const int half = pedigree_set_add_pedigree(&e.pedigrees, 1, 0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 2);
    const int extra = kPerson + 1;
    for (auto [n, parent, child] : {std::array{full, kFather, kChild}, std::array{full, kMother, kChild},
                                    std::array{full, kFather, kPerson}, std::array{full, kMother, kPerson},
                                    std::array{half, kFather, kChild}, std::array{half, kMother, kChild},
                                    std::array{half, kFather, kPerson}, std::array{half, extra, kPerson},
                                    std::array{2, kFather, kChild}, std::array{2, kMother, kChild}}) {
        engine_add_pedigree_relation(&e, n, parent, child, &code);
        ASSERT_EQ(code, 0);
    }
}

void take_person_out(kinship_engine& e) {
    while (e.pedigrees.pedigree_count > 0) pedigree_set_remove_pedigree(0, &e.pedigrees);
    int code = 1;
    engine_remove_person(&e, kPerson, &code);
    ASSERT_EQ(code, 0);
}

std::vector<std::uint64_t> compute(kinship_engine& e, int system) {
    std::vector<double> priors(static_cast<std::size_t>(e.pedigrees.pedigree_count));
    std::vector<double> values(priors.size() * static_cast<std::size_t>(e.system_count));
    int code = 1;
    engine_compute(&e, 1, system, 1.0, 1.0, 1.0, 0.0, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    std::vector<std::uint64_t> bits;
    for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

TEST(EngineReuse, EachPersonAfterOthersGetsTheValuesOfAFreshEngine) {
    // Typed everywhere or not, homozygotes (which may hide the silent allele), alleles nobody in the
    // family shows, and the same person twice.
    const std::vector<Typings> persons = {
        {{0, 2}, {2, 3}, {0, 1}}, {{-1, -1}, {4, 5}, {2, 2}}, {{3, 3}, {-1, -1}, {-1, -1}},
        {{1, 4}, {0, 0}, {1, 1}}, {{0, 2}, {2, 3}, {0, 1}},   {{2, 2}, {1, 3}, {-1, -1}},
    };
    CaseEngine reused;
    add_systems(reused.e);
    enter_family(reused.e);
    for (std::size_t i = 0; i < persons.size(); ++i) {
        SCOPED_TRACE("person " + std::to_string(i));
        CaseEngine fresh;
        add_systems(fresh.e);
        enter_family(fresh.e);
        enter_person(fresh.e, persons[i]);
        enter_person(reused.e, persons[i]);
        // Every system, then each alone, as the quick search asks again for a system that excluded.
        EXPECT_EQ(compute(reused.e, -1), compute(fresh.e, -1));
        for (int s = 0; s < 3; ++s) EXPECT_EQ(compute(reused.e, s), compute(fresh.e, s));
        take_person_out(reused.e);
    }
}

}  // namespace
