#include "core/project/dropout_likelihood.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/project_data.h"

namespace {

// A paternity case entered into the project and, in the same order, into its case engine:
// person 1 the alleged father (male), person 2 the child; pedigree 1 father -> child, pedigree 2
// unrelated. One allele system whose frequencies are given; no mutation.
class DropoutCase : public ::testing::Test {
protected:
    void Build(const std::vector<double>& freq, double system_dropout, std::vector<int> father, std::vector<int> child) {
        freq_ = freq;
        auto* db = new FrequencyDatabase("db");
        auto* system = new AlleleSystem("S1");
        for (size_t i = 0; i < freq.size(); ++i)
            system->alleles.Append(new AlleleRecord(std::to_string(10 + i), freq[i]));
        system->dropout_probability = system_dropout;
        system->female_model = system->male_model = 1;
        db->systems.Append(system);
        project_.databases.Append(db);
        project_.active_database = 1;

        kinship_engine* e = project_.GetEngine(engine_flag_);
        int position = 0, code = 0;
        engine_add_system(e, static_cast<int>(freq.size()), freq.data(), 0, 0, 0, 0.0, 0.0, 0.1, 0.1, 0.0,
                          static_cast<int>(freq.size()), &position, &code);
        ASSERT_EQ(code, 0);
        AddPerson("Father", 1, father);
        AddPerson("Child", 0, child);
        ASSERT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 0, 0), 0);
        ASSERT_EQ(pedigree_set_add_pedigree(&e->pedigrees, 0, 0), 1);
        engine_add_pedigree_relation(e, 0, 0, 1, &code);
        ASSERT_EQ(code, 0);
        project_.pedigrees.Append(new PedigreeRecord("Paternity", 0));
        project_.pedigrees.Append(new PedigreeRecord("Unrelated", 1));
        project_.GetParameters()->max_generations = -1;
    }

    void AddPerson(const std::string& name, int sex, std::vector<int> alleles) {
        kinship_engine* e = project_.GetEngine(engine_flag_);
        int position = 0, code = 0;
        engine_add_person(e, sex, -1, 0, &position, &code);
        ASSERT_EQ(code, 0);
        auto* person = new PersonRecord(name, sex, false, 1, position, -1);
        if (!alleles.empty()) {
            person->dna.Append(new DnaObservation(1, alleles[0], alleles[1]));
            if (alleles[0] > 0 && alleles[1] > 0) {
                engine_set_genotype(e, position, 0, alleles[0] - 1, alleles[1] - 1, &code);
                ASSERT_EQ(code, 0);
            }
        }
        project_.persons.Append(person);
    }

    // The engine's own likelihoods of both pedigrees with the genotypes as they are.
    std::vector<double> Plain() {
        std::vector<double> priors(2), lik(2);
        int code = 0;
        const CalculationParameters* p = project_.GetParameters();
        engine_compute(project_.GetEngine(engine_flag_), 1, 0, p->generation_parameter, p->inbreeding, p->promiscuity, p->theta,
                       p->max_generations, priors.data(), lik.data(), &code);
        EXPECT_EQ(code, 0);
        return lik;
    }

    int Compute(std::vector<int> dropout_persons, std::vector<double>& lik, bool flagged = true,
                std::string* message = nullptr) {
        DropoutRequest request;
        request.dropout_systems = {flagged};
        request.dropout_persons = std::move(dropout_persons);
        std::vector<double> priors;
        lik.assign(2, 0.0);
        return ComputePedigreeLikelihoods(project_, request, lik, priors, message);
    }

    // P(child a/j) given a father u/v: he passes u or v, the mother a random allele.
    double ChildGivenFather(int u, int v, int a, int j) const {
        double total = 0;
        for (int passed : {u, v})
            for (int m = 0; m < static_cast<int>(freq_.size()); ++m) {
                const bool match = (passed == a && m == j) || (passed == j && m == a);
                if (match) total += 0.5 * freq_[m];
            }
        return total;
    }
    double Genotype(int a, int b) const { return a == b ? freq_[a] * freq_[a] : 2 * freq_[a] * freq_[b]; }

    // Both persons homozygous A/A at dropout 0.2 against the sum over their candidate pairs, each
    // entered into the engine and computed alone.
    void ExpectEqualsCandidatePairs(bool weighted) {
        kinship_engine* e = project_.GetEngine(engine_flag_);
        const double d = 0.2;
        const int n = static_cast<int>(freq_.size());
        double expected0 = 0, expected1 = 0;
        int code = 0;
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                engine_set_genotype(e, 0, 0, 0, j, &code);
                engine_set_genotype(e, 1, 0, 0, k, &code);
                ASSERT_EQ(code, 0);
                const std::vector<double> l = Plain();
                const double w = (j == 0 ? 1 - d * d : d * (1 - d)) * (k == 0 ? 1 - d * d : d * (1 - d));
                expected0 += w * l[0];
                expected1 += w * l[1];
            }
        engine_set_genotype(e, 0, 0, 0, 0, &code);
        engine_set_genotype(e, 1, 0, 0, 0, &code);
        EXPECT_EQ(engine_weights_equal_genotype_sum(e, 0), weighted ? 1 : 0);
        const long before = e->evaluation_count;
        std::vector<double> lik;
        ASSERT_EQ(Compute({1, 2}, lik), kDropoutOk);
        EXPECT_EQ(e->evaluation_count - before, weighted ? 2 : 2 * n * n);  // two pedigrees per pass
        EXPECT_NEAR(lik[0], expected0, 1e-12 * expected0);
        EXPECT_NEAR(lik[1], expected1, 1e-12 * expected1);
        const std::vector<double> after = Plain();  // the observations again
        EXPECT_NEAR(after[1], Genotype(0, 0) * Genotype(0, 0), 1e-15);
    }

    ProjectData project_;
    std::vector<double> freq_;
    int engine_flag_ = 0;  // 1: build the case into the second engine (DVI)
};

