#include "core/project/mutation_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The alleles view their names: pass names that outlive the result (a named vector, or literals).
std::vector<MutationAllele> Alleles(const std::vector<std::string>& names, const std::vector<double>& freqs) {
    std::vector<MutationAllele> out;
    for (size_t i = 0; i < names.size(); ++i) out.push_back({names[i], freqs[i]});
    return out;
}
std::vector<MutationAllele> Alleles(std::initializer_list<const char*> names, const std::vector<double>& freqs) {
    std::vector<MutationAllele> out;
    size_t i = 0;
    for (const char* name : names) out.push_back({name, freqs[i++]});
    return out;
}

void ExpectRowsSumToOne(const MutationMatrix& m) {
    for (int i = 0; i < m.Size(); ++i) {
        double sum = 0.0;
        for (int j = 0; j < m.Size(); ++j) {
            EXPECT_GE(m.At(i, j), 0.0);
            sum += m.At(i, j);
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << "row " << i;
    }
}

MutationMatrix Build(int model, double a, double r, double c, const std::vector<MutationAllele>& alleles,
                     bool silent = false) {
    MutationMatrixResult result = BuildMutationMatrix({a, r, c, model}, alleles, silent);
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.matrix;
}

const std::vector<std::string> kFour = {"9", "10", "11", "12"};
const std::vector<double> kFourFreqs = {0.1, 0.2, 0.3, 0.4};

}  // namespace

TEST(MutationMatrix, EqualProbabilitySplitsTheRateEvenly) {
    MutationMatrix m = Build(1, 0.003, 0.1, 0.0, Alleles(kFour, kFourFreqs));
    ASSERT_EQ(m.Size(), 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.At(i, j), i == j ? 0.997 : 0.001, 1e-15);
    ExpectRowsSumToOne(m);
}

TEST(MutationMatrix, ProportionalToFrequency) {
    const double a = 0.002;
    MutationMatrix m = Build(2, a, 0.1, 0.0, Alleles(kFour, kFourFreqs));
    double s = 0.0;
    for (double p : kFourFreqs) s += p * (1 - p);  // 0.7
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m.At(i, j), i == j ? 1 - a / s + a / s * kFourFreqs[i] : a / s * kFourFreqs[j], 1e-15);
    ExpectRowsSumToOne(m);
}

TEST(MutationMatrix, StepwiseUnstationaryRowOfThree) {
    MutationMatrix m = Build(3, 0.002, 0.5, 0.0, Alleles({"1", "2", "3"}, {0.2, 0.3, 0.5}));
    // k_0 = 0.5 * 0.002 / 0.5 / (2 - 1 - 0.25) = 0.0026667
    EXPECT_NEAR(m.At(0, 0), 0.998, 1e-15);
    EXPECT_NEAR(m.At(0, 1), 0.002 / 0.75 * 0.5, 1e-15);
    EXPECT_NEAR(m.At(0, 2), 0.002 / 0.75 * 0.25, 1e-15);
    EXPECT_NEAR(m.At(0, 1), 0.0013333, 1e-7);
    EXPECT_NEAR(m.At(0, 2), 0.00066667, 1e-8);
    // Middle row: both neighbours one step away, 2 - 0.5 - 0.5 = 1, k = 0.002, each 0.001.
    EXPECT_NEAR(m.At(1, 0), 0.001, 1e-15);
    EXPECT_NEAR(m.At(1, 2), 0.001, 1e-15);
    ExpectRowsSumToOne(m);
}

TEST(MutationMatrix, StepwiseStationaryKeepsFrequencies) {
    MutationMatrix m = Build(4, 0.002, 0.5, 0.0, Alleles({"1", "2"}, {0.3, 0.7}));
    EXPECT_NEAR(m.At(0, 1), 0.001 / 0.3, 1e-15);
    EXPECT_NEAR(m.At(1, 0), 0.001 / 0.7, 1e-15);
    ExpectRowsSumToOne(m);

    const std::vector<double> p = {0.05, 0.15, 0.3, 0.25, 0.25};
    MutationMatrix big = Build(4, 0.003, 0.3, 0.0, Alleles({"1", "2", "3", "4", "5"}, p));
    ExpectRowsSumToOne(big);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_NEAR(p[i] * big.At(i, j), p[j] * big.At(j, i), 1e-15);
    // Stationary: p M = p.
    for (int j = 0; j < 5; ++j) {
        double pj = 0.0;
        for (int i = 0; i < 5; ++i) pj += p[i] * big.At(i, j);
        EXPECT_NEAR(pj, p[j], 1e-15);
    }
}

