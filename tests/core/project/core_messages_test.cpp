// The project core speaks to the user only through the UserMessages its caller passes: without one
// (as on a worker thread) nothing reaches the user interface, and the result says what happened.
// These tests run with no user-interface host at all: reaching it would end the program. They also
// cover the engine codes that the mirroring checks: a refused minimum frequency or a system removal
// that leaves an engine out of line never passes unnoticed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/allele_insertion.h"
#include "core/project/project_data.h"
#include "project_test_util.h"

namespace {

using namespace project_test;
using Ints = std::vector<int>;

struct Project {
    ProjectData project;
    Project() {
        auto* first = new FrequencyDatabase("First");
        first->systems.Append(MakeSystem("A", {{"1", 0.2}, {"2", 0.3}, {"3", 0.5}}));
        first->systems.Append(MakeSystem("B", {{"7", 0.3}, {"8", 0.3}, {"9", 0.2}, {"10", 0.2}}));
        first->systems.Append(MakeSystem("C", {{"4", 0.5}, {"5", 0.5}}));
        auto* second = new FrequencyDatabase("Second");
        second->systems.Append(MakeSystem("A", {{"1", 0.5}, {"2", 0.5}}));  // lacks allele 3
        project.databases.Append(first);
        project.databases.Append(second);
        auto* p = new PersonRecord("P1");
        p->dna.Append(Typing(1, 2, 3));
        p->dna.Append(Typing(2, 1, 4));
        project.persons.Append(p);
        EXPECT_TRUE(project.SwitchDatabase(1, UserMessages()));
    }
};

TEST(CoreMessages, ARefusedReloadIsKeptForTheCaller) {
    Project t;
    for (AlleleRecord& a : t.project.GetActiveSystems()->GetAt(2)->alleles) a.frequency = 0.0;
    const UserMessages nobody;
    EXPECT_FALSE(t.project.ReloadSystems(nobody));
    ASSERT_EQ(nobody.Unsaid().size(), 1u);
    EXPECT_NE(nobody.Unsaid()[0].find("Allele system B"), std::string::npos);
    EXPECT_EQ(t.project.GetEngine(0)->system_count, 3);
}

TEST(CoreMessages, ASwitchThatWouldAskWithNoOneToAskIsRefusedWithNothingChanged) {
    Project t;
    const UserMessages nobody;
    EXPECT_FALSE(t.project.SwitchDatabase(2, nobody));
    ASSERT_EQ(nobody.Unsaid().size(), 1u);
    EXPECT_NE(nobody.Unsaid()[0].find("Allele 3 of P1"), std::string::npos) << nobody.Unsaid()[0];
    EXPECT_EQ(t.project.active_database, 1);
    EXPECT_EQ(t.project.persons.GetAt(1)->dna.GetCount(), 2);
    EXPECT_EQ(t.project.databases.GetAt(2)->systems.GetAt(1)->alleles.GetCount(), 2);
    EXPECT_EQ(t.project.GetEngine(0)->allele_counts, (Ints{3, 4, 2}));

    // With an asker the same switch goes ahead; its messages (none here) stay with the caller.
    int asked = 0;
    EXPECT_TRUE(t.project.SwitchDatabase(2, [&](const NewAlleleQuestion&) {
        ++asked;
        return NewAlleleAnswer{true, 0.1};
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t.project.active_database, 2);
}

// A new allele that leaves its system without a valid mutation matrix (a user matrix that no longer
// fits, or a rare allele under a model whose rates are shared out by frequency) could be held by no
// engine: the system is left as it was, with the engines in line, and the caller is told why.
TEST(CoreMessages, AnAlleleNoEngineCouldHoldIsNotAddedAndIsTold) {
    struct Case { const char* name; int model; double rate; double frequency; };
    const Case cases[] = {
        {"user matrix without its new row", 6, 0.0, 0.1},
        {"rare allele under stationary stepwise", 4, 0.2, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project t;
        AlleleSystem& b = *t.project.GetActiveSystems()->GetAt(2);
        b.male_model = c.model;
        b.male_rate = c.rate;
        b.male_range = 0.5;
        b.male_matrix = nullptr;
        std::vector<double> before;
        for (const AlleleRecord& a : b.alleles) before.push_back(a.frequency);
        const Ints counts = t.project.GetEngine(0)->allele_counts;
        const UserMessages nobody;
        EXPECT_EQ(InsertAlleleIntoSystem("11", c.frequency, t.project.GetActiveSystems(), 2, t.project.GetEngine(0),
                                         t.project.GetEngine(1), nobody),
                  0);
        ASSERT_EQ(nobody.Unsaid().size(), 1u);
        EXPECT_EQ(nobody.Unsaid()[0].rfind("Error when editing allele system...\n", 0), 0u) << nobody.Unsaid()[0];
        EXPECT_NE(nobody.Unsaid()[0].find("The allele 11 was not added."), std::string::npos);
        std::vector<double> after;
        for (const AlleleRecord& a : b.alleles) after.push_back(a.frequency);
        EXPECT_EQ(after, before);
        EXPECT_EQ(b.FindAllele("11"), 0);
        EXPECT_EQ(t.project.GetEngine(0)->allele_counts, counts);
        EXPECT_EQ(t.project.GetEngine(1)->allele_counts, counts);
    }
}

// The pairwise likelihoods take the minor allele frequency as the minimum whenever the switch is on;
// an engine that refused it would compute with another minimum.
TEST(CoreMessages, ARefusedMinimumFrequencyLeavesTheSwitchAndTheEnginesAsTheyWere) {
    Project t;
    AlleleSystem& c = *t.project.GetActiveSystems()->GetAt(3);
    t.project.GetActiveSystems()->GetAt(1)->minor_allele_frequency = 0.05;
    c.minor_allele_frequency = 1.5;  // no frequency
    const UserMessages nobody;
    EXPECT_FALSE(t.project.SetForceMinorAlleleFrequency(true, nobody));
    EXPECT_FALSE(t.project.force_minor_allele_frequency);
    ASSERT_EQ(nobody.Unsaid().size(), 1u);
    EXPECT_NE(nobody.Unsaid()[0].find("allele system C"), std::string::npos);
    // The engines still compute with no minimum: the likelihoods equal those of a fresh reload.
    std::vector<double> priors(1), before(3), after(3);
    int code = 0;
    pedigree_set_add_pedigree(&t.project.GetEngine(0)->pedigrees, 0, 0);
    engine_compute(t.project.GetEngine(0), 1, -1, 0.5, 0.0, 0.0, 0.0, -1, priors.data(), before.data(), &code);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(t.project.ReloadSystems(nobody));
    engine_compute(t.project.GetEngine(0), 1, -1, 0.5, 0.0, 0.0, 0.0, -1, priors.data(), after.data(), &code);
    EXPECT_EQ(before, after);

    c.minor_allele_frequency = 0.3;
    EXPECT_TRUE(t.project.SetForceMinorAlleleFrequency(true, nobody));
    EXPECT_TRUE(t.project.force_minor_allele_frequency);
}

TEST(CoreMessages, AnEngineOutOfLineAfterASystemRemovalIsRebuilt) {
    Project t;
    // The second engine lost system C on its own: by its count it already agrees with the list
    // that system A will leave, but it holds B and not C.
    int code = 1;
    engine_remove_system(t.project.GetEngine(1), 2, &code);
    ASSERT_EQ(code, 0);
    t.project.GetActiveSystems()->RemoveAt(1);
    EXPECT_TRUE(t.project.RemoveSystemFromDnaData(1, UserMessages()));
    for (int e : {0, 1}) EXPECT_EQ(t.project.GetEngine(e)->allele_counts, (Ints{4, 2})) << "engine " << e;
}

}  // namespace
