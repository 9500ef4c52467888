// A person holding two typings of one system (a project written before the imports replaced a
// typing of a system they bring again) gives blind search, familial search, the DVI search and
// the quick scan one answer: that of its last typing, as in the case computation.

#include <gtest/gtest.h>

#include "core/project/person_typings.h"
#include "dvi/dvi_quick_scan.h"
#include "dvi/dvi_search.h"
#include "dvi_test_support.h"
#include "search/blind_scan.h"
#include "search/familial_search.h"

using namespace dvi_test;

namespace {

// X holds 3/4 and then 1/2 at S1 (10 equifrequent alleles); Y is 1/1. With X's last typing, 1/2,
// Y as X's parent: P(1/2 | parent 1/1) = 0.1 against P(1/2) = 0.02, LR 5. The first typing alone
// would give 0 (no shared allele); both joined as a mixture, something else again.
constexpr double kParentChildLr = 5.0;

void AddTwoTypings(PersonRecord& x) {
    x.dna.Append(std::make_unique<DnaObservation>(1, 3, 4));
    x.dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
}

std::unique_ptr<PersonRecord> Person(const std::string& name, int sex) {
    return std::make_unique<PersonRecord>(name, sex, false, 1, -1, -1);
}

}  // namespace

TEST(OneTypingRule, CountedTypingsKeepTheLastTypingOfASystemPackedOrNot) {
    auto x = Person("X", 1);
    AddTwoTypings(*x);
    x->dna.Append(std::make_unique<DnaObservation>(2, 5, 6));
    auto counted = CountedTypings(*x);
    ASSERT_EQ(counted->GetCount(), 2);
    EXPECT_EQ((std::vector<int>{counted->GetAt(1)->system, counted->GetAt(1)->allele1, counted->GetAt(1)->allele2}),
              (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(counted->GetAt(2)->system, 2);
    ASSERT_TRUE(x->PackDnaData());
    counted = CountedTypings(*x);
    ASSERT_EQ(counted->GetCount(), 2);
    EXPECT_EQ((std::vector<int>{counted->GetAt(1)->system, counted->GetAt(1)->allele1, counted->GetAt(1)->allele2}),
              (std::vector<int>{1, 1, 2}));
}

TEST(OneTypingRule, EveryToolGivesTheLastTypingsAnswer) {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});

    // Blind search: X and Y in one data set.
    ItemList<PersonRecord> data_set;
    {
        auto x = Person("X", 1);
        AddTwoTypings(*x);
        data_set.Append(std::move(x));
        auto y = Person("Y", 1);
        y->dna.Append(std::make_unique<DnaObservation>(1, 1, 1));
        data_set.Append(std::move(y));
    }
    const BlindScanModel blind = BlindScanModel::Build(*project, 1, 1);
    std::vector<BlindMatch> pairs;
    ASSERT_TRUE(ScanBlindPairs(blind, MakeBlindScanData(blind, data_set), {BlindRelationship::ParentChild}, 0.0, 1,
                               nullptr, pairs));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_NEAR(pairs[0].Lr(), kParentChildLr, 1e-12);
    EXPECT_NEAR(DescribeMatch(blind, *data_set.GetAt(1), *data_set.GetAt(2), BlindRelationship::ParentChild).lr,
                kParentChildLr, 1e-12);
    PairForm form;
    form.kind = PairForm::Kind::ParentChild;
    const std::vector<double> pair =
        PairLikelihoods(*project, CurrentRecipe(*project, 1, 1), *data_set.GetAt(1), *data_set.GetAt(2), form);
    PairForm unrelated;
    const std::vector<double> none =
        PairLikelihoods(*project, CurrentRecipe(*project, 1, 1), *data_set.GetAt(1), *data_set.GetAt(2), unrelated);
    EXPECT_NEAR(pair[0] / none[0], kParentChildLr, 1e-12);

    // Familial search: X the profile, Y (packed) the candidate, and the other way round.
    {
        auto x = Person("X", 1);
        AddTwoTypings(*x);
        project->fs_profiles.Append(std::move(x));
        auto y = Person("Y", 1);
        y->dna.Append(std::make_unique<DnaObservation>(1, 1, 1));
        y->PackDnaData();
        project->fs_database.Append(std::move(y));
    }
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, 1);
    settings.relationship_names = {"Parent-child"};
    settings.versus_code = 1;
    settings.threshold = 0.0;
    const FamilialSearchModel familial = FamilialSearchModel::Build(*project, settings);
    std::vector<FamilialMatch> found;
    ASSERT_TRUE(SearchFamilialDatabase(familial, MakeFamilialCandidates(familial, project->fs_database),
                                       project->fs_profiles, settings, 1, nullptr, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].Lr(), kParentChildLr, 1e-12);
    {
        ItemList<PersonRecord> candidates;
        auto x = Person("X", 1);
        AddTwoTypings(*x);
        ASSERT_TRUE(x->PackDnaData());
        candidates.Append(std::move(x));
        ItemList<PersonRecord> profiles;
        auto y = Person("Y", 1);
        y->dna.Append(std::make_unique<DnaObservation>(1, 1, 1));
        profiles.Append(std::move(y));
        std::vector<FamilialMatch> reverse;
        ASSERT_TRUE(SearchFamilialDatabase(familial, MakeFamilialCandidates(familial, candidates), profiles, settings,
                                           1, nullptr, reverse));
        ASSERT_EQ(reverse.size(), 1u);
        EXPECT_NEAR(reverse[0].Lr(), kParentChildLr, 1e-12);
    }

    // DVI: X unidentified, Y a family's father of the missing person.
    PersonRecord& x = AddUnidentified(*project, "X", 1, {});
    AddTwoTypings(x);
    AddFamily(*project, "F", {{"Y", 1, {{1, 1, 1}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    project->dvi_match_limit = 0.0;
    const DviSearchOutcome search = DviSearch(*project, ReadDviSearchSettings(*project), 1);
    ASSERT_EQ(search.records.size(), 1u);
    EXPECT_NEAR(search.records[0]->lr, kParentChildLr, 1e-12);

    project->relation_names = {"Parent-Child"};
    project->versus_code = 1;
    project->lr_threshold = 0.0;
    const DviQuickScanOutcome quick = DviQuickScan(*project, 1);
    ASSERT_EQ(quick.records.size(), 1u);
    EXPECT_NEAR(quick.records[0]->lr, kParentChildLr, 1e-12);
}

// The DVI search under dropout reads the same typing: X, marked for dropout at S1 (D = 0.1),
// holds two typings of S1 and Y 1/1 is the missing person's father. With the last typing 1/2 the
// dropout weight (1 - D)^2 is common to both pedigrees: LR 5. With the last typing 1/1, X is 1/1
// with weight 1 - D^2 and 1/j with D (1 - D) for each other j: every 1/j has probability 0.1 given
// Y, so the LR is (0.99 + 9 x 0.09) 0.1 / (0.99 x 0.01 + 9 x 0.09 x 0.02) = 0.18 / 0.0261.
TEST(OneTypingRule, DviSearchUnderDropoutReadsTheLastTyping) {
    struct Case {
        std::vector<int> first, last;  // {allele 1, allele 2}
        double lr;
    };
    const Case cases[] = {
        {{1, 1}, {1, 2}, kParentChildLr},
        {{1, 2}, {1, 1}, 0.18 / 0.0261},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("last typing " + std::to_string(c.last[0]) + "/" + std::to_string(c.last[1]));
        auto project = MakeDviProject({{"S1", Equifrequent(10)}});
        project->GetActiveSystems()->GetAt(1)->dropout_probability = 0.1;
        PersonRecord& x = AddUnidentified(*project, "X", 1, {{1, c.first[0], c.first[1]}, {1, c.last[0], c.last[1]}});
        x.consider_dropout = true;
        AddFamily(*project, "F", {{"Y", 1, {{1, 1, 1}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
        project->dvi_match_limit = 0.0;
        const DviSearchOutcome search = DviSearch(*project, ReadDviSearchSettings(*project), 1);
        ASSERT_EQ(search.records.size(), 1u) << (search.problems.empty() ? "" : search.problems[0]);
        EXPECT_NEAR(search.records[0]->lr, c.lr, 1e-12 * c.lr);
    }
}
