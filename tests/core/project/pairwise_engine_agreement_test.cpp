// The pairwise likelihoods of two persons against the likelihood engine's value of the same two
// persons, with a forced minimum allele frequency: both must raise the same alleles, or a blind
// search hit and the case computed in full would give different LRs, and the direct-match correction
// (engine likelihood times direct match over unrelated) would not cancel the engine's factor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/mutation_matrix.h"
#include "core/project/pairwise_likelihood.h"
#include "core/project/project_data.h"
#include "core/project/system_mutation_matrix.h"

namespace {

// Allele 10 is rarer than the minimum 0.01; the others are not.
const std::vector<double> kFreq = {0.002, 0.3, 0.3, 0.398};
constexpr double kMinimum = 0.01;
constexpr int A = 1, B = 2, C = 3;  // 1-based positions

class EngineHolder {
public:
    EngineHolder() { engine_init(&e); }
    ~EngineHolder() { engine_clear(&e); }
    EngineHolder(const EngineHolder&) = delete;
    EngineHolder& operator=(const EngineHolder&) = delete;
    kinship_engine e;
};

// The same system in the project (forced minimum) and in an engine; stepwise mutation (stored model 3,
// engine model 2) with the given male rate, which does not depend on the frequencies.
class PairwiseEngineAgreement : public ::testing::Test {
protected:
    void SetUp() override {
        auto* db = new FrequencyDatabase("db");
        auto* s = new AlleleSystem("S1");
        for (size_t i = 0; i < kFreq.size(); ++i) s->alleles.Append(new AlleleRecord(std::to_string(10 + i), kFreq[i]));
        s->female_model = s->male_model = 3;
        s->female_range = s->male_range = 0.5;
        s->minor_allele_frequency = kMinimum;
        s->RebuildFrequencyVector();
        db->systems.Append(s);
        project.databases.Append(db);
        project.active_database = 1;
        project.force_minor_allele_frequency = true;
    }

    void SetRate(double rate) {
        AlleleSystem* s = project.GetActiveSystems()->GetAt(1);
        s->female_rate = s->male_rate = rate;
        rate_ = rate;
    }

    // Engine LR of pedigree 1 (`related` links, over two extra parents when `siblings`) against
    // pedigree 0 (unrelated), persons 0 (male) and 1 typed as given (1-based alleles).
    double EngineLr(std::vector<int> g1, std::vector<int> g2, bool siblings) {
        EngineHolder h;
        kinship_engine* e = &h.e;
        int position = 0, code = 0;
        engine_add_system(e, static_cast<int>(kFreq.size()), kFreq.data(), 0, 2, 2, rate_, rate_, 0.5, 0.5, 0.0,
                          static_cast<int>(kFreq.size()), &position, &code);
        EXPECT_EQ(code, 0);
        engine_add_person(e, 1, -1, 0, &position, &code);
        engine_add_person(e, 0, -1, 0, &position, &code);
        engine_set_genotype(e, 0, 0, g1[0] - 1, g1[1] - 1, &code);
        EXPECT_EQ(code, 0);
        engine_set_genotype(e, 1, 0, g2[0] - 1, g2[1] - 1, &code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 0, 0), 0);
        if (siblings) {
            EXPECT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 1, 1), 1);  // mother 2, father 3
            for (int child : {0, 1})
                for (int parent : {2, 3}) engine_add_pedigree_relation(e, 1, parent, child, &code);
        } else {
            EXPECT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 0, 0), 1);
            engine_add_pedigree_relation(e, 1, 0, 1, &code);
        }
        EXPECT_EQ(code, 0);
        engine_set_minimum_frequency(e, -1, kMinimum, &code);
        EXPECT_EQ(code, 0);
        std::vector<double> priors(2), lik(2);
        engine_compute(e, 1, -1, 1.0, 1.0, 1.0, project.GetParameters()->theta, -1, priors.data(), lik.data(), &code);
        EXPECT_EQ(code, 0);
        unrelated_engine_ = lik[0];
        return lik[1] / lik[0];
    }

    ItemList<DnaObservation> Typing(std::vector<int> alleles) {
        ItemList<DnaObservation> list;
        list.Append(new DnaObservation(1, alleles[0], alleles[1]));
        return list;
    }

    double PairwiseParentChildLr(std::vector<int> g1, std::vector<int> g2) {
        std::vector<std::vector<std::vector<double>>> matrices;
        EXPECT_EQ(BuildMutationMatricesForSex(project, matrices, 1), "");
        auto d1 = Typing(g1), d2 = Typing(g2);
        const AlleleVector none;
        return ParentChildPairLikelihood(project, project, &d1, &d2, 1, 0, none, none, 0, 0, matrices.at(0)) /
               IbdPairLikelihood(project, project, &d1, &d2, 1, 0, none, none, 0, 0, 1, 0, 0);
    }

    ProjectData project;
    double rate_ = 0.0;
    double unrelated_engine_ = 0.0;
};

}  // namespace

