// The one rule for a DVI template: what the search can build, judged as the engine judges the
// template with its direct reference, or the missing person with the sex the template asks of it,
// in the missing person's place. Each case gives the members (name, sex, year of birth, child mark), the
// template's extra persons and relations, and what the rule says, "" when the template stands.

#include "core/project/template_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Member {
    const char* name;
    int sex;   // 1 male, 0 female, -1 not known yet
    int year;  // -1 not known
    bool is_child = false;
};

struct Case {
    const char* what;
    std::vector<Member> members;
    int extra_females;
    int extra_males;
    std::vector<RelationRecord> relations;
    const char* said;
};

std::string Said(const Case& c) {
    TemplateFacts facts;
    for (const Member& m : c.members) facts.members.push_back({m.sex, m.year, m.is_child});
    facts.extra_females = c.extra_females;
    facts.extra_males = c.extra_males;
    facts.relations = c.relations;
    const std::optional<TemplateProblem> problem = FindTemplateProblem(facts);
    if (!problem) return {};
    const int n = static_cast<int>(c.members.size());
    return TemplateProblemText(*problem, facts, [&](int position) -> std::string {
        if (position == -1) return "Missing person";
        if (position >= 1 && position <= n) return c.members[static_cast<std::size_t>(position - 1)].name;
        return "extra " + std::to_string(position - n);
    });
}

}  // namespace

