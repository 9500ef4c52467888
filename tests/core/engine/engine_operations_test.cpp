// Result codes of the engine operations and the edge cases callers rely on.

#include <gtest/gtest.h>

#include <vector>

#include "engine_case.h"

namespace {

using engine_case::CaseEngine;

int add_person(kinship_engine& e, int sex, int year = -1, int is_child = 0) {
    int pos = -1, code = -1;
    engine_add_person(&e, sex, year, is_child, &pos, &code);
    return code == 0 ? pos : -code - 100;
}

int add_system(kinship_engine& e, const std::vector<double>& p, int silent = 0, int model = 0, double rate = 0.0,
               double range = 0.5, double theta = 0.0) {
    int pos = -1, code = -1;
    engine_add_system(&e, static_cast<int>(p.size()), p.data(), silent, model, model, rate, rate, range, range, theta,
                      static_cast<int>(p.size()), &pos, &code);
    return code == 0 ? pos : -1;
}

int relation(kinship_engine& e, int parent, int child, int* refusal = nullptr) {
    int code = -1;
    engine_add_relation(&e, parent, child, refusal, &code);
    return code;
}

struct Computed {
    int code = -1;
    std::vector<double> priors, values;
};

Computed compute(kinship_engine& e, double theta = 0.0, int system = -1) {
    Computed c;
    c.priors.assign(std::max(1, e.pedigrees.pedigree_count), -1.0);
    c.values.assign(std::max<std::size_t>(1, static_cast<std::size_t>(e.pedigrees.pedigree_count) * e.system_count), -1.0);
    engine_compute(&e, 1, system, 1.0, 1.0, 1.0, theta, -1, c.priors.data(), c.values.data(), &c.code);
    return c;
}

TEST(EngineIds, PersonsSystemsAndAllelesShareOneCounter) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    add_person(e, 1);
    ASSERT_EQ(add_system(e, {0.5, 0.25, 0.25}), 0);
    EXPECT_EQ(e.person_ids[0], "1");
    EXPECT_EQ(e.person_ids[1], "2");
    EXPECT_EQ(e.system_ids[0], "3");
    EXPECT_EQ(e.allele_ids[0], (std::vector<std::string>{"4", "5", "6"}));
    add_person(e, 0);
    EXPECT_EQ(e.person_ids[2], "7");
}

TEST(EnginePersons, FlagsOtherThanZeroOrOneAreRefused) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    EXPECT_EQ(add_person(e, 2), -101);
    EXPECT_EQ(add_person(e, 0, -1, 2), -101);
    EXPECT_EQ(e.person_count, 0);
    EXPECT_EQ(e.pedigrees.named_count, 0);
    EXPECT_EQ(add_person(e, 1, 1980, 1), 0);
    EXPECT_EQ(e.person_birth_year[0], 1980);
    EXPECT_EQ(e.person_is_child[0], 1);
}

TEST(EnginePersons, RemovingAPersonDropsItsGenotypesAndShiftsTheTables) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0, 1950);
    add_person(e, 1, 1980);
    add_person(e, 0, 1990);
    const int s = add_system(e, {0.5, 0.5});
    int code = -1;
    engine_set_genotype(&e, 1, s, 0, 1, &code);
    engine_set_genotype(&e, 2, s, 1, 1, &code);
    engine_remove_person(&e, 3, &code);
    EXPECT_EQ(code, 1);
    engine_remove_person(&e, 1, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(e.person_count, 2);
    EXPECT_EQ(e.person_birth_year, (std::vector<int>{1950, 1990}));
    EXPECT_EQ(e.person_ids, (std::vector<std::string>{"1", "3"}));
    ASSERT_EQ(e.systems[0]->genotypes.size(), 1u);
    EXPECT_EQ(e.systems[0]->genotypes[0].person->id, "3");
    EXPECT_EQ(e.pedigrees.named_count, 2);
}

