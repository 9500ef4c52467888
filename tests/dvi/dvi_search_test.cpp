// The DVI search against likelihoods summed by brute force over the untyped persons' genotypes,
// and its priors, posteriors and match limit against values worked out by hand.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "core/engine/brute_force.h"
#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_search.h"
#include "dvi_test_support.h"

using namespace dvi_test;

namespace {

constexpr double kTolerance = 1e-9;

// The LR of u as the child of the typed parents, by brute force: P(parents, child) over
// P(parents) P(child); an untyped second parent is a founder summed over. No mutation.
double BruteChildLr(std::vector<std::pair<int, int>> parents, std::pair<int, int> child, const std::vector<double>& p) {
    brute::Matrix keep(p.size(), std::vector<double>(p.size(), 0.0));
    for (size_t a = 0; a < p.size(); ++a) keep[a][a] = 1.0;
    std::vector<brute::Person> hyp, ref;
    for (auto [a, b] : parents) {
        hyp.push_back({0, -1, -1, true, a, b});
        ref.push_back({0, -1, -1, true, a, b});
    }
    if (hyp.size() == 1) hyp.push_back({0, -1, -1, false, 0, 0});  // the other parent, untyped
    hyp.push_back({0, 0, 1, true, child.first, child.second});
    ref.push_back({0, -1, -1, true, child.first, child.second});
    return brute::likelihood(hyp, p, 0.0, keep, keep, -1) / brute::likelihood(ref, p, 0.0, keep, keep, -1);
}

struct Row {
    std::string family, person;
    double lr, posterior;
};

std::vector<Row> Rows(const DviSearchOutcome& outcome) {
    std::vector<Row> rows;
    for (const auto& r : outcome.records) rows.push_back({r->name, r->match_name, r->lr, r->posterior});
    return rows;
}

}  // namespace

TEST(DviSearch, ExampleLrsMatchBruteForceAndPosteriorsFollowTheCaseSize) {
    auto project = ExampleProject();
    const std::vector<double> p(10, 0.1);
    // The brute-force LRs, 0-based alleles: F1 mother 1/2 = (0,1); F2 father (0,1), mother (2,3).
    // (The hand values are 5, 2.5, 0 and 12.5.)
    const double f1_v1 = BruteChildLr({{0, 1}}, {0, 0}, p);
    const double f1_v2 = BruteChildLr({{0, 1}}, {0, 2}, p);
    const double f2_v2 = BruteChildLr({{0, 1}, {2, 3}}, {0, 2}, p);
    EXPECT_NEAR(f1_v1, 5.0, 1e-12);
    EXPECT_NEAR(f2_v2, 12.5, 1e-12);

    struct Case {
        bool use_list;
        int case_size;
        double limit;
        std::vector<Row> want;
    };
    // N = 3: no match weighs (N+1-n) = 1, so F1 posteriors are LR / (1 + 5 + 2.5).
    const std::vector<Case> cases = {
        {true, 0, 1.0, {{"F1", "V1", f1_v1, 5 / 8.5}, {"F1", "V2", f1_v2, 2.5 / 8.5}, {"F2", "V2", f2_v2, 12.5 / 13.5}}},
        {false, 10, 1.0, {{"F1", "V1", f1_v1, 5 / 15.5}, {"F1", "V2", f1_v2, 2.5 / 15.5}, {"F2", "V2", f2_v2, 12.5 / 20.5}}},
        // The limit only decides what is listed: V1 keeps the posterior it had with V2 counted.
        {true, 0, 3.0, {{"F1", "V1", f1_v1, 5 / 8.5}, {"F2", "V2", f2_v2, 12.5 / 13.5}}},
        {true, 0, 0.0, {{"F1", "V1", f1_v1, 5 / 8.5}, {"F1", "V2", f1_v2, 2.5 / 8.5}, {"F1", "V3", 0.0, 0.0},
                        {"F2", "V1", 0.0, 0.0}, {"F2", "V2", f2_v2, 12.5 / 13.5}, {"F2", "V3", 0.0, 0.0}}},
    };
    for (bool quick : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("quick " + std::to_string(quick) + ", N " + std::to_string(c.case_size) + ", limit " +
                         std::to_string(c.limit));
            project->dvi_use_list = c.use_list;
            project->dvi_case_size = c.case_size;
            project->dvi_match_limit = c.limit;
            project->quick_search = quick;
            const DviSearchSettings settings = ReadDviSearchSettings(*project);
            const DviSearchOutcome outcome = DviSearch(*project, settings, 1);
            EXPECT_TRUE(outcome.problems.empty());
            const std::vector<Row> rows = Rows(outcome);
            ASSERT_EQ(rows.size(), c.want.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].family, c.want[i].family);
                EXPECT_EQ(rows[i].person, c.want[i].person);
                EXPECT_NEAR(rows[i].lr, c.want[i].lr, kTolerance);
                EXPECT_NEAR(rows[i].posterior, c.want[i].posterior, kTolerance);
                EXPECT_NEAR(outcome.records[i]->prior, 1.0 / ((c.use_list ? 3 : c.case_size) + 1), kTolerance);
            }
        }
    }
}

