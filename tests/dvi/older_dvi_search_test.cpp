#include "dvi/older_dvi_search.h"

#include <gtest/gtest.h>

#include "core/engine/engine.h"
#include "older_dvi_test_support.h"

using namespace older_dvi_test;

namespace {

struct Row {
    std::string name;
    double prior;
    double lr;
    double posterior;
};

std::vector<Row> Rows(const ProjectData& project) {
    std::vector<Row> rows;
    for (const PedigreeRecord& r : project.dvi_results) rows.push_back({r.name, r.prior, r.lr, r.posterior});
    return rows;
}

void ExpectRows(const ProjectData& project, const std::vector<Row>& expected) {
    const std::vector<Row> rows = Rows(project);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_NEAR(rows[i].prior, expected[i].prior, 1e-12);
        EXPECT_NEAR(rows[i].lr, expected[i].lr, 1e-9);
        EXPECT_NEAR(rows[i].posterior, expected[i].posterior, 1e-9);
    }
}

OlderSearchEnd Search(ProjectData& project, std::vector<std::string>& messages) {
    return RunOlderDviSearch(project, *project.GetParameters(), {}, messages);
}

}  // namespace

TEST(OlderDviSearch, MotherAndThreeVictims) {
    auto project = MotherCase();
    std::vector<std::string> messages;
    EXPECT_EQ(Search(*project, messages), OlderSearchEnd::Done);
    EXPECT_TRUE(messages.empty());
    ExpectRows(*project, {{"Reference Pedigree", 0.25, 1.0, 1 / 8.5},
                          {"V1", 0.25, 5.0, 5 / 8.5},
                          {"V2", 0.25, 2.5, 2.5 / 8.5},
                          {"V3", 0.25, 0.0, 0.0}});
    EXPECT_EQ(project->dvi_results.GetAt(2)->systems_used, 1);
    // The engine keeps the reference persons and the reference pedigree only.
    EXPECT_EQ(project->GetEngine(1)->person_count, 1);
    EXPECT_EQ(project->GetEngine(1)->pedigrees.pedigree_count, 1);
}

// Two templates: every hypothesis has the prior 1/((U+1)T) = 1/8 and the reference 1/4, so the
// priors add up to one; each hypothesis weighs 1/2 against the reference: S = 1 + (5 + 2.5) / 2 x 2.
// A template with a direct match is left out and told. The mother's child gives the same LRs.
TEST(OlderDviSearch, SeveralTemplatesShareThePriorAndADirectMatchIsLeftOut) {
    auto project = MotherCase();
    AddTemplate(*project, "Identity", {{1, -1, 1}});
    AddTemplate(*project, "Child", {{-1, 1, 0}});
    std::vector<std::string> messages;
    EXPECT_EQ(Search(*project, messages), OlderSearchEnd::Done);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Template pedigree Identity holds a direct match, which this search cannot test; it was left out."}));
    const double s = 1.0 + (5 + 2.5 + 5 + 2.5) / 2;
    ExpectRows(*project, {{"Reference Pedigree", 0.25, 1.0, 1 / s},
                          {"V1-Mother", 0.125, 5.0, 2.5 / s},
                          {"V2-Mother", 0.125, 2.5, 1.25 / s},
                          {"V3-Mother", 0.125, 0.0, 0.0},
                          {"V1-Child", 0.125, 5.0, 2.5 / s},
                          {"V2-Child", 0.125, 2.5, 1.25 / s},
                          {"V3-Child", 0.125, 0.0, 0.0}});
}

// A system is evidence wherever the victim and a reference person are typed, however near one its
// likelihoods are. At "Near" (A 0.9, B 0.1) the mother and V1 are A/A: the reference likelihood is
// 0.81 x 0.81 and the hypothesis 0.81 x 0.9, both within a factor e of one; the LR there is
// 0.9 / 0.81 = 1/0.9. S2 is typed by nobody, S3 by V1 only: neither is evidence (LR 1, listed -1).
TEST(OlderDviSearch, SystemsCountWhereVictimAndAReferenceAreTyped) {
    auto project = TenAlleleProject(3);
    auto near = std::make_unique<AlleleSystem>("Near");
    near->female_model = near->male_model = 1;
    near->alleles.Append(std::make_unique<AlleleRecord>("A", 0.9));
    near->alleles.Append(std::make_unique<AlleleRecord>("B", 0.1));
    project->databases.GetAt(1)->systems.Append(std::move(near));
    ASSERT_TRUE(project->ReloadSystems());
    AddPerson(project->dvi_reference_persons, "Mother", 0, {{1, 1, 2}, {4, 1, 1}});
    AddPerson(project->unidentified_persons, "V1", 1, {{1, 1, 1}, {3, 4, 4}, {4, 1, 1}});
    AddTemplate(*project, "Mother", {{1, -1, 0}});
    std::vector<std::string> messages;
    Search(*project, messages);
    EXPECT_TRUE(messages.empty());
    const PedigreeRecord& v1 = *project->dvi_results.GetAt(2);
    ASSERT_EQ(v1.system_lrs.size(), 4u);
    EXPECT_NEAR(v1.system_lrs[0], 5.0, 1e-9);
    EXPECT_EQ(v1.system_lrs[1], -1.0);
    EXPECT_EQ(v1.system_lrs[2], -1.0);
    EXPECT_NEAR(v1.system_lrs[3], 1 / 0.9, 1e-12);
    EXPECT_NEAR(v1.lr, 5 / 0.9, 1e-9);
}