TEST(MutationMatrix, SilentAlleleAddsAnAbsorbingCornerForEveryModel) {
    for (int model : {1, 2, 3, 4, 5, 6, 0}) {
        MutationMatrix m = Build(model, 0.002, 0.5, 1e-4, Alleles(kFour, kFourFreqs), true);
        ASSERT_EQ(m.Size(), 5) << model;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(m.At(4, k), 0.0);
            EXPECT_EQ(m.At(k, 4), 0.0);
        }
        EXPECT_EQ(m.At(4, 4), 1.0);
        if (model >= 1 && model <= 5) ExpectRowsSumToOne(m);
    }
    // A user matrix (6) is not built here: its allele rows stay 0.
    MutationMatrix user = Build(6, 0.002, 0.5, 0.0, Alleles(kFour, kFourFreqs), true);
    EXPECT_EQ(user.At(0, 0), 0.0);
}

TEST(MutationMatrix, ExtendedStepwiseStepsAndJumps) {
    const double a = 0.002, r = 0.5, c = 0.0001;
    MutationMatrix m = Build(5, a, r, c, Alleles({"9", "10", "10.2", "11"}, {0.25, 0.25, 0.25, 0.25}));
    EXPECT_NEAR(m.At(1, 0), 0.001, 1e-15);
    EXPECT_NEAR(m.At(1, 3), 0.001, 1e-15);
    EXPECT_NEAR(m.At(1, 2), 0.0001, 1e-15);
    EXPECT_NEAR(m.At(1, 1), 0.9979, 1e-15);
    // Row of 9: steps to 10 (1) and 11 (2), S = 0.5 + 0.25; jump to 10.2.
    EXPECT_NEAR(m.At(0, 1), a * 0.5 / 0.75, 1e-15);
    EXPECT_NEAR(m.At(0, 3), a * 0.25 / 0.75, 1e-15);
    EXPECT_NEAR(m.At(0, 2), c, 1e-15);
    // Row of 10.2: every other allele a jump target, so no stepwise mass.
    EXPECT_NEAR(m.At(2, 2), 1 - c, 1e-15);
    EXPECT_NEAR(m.At(2, 0), c / 3, 1e-15);
    ExpectRowsSumToOne(m);
}

TEST(MutationMatrix, ExtendedStepwiseEdgeRows) {
    // 5.2 and 8.2 are three steps apart although their binary difference is just below 3.
    MutationMatrix steps = Build(5, 0.002, 0.5, 0.0001, Alleles({"5.2", "8.2"}, {0.5, 0.5}));
    EXPECT_NEAR(steps.At(0, 1), 0.002, 1e-15);  // the only step target takes all of a
    EXPECT_NEAR(steps.At(0, 0), 0.998, 1e-15);  // no jump target: c_i = 0

    MutationMatrix x = Build(5, 0.002, 0.5, 0.0003, Alleles({"X", "9", "10", "11"}, {0.25, 0.25, 0.25, 0.25}));
    EXPECT_NEAR(x.At(0, 0), 1 - 0.0003, 1e-15);
    for (int j = 1; j < 4; ++j) EXPECT_NEAR(x.At(0, j), 0.0001, 1e-15);
    ExpectRowsSumToOne(x);

    MutationMatrix one = Build(5, 0.002, 0.5, 0.0001, Alleles({"12"}, {1.0}));
    ASSERT_EQ(one.Size(), 1);
    EXPECT_EQ(one.At(0, 0), 1.0);
}