TEST(TemplateRule, SaysWhatTheSearchCannotBuild) {
    const Case cases[] = {
        {"father and mother", {{"Father", 1, 1950}, {"Mother", 0, 1952}}, 0, 0, {{1, -1, 0}, {2, -1, 0}}, ""},
        {"two fathers", {{"Father", 1, -1}, {"Uncle", 1, -1}}, 0, 0, {{1, -1, 0}, {2, -1, 0}},
         "the relation \"Uncle\" -> \"Missing person\" is refused: the child has another father"},
        {"a third parent beside the missing person", {{"Father", 1, -1}, {"Mother", 0, -1}, {"Child", 0, -1}}, 0, 0,
         {{-1, 3, 0}, {1, 3, 0}, {2, 3, 0}},
         "the relation \"Mother\" -> \"Child\" is refused: the child has two parents already"},
        {"a cycle through the missing person", {{"Father", 1, -1}, {"Son", 1, -1}}, 0, 0,
         {{1, -1, 0}, {-1, 2, 0}, {2, 1, 0}},
         "the relation \"Son\" -> \"Father\" is refused: the child is an ancestor of the parent"},
        // Years of birth, as the engine reads them; the missing person's is not known.
        {"a parent born after the child", {{"Mother", 0, 1980}, {"Daughter", 0, 1970}}, 0, 0,
         {{1, 2, 0}, {1, -1, 0}},
         "the relation \"Mother\" -> \"Daughter\" is refused: the parent is not born before the child"},
        {"a parent born in the child's year", {{"Mother", 0, 1970}, {"Daughter", 0, 1970}}, 0, 0, {{1, 2, 0}},
         "the relation \"Mother\" -> \"Daughter\" is refused: the parent is not born before the child"},
        {"a parent born before the child", {{"Mother", 0, 1950}, {"Daughter", 0, 1970}}, 0, 0,
         {{1, 2, 0}, {1, -1, 0}}, ""},
        // A member marked as a child is never a parent, of a member or of the missing person.
        {"a parent marked as a child", {{"Mother", 0, -1, true}, {"Daughter", 0, -1}}, 0, 0, {{1, 2, 0}},
         "the relation \"Mother\" -> \"Daughter\" is refused: the parent is marked as a child"},
        {"the missing person's parent marked as a child", {{"Father", 1, -1, true}}, 0, 0, {{1, -1, 0}},
         "the relation \"Father\" -> \"Missing person\" is refused: the parent is marked as a child"},
        {"a child marked as a child", {{"Son", 1, -1, true}}, 0, 0, {{-1, 1, 0}}, ""},
        {"a direct reference marked as a child in the missing person's place of a parent",
         {{"Sample", 0, -1, true}, {"Son", 1, -1}}, 0, 0, {{-1, 2, 0}, {1, -1, 1}},
         "the relation \"Missing person\" -> \"Son\" is refused: the parent is marked as a child once the direct "
         "reference \"Sample\" stands in the missing person's place"},
        // The missing person is a mother where her first child's other parent is a man: a second
        // child with a woman would have two mothers.
        {"the missing person's co-parents of both sexes",
         {{"Father", 1, -1}, {"Aunt", 0, -1}, {"Son", 1, -1}, {"Niece", 0, -1}}, 0, 0,
         {{-1, 3, 0}, {1, 3, 0}, {-1, 4, 0}, {2, 4, 0}},
         "the relation \"Aunt\" -> \"Niece\" is refused: the child has another mother"},
        {"an extra person as the missing person's co-parent", {{"Son", 1, -1}, {"Daughter", 0, -1}}, 1, 1,
         {{-1, 1, 0}, {4, 1, 0}, {-1, 2, 0}, {3, 2, 0}},
         "the relation \"extra 1\" -> \"Daughter\" is refused: the child has another mother"},
        // The direct reference stands in the missing person's place in the template's reference. A
        // member named like the missing person is marked as a member.
        {"a direct reference that is the missing person's mother", {{"missing person", 0, -1}, {"Daughter", 0, -1}}, 0,
         0, {{1, -1, 0}, {-1, 2, 0}, {1, -1, 1}},
         "the relation \"missing person\" (member) -> \"Missing person\" is refused: the parent and the child are one "
         "person once the direct reference \"missing person\" (member) stands in the missing person's place"},
        {"a direct reference that is the mother of the missing person's father",
         {{"anna", 0, -1}, {"Father", 1, -1}}, 0, 0, {{1, 2, 0}, {2, -1, 0}, {-1, 1, 1}},
         "the relation \"Father\" -> \"Missing person\" is refused: the child is an ancestor of the parent once the "
         "direct reference \"anna\" stands in the missing person's place"},
        {"a direct reference of the co-parent's sex", {{"Father", 1, -1}, {"Child", 0, -1}, {"Brother", 1, -1}}, 0, 0,
         {{-1, 2, 0}, {1, 2, 0}, {3, -1, 1}},
         "the relation \"Father\" -> \"Child\" is refused: the child has another father once the direct reference "
         "\"Brother\" stands in the missing person's place"},
        {"a direct reference born after the missing person's child", {{"Sample", 0, 1990}, {"Son", 1, 1970}}, 0, 0,
         {{-1, 2, 0}, {1, -1, 1}},
         "the relation \"Missing person\" -> \"Son\" is refused: the parent is not born before the child once the direct "
         "reference \"Sample\" stands in the missing person's place"},
        {"a direct reference who is no relative", {{"Father", 1, -1}, {"Sample", 0, -1}}, 0, 0,
         {{1, -1, 0}, {2, -1, 1}, {-1, 2, 1}}, ""},
        {"a direct match of two members", {{"Father", 1, -1}, {"Sample", 1, -1}}, 0, 0, {{1, -1, 0}, {1, 2, 1}}, ""},
        {"two direct references", {{"Sample", 0, -1}, {"Toothbrush", 0, -1}}, 0, 0, {{1, -1, 1}, {-1, 2, 1}},
         "more than one member is marked as a direct reference of the missing person"},
        {"a direct match with an extra person", {{"Father", 1, -1}}, 1, 0, {{2, -1, 1}},
         "a direct match names an extra person, who has no DNA"},
        {"a relation naming no one", {{"Father", 1, -1}}, 0, 1, {{1, -1, 0}, {3, -1, 0}}, "a relation names no person"},
        // A sample whose sex is not known yet: the template stands when some sex builds it.
        {"a second parent of either sex", {{"Father", 1, -1}, {"Sample", -1, -1}}, 0, 0, {{1, -1, 0}, {2, -1, 0}}, ""},
        {"a third parent of any sex", {{"Father", 1, -1}, {"Mother", 0, -1}, {"Sample", -1, -1}}, 0, 0,
         {{1, -1, 0}, {2, -1, 0}, {3, -1, 0}},
         "the relation \"Sample\" -> \"Missing person\" is refused: the child has two parents already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Said(c), c.said);
    }
}

// The sex the search gives the missing person: the other sex than its first child's other parent.
TEST(TemplateRule, MissingPersonTakesTheOtherSexThanItsFirstCoParent) {
    TemplateFacts facts;
    facts.members = {{1, -1}, {0, -1}, {0, -1}};
    facts.extra_females = 1;
    EXPECT_EQ(TemplateMissingPersonSex(facts), 0);  // no child: a woman
    facts.relations = {{-1, 3, 0}, {4, 3, 0}, {1, 3, 0}};
    EXPECT_EQ(TemplateMissingPersonSex(facts), 1);  // the extra female comes first
    facts.relations = {{-1, 3, 1}, {1, 3, 0}};
    EXPECT_EQ(TemplateMissingPersonSex(facts), 0);  // a direct match is no child
    facts.relations = {{-1, 3, 0}, {1, 3, 0}};
    EXPECT_EQ(TemplateMissingPersonSex(facts), 0);
}
