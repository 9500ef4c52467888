// A search report that holds a direct-match LR names the typing error, dropout and drop-in the
// search computed it with (no project file keeps them), and only such a report: the blind search's
// list, the report of one blind match, and the familial search's list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project/blind_match_list.h"
#include "core/project/familial_match_list.h"
#include "io/reports/report_writer.h"
#include "search/blind_scan.h"
#include "search/blind_search_report.h"
#include "search/familial_report.h"
#include "search/familial_search.h"
#include "search_test_support.h"

namespace {

// The search's settings; the project's of now differ, and must not be the ones named.
const std::string kSearchLine =
    "| Direct/Identity matches: typing error = 0.002, dropout probability = 0.2, dropin parameter = 0.03\n";

std::unique_ptr<ProjectData> ChangedSettingsProject() {
    auto project = search_test::HandCase();
    project->GetParameters()->typing_error = 0.005;
    project->GetParameters()->dropout = 0.15;
    project->GetParameters()->drop_in = 0.04;
    return project;
}

BlindMatchList BlindList(const ProjectData& project, BlindRelationship relationship) {
    BlindSearchRecipe recipe = CurrentRecipe(project, 1, 2);
    recipe.typing_error = 0.002;
    recipe.dropout = 0.2;
    recipe.drop_in = 0.03;
    BlindMatch match;
    match.person1 = 1;
    match.person2 = 2;
    match.lr = 3.5;
    match.SetRelationship(relationship);
    BlindMatchList list;
    list.Assign({match}, StampBlindSearch(project, project.persons, recipe), recipe);
    return list;
}

TEST(DirectMatchSettings, BlindSearchListNamesThoseOfItsDirectMatches) {
    auto project = ChangedSettingsProject();
    for (BlindRelationship relationship : {BlindRelationship::Siblings, BlindRelationship::DirectMatch}) {
        SCOPED_TRACE(BlindRelationshipName(relationship));
        const std::string text = ComposeBlindSearchReport(*project, "Blind search", BlindList(*project, relationship),
                                                          project->persons, project->databases, 1);
        const bool direct = relationship == BlindRelationship::DirectMatch;
        EXPECT_EQ(text.find("| Database: Search db\n" + kSearchLine + "*---") != std::string::npos, direct) << text;
        EXPECT_EQ(text.find("Direct/Identity matches") != std::string::npos, direct);
    }
}

TEST(DirectMatchSettings, BlindMatchReportNamesTheSearchsSettings) {
    auto project = ChangedSettingsProject();
    const BlindMatchList list = BlindList(*project, BlindRelationship::DirectMatch);
    for (BlindRelationship relationship : {BlindRelationship::ParentChild, BlindRelationship::DirectMatch}) {
        SCOPED_TRACE(BlindRelationshipName(relationship));
        MatchReportCase report;
        ASSERT_TRUE(BuildMatchReportCase(*project, list.Recipe(), *project->persons.GetAt(1),
                                         *project->persons.GetAt(2), relationship, report));
        const BlindSearchRecipe& recipe = list.Recipe();
        const ObservationErrors used{recipe.typing_error, recipe.dropout, recipe.drop_in};
        const std::string text = ComposeModerateReport(*project, "", report.pedigrees, report.persons,
                                                       project->databases, report.relations, &used);
        EXPECT_EQ(text.find(kSearchLine) != std::string::npos, relationship == BlindRelationship::DirectMatch)
            << text;
    }
}

TEST(DirectMatchSettings, FamilialSearchListNamesThoseOfItsDirectMatches) {
    auto project = ChangedSettingsProject();
    FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, 2);
    settings.typing_error = 0.002;
    settings.dropout = 0.2;
    settings.drop_in = 0.03;
    for (FamilialRelationship relationship : {FamilialRelationship::Cousins, FamilialRelationship::DirectMatch}) {
        SCOPED_TRACE(FamilialRelationshipName(relationship));
        FamilialMatch match;
        match.profile = 1;
        match.candidate = 2;
        match.lr = 2.0;
        match.relationship = static_cast<std::uint8_t>(relationship);
        FamilialMatchList list;
        list.Assign({match}, *project, project->persons, project->persons, settings);
        const std::string text = ComposeFamilialSearchReport(*project, list, list.Settings(), project->persons,
                                                             project->persons, 1, "DATE\n");
        const bool direct = relationship == FamilialRelationship::DirectMatch;
        EXPECT_EQ(text.find("| Dropout/Dropin/Error probabilities\n" + kSearchLine + "*---") != std::string::npos,
                  direct)
            << text;
        EXPECT_EQ(text.find("Direct/Identity matches") != std::string::npos, direct);
    }
}

}  // namespace