TEST(DviSearch, RecordCarriesPerSystemValuesAndReferenceLikelihoods) {
    // Two systems; V1 typed at the first only: the second does not count (LR -1, likelihood 1).
    auto project = MakeDviProject({{"S1", Equifrequent(10)}, {"S2", Equifrequent(4)}});
    AddUnidentified(*project, "V1", 1, {{1, 1, 1}});
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}, {2, 1, 2}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    ASSERT_EQ(outcome.records.size(), 1u);
    const PedigreeRecord& r = *outcome.records[0];
    // Reference: mother 1/2 (2 x 0.1 x 0.1) and V1 1/1 unrelated (0.01); hypothesis: mother, then
    // V1 her child (0.5 x 0.1).
    EXPECT_NEAR(r.reference_likelihoods[0], 0.02 * 0.01, 1e-15);
    EXPECT_NEAR(r.system_likelihoods[0], 0.02 * 0.05, 1e-15);
    EXPECT_NEAR(r.system_lrs[0], 5.0, 1e-12);
    EXPECT_EQ(r.system_likelihoods[1], 1.0);
    EXPECT_EQ(r.system_lrs[1], -1.0);
    EXPECT_NEAR(r.lr, 5.0, 1e-12);
    EXPECT_EQ(r.systems_used, 1);
    EXPECT_EQ(r.family_position, 1);
    EXPECT_EQ(r.unidentified_position, 1);
    EXPECT_EQ(r.template_position, 2);
    EXPECT_EQ(r.hypothesis_name, "Child");
}

// With theta the unrelated V1 of the reference pedigree shares the population with the family:
// its alleles are drawn after the mother's, so the reference is not the family's likelihood times
// V1's own. Mother 1/2, V1 1/1, p = 0.1, theta t; the founder alleles in turn (Balding-Nichols:
// (k t + (1 - t) p) / (1 + (n - 1) t) after n alleles, k of them the same):
//   reference  2 p (1 - t) p x (t + (1 - t) p) / (1 + t) x (2 t + (1 - t) p) / (1 + 2 t)
//   hypothesis 2 p (1 - t) p x 1/2 x (t + (1 - t) p) / (1 + t)   (the father gives the second 1)
TEST(DviSearch, WithThetaTheReferenceCountsTheUnidentifiedPersonWithTheFamily) {
    const double t = 0.03, p = 0.1;
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    project->GetParameters()->theta = t;
    AddUnidentified(*project, "V1", 1, {{1, 1, 1}});
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    project->dvi_match_limit = 0.0;
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick" : "full");
        project->quick_search = quick;
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 2);
        ASSERT_EQ(outcome.records.size(), 1u) << (outcome.problems.empty() ? "" : outcome.problems[0]);
        const double mother = 2 * p * (1 - t) * p;
        const double third = (t + (1 - t) * p) / (1 + t);
        const double reference = mother * third * (2 * t + (1 - t) * p) / (1 + 2 * t);
        const double hypothesis = mother * 0.5 * third;
        const PedigreeRecord& r = *outcome.records[0];
        EXPECT_NEAR(r.reference_likelihoods[0], reference, 1e-12 * reference);
        EXPECT_NEAR(r.system_likelihoods[0], hypothesis, 1e-12 * hypothesis);
        EXPECT_NEAR(r.lr, hypothesis / reference, 1e-12 * hypothesis / reference);
    }
}