TEST(MutationMatrix, ExtendedStepwiseSameValueUnderAnotherNameKeepsRowMass) {
    // 10 and 10.0 read as the same number: a jump target for each other, never lost mass.
    MutationMatrix m = Build(5, 0.002, 0.5, 0.0001, Alleles({"9", "10", "10.0", "11"}, {0.25, 0.25, 0.25, 0.25}));
    ExpectRowsSumToOne(m);
    EXPECT_NEAR(m.At(1, 2), 0.0001, 1e-15);
    EXPECT_NEAR(m.At(1, 0), 0.001, 1e-15);
    // Row of 9: steps to 10 and 10.0 (one step each) and 11 (two steps): S = 0.5 + 0.5 + 0.25.
    EXPECT_NEAR(m.At(0, 1), 0.002 * 0.5 / 1.25, 1e-15);
    EXPECT_NEAR(m.At(0, 3), 0.002 * 0.25 / 1.25, 1e-15);
    EXPECT_NEAR(m.At(0, 0), 0.998, 1e-15);
}

TEST(MutationMatrix, ExtendedStepwiseDistanceBeyondIntIsAJump) {
    // 3000000000 - 15 repeats fits no int: a jump target for both rows, for the DVI variant as well.
    const double a = 0.002, r = 0.5, c = 0.0001;
    for (bool dvi : {false, true}) {
        SCOPED_TRACE(dvi ? "DVI" : "standard");
        const auto alleles = Alleles({"15", "16", "3000000000"}, {0.4, 0.4, 0.2});
        MutationMatrixResult built = dvi ? BuildDviMutationMatrix({a, r, c, 5}, alleles, false)
                                         : BuildMutationMatrix({a, r, c, 5}, alleles, false);
        ASSERT_TRUE(built.Ok()) << built.error;
        const MutationMatrix& m = built.matrix;
        ExpectRowsSumToOne(m);
        EXPECT_GT(m.At(0, 2), 0.0);               // 15 may jump to it
        EXPECT_NEAR(m.At(2, 0), m.At(2, 1), 1e-18);  // its own row: two jump targets alike
        EXPECT_NEAR(m.At(2, 2), 1 - c, 1e-15);
        if (!dvi) {
            EXPECT_NEAR(m.At(0, 1), a, 1e-15);  // the one step target takes all of a
            EXPECT_NEAR(m.At(0, 2), c, 1e-15);
        }
    }
}

TEST(MutationMatrix, DviVariantSharesTheTotalRate) {
    const double a = 0.002, r = 0.5, c = 0.0001;
    MutationMatrixResult res = BuildDviMutationMatrix({a, r, c, 5}, Alleles({"9", "10", "10.2", "11"}, {0.25, 0.25, 0.25, 0.25}), false);
    ASSERT_TRUE(res.Ok());
    const MutationMatrix& m = res.matrix;
    // Row of 10: S = 1, J = 1, W = (1 - c) * 1 + c = 1.
    EXPECT_NEAR(m.At(1, 0), (a + c) * (1 - c) * 0.5, 1e-15);
    EXPECT_NEAR(m.At(1, 2), (a + c) * c, 1e-15);
    EXPECT_NEAR(m.At(1, 1), 1 - a - c, 1e-15);
    ExpectRowsSumToOne(m);
    // Second rate 0 and a row with jump targets only: W = 0, the row stays on its diagonal.
    MutationMatrixResult zero = BuildDviMutationMatrix({a, r, 0.0, 5}, Alleles({"X", "Y"}, {0.5, 0.5}), false);
    ASSERT_TRUE(zero.Ok());
    ExpectRowsSumToOne(zero.matrix);
    EXPECT_EQ(zero.matrix.At(0, 0), 1.0);
    // Other models are built as by the ordinary builder.
    MutationMatrixResult dvi3 = BuildDviMutationMatrix({a, r, c, 3}, Alleles(kFour, kFourFreqs), true);
    MutationMatrixResult std3 = BuildMutationMatrix({a, r, c, 3}, Alleles(kFour, kFourFreqs), true);
    EXPECT_EQ(dvi3.matrix.ToRows(), std3.matrix.ToRows());
}