TEST(EngineRelations, ResultCodes) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int a = add_person(e, 1, 1970), b = add_person(e, 0, 1970), c = add_person(e, 1, -1), d = add_person(e, 1, -1);
    const int kid = add_person(e, 0, -1, 1);
    EXPECT_EQ(relation(e, a, 9), 1);
    EXPECT_EQ(relation(e, -1, a), 1);
    EXPECT_EQ(relation(e, a, b), 2);    // same birth year
    EXPECT_EQ(relation(e, kid, c), 2);  // a person flagged is-child is nobody's parent
    EXPECT_EQ(relation(e, c, c), 3);
    EXPECT_EQ(relation(e, c, a), 0);  // parent's year unknown: years not compared
    EXPECT_EQ(relation(e, c, a), 0);  // the same link again
    EXPECT_EQ(relation(e, a, c), 4);  // cycle
    EXPECT_EQ(relation(e, d, a), 5);  // a second father
    EXPECT_EQ(e.persons.at(a).father, &e.persons.at(c));
    int code = -1;
    engine_remove_relation(&e, c, a, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(e.persons.at(a).father, nullptr);
    EXPECT_FALSE(pedigree_set_is_known_relation(&e.pedigrees, c, a));
    engine_remove_relation(&e, c, 17, &code);
    EXPECT_EQ(code, 1);
}

TEST(EngineRelations, AKnownRelationDeletesExactlyThePedigreesThatContradictIt) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int a = add_person(e, 1), b = add_person(e, 1), c = add_person(e, 0);
    for (int i = 0; i < 3; ++i) pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    int code = -1;
    engine_add_pedigree_relation(&e, 1, b, c, &code);  // pedigree 1: b is c's father
    ASSERT_EQ(code, 0);
    int refusal[3] = {-1, -1, -1};
    EXPECT_EQ(relation(e, a, c, refusal), 0);
    EXPECT_EQ(refusal[0], 0);
    EXPECT_EQ(refusal[1], 1);
    EXPECT_EQ(refusal[2], 0);
    EXPECT_EQ(e.pedigrees.pedigree_count, 2);
}

TEST(EnginePedigreeRelations, ResultCodes) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int a = add_person(e, 1, 1970), b = add_person(e, 0, 1975), c = add_person(e, 0, 2000);
    const int kid = add_person(e, 1, -1, 1);
    ASSERT_EQ(relation(e, b, c), 0);
    pedigree_set_add_pedigree(&e.pedigrees, 1, 0);  // extra female at position 4
    int code = -1;
    engine_add_pedigree_relation(&e, 1, a, c, &code);
    EXPECT_EQ(code, 1);
    engine_add_pedigree_relation(&e, 0, a, 5, &code);
    EXPECT_EQ(code, 1);
    engine_add_pedigree_relation(&e, 0, c, a, &code);
    EXPECT_EQ(code, 2);
    engine_add_pedigree_relation(&e, 0, kid, 4, &code);
    EXPECT_EQ(code, 2);
    engine_add_pedigree_relation(&e, 0, 4, 4, &code);
    EXPECT_EQ(code, 3);
    engine_add_pedigree_relation(&e, 0, 4, c, &code);  // c already has mother b
    EXPECT_EQ(code, 3);
    engine_add_pedigree_relation(&e, 0, a, c, &code);
    EXPECT_EQ(code, 0);
    engine_remove_pedigree_relation(&e, 0, b, c, &code);
    EXPECT_EQ(code, 2);
    const Pedigree* p = pedigree_set_at(&e.pedigrees, 0);
    EXPECT_EQ(p->mother[c], b);
    engine_remove_pedigree_relation(&e, 0, a, c, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(p->father[c], -1);
    engine_remove_pedigree_relation(&e, 3, a, c, &code);
    EXPECT_EQ(code, 1);
}