constexpr int A = 1, B = 2;

}  // namespace

TEST(DropoutModel, LogisticModelOnPeakHeight) {
    EXPECT_NEAR(LogisticDropout(20, -5, 100), 0.0462716, 1e-7);
    const double e = std::exp(20 - 5 * std::log(100.0));
    EXPECT_NEAR(LogisticDropout(20, -5, 100), e / (1 + e), 1e-15);
    EXPECT_EQ(LogisticDropout(20, -5, 0), 0.0);
    EXPECT_NEAR(LogisticDropout(2000, -5, 1), 1.0, 1e-15);  // no overflow to NaN
}

TEST(DropoutModel, SweepValuesAreWholeSteps) {
    std::vector<double> v;
    ASSERT_TRUE(DropoutSweepValues(0.0, 0.3, 0.1, v));
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v.back(), 0.3);
    ASSERT_TRUE(DropoutSweepValues(0.0, 0.5, 0.1, v));
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[3], 0.3, 1e-15);
    EXPECT_EQ(v.back(), 0.5);
    ASSERT_TRUE(DropoutSweepValues(0.1, 0.35, 0.1, v));  // not a whole number of steps: stops below
    EXPECT_EQ(v.size(), 3u);
    ASSERT_TRUE(DropoutSweepValues(0.4, 0.2, 0.1, v));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(DropoutSweepValues(0.0, 0.5, 0.0, v));   // would never leave the range
    EXPECT_FALSE(DropoutSweepValues(0.0, 0.5, -0.1, v));
    EXPECT_FALSE(DropoutSweepValues(0.0, 1.5, 0.1, v));
}

