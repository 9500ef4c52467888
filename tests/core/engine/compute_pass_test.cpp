// The likelihood pass: extra-person ids, restoring the person list, reuse of stored values.

#include <gtest/gtest.h>

#include <cmath>

#include "core/engine/compute_pass.h"
#include "engine_case.h"

namespace {

using engine_case::CaseEngine;

int add_person(kinship_engine& e, int sex) {
    int pos = -1, code = -1;
    engine_add_person(&e, sex, -1, 0, &pos, &code);
    return pos;
}

int add_system(kinship_engine& e, const std::vector<double>& p, double theta = 0.0) {
    int pos = -1, code = -1;
    engine_add_system(&e, static_cast<int>(p.size()), p.data(), 0, 0, 0, 0.0, 0.0, 0.5, 0.5, theta,
                      static_cast<int>(p.size()), &pos, &code);
    return pos;
}

std::vector<double> compute(kinship_engine& e, double theta, int* code_out = nullptr, int system = -1) {
    std::vector<double> priors(e.pedigrees.pedigree_count);
    std::vector<double> values(static_cast<std::size_t>(e.pedigrees.pedigree_count) * e.system_count);
    int code = -1;
    engine_compute(&e, 1, system, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
    if (code_out != nullptr) *code_out = code;
    EXPECT_TRUE(code_out != nullptr || code == 0);
    return values;
}

TEST(ComputePass, ExtraPersonPrefixAvoidsNamedIds) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    for (int i = 0; i < 9; ++i) add_person(e, i % 2);
    EXPECT_EQ(extra_person_prefix(e), "E1");
    e.person_ids[3] = "E1x";
    EXPECT_EQ(extra_person_prefix(e), "E2");
}

TEST(ComputePass, ThePersonListIsRestoredAfterEveryPedigree) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int a = add_person(e, 1), b = add_person(e, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 1, 1);
    int code = -1;
    engine_add_pedigree_relation(&e, 0, 2, a, &code);
    engine_add_pedigree_relation(&e, 0, 3, b, &code);
    engine_add_pedigree_relation(&e, 0, 2, b, &code);
    const int s = add_system(e, {0.3, 0.7});
    engine_set_genotype(&e, a, s, 0, 0, &code);
    compute(e, 0.0);
    ASSERT_EQ(e.persons.size(), 2u);
    EXPECT_EQ(e.persons.at(0).mother, nullptr);
    EXPECT_TRUE(e.persons.at(0).children.empty());
    EXPECT_EQ(e.structure, nullptr);
}

TEST(ComputePass, UnchangedDataAreNotEvaluatedAgain) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int f = add_person(e, 1), c = add_person(e, 0);
    int code = -1;
    engine_add_relation(&e, f, c, nullptr, &code);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    const int s = add_system(e, {0.3, 0.7});
    engine_set_genotype(&e, f, s, 0, 0, &code);
    engine_set_genotype(&e, c, s, 0, 1, &code);
    const std::vector<double> first = compute(e, 0.05);
    const long evaluations = e.evaluation_count;
    const std::vector<double> second = compute(e, 0.05);
    EXPECT_EQ(first, second);
    EXPECT_EQ(e.evaluation_count, evaluations);
    // Any change is picked up.
    engine_set_genotype(&e, c, s, 0, 0, &code);
    const std::vector<double> third = compute(e, 0.05);
    EXPECT_GT(e.evaluation_count, evaluations);
    EXPECT_NE(third, second);
}

TEST(ComputePass, ASystemAddedSinceTheLastPassIsEvaluatedWithTheThetaAskedFor) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int a = add_person(e, 1);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    int code = -1;
    const int s0 = add_system(e, {0.3, 0.7});
    engine_set_genotype(&e, a, s0, 0, 0, &code);
    const double t = 0.01;
    compute(e, t);
    // The new system arrives with its own theta 0; the engine's cached theta is already t.
    const int s1 = add_system(e, {0.3, 0.7}, 0.0);
    engine_set_genotype(&e, a, s1, 0, 0, &code);
    const std::vector<double> v = compute(e, t);
    const double expected = 0.3 * ((1 - t) * 0.3 + t);
    EXPECT_NEAR(v[0], expected, 1e-15);
    EXPECT_NEAR(v[1], expected, 1e-15);
}