// A forced minimum frequency raises the alleles the engine's typings show, so the reference
// pedigree is the family and u computed together, not the family alone times u alone (each of
// which would raise other alleles). Alleles 1..5 of 0.02, 0.03, 0.05, 0.4, 0.5, minimum 0.1:
// mother 1/2 and V1 1/3 show 1, 2, 3, which become 0.1 each (the five then sum to 1.2). By brute
// force over the template's persons: in the reference the mother, her untyped child and V1 as an
// unrelated founder; in the hypothesis the mother and V1 in the child's place, and no one else
// (a missing person beside V1, untyped and linked to no one, would weigh 1.2^2 more).
TEST(DviSearch, WithAForcedMinimumTheReferenceHoldsTheFamilyAndTheUnidentifiedPersonTogether) {
    const std::vector<double> raised = {0.1, 0.1, 0.1, 0.4, 0.5};
    brute::Matrix keep(raised.size(), std::vector<double>(raised.size(), 0.0));
    for (size_t a = 0; a < raised.size(); ++a) keep[a][a] = 1.0;
    const brute::Person mother{0, -1, -1, true, 0, 1};
    const double reference = brute::likelihood(
        {mother, {1, -1, 0, false, 0, 0}, {1, -1, -1, true, 0, 2}}, raised, 0.0, keep, keep, -1);
    const double hypothesis = brute::likelihood({mother, {1, -1, 0, true, 0, 2}}, raised, 0.0, keep, keep, -1);
    EXPECT_NEAR(reference, 0.02 * 1.2 * 0.02, 1e-15);  // the untyped child's father's allele sums to 1.2
    EXPECT_NEAR(hypothesis, 0.02 * 0.5 * 0.1, 1e-15);   // V1 takes 1 from the mother, 3 from the population
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick" : "full");
        auto project = MakeDviProject({{"S1", {{"1", 0.02}, {"2", 0.03}, {"3", 0.05}, {"4", 0.4}, {"5", 0.5}}}});
        project->GetActiveSystems()->GetAt(1)->minor_allele_frequency = 0.1;
        ASSERT_TRUE(project->ReloadSystems());
        ASSERT_TRUE(project->SetForceMinorAlleleFrequency(true));
        AddUnidentified(*project, "V1", 1, {{1, 1, 3}});
        AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
        project->dvi_match_limit = 0.0;
        project->quick_search = quick;
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
        ASSERT_EQ(outcome.records.size(), 1u);
        const PedigreeRecord& r = *outcome.records[0];
        EXPECT_NEAR(r.reference_likelihoods[0], reference, 1e-12 * reference);
        EXPECT_NEAR(r.system_likelihoods[0], hypothesis, 1e-12 * hypothesis);
        EXPECT_NEAR(r.lr, hypothesis / reference, 1e-12 * hypothesis / reference);
    }
}

TEST(DviSearch, WeakEvidenceCountsInsteadOfBeingDropped) {
    // Alleles 0.9 / 0.1; mother A/A and V1 A/A: both likelihoods are near 1 (|ln L| < 1), yet the
    // system's LR 0.9 / 0.81 = 1.11111 counts.
    auto project = MakeDviProject({{"S1", {{"A", 0.9}, {"B", 0.1}}}});
    AddUnidentified(*project, "V1", 1, {{1, 1, 1}});
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 1}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    project->dvi_match_limit = 0.0;
    const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    ASSERT_EQ(outcome.records.size(), 1u);
    const double brute = BruteChildLr({{0, 0}}, {0, 0}, {0.9, 0.1});
    EXPECT_NEAR(brute, 1.0 / 0.9, 1e-12);
    EXPECT_NEAR(outcome.records[0]->lr, brute, kTolerance);
}

TEST(DviSearch, DirectReferenceStandsInTheMissingPersonsPlace) {
    // F1: mother 1/2 and a tooth 1/1 of the missing person (direct). V1 1/1: the tooth says all
    // there is, LR 1/P(1/1) = 100; counting the mother again would give 500.
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V1", 1, {{1, 1, 1}});
    AddUnidentified(*project, "V2", 1, {{1, 1, 3}});
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}}}, {"Tooth", 1, {{1, 1, 1}}}}, {{1, -1}},
              {{"Child with tooth", {{1, -1}, {2, -1, 1}}}});
    project->dvi_match_limit = 0.0;
    const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    ASSERT_EQ(outcome.records.size(), 2u);
    EXPECT_NEAR(outcome.records[0]->lr, 100.0, 1e-9);
    EXPECT_NEAR(outcome.records[0]->system_lrs[0], 100.0, 1e-9);
    EXPECT_EQ(outcome.records[1]->lr, 0.0);  // V2 is not the tooth's person
}

TEST(DviSearch, MemberToMemberDirectRelationChangesNothing) {
    auto project = ExampleProject();
    project->dvi_match_limit = 0.0;
    const DviSearchOutcome plain = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    // A second sample of the mother (1/2) marked as the same person as the mother.
    ReferenceFamily* f1 = project->reference_families.GetAt(1);
    auto copy = std::make_unique<PersonRecord>("Mother again", 0, false, 1, -1, -1);
    copy->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
    f1->persons.Append(std::move(copy));
    f1->pedigrees.GetAt(2)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, 2, 1}));
    f1->pedigrees.GetAt(1)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, 2, 1}));
    const DviSearchOutcome direct = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    ASSERT_EQ(direct.records.size(), plain.records.size());
    for (size_t i = 0; i < plain.records.size(); ++i) {
        EXPECT_NEAR(direct.records[i]->lr, plain.records[i]->lr, kTolerance);
        EXPECT_NEAR(direct.records[i]->posterior, plain.records[i]->posterior, kTolerance);
    }
}