// A reference pedigree its own DNA contradicts (a mother 1/2 of a child 3/4, no mutation) has
// likelihood 0: nothing is divided by it, no hypothesis gets a record, and the user is told.
TEST(OlderDviSearch, ImpossibleReferencePedigreeGivesNoRecords) {
    auto project = MotherCase();
    AddPerson(project->dvi_reference_persons, "Child", 0, {{1, 3, 4}});
    project->dvi_relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, 2, 0}));
    std::vector<std::string> messages;
    Search(*project, messages);
    EXPECT_EQ(project->dvi_results.GetCount(), 1);  // the reference record alone
    EXPECT_EQ(messages, (std::vector<std::string>{"The reference pedigree has likelihood 0 at S1 (its persons' DNA "
                                                  "contradicts its relations): no hypothesis is weighed against it."}));
}

// A template the engine cannot build whole (two mothers of the missing person) gives no record
// from a partial pedigree; the user is told once for the template.
TEST(OlderDviSearch, TemplateRefusedByTheEngineGivesNoRecord) {
    auto project = MotherCase();
    AddPerson(project->dvi_reference_persons, "Aunt", 0, {});
    project->dvi_pedigrees.GetAt(1)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 0}));
    AddTemplate(*project, "Fine", {{1, -1, 0}});
    std::vector<std::string> messages;
    Search(*project, messages);
    EXPECT_EQ(messages, (std::vector<std::string>{"Error when generating pedigree: template pedigree Mother could not "
                                                  "be built with 3 unidentified person(s), who have no record for it."}));
    std::vector<std::string> names;
    for (const PedigreeRecord& r : project->dvi_results) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Reference Pedigree", "V1-Fine", "V2-Fine", "V3-Fine"}));
}

TEST(OlderDviSearch, NothingToSearchAndCancel) {
    auto project = MotherCase();
    project->unidentified_persons.RemoveAll();
    std::vector<std::string> messages;
    EXPECT_EQ(Search(*project, messages), OlderSearchEnd::NothingToDo);
    EXPECT_TRUE(project->dvi_results.IsEmpty());

    project = MotherCase();
    int steps = 0;
    OlderSearchProgress progress;
    progress.step = [&] { ++steps; };
    progress.cancelled = [&] { return steps == 2; };
    EXPECT_EQ(RunOlderDviSearch(*project, *project->GetParameters(), progress, messages), OlderSearchEnd::Cancelled);
    EXPECT_TRUE(project->dvi_results.IsEmpty());  // no half result
    EXPECT_EQ(project->GetEngine(1)->person_count, 0);
}

// No template: only the reference record, with posterior 1.
TEST(OlderDviSearch, NoTemplateLeavesTheReferenceAlone) {
    auto project = MotherCase();
    project->dvi_pedigrees.RemoveAll();
    std::vector<std::string> messages;
    Search(*project, messages);
    ExpectRows(*project, {{"Reference Pedigree", 0.25, 1.0, 1.0}});
}

// A victim holding two typings of one system is searched on its last one, as every other search
// reads it: 5/6 then 1/1 gives V1's LR of 5, 1/1 then 5/6 that of V3 (0).
TEST(OlderDviSearch, TheLastTypingOfASystemCounts) {
    for (const bool last_is_shared : {true, false}) {
        SCOPED_TRACE(last_is_shared);
        auto project = TenAlleleProject();
        AddPerson(project->dvi_reference_persons, "Mother", 0, {{1, 1, 2}});
        const std::vector<std::vector<int>> typings =
            last_is_shared ? std::vector<std::vector<int>>{{1, 5, 6}, {1, 1, 1}}
                           : std::vector<std::vector<int>>{{1, 1, 1}, {1, 5, 6}};
        AddPerson(project->unidentified_persons, "V", 1, typings);
        AddTemplate(*project, "Mother", {{1, -1, 0}});
        std::vector<std::string> messages;
        EXPECT_EQ(Search(*project, messages), OlderSearchEnd::Done);
        ASSERT_EQ(project->dvi_results.GetCount(), 2);
        EXPECT_NEAR(project->dvi_results.GetAt(2)->lr, last_is_shared ? 5.0 : 0.0, 1e-9);
    }
}