TEST(ComputePass, RemovingAPersonOrASystemIsPickedUp) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 1);
    const int b = add_person(e, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    int code = -1;
    const int s = add_system(e, {0.3, 0.7});
    engine_set_genotype(&e, 0, s, 0, 0, &code);
    engine_set_genotype(&e, b, s, 1, 1, &code);
    EXPECT_NEAR(compute(e, 0.0)[0], 0.09 * 0.49, 1e-15);
    engine_remove_person(&e, b, &code);
    EXPECT_NEAR(compute(e, 0.0)[0], 0.09, 1e-15);
    add_system(e, {0.5, 0.5});
    engine_set_genotype(&e, 0, 1, 0, 1, &code);
    engine_remove_system(&e, 0, &code);
    EXPECT_NEAR(compute(e, 0.0)[0], 0.5, 1e-15);
}

TEST(ComputePass, PedigreesThatAddNothingShareTheStoredValuesCorrectly) {
    // Pedigree 0 adds links, pedigree 1 adds nothing, pedigree 2 adds nothing: each must get its own value.
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int f = add_person(e, 1), c = add_person(e, 0);
    for (int i = 0; i < 3; ++i) pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    int code = -1;
    engine_add_pedigree_relation(&e, 0, f, c, &code);
    const int s = add_system(e, {0.2, 0.8});
    engine_set_genotype(&e, f, s, 0, 0, &code);
    engine_set_genotype(&e, c, s, 0, 1, &code);
    for (double theta : {0.0, 0.1}) {
        const std::vector<double> v = compute(e, theta);
        const double unrelated = brute::founder_probability({3, 1}, {0.2, 0.8}, theta) * 2;
        const double related = brute::founder_probability({2, 1}, {0.2, 0.8}, theta);
        EXPECT_NEAR(v[0], related, 1e-15);
        EXPECT_NEAR(v[1], unrelated, 1e-15);
        EXPECT_NEAR(v[2], unrelated, 1e-15);
    }
}

TEST(ComputePass, GeneratedPedigreesComputeForEveryHypothesis) {
    // Two persons, no years: unrelated, the man the woman's father, the woman the man's mother.
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int w = add_person(e, 0), m = add_person(e, 1);
    int code = -1;
    engine_generate_pedigrees(&e, 0, 0, &code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(e.pedigrees.pedigree_count, 3);
    const int s = add_system(e, {0.25, 0.75});
    engine_set_genotype(&e, w, s, 0, 1, &code);
    engine_set_genotype(&e, m, s, 0, 0, &code);
    const std::vector<double> v = compute(e, 0.0);
    for (int p = 0; p < 3; ++p) {
        const Pedigree* ped = pedigree_set_at(&e.pedigrees, p);
        const bool related = ped->father[w] == m || ped->mother[m] == w;
        // Parent and child 0/1 and 0/0: p0^2 p1 either way round; unrelated: 2 p0 p1 p0^2.
        const double expected = related ? 0.25 * 0.25 * 0.75 : 2 * 0.25 * 0.75 * 0.25 * 0.25;
        EXPECT_NEAR(v[p], expected, 1e-15) << p;
    }
}

TEST(ComputePass, APedigreeWhoseLinksContradictTheSexesFailsThePass) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int m = add_person(e, 1), c = add_person(e, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    pedigree_set_at(&e.pedigrees, 0)->mother[c] = m;  // a man as mother: not a pedigree the engine can evaluate
    const int s = add_system(e, {0.3, 0.7});
    int code = -1;
    engine_set_genotype(&e, m, s, 0, 0, &code);
    const std::vector<double> v = compute(e, 0.0, &code);
    EXPECT_EQ(code, 2);
    EXPECT_NEAR(v[1], 0.09, 1e-15);  // the other pedigrees are still computed
    EXPECT_EQ(e.persons.size(), 2u);
    EXPECT_EQ(e.persons.at(c).mother, nullptr);
    EXPECT_EQ(e.persons.at(c).father, nullptr);
}

}  // namespace