TEST(EngineGeneration, NegativeCountsAreRefused) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    add_person(e, 1);
    int code = -1;
    engine_generate_pedigrees(&e, -1, 0, &code);
    EXPECT_EQ(code, 1);
    engine_generate_pedigrees(&e, 0, -1, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(e.pedigrees.pedigree_count, 0);
    engine_generate_pedigrees(&e, 0, 0, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(e.pedigrees.pedigree_count, 3);
}

TEST(EngineSystems, ArgumentChecks) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const std::vector<double> p{0.5, 0.5};
    int pos = -1, code = -1;
    // A rate of 0 makes the range irrelevant; it is replaced before the check.
    engine_add_system(&e, 2, p.data(), 0, 2, 2, 0.0, 0.0, 5.0, 5.0, 0.0, 2, &pos, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(e.systems[0]->mutation.female_range, 0.1);
    engine_add_system(&e, 2, p.data(), 0, 2, 2, 0.001, 0.001, 0.0, 0.5, 0.0, 2, &pos, &code);
    EXPECT_EQ(code, 1);
    struct Bad {
        int count, silent, model;
        double rate, theta;
        std::vector<double> freqs;
    };
    for (const Bad& b : std::vector<Bad>{{0, 0, 0, 0.0, 0.0, {}},
                                         {2, 2, 0, 0.0, 0.0, p},
                                         {2, 0, 6, 0.0, 0.0, p},
                                         {2, 0, -1, 0.0, 0.0, p},
                                         {2, 0, 0, 1.0, 0.0, p},
                                         {2, 0, 0, -0.1, 0.0, p},
                                         {2, 0, 0, 0.0, 1.0, p},
                                         {2, 0, 0, 0.0, -0.1, p},
                                         {2, 0, 0, 0.0, 0.0, {0.5, 0.0}},
                                         {2, 0, 0, 0.0, 0.0, {0.5, -0.2}},
                                         {2, 0, 0, 0.0, 0.0, {0.7, 0.4}}}) {
        code = -1;
        engine_add_system(&e, b.count, b.freqs.empty() ? nullptr : b.freqs.data(), b.silent, b.model, b.model, b.rate,
                          b.rate, 0.5, 0.5, b.theta, b.count, &pos, &code);
        EXPECT_EQ(code, 1);
    }
    EXPECT_EQ(e.system_count, 1);
    EXPECT_EQ(e.next_id, 3);
}

TEST(EngineSystems, FrequencySumLimit) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    EXPECT_EQ(add_system(e, {0.5, 0.5, 0.0005}), 0);
    EXPECT_EQ(add_system(e, {0.5, 0.5, 0.002}), -1);
    EXPECT_EQ(e.system_count, 1);
}

TEST(EngineSystems, ParametersThatWouldMakeAMutationProbabilityNegativeAreRefused) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    // Stationary stepwise: the diagonal of a rare allele's row goes below 0 for a large rate.
    EXPECT_EQ(add_system(e, {0.01, 0.49, 0.5}, 0, 3, 0.5, 0.5), -1);
    // Proportional: a table dominated by one allele makes 1 - K / c negative.
    EXPECT_EQ(add_system(e, {0.995, 0.005}, 0, 1, 0.2), -1);
    const int s = add_system(e, {0.01, 0.49, 0.5}, 0, 3, 0.001, 0.5);
    ASSERT_EQ(s, 0);
    EXPECT_EQ(engine_set_mutation_parameters(&e, s, 3, 3, 0.5, 0.5, 0.5, 0.5), 0);
    EXPECT_EQ(e.systems[0]->mutation.female_rate, 0.001);
    EXPECT_EQ(engine_set_mutation_parameters(&e, s, 2, 2, 0.5, 0.5, 0.5, 0.5), 1);
    EXPECT_EQ(engine_set_mutation_parameters(&e, s, 7, 2, 0.5, 0.5, 0.5, 0.5), 0);
    EXPECT_EQ(engine_set_mutation_parameters(&e, 1, 2, 2, 0.5, 0.5, 0.5, 0.5), 0);
    // A minimum frequency raises only the alleles of the case, so it cannot make a rare allele's row
    // acceptable: with allele 0 at 0.01 its diagonal would be 1 - 0.015 / 0.01 for anyone carrying it untyped.
    int code = -1;
    engine_set_minimum_frequency(&e, s, 0.1, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(engine_set_mutation_parameters(&e, s, 3, 3, 0.05, 0.05, 0.5, 0.5), 0);
}