TEST(MutationMatrix, RefusesParametersThatWouldDivideByZeroOrGiveNaN) {
    const auto four = Alleles(kFour, kFourFreqs);
    struct Case {
        MutationParameters params;
        std::vector<MutationAllele> alleles;
    };
    const Case refused[] = {
        {{0.002, 0.0, 0.0, 3}, four},                                  // range 0
        {{0.002, 1.0, 0.0, 3}, four},                                  // range 1
        {{0.002, 0.0, 0.0, 4}, four},
        {{0.002, 1.0, 0.0, 4}, four},
        {{0.002, 0.0, 1e-4, 5}, four},
        {{0.002, 0.5, 0.0, 4}, Alleles(kFour, {0.0, 0.2, 0.4, 0.4})},  // frequency 0 in the stationary model
        {{0.002, 0.1, 0.0, 2}, Alleles({"1", "2"}, {1.0, 0.0})},       // sum of p(1 - p) is 0
        {{0.002, 0.1, 0.0, 2}, Alleles({"1", "2"}, {0.0, 0.0})},
        {{-0.1, 0.1, 0.0, 1}, four},                                   // rate out of range
        {{std::nan(""), 0.1, 0.0, 1}, four},
        {{0.6, 0.5, 0.6, 5}, four},                                    // rates above 1 together
        {{0.9, 0.5, 0.0, 4}, Alleles(kFour, {0.001, 0.3, 0.3, 0.399})},  // negative diagonal
    };
    for (const Case& c : refused) {
        MutationMatrixResult res = BuildMutationMatrix(c.params, c.alleles, false);
        EXPECT_FALSE(res.Ok()) << "model " << c.params.model << " range " << c.params.range;
        EXPECT_TRUE(res.matrix.Empty());
    }
    // A rate of 0 never uses the range or the frequencies: the identity, whatever they are.
    for (int model = 1; model <= 5; ++model)
        for (double range : {0.0, 1.0}) {
            MutationMatrixResult none = BuildMutationMatrix({0.0, range, 0.0, model}, Alleles(kFour, {0.0, 0.2, 0.4, 0.4}), false);
            ASSERT_TRUE(none.Ok()) << model << " " << none.error;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) EXPECT_EQ(none.matrix.At(i, j), i == j ? 1.0 : 0.0) << model;
        }
    // A single allele never mutates, whatever the range.
    for (int model = 1; model <= 5; ++model) {
        MutationMatrixResult one = BuildMutationMatrix({0.002, 0.0, 1e-4, model}, Alleles({"7"}, {1.0}), false);
        ASSERT_TRUE(one.Ok()) << model;
        EXPECT_EQ(one.matrix.At(0, 0), 1.0) << model;
    }
}

TEST(MutationMatrix, ModelsThatIgnoreFrequenciesBuildFromUnnormalisedOnes) {
    // Stored frequencies may still be counts when a system is reloaded (which normalises them):
    // equal probability, unstationary stepwise and extended stepwise never read them.
    const std::vector<std::string> names = {"9", "10", "11"};  // outlives the views into it
    const auto counts = Alleles(names, {3.0, 5.0, 2.0});
    const auto shares = Alleles(names, {0.3, 0.5, 0.2});
    for (int model : {1, 3, 5}) {
        MutationMatrixResult from_counts = BuildMutationMatrix({0.002, 0.5, 1e-4, model}, counts, true);
        ASSERT_TRUE(from_counts.Ok()) << model << " " << from_counts.error;
        EXPECT_EQ(from_counts.matrix.ToRows(), BuildMutationMatrix({0.002, 0.5, 1e-4, model}, shares, true).matrix.ToRows());
    }
    // The two models that do read them still refuse a frequency above 1.
    for (int model : {2, 4}) EXPECT_FALSE(BuildMutationMatrix({0.002, 0.5, 0.0, model}, counts, false).Ok()) << model;
}

TEST(MutationMatrix, RowPointersSurviveCopyAndMove) {
    MutationMatrix m = Build(1, 0.003, 0.1, 0.0, Alleles(kFour, kFourFreqs));
    MutationMatrix copy = m;
    EXPECT_EQ(copy.RowPointers()[2][1], 0.001);
    EXPECT_NE(copy.RowPointers()[2], m.RowPointers()[2]);
    double* row = m.RowPointers()[3];
    MutationMatrix moved = std::move(m);
    EXPECT_EQ(moved.RowPointers()[3], row);
}

