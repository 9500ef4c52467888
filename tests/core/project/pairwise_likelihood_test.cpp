#include "core/project/pairwise_likelihood.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/project/mutation_matrix.h"
#include "core/project/project_data.h"
#include "core/project/system_mutation_matrix.h"

namespace {

// One database with the system "S1": A 0.1, B 0.2, C 0.3, D 0.4 (positions 1..4), and a second
// system "S2" of eight alleles for large mixtures.
class PairwiseProject : public ::testing::Test {
protected:
    void SetUp() override {
        auto* db = new FrequencyDatabase("db");
        auto* s1 = new AlleleSystem("S1");
        const char* names[] = {"10", "11", "12", "13"};
        const double freqs[] = {0.1, 0.2, 0.3, 0.4};
        for (int i = 0; i < 4; ++i) s1->alleles.Append(new AlleleRecord(names[i], freqs[i]));
        s1->RebuildFrequencyVector();
        db->systems.Append(s1);
        auto* s2 = new AlleleSystem("S2");
        for (int i = 0; i < 8; ++i) s2->alleles.Append(new AlleleRecord(std::to_string(i + 5), 0.125));
        s2->RebuildFrequencyVector();
        db->systems.Append(s2);
        project.databases.Append(db);
        project.active_database = 1;
    }

    static ItemList<DnaObservation> Typing(int system, std::vector<int> alleles) {
        ItemList<DnaObservation> list;
        auto* obs = new DnaObservation(system, alleles.at(0), alleles.at(1));
        obs->SetAlleles(alleles);
        list.Append(obs);
        return list;
    }

    double Ibd(const ItemList<DnaObservation>& d1, const ItemList<DnaObservation>& d2, IbdCoefficients k, int s = 1,
               bool* used = nullptr) {
        return IbdPairLikelihood(project, project, &d1, &d2, s, 0, {}, {}, 0, 0, k.k0, k.k1, k.k2, used);
    }

    ProjectData project;
    const AlleleVector none{};
};

constexpr int A = 1, B = 2, C = 3, D = 4;

}  // namespace

TEST_F(PairwiseProject, PaternityIndexWithTheBuiltMatrix) {
    std::vector<std::vector<std::vector<double>>> matrices;
    EXPECT_EQ(BuildMutationMatricesForSex(project, matrices, 1), "");  // rate 0: identity
    ASSERT_EQ(matrices.size(), 2u);
    struct Case {
        std::vector<int> parent, child;
        double pi;
    };
    const Case cases[] = {{{A, A}, {A, A}, 10.0}, {{A, A}, {A, C}, 5.0}, {{A, B}, {A, C}, 2.5}, {{A, B}, {A, B}, 3.75}};
    for (const Case& c : cases) {
        auto p = Typing(1, c.parent), ch = Typing(1, c.child);
        bool used = false;
        const double pc = ParentChildPairLikelihood(project, project, &p, &ch, 1, 0, none, none, 0, 0, matrices[0], &used);
        EXPECT_TRUE(used);
        EXPECT_NEAR(pc / Ibd(p, ch, kUnrelated), c.pi, 1e-12);
    }
}

TEST_F(PairwiseProject, IbdAndDirectMatchThroughTheProject) {
    auto aa = Typing(1, {A, A}), ab = Typing(1, {A, B}), ac = Typing(1, {A, C}), cd = Typing(1, {C, D});
    EXPECT_NEAR(Ibd(aa, aa, kSiblings) / Ibd(aa, aa, kUnrelated), 30.25, 1e-12);
    EXPECT_NEAR(Ibd(ab, ab, kSiblings) / Ibd(ab, ab, kUnrelated), 8.375, 1e-12);
    EXPECT_NEAR(Ibd(ab, cd, kSiblings) / Ibd(ab, cd, kUnrelated), 0.25, 1e-12);
    EXPECT_NEAR(Ibd(ab, ac, kHalfSiblings) / Ibd(ab, ac, kUnrelated), 1.75, 1e-12);
    EXPECT_NEAR(Ibd(aa, ab, kCousins) / Ibd(aa, ab, kUnrelated), 2.0, 1e-12);
    EXPECT_NEAR(DirectMatchPairLikelihood(project, project, &ab, &ab, 1, 0, none, none, 0, 0, 0) /
                    Ibd(ab, ab, kUnrelated), 25.0, 1e-12);
    EXPECT_NEAR(DirectMatchPairLikelihood(project, project, &aa, &aa, 1, 0, none, none, 0, 0, 0) /
                    Ibd(aa, aa, kUnrelated), 100.0, 1e-12);

    // Theta comes from the calculation parameters (NRC II 4.10, homozygote).
    const double t = 0.03;
    project.GetParameters()->theta = t;
    const double homo = (2 * t + (1 - t) * 0.1) * (3 * t + (1 - t) * 0.1) / ((1 + t) * (1 + 2 * t));
    EXPECT_NEAR(DirectMatchPairLikelihood(project, project, &aa, &aa, 1, 0, none, none, 0, 0, 0) /
                    Ibd(aa, aa, kUnrelated), 1 / homo, 1e-9);

    // Dropout from the parameters: the closed form for A/A against A/B.
    project.GetParameters()->theta = 0.0;
    project.GetParameters()->dropout = 0.1;
    EXPECT_NEAR(DirectMatchPairLikelihood(project, project, &aa, &ab, 1, 0, none, none, 0, 0, 1), 2 * 0.1 * 0.2 * 0.09,
                1e-15);
}