TEST(DviSearch, DropoutPersonSumsOverItsTrueGenotypes) {
    // V1 1/1 marked for dropout; S1 has D = 0.1, S2 none. In S1 the observed 1/1 is 1/1 with
    // weight 1 - D^2 and 1/j with D (1 - D): hyp 0.99 x 0.05 + 0.09 x (0.1 + 8 x 0.05) = 0.0945,
    // ref 0.99 x 0.01 + 0.09 x 9 x 0.02 = 0.0261, LR 3.62069; S2 as without dropout: 5.
    auto project = MakeDviProject({{"S1", Equifrequent(10)}, {"S2", Equifrequent(10)}});
    project->GetActiveSystems()->GetAt(1)->dropout_probability = 0.1;
    PersonRecord& v1 = AddUnidentified(*project, "V1", 1, {{1, 1, 1}, {2, 1, 1}});
    v1.consider_dropout = true;
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}, {2, 1, 2}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    ASSERT_EQ(outcome.records.size(), 1u) << (outcome.problems.empty() ? "" : outcome.problems[0]);
    EXPECT_NEAR(outcome.records[0]->system_lrs[0], 0.0945 / 0.0261, 1e-9);
    EXPECT_NEAR(outcome.records[0]->system_lrs[1], 5.0, 1e-9);
    EXPECT_NEAR(outcome.records[0]->lr, 0.0945 / 0.0261 * 5.0, 1e-9);
}

TEST(DviSearch, QuickSearchGivesTheSameRecordsWithASilentAllele) {
    auto project = MakeDviProject({{"S1", Equifrequent(8)}, {"S2", Equifrequent(5)}});
    AlleleSystem* s1 = project->GetActiveSystems()->GetAt(1);
    for (AlleleRecord& a : s1->alleles) a.frequency = 0.1;
    s1->silent_frequency = 0.2;
    ASSERT_TRUE(project->ReloadSystems());
    AddUnidentified(*project, "V1", 1, {{1, 1, 1}, {2, 2, 3}});
    AddUnidentified(*project, "V2", 0, {{1, 3, 3}, {2, 2, 2}});
    AddUnidentified(*project, "V3", 1, {{1, 4, 5}, {2, 1, 4}});
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}, {2, 2, 4}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    // Silent allele: the mother 1/1 may be 1/silent, so V2 3/3 (3/silent) is no exclusion.
    AddFamily(*project, "F2", {{"Father", 1, {{1, 3, 3}}}, {"Mother", 0, {{1, 1, 1}}}}, {{1, -1}, {2, -1}},
              {{"Child", {{1, -1}, {2, -1}}}});
    std::vector<std::vector<double>> lrs;
    for (bool quick : {false, true}) {
        project->quick_search = quick;
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
        lrs.emplace_back();
        for (const auto& r : outcome.records) lrs.back().push_back(r->lr);
    }
    ASSERT_FALSE(lrs[0].empty());
    ASSERT_EQ(lrs[0].size(), lrs[1].size());
    for (size_t i = 0; i < lrs[0].size(); ++i) EXPECT_NEAR(lrs[0][i], lrs[1][i], 1e-12 * lrs[0][i]);
}