TEST(MutationMatrix, CumulativeRows) {
    MutationMatrix m = Build(1, 0.003, 0.1, 0.0, Alleles(kFour, kFourFreqs), true);
    std::vector<std::vector<double>> rows = {{42.0}};
    AppendCumulativeRows(m, 4, true, rows);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], std::vector<double>{42.0});
    EXPECT_NEAR(rows[1][0], 0.997, 1e-15);
    EXPECT_NEAR(rows[1][3], 1.0, 1e-15);
    EXPECT_EQ(rows[1][4], 1.0);
    EXPECT_EQ(rows[5], (std::vector<double>{0, 0, 0, 0, 1.0}));
}

#include "core/project/project_data.h"
#include "core/project/system_mutation_matrix.h"
#include "core/project/system_registration.h"

namespace {

// A project whose active database holds one system of four alleles.
void AddSystem(ProjectData& project, AlleleSystem* system) {
    if (project.databases.IsEmpty()) project.databases.Append(new FrequencyDatabase("db"));
    project.databases.GetAt(1)->systems.Append(system);
    project.active_database = 1;
}

AlleleSystem* FourAlleleSystem(const char* name) {
    auto* s = new AlleleSystem(name);
    for (size_t i = 0; i < kFour.size(); ++i) s->alleles.Append(new AlleleRecord(kFour[i], kFourFreqs[i]));
    return s;
}

}  // namespace

TEST(MutationMatrixProject, MatricesForSexAppendOnePerSystem) {
    ProjectData project;
    AlleleSystem* male_equal = FourAlleleSystem("S1");
    male_equal->male_model = 1;
    male_equal->male_rate = 0.003;
    male_equal->female_model = 3;
    male_equal->female_rate = 0.002;
    male_equal->female_range = 0.5;
    male_equal->silent_frequency = 0.01;
    AddSystem(project, male_equal);
    AlleleSystem* unset = FourAlleleSystem("S2");  // model never set: equal probability
    unset->male_rate = 0.003;
    AddSystem(project, unset);

    std::vector<std::vector<std::vector<double>>> out(1);  // something already there stays
    EXPECT_EQ(BuildMutationMatricesForSex(project, out, 1), "");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0].empty());
    ASSERT_EQ(out[1].size(), 5u);  // silent allele: a fifth row and column
    EXPECT_NEAR(out[1][0][1], 0.001, 1e-15);
    EXPECT_EQ(out[1][0][4], 0.0);
    EXPECT_EQ(out[1][4], (std::vector<double>{0, 0, 0, 0, 1.0}));
    ASSERT_EQ(out[2].size(), 4u);
    EXPECT_NEAR(out[2][2][2], 0.997, 1e-15);

    std::vector<std::vector<std::vector<double>>> female;
    EXPECT_EQ(BuildMutationMatricesForSex(project, female, 0), "");
    // Stepwise, n = 4, row 1: k = 0.5 * 0.002 / 0.5 / (2 - 0.5 - 0.25), one step: k * 0.5.
    EXPECT_NEAR(female[0][1][0], 0.002 / 1.25 * 0.5, 1e-15);
}

TEST(MutationMatrixProject, UserMatrixAndRefusedSystems) {
    ProjectData project;
    AlleleSystem* user = FourAlleleSystem("U");
    user->male_model = 6;
    auto matrix = std::make_shared<MutationMatrix>(4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) matrix->At(i, j) = i == j ? 0.97 : 0.01;
    user->male_matrix = matrix;
    AddSystem(project, user);
    AlleleSystem* bad = FourAlleleSystem("Bad");
    bad->male_model = 3;
    bad->male_rate = 0.002;
    bad->male_range = 0.0;
    AddSystem(project, bad);

    std::vector<std::vector<std::vector<double>>> out;
    const std::string error = BuildMutationMatricesForSex(project, out, 1);
    EXPECT_NE(error.find("Bad"), std::string::npos);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0][2][2], 0.97);
    EXPECT_TRUE(out[1].empty());

    std::vector<std::vector<double>> cumulative;
    EXPECT_EQ(BuildSystemMutationMatrix(1, cumulative, project, 0), "");
    ASSERT_EQ(cumulative.size(), 4u);
    EXPECT_NEAR(cumulative[0][3], 1.0, 1e-15);
    EXPECT_NE(BuildSystemMutationMatrix(2, cumulative, project, 0), "");
    EXPECT_NE(BuildSystemMutationMatrix(3, cumulative, project, 0), "");
    EXPECT_EQ(cumulative.size(), 4u);
}