TEST_F(PairwiseProject, UnusableDataGivesOneAndIsNotUsed) {
    auto ab = Typing(1, {A, B});
    auto other_system = Typing(2, {1, 2});
    auto zero = Typing(1, {A, 0});
    auto beyond = Typing(1, {A, 5});
    auto mix1 = Typing(1, {A, B, C});
    auto mix2 = Typing(1, {B, C, D});
    std::vector<std::vector<double>> identity(4, std::vector<double>(4, 0.0));
    for (int i = 0; i < 4; ++i) identity[i][i] = 1.0;
    const ItemList<DnaObservation>* pairs[][2] = {
        {&ab, &other_system}, {&ab, &zero}, {&zero, &ab}, {&ab, &beyond}, {&mix1, &mix2}, {&ab, nullptr}};
    for (auto& pair : pairs) {
        bool used = true;
        EXPECT_EQ(IbdPairLikelihood(project, project, pair[0], pair[1], 1, 0, none, none, 0, 0, 1, 0, 0, &used), 1.0);
        EXPECT_FALSE(used);
        used = true;
        EXPECT_EQ(DirectMatchPairLikelihood(project, project, pair[0], pair[1], 1, 0, none, none, 0, 0, 0, &used), 1.0);
        EXPECT_FALSE(used);
        used = true;
        EXPECT_EQ(ParentChildPairLikelihood(project, project, pair[0], pair[1], 1, 0, none, none, 0, 0, identity, &used),
                  1.0);
        EXPECT_FALSE(used);
    }
    // A system position outside the database, and a matrix too small for the system.
    EXPECT_EQ(Ibd(ab, ab, kSiblings, 3), 1.0);
    const std::vector<std::vector<double>> small(2, std::vector<double>(2, 1.0));
    EXPECT_EQ(ParentChildPairLikelihood(project, project, &ab, &ab, 1, 0, none, none, 0, 0, small), 1.0);
}

TEST_F(PairwiseProject, MixtureRolesAndLimits) {
    // A seven-allele mixture is not evaluable: 1.0 and not used, never a 0 that excludes the pair.
    auto seven = Typing(2, {1, 2, 3, 4, 5, 6, 7});
    auto typed = Typing(2, {1, 8});
    bool used = true;
    EXPECT_EQ(Ibd(seven, typed, kSiblings, 2, &used), 1.0);
    EXPECT_FALSE(used);
    auto five = Typing(2, {1, 2, 3, 4, 5});
    EXPECT_EQ(DirectMatchPairLikelihood(project, project, &five, &typed, 2, 0, none, none, 0, 0, 0, &used), 1.0);
    EXPECT_FALSE(used);
    const double five_ibd = Ibd(five, typed, kSiblings, 2, &used);
    EXPECT_TRUE(used);
    EXPECT_GT(five_ibd, 0.0);
    // The mixture person is person 1 of the mixture form whichever side it is on.
    EXPECT_DOUBLE_EQ(Ibd(typed, five, kSiblings, 2), five_ibd);

    // Packed form: person 1's vector of three entries and only person 2's flag set: person 1 is
    // the mixture and person 2's first two entries are its typing.
    const std::vector<double> freq(8, 0.125);
    const PairMarker marker{freq, 0.0, 0.0};
    const AlleleVector p1 = {1, 2, 3}, p2 = {4, 5, 6}, flagged = {4, 5};
    const double packed =
        IbdPairLikelihood(project, project, nullptr, nullptr, 2, 1, p1, flagged, 0, 1, 0.5, 0.5, 0.0, &used);
    EXPECT_TRUE(used);
    EXPECT_DOUBLE_EQ(packed, *IbdMixturePair(marker, std::vector<int>{0, 1, 2}, 3, 4, kHalfSiblings));
    // Both flags set, or both vectors long: two mixtures.
    EXPECT_EQ(IbdPairLikelihood(project, project, nullptr, nullptr, 2, 1, {1, 2}, {3, 4}, 1, 1, 0.5, 0.5, 0.0), 1.0);
    EXPECT_EQ(IbdPairLikelihood(project, project, nullptr, nullptr, 2, 1, p1, p2, 0, 0, 0.5, 0.5, 0.0), 1.0);
    // Packed ordinary typings equal the list form.
    auto l1 = Typing(2, {1, 2}), l2 = Typing(2, {2, 3});
    EXPECT_DOUBLE_EQ(IbdPairLikelihood(project, project, nullptr, nullptr, 2, 1, {1, 2}, {2, 3}, 0, 0, 0.25, 0.5, 0.25),
                     Ibd(l1, l2, kSiblings, 2));
}

TEST_F(PairwiseProject, StaleFrequencyCacheIsNotUsed) {
    AlleleSystem* s1 = project.GetActiveSystems()->GetAt(1);
    s1->frequency_vector.pop_back();  // no longer matches the allele list
    auto aa = Typing(1, {A, A});
    EXPECT_NEAR(Ibd(aa, aa, kUnrelated), 1e-4, 1e-18);
    // A cache of the right length but from before a frequency edit.
    s1->RebuildFrequencyVector();
    s1->alleles.GetAt(1)->frequency = 0.05;
    EXPECT_NEAR(Ibd(aa, aa, kUnrelated), 0.05 * 0.05 * 0.05 * 0.05, 1e-18);
    const AlleleVector none;
    EXPECT_NEAR(DirectMatchPairLikelihood(project, project, &aa, &aa, 1, 0, none, none, 0, 0, 0), 0.05 * 0.05, 1e-18);
}