TEST(DropoutModel, SweepLrRules) {
    // Systems: both in (0,1); first 0; second 0; one of them exactly 1; excluded.
    const std::vector<double> lik = {0.2, 0.0, 0.3, 1.0, 0.5, /* second pedigree */ 0.1, 0.4, 0.0, 0.2, 0.001};
    EXPECT_NEAR(DropoutSweepLr(lik, 5, {true, false, false, true, false}), 2.0, 1e-15);
    EXPECT_EQ(DropoutSweepLr(lik, 5, {true, true, false, true, false}), 0.0);
    EXPECT_EQ(DropoutSweepLr(lik, 5, {true, false, true, true, false}), HUGE_VAL);
    EXPECT_NEAR(DropoutSweepLr(lik, 5, {true, false, false, true, true}), 2.0 * 500, 1e-9);

    // The first pedigree excluded in one system and the second in another: 0 in either order, never
    // NaN or infinity by the order of the systems.
    EXPECT_EQ(DropoutSweepLr({0.0, 0.2, /* second pedigree */ 0.1, 0.0}, 2, {true, true}), 0.0);
    EXPECT_EQ(DropoutSweepLr({0.2, 0.0, /* second pedigree */ 0.0, 0.1}, 2, {true, true}), 0.0);
    // Both pedigrees excluded by one system: 0 (the first pedigree is impossible), also after an
    // infinite one.
    EXPECT_EQ(DropoutSweepLr({0.3, 0.0, /* second pedigree */ 0.0, 0.0}, 2, {true, true}), 0.0);
}

TEST_F(DropoutCase, FatherAbChildAaWithDropoutAgainstBruteForce) {
    Build({0.1, 0.2, 0.3, 0.4}, 0.2, {A, B}, {A, A});
    std::vector<double> lik;
    const std::vector<double> plain = Plain();
    EXPECT_NEAR(plain[0] / plain[1], 5.0, 1e-9);  // without dropout
    ASSERT_EQ(Compute({2}, lik), kDropoutOk);
    // Brute force: the child's true genotype A/j, weighted 1 - D^2 for j = A and D (1 - D) otherwise.
    const double d = 0.2;
    double l0 = 0, l1 = 0;
    for (int j = 0; j < 4; ++j) {
        const double w = j == 0 ? 1 - d * d : d * (1 - d);
        l0 += w * Genotype(0, 1) * ChildGivenFather(0, 1, 0, j);
        l1 += w * Genotype(0, 1) * Genotype(0, j);
    }
    EXPECT_NEAR(lik[0], l0, 1e-12);
    EXPECT_NEAR(lik[1], l1, 1e-12);
    EXPECT_NEAR(lik[0] / lik[1], 10.0 / 3.0, 1e-9);
    // The engine holds the observed genotypes again.
    const std::vector<double> after = Plain();
    EXPECT_NEAR(after[0], plain[0], 1e-15);
    EXPECT_NEAR(after[1], plain[1], 1e-15);
    // Without the dropout flag the system is computed once with the observations.
    ASSERT_EQ(Compute({2}, lik, false), kDropoutOk);
    EXPECT_NEAR(lik[0] / lik[1], 5.0, 1e-9);
}

TEST_F(DropoutCase, HeterozygoteWeighsOnlyItsObservedGenotype) {
    Build({0.1, 0.2, 0.3, 0.4}, 0.1, {A, B}, {A, A});
    const std::vector<double> plain = Plain();
    std::vector<double> lik;
    ASSERT_EQ(Compute({1}, lik), kDropoutOk);
    EXPECT_NEAR(lik[0], 0.81 * plain[0], 1e-15);
    EXPECT_NEAR(lik[1], 0.81 * plain[1], 1e-15);
}

TEST_F(DropoutCase, HomozygoteOverTenAllelesTakesTenPasses) {
    Build(std::vector<double>(10, 0.1), 0.2, {A, B}, {A, A});
    // Expected: 0.96 L(A/A) + 0.16 sum over j != A of L(A/j), each L from the engine with that genotype.
    kinship_engine* e = project_.GetEngine(engine_flag_);
    double expected0 = 0, expected1 = 0;
    int code = 0;
    for (int j = 0; j < 10; ++j) {
        engine_set_genotype(e, 1, 0, 0, j, &code);
        const std::vector<double> l = Plain();
        const double w = j == 0 ? 0.96 : 0.16;
        expected0 += w * l[0];
        expected1 += w * l[1];
    }
    engine_set_genotype(e, 1, 0, 0, 0, &code);

    DropoutContext ctx;
    ctx.engine = e;
    ctx.persons = &project_.persons;
    ctx.dropout_persons = {2};
    ctx.engine_positions = {1};
    ctx.system_count = 1;
    ctx.pedigree_count = 2;
    ctx.engine_pedigrees = 2;
    ctx.allele_count = 10;
    ctx.generation = 5.0;
    ctx.system_dropout = 0.2;
    std::vector<double> lik(2, 0.0), priors(2, 0.0);
    ctx.likelihoods = &lik;
    ctx.priors = &priors;
    ctx.work.assign(2, 0.0);
    ASSERT_EQ(EnumerateDropoutGenotypes(ctx, 0, 0, 1.0, -1.0), kDropoutOk);
    EXPECT_EQ(ctx.evaluations, 10);
    EXPECT_NEAR(lik[0], expected0, 1e-15);
    EXPECT_NEAR(lik[1], expected1, 1e-15);
}