TEST(EngineSystems, ChangeAllelesRefusalsChangeNothing) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    const int s = add_system(e, {0.2, 0.3, 0.5});
    int code = -1;
    engine_set_genotype(&e, 0, s, 0, 2, &code);
    const std::vector<double> f{0.1, 0.2, 0.3, 0.4};
    const int twice[] = {0, 0, 2};
    engine_change_alleles(&e, s, 4, f.data(), twice, 0, 0, 0, 0.0, 0.0, 0.5, 0.5, 0.0, &code);
    EXPECT_EQ(code, 1);
    const int out_of_range[] = {0, 4, 2};
    engine_change_alleles(&e, s, 4, f.data(), out_of_range, 0, 0, 0, 0.0, 0.0, 0.5, 0.5, 0.0, &code);
    EXPECT_EQ(code, 1);
    const int fine[] = {0, 1, 2};
    const std::vector<double> too_much{0.3, 0.3, 0.3, 0.3};
    engine_change_alleles(&e, s, 4, too_much.data(), fine, 0, 0, 0, 0.0, 0.0, 0.5, 0.5, 0.0, &code);
    EXPECT_EQ(code, 1);
    engine_change_alleles(&e, 1, 4, f.data(), fine, 0, 0, 0, 0.0, 0.0, 0.5, 0.5, 0.0, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(e.allele_counts[0], 3);
    EXPECT_EQ(e.systems[0]->frequencies, (std::vector<double>{0.2, 0.3, 0.5}));
    EXPECT_EQ(e.next_id, 5);
}

TEST(EngineSystems, ChangeAllelesKeepsIdsAndGenotypesAndDropsGenotypesOfDroppedAlleles) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    add_person(e, 1);
    const int s = add_system(e, {0.2, 0.3, 0.5});  // ids 3; alleles 4 5 6
    int code = -1;
    engine_set_genotype(&e, 0, s, 0, 2, &code);
    engine_set_genotype(&e, 1, s, 1, 1, &code);
    // Allele 0 moves to 2, allele 1 is dropped, allele 2 moves to 0; position 1 is new.
    const int map[] = {2, -1, 0};
    const std::vector<double> f{0.5, 0.3, 0.2};
    engine_change_alleles(&e, s, 3, f.data(), map, 0, 0, 0, 0.0, 0.0, 0.5, 0.5, 0.0, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(e.allele_ids[0], (std::vector<std::string>{"6", "7", "4"}));
    EXPECT_EQ(e.systems[0]->allele_ids, e.allele_ids[0]);
    ASSERT_EQ(e.systems[0]->genotypes.size(), 1u);  // person 2's genotype used the dropped allele
    const genotype_node& g = e.systems[0]->genotypes[0];
    EXPECT_EQ(g.person->id, "1");
    EXPECT_EQ(std::min(g.allele1, g.allele2), 0);
    EXPECT_EQ(std::max(g.allele1, g.allele2), 2);
    EXPECT_TRUE(e.systems[0]->rebuild);
}