TEST(DviSearch, RefusalsAndFaultyTemplatesAreReportedNotComputed) {
    auto project = ExampleProject();
    DviSearchSettings settings = ReadDviSearchSettings(*project);
    settings.generation = -1.0;
    EXPECT_NE(CheckDviSearch(*project, settings), "");
    settings = ReadDviSearchSettings(*project);
    project->dvi_use_list = false;
    project->dvi_case_size = 2;  // below the three unidentified persons
    EXPECT_NE(CheckDviSearch(*project, ReadDviSearchSettings(*project)), "");
    EXPECT_TRUE(DviSearch(*project, ReadDviSearchSettings(*project), 1).records.empty());
    project->dvi_use_list = true;

    // A confirmed template, and one without the missing person, are not tested, the second with a
    // report; a direct match naming an extra person is refused with a report.
    ReferenceFamily& f3 = AddFamily(*project, "F3", {{"Mother", 0, {{1, 1, 2}}}}, {{1, -1}},
                                    {{"Confirmed", {{1, -1}}}, {"Settled", {{1, 2}}}, {"Extra", {{1, -1}, {2, -1, 1}}}});
    f3.pedigrees.GetAt(2)->confirmed_template = true;
    f3.pedigrees.GetAt(4)->SetExtraFemaleCount(1);
    project->dvi_match_limit = 0.0;
    const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    for (const auto& r : outcome.records) EXPECT_NE(r->name, "F3");
    EXPECT_EQ(outcome.problems,
              (std::vector<std::string>{
                  "Family \"F3\", pedigree \"Settled\" relates no one to the missing person, so it is passed by.",
                  "Family \"F3\", pedigree \"Extra\" cannot be built (a direct match names an extra person, who has no "
                  "DNA): it weighs nothing in the posteriors and is passed by."}));

    // Family data impossible under the reference pedigree (mother 1/2, sibling 5/6 her child):
    // the family is reported and gives no record rather than dividing by 0.
    AddFamily(*project, "F4", {{"Mother", 0, {{1, 1, 2}}}, {"Sibling", 1, {{1, 5, 6}}}}, {{1, -1}, {1, 2}},
              {{"Child", {{1, -1}, {1, 2}}}});
    DviSearchControl control;
    const DviSearchOutcome zero = DviSearch(*project, ReadDviSearchSettings(*project), 1, &control);
    for (const auto& r : zero.records) EXPECT_NE(r->name, "F4");
    // Passed-by templates count as done in the progress, so that it ends at its total.
    EXPECT_EQ(control.hypotheses_done.load(), CountDviHypotheses(*project));
    bool reported = false;
    for (const std::string& p : zero.problems) reported = reported || p.find("\"F4\"") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(DviSearch, HypothesisWithARefusedRelationGetsNoRecordAndSaysWhoseYearsRefuseIt) {
    // V's year of birth makes it too young to be the member's parent, or too old to be her child; W's
    // is not known. The refusal names both persons whose years the engine compared.
    struct Case {
        const char* what;
        int v_year, member_year;
        std::vector<Relation> relations;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"V as the member's parent", 1990, 1980, {{-1, 1}},
         "Family \"F1\", pedigree \"T\", unidentified person \"V\": no result (the relation \"Missing person\" -> "
         "\"Mother\" is refused: the parent (the unidentified person \"V\", born 1990) is not born before the child "
         "(the member \"Mother\", born 1980))."},
        {"V as the member's child, born in her year", 1980, 1980, {{1, -1}},
         "Family \"F1\", pedigree \"T\", unidentified person \"V\": no result (the relation \"Mother\" -> "
         "\"Missing person\" is refused: the parent (the member \"Mother\", born 1980) is not born before the child "
         "(the unidentified person \"V\", born 1980))."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = MakeDviProject({{"S1", Equifrequent(10)}});
        AddUnidentified(*project, "V", 1, {{1, 1, 1}}).year_of_birth = c.v_year;
        AddUnidentified(*project, "W", 1, {{1, 1, 3}});
        ReferenceFamily& f = AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}}}}, {}, {{"T", c.relations}});
        f.persons.GetAt(1)->year_of_birth = c.member_year;
        project->dvi_match_limit = 0.0;
        for (const bool quick : {false, true}) {
            project->quick_search = quick;
            const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
            ASSERT_EQ(outcome.records.size(), 1u);
            EXPECT_EQ(outcome.records[0]->match_name, "W");
            EXPECT_EQ(outcome.problems, std::vector<std::string>{c.problem});
            // W 1/3 as the mother's parent or child: LR 0.5 x 0.1 / 0.02 = 2.5 either way; its posterior
            // counts W alone, the refused hypothesis has no LR to add.
            EXPECT_NEAR(outcome.records[0]->lr, 2.5, kTolerance);
            EXPECT_NEAR(outcome.records[0]->posterior, 2.5 / (1.0 + 2.5), kTolerance);
        }
    }
}

TEST(DviSearch, MissingPersonSexFollowsItsCoParentAlsoAnExtraOne) {
    auto project = MakeDviProject({{"S1", Equifrequent(4)}});
    // Pedigree 2: missing person and extra female 2 (k = 1, so number 2) parents of member 1.
    ReferenceFamily& f = AddFamily(*project, "F", {{"Child", 1, {}}, {"Wife", 0, {}}}, {},
                                   {{"Father", {{-1, 1}, {3, 1}}}, {"Mother", {{-1, 1}, {3, 1}}},
                                    {"Husband", {{2, 1}, {-1, 1}}}});
    f.pedigrees.GetAt(2)->SetExtraFemaleCount(1);  // number 3: an extra female
    f.pedigrees.GetAt(3)->SetExtraMaleCount(1);    // number 3: an extra male
    EXPECT_EQ(MissingPersonSex(*project, 2, 1), 1);
    EXPECT_EQ(MissingPersonSex(*project, 3, 1), 0);
    EXPECT_EQ(MissingPersonSex(*project, 4, 1), 1);  // the wife, a member, named before
    EXPECT_EQ(MissingPersonSex(*project, 1, 1), 0);  // no relation: female
}