TEST(MutationMatrixProject, CumulativeRowsOfModelTwoEndBelowOneWhenFrequenciesDo) {
    ProjectData project;
    auto* s = new AlleleSystem("S");
    s->alleles.Append(new AlleleRecord("1", 0.3));
    s->alleles.Append(new AlleleRecord("2", 0.3));
    s->female_model = 2;
    s->female_rate = 0.01;
    AddSystem(project, s);
    std::vector<std::vector<double>> rows;
    EXPECT_EQ(BuildSystemMutationMatrix(1, rows, project, 1), "");
    // s = 2 * 0.3 * 0.7 = 0.42, k = 0.01 / 0.42; row 0: 1 - k + k 0.3, then + k 0.3: 1 - 0.4 k.
    const double k = 0.01 / 0.42;
    EXPECT_NEAR(rows[0][1], 1 - 0.4 * k, 1e-15);
}

// The engines, the pairwise likelihoods (and simulation) take one system's matrix from one builder:
// they accept or refuse the same systems, and what they accept is the same matrix.
TEST(MutationMatrixProject, EngineAndPairwiseBuildersAgree) {
    struct Case {
        const char* name;
        int model;
        int user_size;  // model 6: rows of the user matrix (0: none)
        double silent;
        double rate;
        double range;
    };
    const Case cases[] = {
        {"user matrix of n", 6, 4, 0.0, 0.0, 0.1},
        {"user matrix of n + 1 with a silent allele", 6, 5, 0.02, 0.0, 0.1},
        {"user matrix of n + 1 without a silent allele", 6, 5, 0.0, 0.0, 0.1},
        {"user matrix of n with a silent allele", 6, 4, 0.02, 0.0, 0.1},
        {"user matrix missing", 6, 0, 0.0, 0.0, 0.1},
        {"extended stepwise", 5, 0, 0.0, 0.002, 0.5},
        {"extended stepwise, rate 0 and range 0", 5, 0, 0.0, 0.0, 0.0},
        {"extended stepwise, range 0", 5, 0, 0.0, 0.002, 0.0},
    };
    for (const Case& c : cases) {
        ProjectData project;
        AlleleSystem* system = FourAlleleSystem("S");
        system->silent_frequency = c.silent;
        system->male_model = c.model;
        system->male_rate = c.rate;
        system->male_range = c.range;
        if (c.user_size > 0) {
            auto matrix = std::make_shared<MutationMatrix>(c.user_size);
            for (int i = 0; i < c.user_size; ++i)
                for (int j = 0; j < c.user_size; ++j) matrix->At(i, j) = i == j ? 0.9 : 0.1 / (c.user_size - 1);
            system->male_matrix = matrix;
        }
        AddSystem(project, system);
        const EngineSystemArguments engine = MakeEngineSystemArguments(*system, false);
        std::vector<std::vector<std::vector<double>>> pairwise;
        const std::string pairwise_error = BuildMutationMatricesForSex(project, pairwise, 1);
        std::vector<std::vector<double>> cumulative;
        const std::string simulation_error = BuildSystemMutationMatrix(1, cumulative, project, 0);
        EXPECT_EQ(engine.error.empty(), pairwise_error.empty()) << c.name << ": " << engine.error << " / " << pairwise_error;
        EXPECT_EQ(engine.error.empty(), simulation_error.empty()) << c.name;
        if (!engine.error.empty() || !pairwise_error.empty()) continue;
        ASSERT_TRUE(engine.male_matrix) << c.name;
        ASSERT_EQ(pairwise.size(), 1u);
        EXPECT_EQ(engine.male_matrix->ToRows(), pairwise[0]) << c.name;
    }
}