// Two homozygous dropout persons: one engine pass with both as weights gives the sum over every
// pair of candidate genotypes entered one pass each; with frequencies that do not sum to 1 (where a
// lump of the unseen alleles would make the two differ) the candidates are still one pass each.
TEST_F(DropoutCase, WeightedPassEqualsTheSumOverCandidatePairs) {
    Build({0.1, 0.2, 0.3, 0.4}, 0.2, {A, A}, {A, A});
    ExpectEqualsCandidatePairs(true);
}

TEST_F(DropoutCase, CandidatePairsOnePassEachWhereWeightsWouldDiffer) {
    Build({0.1, 0.2, 0.3, 0.35}, 0.2, {A, A}, {A, A});
    ExpectEqualsCandidatePairs(false);
}

TEST_F(DropoutCase, LogisticModelAppliesToHomozygotes) {
    Build({0.1, 0.2, 0.3, 0.4}, 0.2, {A, B}, {A, A});
    project_.persons.GetAt(2)->dna.GetAt(1)->peak_height1 = 100.0;
    project_.logistic_dropout = true;
    std::vector<double> lik;
    ASSERT_EQ(Compute({2}, lik), kDropoutOk);
    const double d = LogisticDropout(20, -5, 100);
    double l0 = 0, l1 = 0;
    for (int j = 0; j < 4; ++j) {
        const double w = j == 0 ? 1 - d * d : d * (1 - d);
        l0 += w * Genotype(0, 1) * ChildGivenFather(0, 1, 0, j);
        l1 += w * Genotype(0, 1) * Genotype(0, j);
    }
    EXPECT_NEAR(lik[0], l0, 1e-12);
    EXPECT_NEAR(lik[1], l1, 1e-12);
}

TEST_F(DropoutCase, MissingOrEmptyObservationCountsOnce) {
    Build({0.1, 0.2, 0.3, 0.4}, 0.2, {A, B}, {A, 0});  // child typed with allele 0: no observation
    const std::vector<double> plain = Plain();
    std::vector<double> lik;
    ASSERT_EQ(Compute({2}, lik), kDropoutOk);
    EXPECT_NEAR(lik[0], plain[0], 1e-15);
    EXPECT_NEAR(lik[1], plain[1], 1e-15);
}

TEST_F(DropoutCase, SweepWritesOneLinePerValueAndKeepsTheLast) {
    Build({0.1, 0.2, 0.3, 0.4}, 0.0, {A, B}, {A, A});
    const std::string file = ::testing::TempDir() + "dropout_sweep.txt";
    project_.dropout_lower = 0.0;
    project_.dropout_higher = 0.5;
    project_.dropout_step = 0.1;
    project_.dropout_output_file = file;
    std::vector<double> lik;
    ASSERT_EQ(Compute({2}, lik), kDropoutOk);
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Probability\tLR");
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "0\t5");
    EXPECT_EQ(lines[2], "0.2\t3.33333");
    EXPECT_EQ(lines[5].substr(0, 4), "0.5\t");
    // The table holds the likelihoods of the last value, 0.5.
    const double d = 0.5;
    double l0 = 0;
    for (int j = 0; j < 4; ++j) l0 += (j == 0 ? 1 - d * d : d * (1 - d)) * Genotype(0, 1) * ChildGivenFather(0, 1, 0, j);
    EXPECT_NEAR(lik[0], l0, 1e-12);
    std::remove(file.c_str());
}

