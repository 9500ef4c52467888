// Working alleles (lumping), working frequencies and the engine's own mutation matrices.

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "core/engine/person_node.h"
#include "core/engine/working_data.h"

namespace {

system_node make_system(const std::vector<double>& p, int model = 0, double rate = 0.0, double range = 0.5) {
    system_node s;
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::string id(1, 'A');
        id += std::to_string(i);
        s.allele_ids.push_back(id);
        s.frequencies.push_back(p[i]);
    }
    s.mutation.female_model = s.mutation.male_model = model;
    s.mutation.female_rate = s.mutation.male_rate = rate;
    s.mutation.female_range = s.mutation.male_range = range;
    return s;
}

TEST(WorkingData, ObservedAllelesStayAndTheRestIsLumped) {
    system_node s = make_system(std::vector<double>(10, 0.1), 0, 0.01);
    person_node a, b;
    s.set_genotype(&a, 2, 5);
    s.set_genotype(&b, 5, 7);
    ASSERT_TRUE(build_working_data(s));
    EXPECT_EQ(s.working_count, 4);
    EXPECT_EQ(s.working_map, (std::vector<int>{0, 0, 1, 0, 0, 2, 0, 3, 0, 0}));
    EXPECT_NEAR(s.working_frequencies[0], 0.7, 1e-15);
    EXPECT_EQ(s.full_allele_count, 10);
    EXPECT_FALSE(s.rebuild);
    // Model 0 with a lump of 7 alleles: J = 10, q = 4, K = 0.01.
    const double K = 0.01;
    EXPECT_NEAR(s.male_matrix[0], 1 - K * 3 / 9, 1e-15);
    EXPECT_NEAR(s.male_matrix[1 * 4 + 0], K * 7 / 9, 1e-15);
    EXPECT_NEAR(s.male_matrix[1 * 4 + 1], 1 - K, 1e-15);
    EXPECT_NEAR(s.male_matrix[0 * 4 + 2], K / 9, 1e-15);
    for (int j = 0; j < 4; ++j) {
        double row = 0.0;
        for (int k = 0; k < 4; ++k) row += s.male_matrix[j * 4 + k];
        EXPECT_NEAR(row, 1.0, 1e-15);
    }
}

TEST(WorkingData, NoGenotypeLeavesTheLumpAloneOrWithTheSilentAllele) {
    system_node s = make_system({0.2, 0.3, 0.5}, 2, 0.01);
    ASSERT_TRUE(build_working_data(s));
    EXPECT_EQ(s.working_count, 1);
    s.set_silent("A2");
    ASSERT_TRUE(build_working_data(s));
    EXPECT_EQ(s.working_count, 2);
    EXPECT_EQ(s.working_map, (std::vector<int>{0, 0, 1}));
}

TEST(WorkingData, RatesZeroGiveIdentityMatricesWhateverModelIsStored) {
    for (int model : {2, 3, 4}) {
        system_node s = make_system({0.2, 0.3, 0.5}, model, 0.0);
        person_node a;
        s.set_genotype(&a, 0, 1);
        ASSERT_TRUE(build_working_data(s));
        EXPECT_EQ(s.working_count, 3);  // the lump and alleles 0, 1
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(s.female_matrix[j * 3 + k], j == k ? 1.0 : 0.0);
    }
}

TEST(WorkingData, MarkedFrequenciesAboveOneLeaveTheLumpAtZeroWhateverTheMinimum) {
    // The minimum raises the alleles a genotype shows; the lump of the others keeps what is left of
    // 1 (never below 0), as the unlumped alleles keep their own frequencies.
    system_node s = make_system({0.5005, 0.5, 0.0005});
    person_node a;
    s.set_genotype(&a, 0, 1);
    ASSERT_TRUE(build_working_data(s));
    EXPECT_EQ(s.working_frequencies[0], 0.0);
    s.minimum_frequency = 0.001;
    s.rebuild = true;
    ASSERT_TRUE(build_working_data(s));
    EXPECT_EQ(s.working_frequencies[0], 0.0);
    s.minimum_frequency = 0.5002;
    s.rebuild = true;
    ASSERT_TRUE(build_working_data(s));
    EXPECT_EQ(s.working_frequencies, (std::vector<double>{0.0, 0.5005, 0.5002}));
}