TEST(DviSearch, ThreadsGiveTheRecordsOfOneThreadInOrder) {
    auto project = MakeDviProject({{"S1", Equifrequent(6)}, {"S2", Equifrequent(5)}, {"S3", Equifrequent(7)}});
    std::mt19937 rng(7);
    auto allele = [&](int n) { return std::uniform_int_distribution<int>(1, n)(rng); };
    const int sizes[] = {6, 5, 7};
    auto typings = [&] {
        std::vector<std::vector<int>> t;
        for (int s = 1; s <= 3; ++s) t.push_back({s, allele(sizes[s - 1]), allele(sizes[s - 1])});
        return t;
    };
    for (int u = 0; u < 12; ++u) AddUnidentified(*project, "V" + std::to_string(u), u % 2, typings());
    for (int f = 0; f < 9; ++f) {
        // The sister has one of the mother's alleles at every system.
        const auto mother = typings();
        auto sister = typings();
        for (size_t s = 0; s < sister.size(); ++s) sister[s][1] = mother[s][1 + f % 2];
        AddFamily(*project, "F" + std::to_string(f), {{"Mother", 0, mother}, {"Sister", 0, sister}},
                  {{1, -1}, {1, 2}}, {{"Child", {{1, -1}, {1, 2}}}, {"Niece", {{1, 2}, {2, -1}}}});
    }
    project->dvi_match_limit = 0.0;
    project->quick_search = false;
    const DviSearchSettings settings = ReadDviSearchSettings(*project);
    const DviSearchOutcome one = DviSearch(*project, settings, 1);
    const DviSearchOutcome four = DviSearch(*project, settings, 4);
    ASSERT_EQ(one.records.size(), 9u * 2u * 12u) << (one.problems.empty() ? "" : one.problems[0]);
    ASSERT_EQ(four.records.size(), one.records.size());
    for (size_t i = 0; i < one.records.size(); ++i) {
        EXPECT_EQ(four.records[i]->name, one.records[i]->name);
        EXPECT_EQ(four.records[i]->match_name, one.records[i]->match_name);
        EXPECT_EQ(four.records[i]->hypothesis_name, one.records[i]->hypothesis_name);
        EXPECT_EQ(four.records[i]->lr, one.records[i]->lr);
        EXPECT_EQ(four.records[i]->posterior, one.records[i]->posterior);
    }
    DviSearchControl control;
    control.cancel = true;
    const DviSearchOutcome cancelled = DviSearch(*project, settings, 2, &control);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.records.empty());
}

