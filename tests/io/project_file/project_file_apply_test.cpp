// A project file's case enters the project through the case edits: the rules that hold for the
// windows' changes hold for a loaded case too, and nothing the engine refuses is dropped silently.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "ui/headless/headless_host.h"

namespace {

using project_file::Content;

// Three persons (mother, child, alleged father), one system of three alleles, a pedigree in which
// the alleged father is the child's father.
Content Trio() {
    Content c;
    project_file::Database db;
    db.name = "db";
    project_file::System s;
    s.name = "S";
    s.alleles = {{"1", 0.2}, {"2", 0.3}, {"3", 0.5}};
    db.systems.push_back(s);
    c.databases.push_back(db);
    c.persons = {{"Mother", 1970, false, false, 0, false, {{1, 1, 2, {1, 2}, 0, 0}}},
                 {"Child", 2000, false, true, 1, false, {{1, 1, 3, {1, 3}, 0, 0}}},
                 {"AF", 1965, false, false, 1, false, {{1, 3, 3, {3, 3}, 0, 0}}}};
    c.pedigrees = {{"Paternity", 0, 0, {{2, 1, false}}}, {"Unrelated", 0, 0, {}}};
    c.known_relations = {{0, 1, false}};
    return c;
}

bool EngineHoldsKnownRelation(const ProjectData& project, int parent, int child) {
    return pedigree_set_is_known_relation(&project.GetEngine(0)->pedigrees, parent, child) != 0;
}

TEST(ApplyContent, AKnownRelationGivenTwiceIsOneRecordAndRemovingItClearsTheLink) {
    for (bool strict : {true, false}) {
        Content c = Trio();
        c.known_relations.push_back({0, 1, false});
        ProjectData project;
        const project_file::ApplyResult result = project_file::ApplyContent(c, project, strict);
        ASSERT_EQ(result.code, 1) << result.message;
        EXPECT_TRUE(result.refusals.empty());
        ASSERT_EQ(project.known_relations.GetCount(), 1);
        ASSERT_TRUE(EngineHoldsKnownRelation(project, 0, 1));
        ASSERT_EQ(RemoveKnownRelation(project, 1), 0);
        EXPECT_EQ(project.known_relations.GetCount(), 0);
        EXPECT_FALSE(EngineHoldsKnownRelation(project, 0, 1));
    }
}

TEST(ApplyContent, APedigreeRelationGivenTwiceOrAsAKnownRelationIsHeldOnce) {
    Content c = Trio();
    c.pedigrees[0].relations.push_back({2, 1, false});
    c.pedigrees[1].relations.push_back({0, 1, false});  // the known relation, repeated
    ProjectData project;
    ASSERT_EQ(project_file::ApplyContent(c, project, true).code, 1);
    EXPECT_EQ(project.pedigrees.GetAt(1)->relations.GetCount(), 1);
    EXPECT_EQ(project.pedigrees.GetAt(2)->relations.GetCount(), 0);
    // Removing the pedigree's one record of the link clears it from the engine's pedigree too.
    ASSERT_EQ(RemovePedigreeRelation(project, 1, 1), 0);
    const Pedigree* paternity = pedigree_set_at(&project.GetEngine(0)->pedigrees, 0);
    EXPECT_EQ(paternity->father[1], -1);
}

TEST(ApplyContent, TwoTypingsOfOneSystemKeepTheLater) {
    Content c = Trio();
    c.persons[0].dna.push_back({1, 2, 2, {2, 2}, 10.0, 20.0});
    ProjectData project;
    ASSERT_EQ(project_file::ApplyContent(c, project, true).code, 1);
    const PersonRecord& mother = *project.persons.GetAt(1);
    ASSERT_EQ(mother.dna.GetCount(), 1);
    EXPECT_EQ(mother.dna.First()->item->allele1, 2);
    EXPECT_EQ(mother.dna.First()->item->peak_height2, 20.0);
    EXPECT_EQ(project.persons.GetAt(2)->engine_index, 1);
}

// Not strict (reading into the open project): what the engine refuses is left out and listed.
TEST(ApplyContent, EveryRefusalIsReported) {
    Content c = Trio();
    c.persons[1].dna.push_back({4, 1, 1, {1, 1}, 0, 0});  // no system 4
    c.pedigrees[1].relations.push_back({0, 2, false});   // the mother born after the alleged father
    c.pedigrees.push_back({"Half sibs", 0, 1, {{3, 1, false}}});  // an extra man as the child's father
    c.known_relations.push_back({7, 1, false});           // no person 7
    c.known_relations.push_back({2, 1, false});           // the alleged father: "Half sibs" cannot hold it
    ProjectData project;
    const project_file::ApplyResult result = project_file::ApplyContent(c, project, false);
    ASSERT_EQ(result.code, 1) << result.message;
    const std::vector<std::string> expected = {
        "a genotype of \"Child\" cannot be entered",
        "pedigree \"Unrelated\" cannot hold the relation 0 -> 2: the parent is not born before the child",
        "the known relation 7 -> 1 cannot be entered",
        "pedigree \"Half sibs\" contradicts the known relation 2 -> 1 and is left out",
    };
    EXPECT_EQ(result.refusals, expected);
    // Records and engine stay aligned: the pedigree the engine deleted has no record left.
    ASSERT_EQ(project.pedigrees.GetCount(), 2);
    EXPECT_EQ(project.GetEngine(0)->pedigrees.pedigree_count, 2);
    EXPECT_EQ(project.pedigrees.GetAt(2)->name, "Unrelated");
    EXPECT_EQ(project.pedigrees.GetAt(2)->relations.GetCount(), 0);
    EXPECT_EQ(project.known_relations.GetCount(), 2);
    EXPECT_EQ(project.persons.GetAt(2)->dna.GetCount(), 1);

    // Strict, the same content stops at the first refusal with its message.
    ProjectData fresh;
    const project_file::ApplyResult strict = project_file::ApplyContent(c, fresh, true);
    EXPECT_EQ(strict.code, -1);
    EXPECT_EQ(strict.message, "Malformed project file: a genotype of \"Child\" cannot be entered");
}

}  // namespace

namespace {

// A familial-search profile whose typing names a position the packed storage cannot hold is refused
// with a message, never stored cut down to another allele.
TEST(ApplyContent, AProfilePositionAboveThePackedRangeIsRefused) {
    Content c = Trio();
    c.familial_database.Add("Big", 0, false);
    const int fits[2] = {1, 2};
    c.familial_database.AddTyping(1, fits);
    const int above[2] = {1, 65537};
    c.familial_database.AddTyping(1, above);
    ProjectData project;
    const project_file::ApplyResult result = project_file::ApplyContent(c, project, true);
    EXPECT_EQ(result.code, -1);
    EXPECT_NE(result.message.find("\"Big\""), std::string::npos);
    EXPECT_EQ(project.fs_database.GetCount(), 0);

    Content fitting = Trio();
    fitting.familial_database.Add("Small", 0, false);
    fitting.familial_database.AddTyping(1, fits);
    ProjectData other;
    ASSERT_EQ(project_file::ApplyContent(fitting, other, true).code, 1);
    ASSERT_EQ(other.fs_database.GetCount(), 1);
    EXPECT_EQ(other.fs_database.GetAt(1)->packed_entries.ToVectors(), (std::vector<std::vector<int>>{{1, 1, 2}}));
}

}  // namespace