TEST_F(DropoutCase, SweepRefusals) {
    Build({0.1, 0.2, 0.3, 0.4}, 0.0, {A, B}, {A, A});
    std::vector<double> lik;
    std::string message;
    project_.dropout_step = 0.0;
    EXPECT_EQ(Compute({2}, lik, true, &message), kDropoutBadArgument);
    EXPECT_FALSE(message.empty());
    project_.dropout_step = 0.1;
    project_.dropout_output_file = ::testing::TempDir() + "dropout_written.txt";
    std::vector<double> written;
    ASSERT_EQ(Compute({2}, written), kDropoutOk);
    std::remove(project_.dropout_output_file.c_str());
    // A table that cannot be written is reported, in words naming its folder; the sums are
    // complete all the same, as the caller, which keeps them, relies on.
    project_.dropout_output_file = ::testing::TempDir() + "no_such_dir/x/y.txt";
    EXPECT_EQ(Compute({2}, lik, true, &message), kDropoutFileFailed);
    EXPECT_EQ(message, "The LR table of the dropout sweep could not be written.\nThe folder " +
                           std::filesystem::path(::testing::TempDir() + "no_such_dir/x").lexically_normal().string() +
                           " does not exist (No such file or directory); y.txt was not written.");
    EXPECT_EQ(lik, written);
    // An empty range writes the header only and leaves the table as it was.
    project_.dropout_output_file = ::testing::TempDir() + "dropout_empty.txt";
    project_.dropout_lower = 0.4;
    project_.dropout_higher = 0.2;
    ASSERT_EQ(Compute({2}, lik), kDropoutOk);
    EXPECT_EQ(lik[0], 0.0);
    std::ifstream in(project_.dropout_output_file);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "Probability\tLR\n");
    std::remove(project_.dropout_output_file.c_str());
}

TEST_F(DropoutCase, FailedPassIsReportedAndGenotypesRestored) {
    Build({0.1, 0.2, 0.3, 0.4}, 0.2, {A, B}, {A, A});
    const std::vector<double> plain = Plain();
    project_.GetParameters()->generation_parameter = -1.0;  // refused by the checked compute
    std::vector<double> lik;
    std::string message;
    EXPECT_EQ(Compute({2}, lik, true, &message), kDropoutEngineFailed);
    EXPECT_NE(message.find("engine code 1"), std::string::npos);
    project_.GetParameters()->generation_parameter = 5.0;
    const std::vector<double> after = Plain();
    EXPECT_NEAR(after[0], plain[0], 1e-15);
    // Bad requests.
    EXPECT_EQ(Compute({}, lik), kDropoutBadArgument);
    EXPECT_EQ(Compute({3}, lik), kDropoutBadArgument);
}

TEST_F(DropoutCase, DviModeNeverSweeps) {
    engine_flag_ = 1;
    Build({0.1, 0.2, 0.3, 0.4}, 0.2, {A, B}, {A, A});
    // The family has one member (engine person 0); the unidentified person follows it (engine person 1).
    auto* family = new ReferenceFamily("F");
    family->persons.Append(new PersonRecord("Father"));
    family->pedigrees.Append(new PedigreeRecord("Reference pedigree"));
    family->pedigrees.Append(new PedigreeRecord("Hypothesis"));
    project_.reference_families.Append(family);
    auto* unidentified = new PersonRecord("U1");
    unidentified->dna.Append(new DnaObservation(1, A, A));
    project_.unidentified_persons.Append(unidentified);
    project_.dropout_step = 0.1;  // ignored in DVI mode
    project_.dropout_output_file = ::testing::TempDir() + "dvi_never.txt";
    DropoutRequest request;
    request.reference_family = 1;
    request.dvi = true;
    request.dropout_systems = {true};
    request.dropout_persons = {1};
    std::vector<double> lik(2, 0.0), priors;
    ASSERT_EQ(ComputePedigreeLikelihoods(project_, request, lik, priors), kDropoutOk);
    EXPECT_NEAR(lik[0] / lik[1], 10.0 / 3.0, 1e-9);
    EXPECT_FALSE(std::ifstream(project_.dropout_output_file).good());
}