// The quick search with mutation. One mother typed 1/2 at three systems of ten equifrequent
// alleles, the missing person her child; "Equal probability" mutation, female rate r (the untyped
// father's rate does not matter: with equal frequencies the model keeps them). Per system, with
// M(a, x) = 1 - r for x = a and r / 9 otherwise, the child c/d has
//   P(c/d | mother) = P(mat = c) p_d + P(mat = d) p_c,  P(mat = x) = (M(1, x) + M(2, x)) / 2,
// and LR = P(c/d | mother) / (2 p_c p_d) (p = 0.1), so
//   child 1/3 or 2/5 (one allele shared): LR = 2.5 (1 - r) + 5 r / 6   (2.5 without mutation)
//   child 1/2 (both shared):              LR = 5 (1 - r + r / 9)       (5 without mutation)
//   child 5/6 or 7/8 (none shared):       LR = 10 r / 9                (0 without mutation).
// The quick search computes every system without mutation and recomputes, with mutation, only
// the systems where that gives 0, as long as they are at most the allowed mismatches; beyond
// that the hypothesis is dropped and weighs nothing in the posteriors.
TEST(DviSearch, QuickSearchWithMutationRecomputesOnlyExcludingSystemsAndDropsBeyondTheAllowedMismatches) {
    const double r = 0.01;
    auto project = MakeDviProject({{"S1", Equifrequent(10)}, {"S2", Equifrequent(10)}, {"S3", Equifrequent(10)}});
    for (AlleleSystem& s : *project->GetActiveSystems()) {
        s.female_model = s.male_model = 1;  // "Equal probability (Simple)"
        s.female_rate = r;
        s.male_rate = 0.03;
    }
    ASSERT_TRUE(project->ReloadSystems());
    AddUnidentified(*project, "V1", 1, {{1, 1, 3}, {2, 5, 6}, {3, 7, 8}});  // two excluding systems
    AddUnidentified(*project, "V2", 1, {{1, 1, 3}, {2, 2, 5}, {3, 1, 2}});  // none
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}, {2, 1, 2}, {3, 1, 2}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    project->dvi_match_limit = 0.0;

    const double one_shared = 2.5 * (1 - r) + 5 * r / 6;
    const double both_shared = 5 * (1 - r + r / 9);
    const double none_shared = 10 * r / 9;
    struct Expect {
        bool quick;
        int allowed;
        std::vector<double> v1;  // per-system LRs of V1; empty: V1 dropped
        std::vector<double> v2;
    };
    const Expect cases[] = {
        {false, 5, {one_shared, none_shared, none_shared}, {one_shared, one_shared, both_shared}},
        {true, 5, {2.5, none_shared, none_shared}, {2.5, 2.5, 5.0}},
        {true, 2, {2.5, none_shared, none_shared}, {2.5, 2.5, 5.0}},
        {true, 1, {}, {2.5, 2.5, 5.0}},
        {true, 0, {}, {2.5, 2.5, 5.0}},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(std::string(e.quick ? "quick" : "full") + ", allowed " + std::to_string(e.allowed));
        project->quick_search = e.quick;
        project->allowed_mismatches = e.allowed;
        const DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
        ASSERT_TRUE(outcome.problems.empty());
        const PedigreeRecord* v1 = nullptr;
        const PedigreeRecord* v2 = nullptr;
        for (const auto& rec : outcome.records) {
            if (rec->match_name == "V1") v1 = rec.get();
            if (rec->match_name == "V2") v2 = rec.get();
        }
        auto product = [](const std::vector<double>& v) {
            double p = 1.0;
            for (double x : v) p *= x;
            return p;
        };
        ASSERT_NE(v2, nullptr);
        ASSERT_EQ(v1 != nullptr, !e.v1.empty());
        for (int s = 0; s < 3; ++s) {
            EXPECT_NEAR(v2->system_lrs[static_cast<size_t>(s)], e.v2[static_cast<size_t>(s)], 1e-12) << "V2 system " << s + 1;
            if (v1) {
                EXPECT_NEAR(v1->system_lrs[static_cast<size_t>(s)], e.v1[static_cast<size_t>(s)], 1e-12)
                    << "V1 system " << s + 1;
            }
        }
        const double lr1 = e.v1.empty() ? 0.0 : product(e.v1);
        const double lr2 = product(e.v2);
        EXPECT_NEAR(v2->lr, lr2, 1e-12 * lr2);
        // N = 2 victims, one template: posterior = LR / (1 + sum of the LRs not dropped).
        EXPECT_NEAR(v2->posterior, lr2 / (1 + lr1 + lr2), 1e-12);
        if (v1) {
            EXPECT_NEAR(v1->lr, lr1, 1e-12 * lr1);
            EXPECT_NEAR(v1->posterior, lr1 / (1 + lr1 + lr2), 1e-12);
        }
    }
}