TEST_F(PairwiseEngineAgreement, ParentChildLrEqualsTheEngines) {
    const std::vector<int> genotypes[][2] = {
        {{A, B}, {A, C}}, {{A, A}, {A, B}}, {{B, C}, {A, B}}, {{A, B}, {C, C}}, {{A, A}, {A, A}}};
    for (double rate : {0.0, 0.002}) {
        SetRate(rate);
        for (const auto& g : genotypes)
            EXPECT_NEAR(PairwiseParentChildLr(g[0], g[1]), EngineLr(g[0], g[1], false),
                        1e-9 * EngineLr(g[0], g[1], false) + 1e-12)
                << "rate " << rate << " " << g[0][0] << g[0][1] << "->" << g[1][0] << g[1][1];
    }
    // Without mutation, parent A/B and child A/C: 1 / (4 x 0.01), the rare allele raised.
    SetRate(0.0);
    EXPECT_NEAR(PairwiseParentChildLr({A, B}, {A, C}), 25.0, 1e-9);
}

TEST_F(PairwiseEngineAgreement, DirectMatchCorrectionCancelsTheEnginesUnrelatedFactor) {
    // The case computation multiplies the engine's likelihood of the two persons as unrelated by
    // direct match over unrelated; the result must be the genotype probability with raised frequencies.
    SetRate(0.0);
    EngineLr({A, B}, {A, B}, false);
    auto d = Typing({A, B});
    const AlleleVector none;
    const double corrected = unrelated_engine_ *
                             DirectMatchPairLikelihood(project, project, &d, &d, 1, 0, none, none, 0, 0, 0) /
                             IbdPairLikelihood(project, project, &d, &d, 1, 0, none, none, 0, 0, 1, 0, 0);
    EXPECT_NEAR(corrected, 2 * kMinimum * 0.3, 1e-15);
}

TEST_F(PairwiseEngineAgreement, SiblingsLrCloseToTheEngines) {
    // The engine sums the parents' untransmitted alleles over frequencies that, raised, add up to a
    // little more than 1 (here by 0.008); the closed form takes that sum as 1. They agree within it.
    SetRate(0.0);
    auto d1 = Typing({A, B}), d2 = Typing({A, C});
    const AlleleVector none;
    const double pairwise = IbdPairLikelihood(project, project, &d1, &d2, 1, 0, none, none, 0, 0, 0.25, 0.5, 0.25) /
                            IbdPairLikelihood(project, project, &d1, &d2, 1, 0, none, none, 0, 0, 1, 0, 0);
    // Siblings A/B and A/C: 0.25 + 0.5 / (4 p(A)), p(A) raised to 0.01: 12.75.
    EXPECT_NEAR(pairwise, 0.25 + 0.5 / (4 * kMinimum), 1e-9);
    const double engine = EngineLr({A, B}, {A, C}, true);
    EXPECT_NEAR(pairwise, engine, 0.02 * engine);
}

TEST_F(PairwiseEngineAgreement, NoMinimumUnlessForced) {
    project.force_minor_allele_frequency = false;
    SetRate(0.0);
    EXPECT_NEAR(PairwiseParentChildLr({A, B}, {A, C}), 1 / (4 * 0.002), 1e-9);
}

TEST_F(PairwiseEngineAgreement, ParentChildLrWithThetaEqualsTheEngines) {
    project.GetParameters()->theta = 0.03;
    const std::vector<int> genotypes[][2] = {{{A, B}, {A, C}}, {{A, A}, {A, B}}, {{B, C}, {B, B}}, {{A, A}, {A, A}}};
    for (double rate : {0.0, 0.002}) {
        SetRate(rate);
        for (const auto& g : genotypes) {
            const double engine = EngineLr(g[0], g[1], false);
            EXPECT_NEAR(PairwiseParentChildLr(g[0], g[1]), engine, 1e-9 * engine)
                << "rate " << rate << " " << g[0][0] << g[0][1] << "->" << g[1][0] << g[1][1];
        }
    }
}