TEST(EngineSystems, ChangeAllelesReplacesParametersOnlyWhenOneThatMattersDiffers) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int s = add_system(e, {0.5, 0.5}, 0, 1, 0.001, 0.5, 0.02);
    const int map[] = {0, 1};
    const std::vector<double> f{0.4, 0.6};
    int code = -1;
    // Only the range differs, on a side whose model is below 2: all kept, theta included.
    engine_change_alleles(&e, s, 2, f.data(), map, 0, 1, 1, 0.001, 0.001, 0.3, 0.3, 0.05, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(e.systems[0]->theta, 0.02);
    EXPECT_EQ(e.systems[0]->mutation.female_range, 0.5);
    engine_change_alleles(&e, s, 2, f.data(), map, 0, 1, 1, 0.002, 0.001, 0.3, 0.3, 0.05, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(e.systems[0]->theta, 0.05);
    EXPECT_EQ(e.systems[0]->mutation.female_rate, 0.002);
}

TEST(EngineSystems, GenotypeChecksAndRemoval) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    const int s = add_system(e, {0.5, 0.5});
    int code = -1;
    engine_set_genotype(&e, 0, s, 0, 2, &code);
    EXPECT_EQ(code, 1);
    engine_set_genotype(&e, 1, s, 0, 1, &code);
    EXPECT_EQ(code, 1);
    engine_set_genotype(&e, 0, 1, 0, 1, &code);
    EXPECT_EQ(code, 1);
    engine_set_genotype(&e, 0, s, 1, 0, &code);
    ASSERT_EQ(code, 0);
    e.systems[0]->rebuild = false;
    engine_set_genotype(&e, 0, s, 0, 1, &code);  // the same unordered pair
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(e.systems[0]->rebuild);
    engine_remove_genotype(&e, "99", e.person_ids[0], &code);
    EXPECT_EQ(code, 1);
    engine_remove_genotype(&e, e.system_ids[0], "99", &code);
    EXPECT_EQ(code, 1);
    engine_remove_genotype(&e, e.system_ids[0], e.person_ids[0], &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(e.systems[0]->genotypes.empty());
    EXPECT_TRUE(e.systems[0]->rebuild);
}

// The lookups by person (the persons' ids, each system's genotype per person) must follow every
// change of the tables behind them: a person removed from the middle, genotypes dropped by a
// change of alleles, a person added again after a removal.
TEST(EngineSystems, GenotypesAndPersonsAreFoundAfterRemovalsAndReplacements) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    for (int i = 0; i < 6; ++i) add_person(e, i % 2);
    const int s = add_system(e, {0.2, 0.3, 0.5});
    int code = -1;
    for (int i = 0; i < 6; ++i) engine_set_genotype(&e, i, s, i % 3, (i + 1) % 3, &code);
    auto genotype_of = [&](int person) -> std::pair<int, int> {
        const person_node* node = e.persons.find(e.person_ids[static_cast<std::size_t>(person)]);
        int found = 0;
        std::pair<int, int> alleles{-1, -1};
        for (const genotype_node& g : e.systems[0]->genotypes)
            if (g.person == node) {
                ++found;
                alleles = {g.allele1, g.allele2};
            }
        EXPECT_LE(found, 1) << "person " << person;
        return alleles;
    };

    engine_remove_genotype(&e, e.system_ids[0], e.person_ids[1], &code);  // a genotype from the middle
    ASSERT_EQ(code, 0);
    engine_set_genotype(&e, 4, s, 2, 2, &code);  // moved forward: changed in place, not added
    EXPECT_EQ(genotype_of(4), std::make_pair(2, 2));
    EXPECT_EQ(e.systems[0]->genotypes.size(), 5u);

    engine_remove_person(&e, 2, &code);  // persons 3, 4, 5 move to 2, 3, 4
    ASSERT_EQ(code, 0);
    EXPECT_EQ(e.persons.find(e.person_ids[2])->id, e.person_ids[2]);
    EXPECT_EQ(genotype_of(3), std::make_pair(2, 2));
    engine_set_genotype(&e, 3, s, 0, 0, &code);
    EXPECT_EQ(genotype_of(3), std::make_pair(0, 0));
    EXPECT_EQ(e.systems[0]->genotypes.size(), 4u);

    // Dropping allele 0 drops every genotype that uses it: all but person 1's, which moves to the front.
    engine_set_genotype(&e, 1, s, 2, 1, &code);
    const double kept[] = {0.4, 0.6};
    const int map[] = {-1, 0, 1};
    engine_change_alleles(&e, s, 2, kept, map, 0, 0, 0, 0.0, 0.0, 0.5, 0.5, 0.0, &code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(e.systems[0]->genotypes.size(), 1u);
    EXPECT_EQ(genotype_of(1), std::make_pair(0, 1));  // 2/1 is held as 1/2, smaller first
    EXPECT_EQ(genotype_of(3), std::make_pair(-1, -1));
    engine_set_genotype(&e, 3, s, 1, 1, &code);  // entered anew
    engine_set_genotype(&e, 1, s, 0, 0, &code);  // changed in place
    EXPECT_EQ(genotype_of(3), std::make_pair(1, 1));
    EXPECT_EQ(genotype_of(1), std::make_pair(0, 0));
    EXPECT_EQ(e.systems[0]->genotypes.size(), 2u);
}

TEST(EngineSystems, MinimumFrequency) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    int code = -1;
    engine_set_minimum_frequency(&e, -1, 0.01, &code);
    EXPECT_EQ(code, 0);
    add_system(e, {0.5, 0.5});
    engine_set_minimum_frequency(&e, 1, 0.01, &code);
    EXPECT_EQ(code, 1);
    engine_set_minimum_frequency(&e, 0, -0.5, &code);
    EXPECT_EQ(code, 1);
    engine_set_minimum_frequency(&e, 0, 0.01, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(e.systems[0]->minimum_frequency, 0.01);
}

TEST(EngineMutationMatrix, PositionAndSideAreCheckedAndTheMatrixIsCopied) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int f = add_person(e, 1), c = add_person(e, 0);
    ASSERT_EQ(relation(e, f, c), 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    const int s = add_system(e, {0.4, 0.6}, 0, 4, 0.01);
    int code = -1;
    engine_set_genotype(&e, f, s, 0, 0, &code);
    engine_set_genotype(&e, c, s, 1, 1, &code);
    {
        std::vector<std::vector<double>> m{{0.9, 0.1}, {0.2, 0.8}};
        std::vector<const double*> rows{m[0].data(), m[1].data()};
        EXPECT_EQ(engine_set_mutation_matrix(&e, 1, 0, rows.data()), 0);
        EXPECT_EQ(engine_set_mutation_matrix(&e, s, 2, rows.data()), 0);
        EXPECT_EQ(engine_set_mutation_matrix(&e, s, -1, rows.data()), 0);
        EXPECT_EQ(engine_set_mutation_matrix(&e, s, 0, nullptr), 0);
        EXPECT_EQ(engine_set_mutation_matrix(&e, s, 0, rows.data()), 1);
        EXPECT_EQ(engine_set_mutation_matrix(&e, s, 1, rows.data()), 1);
        m[0][1] = -0.1;
        EXPECT_EQ(engine_set_mutation_matrix(&e, s, 1, rows.data()), 0);
        m.clear();  // the caller's matrix goes away; the engine must not need it
    }
    const Computed r = compute(e);
    ASSERT_EQ(r.code, 0);
    // Father 0/0 passes allele 1 with 0.1; mother untyped passes 1 with 0.6 (founder allele).
    EXPECT_NEAR(r.values[0], 0.4 * 0.4 * 0.1 * 0.6, 1e-15);
}

TEST(EngineMutationMatrix, AModelFourSideWithoutMatrixFailsThePassAndTheEngineStaysUsable) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int f = add_person(e, 1), c = add_person(e, 0);
    relation(e, f, c);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    const int s = add_system(e, {0.4, 0.6}, 0, 4, 0.01);
    int code = -1;
    engine_set_genotype(&e, f, s, 0, 0, &code);
    EXPECT_EQ(compute(e).code, 2);
    EXPECT_EQ(e.persons.size(), 2u);
    EXPECT_EQ(engine_set_mutation_parameters(&e, s, 0, 0, 0.01, 0.01, 0.5, 0.5), 1);
    const Computed r = compute(e);
    EXPECT_EQ(r.code, 0);
    EXPECT_NEAR(r.values[0], 0.16, 1e-15);
}