// One large family on eight threads: its hypotheses are shared among the workers, and every field
// of every record, every problem and the order are those of one thread, to the last bit. Mutation
// and the quick search with a few allowed mismatches, so that hypotheses are recomputed, dropped
// or listed; some unidentified persons untyped at a system, one template refused.
TEST(DviSearch, OneLargeFamilyOnEightThreadsGivesTheRecordsOfOneThreadBitForBit) {
    auto project = MakeDviProject({{"S1", Equifrequent(6)}, {"S2", Equifrequent(5)}, {"S3", Equifrequent(7)},
                                   {"S4", Equifrequent(4)}});
    for (AlleleSystem& s : *project->GetActiveSystems()) {
        s.female_model = s.male_model = 1;
        s.female_rate = 0.01;
        s.male_rate = 0.02;
    }
    ASSERT_TRUE(project->ReloadSystems());
    std::mt19937 rng(11);
    const int sizes[] = {6, 5, 7, 4};
    auto typings = [&](int skip) {
        std::vector<std::vector<int>> t;
        for (int s = 1; s <= 4; ++s)
            if (s != skip)
                t.push_back({s, std::uniform_int_distribution<int>(1, sizes[s - 1])(rng),
                             std::uniform_int_distribution<int>(1, sizes[s - 1])(rng)});
        return t;
    };
    for (int u = 0; u < 150; ++u) AddUnidentified(*project, "V" + std::to_string(u), u % 2, typings(u % 7 == 0 ? 2 : 0));
    const auto mother = typings(0), father = typings(0);
    std::vector<std::vector<int>> sister;  // their daughter, untyped at S3
    for (int s = 0; s < 4; ++s)
        if (s != 2) sister.push_back({s + 1, mother[static_cast<size_t>(s)][1 + s % 2], father[static_cast<size_t>(s)][2 - s % 2]});
    AddFamily(*project, "Large", {{"Mother", 0, mother}, {"Father", 1, father}, {"Sister", 0, sister}},
              {{1, 3}, {2, 3}},
              {{"Child", {{1, 3}, {2, 3}, {1, -1}, {2, -1}}},
               {"Half sibling", {{1, 3}, {2, 3}, {1, -1}}},
               {"Refused", {{-1, -1, 1}}},
               {"Nephew", {{1, 3}, {2, 3}, {3, -1}}}});
    project->dvi_match_limit = 1.0;
    project->quick_search = true;
    project->allowed_mismatches = 1;
    const DviSearchSettings settings = ReadDviSearchSettings(*project);
    const DviSearchOutcome one = DviSearch(*project, settings, 1);
    const DviSearchOutcome eight = DviSearch(*project, settings, 8);
    ASSERT_GT(one.records.size(), 20u);
    ASSERT_LT(one.records.size(), 3u * 150u);  // some below the limit or dropped
    EXPECT_EQ(eight.problems, one.problems);
    ASSERT_EQ(one.problems.size(), 1u);
    EXPECT_NE(one.problems[0].find("\"Refused\""), std::string::npos);
    auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    auto same_values = [&](const std::vector<double>& a, const std::vector<double>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (bits(a[i]) != bits(b[i])) return false;
        return true;
    };
    ASSERT_EQ(eight.records.size(), one.records.size());
    for (size_t i = 0; i < one.records.size(); ++i) {
        const PedigreeRecord& a = *one.records[i];
        const PedigreeRecord& b = *eight.records[i];
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.match_name, a.match_name);
        EXPECT_EQ(b.hypothesis_name, a.hypothesis_name);
        EXPECT_EQ(b.family_position, a.family_position);
        EXPECT_EQ(b.unidentified_position, a.unidentified_position);
        EXPECT_EQ(b.template_position, a.template_position);
        EXPECT_EQ(b.systems_used, a.systems_used);
        EXPECT_EQ(bits(b.lr), bits(a.lr));
        EXPECT_EQ(bits(b.ln_lr), bits(a.ln_lr));
        EXPECT_EQ(bits(b.prior), bits(a.prior));
        EXPECT_EQ(bits(b.posterior), bits(a.posterior));
        EXPECT_TRUE(same_values(b.system_lrs, a.system_lrs));
        EXPECT_TRUE(same_values(b.system_likelihoods, a.system_likelihoods));
        EXPECT_TRUE(same_values(b.reference_likelihoods, a.reference_likelihoods));
    }
    // Systems used: V0 is untyped at S2, the sister at S3 (the parents are typed everywhere).
    for (const auto& record : one.records)
        EXPECT_EQ(record->systems_used, (record->unidentified_position - 1) % 7 == 0 ? 3 : 4);
}

// The calling thread watches the search: the poll sees the hypotheses done, up to all of them,
// and a poll that answers true stops the search with nothing listed.
TEST(DviSearch, PollSeesTheAdvanceAndStopsTheSearch) {
    auto project = ExampleProject();
    for (int u = 0; u < 40; ++u) AddUnidentified(*project, "W" + std::to_string(u), 1, {{1, 1 + u % 10, 1 + u % 7}});
    project->dvi_match_limit = 0.0;
    const DviSearchSettings settings = ReadDviSearchSettings(*project);
    long long last = -1;
    bool decreasing = false;
    DviSearchControl watched;
    watched.poll = [&](long long done) {
        decreasing = decreasing || done < last;
        last = done;
        return false;
    };
    const DviSearchOutcome all = DviSearch(*project, settings, 4, &watched);
    EXPECT_FALSE(all.cancelled);
    EXPECT_FALSE(decreasing);
    EXPECT_EQ(last, CountDviHypotheses(*project));
    EXPECT_EQ(all.records.size(), static_cast<size_t>(CountDviHypotheses(*project)));

    DviSearchControl stopping;
    stopping.poll = [](long long) { return true; };
    const DviSearchOutcome stopped = DviSearch(*project, settings, 4, &stopping);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.records.empty());
}