TEST(WorkingData, StationaryStepwiseWithTwoAlleles) {
    const std::vector<double> p{0.4, 0.6};
    const std::vector<double> m = build_model_matrix(3, 0.002, 0.5, p, p, false);
    // C = 0.002 x 0.25 / (2 x 0.5 x (0.25 + 2 - 1 - 1)) = 0.002.
    EXPECT_NEAR(m[1], 0.002 * 0.5 / 0.4, 1e-15);
    EXPECT_NEAR(m[0], 1 - 0.002 * 0.5 / 0.4, 1e-15);
    EXPECT_NEAR(m[2], 0.002 * 0.5 / 0.6, 1e-15);
}

TEST(WorkingData, StepwiseRowsSumToOneAndStationaryKeepsFrequencies) {
    const std::vector<double> p{0.1, 0.2, 0.3, 0.25, 0.15};
    const std::vector<double> m2 = build_model_matrix(2, 0.01, 0.4, p, p, false);
    const std::vector<double> m3 = build_model_matrix(3, 0.01, 0.4, p, p, false);
    for (int j = 0; j < 5; ++j) {
        EXPECT_NEAR(std::accumulate(m2.begin() + j * 5, m2.begin() + j * 5 + 5, 0.0), 1.0, 1e-15);
        double column = 0.0;
        for (int i = 0; i < 5; ++i) column += p[i] * m3[i * 5 + j];
        EXPECT_NEAR(column, p[j], 1e-15);
    }
}

TEST(WorkingData, ACallersMatrixThatDoesNotFitFailsTheBuild) {
    system_node s = make_system({0.2, 0.3, 0.5}, 4, 0.01);
    person_node a;
    s.set_genotype(&a, 0, 1);
    EXPECT_FALSE(build_working_data(s));
    s.female_caller = {3, std::vector<double>(9, 1.0 / 3)};
    s.male_caller = {2, std::vector<double>(4, 0.5)};
    EXPECT_FALSE(build_working_data(s));
    s.male_caller = s.female_caller;
    EXPECT_TRUE(build_working_data(s));
    EXPECT_EQ(s.working_count, 3);
}

TEST(WorkingData, IntPower) {
    EXPECT_EQ(int_power(0.5, -1), 0.0);
    EXPECT_EQ(int_power(0.0, 0), 1.0);
    EXPECT_EQ(int_power(0.5, 3), 0.125);
}

TEST(SystemTable, FrequencyLimitSilentAlleleAndRemoval) {
    system_node s;
    EXPECT_EQ(s.set_frequency("a", 0.5), Code::Ok);
    EXPECT_EQ(s.set_frequency("b", 0.5), Code::Ok);
    EXPECT_EQ(s.set_frequency("c", 0.002), Code::BadArgument);
    EXPECT_EQ(s.set_frequency("c", 0.0005), Code::Ok);
    EXPECT_EQ(s.set_frequency("a", 0.0), Code::BadArgument);
    EXPECT_EQ(s.set_silent("x"), Code::BadArgument);
    EXPECT_EQ(s.set_silent("c"), Code::Ok);
    person_node p;
    s.set_genotype(&p, 0, 1);
    EXPECT_EQ(s.remove_allele("a"), Code::BadArgument);  // used by a genotype
    EXPECT_EQ(s.remove_allele("c"), Code::Ok);
    EXPECT_FALSE(s.has_silent);
    EXPECT_EQ(s.allele_count(), 2);
}

}  // namespace