TEST(EngineCompute, ArgumentChecksAndEmptySet) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    add_system(e, {0.5, 0.5});
    double priors[2], values[2];
    int code = -1;
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, 0.0, -1, priors, values, &code);
    EXPECT_EQ(code, 2);  // no pedigree
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, 1.0, -1, priors, values, &code);
    EXPECT_EQ(code, 1);
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, -0.1, -1, priors, values, &code);
    EXPECT_EQ(code, 1);
    engine_compute(&e, 1, -1, 1.0, -1.0, 1.0, 0.0, -1, priors, values, &code);
    EXPECT_EQ(code, 1);
    engine_compute(&e, 1, -1, 1.0, 1.0, -1.0, 0.0, -1, priors, values, &code);
    EXPECT_EQ(code, 1);
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, 0.0, -2, priors, values, &code);
    EXPECT_EQ(code, 1);
    engine_compute(&e, 1, 1, 1.0, 1.0, 1.0, 0.0, -1, priors, values, &code);
    EXPECT_EQ(code, 1);
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, 0.0, -1, priors, values, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(priors[0], 1.0);
}

TEST(EngineCompute, OneSystemOnlyWritesZeroForTheOthers) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    for (int i = 0; i < 3; ++i) add_system(e, {0.5, 0.5});
    int code = -1;
    for (int i = 0; i < 3; ++i) engine_set_genotype(&e, 0, i, 0, 1, &code);
    const Computed r = compute(e, 0.0, 2);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.values, (std::vector<double>{0.0, 0.0, 0.5, 0.0, 0.0, 0.5}));
    // Asking for all systems afterwards must not reuse the values stored for one system.
    const Computed all = compute(e, 0.0, -1);
    EXPECT_EQ(all.values, (std::vector<double>{0.5, 0.5, 0.5, 0.5, 0.5, 0.5}));
}

TEST(EngineCompute, ManyAllelesWithAnUntypedLinkNowCompute) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int f = add_person(e, 1), m = add_person(e, 0), c = add_person(e, 0);
    relation(e, f, c);
    relation(e, m, c);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    // Proportional mutation: no lumping, so 182 working alleles around an untyped child (a cut
    // person whose memo table of 182^2 entries was once over the limit).
    const std::vector<double> p(182, 1.0 / 182);
    const int big = add_system(e, p, 0, 1, 0.001);
    int code = -1;
    engine_set_genotype(&e, f, big, 0, 1, &code);
    engine_set_genotype(&e, m, big, 2, 3, &code);
    const Computed r = compute(e);
    ASSERT_EQ(r.code, 0);
    // Two heterozygous founders; the untyped child sums to 1 (each matrix row sums to 1).
    const double q = 1.0 / 182;
    EXPECT_NEAR(r.values[0], 4 * q * q * q * q, 1e-10 * 4 * q * q * q * q);
}

TEST(EngineCompute, ATableTooLargeToHoldFailsWithCodeTwoAndTheEngineStaysUsable) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    // An untyped father, a typed mother, an untyped child and a typed grandchild by an untyped
    // partner: the child's allele from the father needs a table of 400^3 entries, beyond what the
    // engine will hold.
    const int f = add_person(e, 1), m = add_person(e, 0), c = add_person(e, 0), g = add_person(e, 1);
    const int partner = add_person(e, 1);
    relation(e, f, c);
    relation(e, m, c);
    relation(e, c, g);
    relation(e, partner, g);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    // Stepwise mutation keeps all 400 alleles apart (the alleles nobody shows are not lumped).
    const std::vector<double> p(400, 1.0 / 400);
    const int big = add_system(e, p, 0, 2, 0.001);
    int code = -1;
    engine_set_genotype(&e, m, big, 2, 3, &code);
    engine_set_genotype(&e, g, big, 0, 2, &code);
    EXPECT_EQ(compute(e).code, 2);
    EXPECT_EQ(e.persons.size(), 5u);
    EXPECT_EQ(e.structure, nullptr);
    engine_remove_system(&e, big, &code);
    ASSERT_EQ(code, 0);
    const int small = add_system(e, {0.5, 0.5});
    engine_set_genotype(&e, c, small, 0, 0, &code);
    const Computed r = compute(e);
    EXPECT_EQ(r.code, 0);
    EXPECT_NEAR(r.values[0], 0.25, 1e-15);
}

TEST(EngineCompute, PriorsOnlyLeaveTheLikelihoodsAlone) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 1, 0);
    add_system(e, {0.5, 0.5});
    double priors[2] = {0, 0};
    int code = -1;
    engine_compute(&e, 0, -1, 1.0, 1.0, 1.0, 0.0, -1, priors, nullptr, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(priors[0], 0.5);
    EXPECT_EQ(priors[1], 0.5);
}

TEST(EngineLifecycle, ClearThenInitEmptiesTheEngine) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    add_system(e, {0.5, 0.5});
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    engine_clear(&e);
    engine_init(&e);
    EXPECT_EQ(e.person_count, 0);
    EXPECT_EQ(e.system_count, 0);
    EXPECT_EQ(e.pedigrees.pedigree_count, 0);
    EXPECT_EQ(e.theta, -1.0);
    EXPECT_EQ(e.needs_recompute, 1);
    EXPECT_EQ(add_person(e, 1), 0);
    EXPECT_EQ(e.person_ids[0], "1");
}

}  // namespace
