#include "io/imports/reference_family_keyword.h"

#include <gtest/gtest.h>

#include "core/project/reference_family.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "project_snapshot.h"
#include "io/imports/relation_keyword.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

const std::string kHeader = "Sample id\tD3S1358 1\tD3S1358 2\tAMEL 1\tAMEL 2\n";

// Reads `body` (after the header) as the file Smith.txt; the family it made.
const ReferenceFamily* Import(ProjectData& project, const std::string& body, ScriptedQuestions& q) {
    TempFile file(kHeader + body, "Smith.txt");
    if (!ReadReferenceFamilyKeywordFile(project, file.path(), q)) return nullptr;
    return project.reference_families.GetAt(project.reference_families.GetCount());
}

bool Male(const std::string& keyword) {
    for (const char* k : {"[Father]", "[son]", "[Half-Brother]", "[Grandfather]", "[Uncle]", "[Nephew]"})
        if (keyword == k) return true;
    return false;
}

}  // namespace

TEST(ReferenceFamilyKeyword, FamilyNameDropsFolderAndExtension) {
    EXPECT_EQ(KeywordFamilyName("C:\\data\\Smith.txt"), "Smith");
    EXPECT_EQ(KeywordFamilyName("/home/case/Smith.txt"), "Smith");  // a '/' folder goes too
    EXPECT_EQ(KeywordFamilyName("Smith.txt"), "Smith");
    EXPECT_EQ(KeywordFamilyName("abc"), "");
}

TEST(ReferenceFamilyKeyword, SiblingsShareTheParentsTheFirstKeywordAdds) {
    auto project = StandardProject();
    ScriptedQuestions q;
    const ReferenceFamily* f = Import(*project, "[Sister]\nS1\t15\t16\tX\tX\n[Brother]\nS2\t14\t15\tX\tY\n", q);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, "Smith");
    EXPECT_EQ(MembersText(*f), "Father M, Mother F, S1 [Sister] F, S2 [Brother] M");
    ASSERT_EQ(f->pedigrees.GetCount(), 2);
    EXPECT_EQ(f->pedigrees.GetAt(2)->name, "Smith");
    EXPECT_EQ(RelationsText(*f->pedigrees.GetAt(2)), "2>-1 1>-1 2>3 1>3 2>4 1>4");
    EXPECT_EQ(RelationsText(*f->pedigrees.GetAt(1)), RelationsText(*f->pedigrees.GetAt(2)));
    EXPECT_EQ(Describe(*project, *f->persons.GetAt(4)), "S2 [Brother] M: D3S1358 14/15");
    EXPECT_TRUE(q.told.empty());
}

// Each row: the keyword lines (one sample after each, of the sex its keyword names) and the members
// and template relations they give. After every keyword the reference pedigree holds the template's relations.
TEST(ReferenceFamilyKeyword, KeywordTable) {
    struct Case {
        V keywords;
        std::string members;
        std::string relations;
    };
    const std::vector<Case> cases = {
        {{"[Mother]", "[Father]", "[Parent]"}, "S1 [Mother] F, S2 [Father] M, S3 [Parent] F", "1>-1 2>-1"},
        {{"[son]"}, "S1 [son] M", "-1>1"},
        {{"[Half-Brother]"}, "Parent F, S1 [Half-Brother] M", "1>-1 1>2"},
        {{"[Grandfather]"}, "Parent M, S1 [Grandfather] M", "1>-1 2>1"},
        {{"[Mother]", "[Uncle]", "[Aunt]"},
         "S1 [Mother] F, Grandfather M, Grandmother F, S2 [Uncle] M, S3 [Aunt] F",
         "1>-1 2>1 2>4 3>1 3>4 2>5 3>5"},
        {{"[Uncle]"}, "Father M, Grandfather M, Grandmother F, S1 [Uncle] M", "1>-1 2>1 2>4 3>1 3>4"},
        {{"[Direct]", "[Sister]"}, "S1 [Direct] F, Father M, Mother F, S2 [Sister] F", "1=-1 3>-1 2>-1 3>4 2>4"},
        {{"[Niece]"}, "Father M, Mother F, Father_of_Niece_Nephew M, S1 [Niece] F", "1>-1 1>3 2>-1 2>3 3>4"},
        // With a parent of the missing person present the niece still gets a sibling of the
        // missing person as her parent, sharing both its parents.
        {{"[Mother]", "[Niece]"}, "S1 [Mother] F, Father M, Father_of_Niece_Nephew M, S2 [Niece] F",
         "1>-1 2>-1 1>3 2>3 3>4"},
        {{"[Mother]", "[Father]", "[Nephew]"}, "S1 [Mother] F, S2 [Father] M, Father_of_Niece_Nephew M, S3 [Nephew] M",
         "1>-1 2>-1 1>3 2>3 3>4"},
        {{"x[Mother]"}, "", ""},  // not a keyword line: a DNA line named x[Mother]
    };
    for (const Case& c : cases) {
        auto project = StandardProject();
        ScriptedQuestions q;
        std::string body;
        for (std::size_t i = 0; i < c.keywords.size(); ++i)
            body += c.keywords[i] + "\nS" + std::to_string(i + 1) + "\t15\t16\tX\t" + (Male(c.keywords[i]) ? "Y" : "X") + "\n";
        const ReferenceFamily* f = Import(*project, body, q);
        ASSERT_NE(f, nullptr) << c.keywords[0];
        if (c.members.empty()) {
            EXPECT_EQ(f->persons.GetAt(1)->name, "x[Mother]");
            continue;
        }
        EXPECT_EQ(MembersText(*f), c.members) << c.keywords.back();
        EXPECT_EQ(RelationsText(*f->pedigrees.GetAt(2)), c.relations) << c.keywords.back();
        EXPECT_EQ(RelationsText(*f->pedigrees.GetAt(1)), c.relations) << c.keywords.back();
    }
}

TEST(ReferenceFamilyKeyword, LinkingPersonsTakeAFreeName) {
    ReferenceFamily family("F");
    family.persons.Append(std::make_unique<PersonRecord>("father"));
    family.persons.Append(std::make_unique<PersonRecord>("Father 2"));
    PedigreeRecord& t = *family.pedigrees.Append(std::make_unique<PedigreeRecord>("T"))->item;
    int sample = 3;
    ASSERT_TRUE(ApplyRelationKeyword("[Brother]", sample, t, family));
    EXPECT_EQ(sample, 5);
    EXPECT_EQ(MembersText(family), "father F, Father 2 F, Father 3 M, Mother F");
    EXPECT_EQ(RelationsText(t), "4>-1 3>-1 4>5 3>5");
}

// The reference pedigree is gathered anew from the templates: it keeps what another template holds and
// lets go of a link no template holds any more.
TEST(ReferenceFamilyKeyword, ReferencePedigreeKeepsRelationsOfOtherTemplates) {
    ReferenceFamily family("F");
    family.persons.Append(std::make_unique<PersonRecord>("A"));
    family.persons.Append(std::make_unique<PersonRecord>("B"));
    family.pedigrees.GetAt(1)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
    family.pedigrees.GetAt(1)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 0}));
    PedigreeRecord& other = *family.pedigrees.Append(std::make_unique<PedigreeRecord>("Other"))->item;
    other.relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
    PedigreeRecord& t = *family.pedigrees.Append(std::make_unique<PedigreeRecord>("T"))->item;
    int sample = 3;
    ASSERT_TRUE(ApplyRelationKeyword("[Son]", sample, t, family));
    EXPECT_EQ(RelationsText(*family.pedigrees.GetAt(1)), "1>-1 -1>3");
}

TEST(ReferenceFamilyKeyword, DanglingKeywordIsTakenBackAndTold) {
    auto project = StandardProject();
    ScriptedQuestions q;
    const ReferenceFamily* f = Import(*project, "[Sister]\n[Mother]\nS1\t15\t16\tX\tX\n[Uncle]\n", q);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(MembersText(*f), "S1 [Mother] F");
    EXPECT_EQ(RelationsText(*f->pedigrees.GetAt(2)), "1>-1");
    EXPECT_EQ(RelationsText(*f->pedigrees.GetAt(1)), "1>-1");
    EXPECT_EQ(q.told, (V{"Not understood or not imported:\n"
                         "No sample follows the relation keyword \"[Sister]\"; the relations it would add were left "
                         "out (file Smith.txt, line 2)\n"
                         "No sample follows the relation keyword \"[Uncle]\"; the relations it would add were left "
                         "out (file Smith.txt, line 5)"}));
}

TEST(ReferenceFamilyKeyword, GenderCellsWithoutXStopTheWholeImport) {
    auto project = StandardProject();
    const std::string before = Snapshot(*project);
    ScriptedQuestions q;
    q.NewAlleleAnswer("19", 0.05);
    EXPECT_EQ(Import(*project, "[Mother]\nS1\t15\t19\tX\tX\nS2\t15\t16\tY\tY\n", q), nullptr);
    EXPECT_EQ(Snapshot(*project), before);  // neither S1 nor its new allele 19
    EXPECT_EQ(q.told, (V{"Smith.txt, line 4: the gender cells of \"S2\" hold \"Y\" and \"Y\", expected X and X or X "
                         "and Y. Nothing was imported."}));
}

TEST(ReferenceFamilyKeyword, AllelesAndColumns) {
    auto project = StandardProject();
    ScriptedQuestions q;
    q.NewAlleleAnswer("13", 0.1).NewAlleleAnswer("x", std::nullopt).NewAlleleAnswer("20", std::nullopt);
    TempFile file("Sample id\tD3S1358 1\tD3S1358 2\tTPOX 1\tTPOX 2\tvWA 1\tvWA 2\n"
                  "A\t12\t0\t16\t17\t16\t17\n"     // 12 added; 12 and "0" give no typing; TPOX is no system
                  "B\t13\t15\t\t\t17\t17\n"        // 13 added before 14
                  "C\tx\t20\t\t\t-\t-\n"           // x cancelled: no question for 20, no typing
                  "D\t14\t20\t\t\t18\t*\n",        // 20 cancelled: no typing; 18 and "*": none either
                  "fam.txt");
    q.NewAlleleAnswer("12", 0.1);
    ASSERT_TRUE(ReadReferenceFamilyKeywordFile(*project, file.path(), q));
    const ReferenceFamily& f = *project->reference_families.GetAt(1);
    EXPECT_EQ(DescribeList(*project, f.persons),
              (V{"A F: vWA 16/17", "B F: D3S1358 13/15, vWA 17/17", "C F:", "D F:"}));
    EXPECT_EQ(q.asked_alleles, (V{"D3S1358 12 (A)", "D3S1358 13 (B)", "D3S1358 x (C)", "D3S1358 20 (D)"}));
    EXPECT_EQ(AlleleName(*project, 1, 1), "12");
    EXPECT_EQ(AlleleName(*project, 1, 2), "13");
    // A column that names no system loses its typings, and the user is told.
    EXPECT_EQ(q.told, V{"Not understood or not imported:\nThe column \"TPOX\" names no allele system of the database "
                        "(names must match exactly); its typings were not imported (file fam.txt, line 1)"});
}

// Columns are matched exactly: a header written in lower case loses that system's typings, and the
// user is told which column, with its file and line.
TEST(ReferenceFamilyKeyword, ALowerCaseColumnIsTold) {
    auto project = StandardProject();
    ScriptedQuestions q;
    TempFile file("Sample id\tD3S1358 1\tD3S1358 2\td8s1179 1\td8s1179 2\nA\t15\t16\t12\t13\n", "fam.txt");
    ASSERT_TRUE(ReadReferenceFamilyKeywordFile(*project, file.path(), q));
    EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons), V{"A F: D3S1358 15/16"});
    EXPECT_EQ(q.told, V{"Not understood or not imported:\nThe column \"d8s1179\" names no allele system of the "
                        "database (names must match exactly); its typings were not imported (file fam.txt, line 1)"});
}

// Keywords the import does not understand, or cannot place, are told once after the import with
// their lines; the gender column, which names no system, is not.
TEST(ReferenceFamilyKeyword, MisspeltKeywordsAreToldWithTheirLines) {
    auto project = StandardProject();
    ScriptedQuestions q;
    const ReferenceFamily* f =
        Import(*project, "[Mother]\nM\t15\t16\tX\tX\n[Sistr]\nS\t15\t15\tX\tX\n[Brothr]\nB\t16\t16\tX\tY\n", q);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(q.told, V{"Not understood or not imported:\n"
                        "The relation keyword \"[Sistr]\" is not understood or cannot be placed; the sample after it "
                        "has no relation (file Smith.txt, line 4)\n"
                        "The relation keyword \"[Brothr]\" is not understood or cannot be placed; the sample after it "
                        "has no relation (file Smith.txt, line 6)"});
    EXPECT_EQ(MembersText(*f), "M [Mother] F, S [Sistr] F, B [Brothr] M");
}

// A file of another layout, or a sample id in keyword brackets, is refused whole with its file and line.
TEST(ReferenceFamilyKeyword, AFileThatDoesNotFitIsRefused) {
    struct Case { const char* name; std::string content; std::string told; };
    const Case cases[] = {
        {"the Multiple layout",
         "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\nF1\t[Mother]\tM1\t15\t16\n",
         "The header cells \"[Relation]\" and \"Sample id\" do not name one allele system: the file does not fit "
         "this import. Nothing was imported. (file Smith.txt, line 1)"},
        {"no system in the header", "Sample id\td3s1358 1\td3s1358 2\nS1\t15\t16\n",
         "The header names no allele system of the database: the file does not fit this import. Nothing was "
         "imported. (file Smith.txt, line 1)"},
        {"a keyword as sample id", kHeader + "S1\t15\t16\tX\tX\n[Mother]\t15\t16\tX\tX\n",
         "The sample id \"[Mother]\" is a relation keyword: the file does not fit this import. Nothing was "
         "imported. (file Smith.txt, line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = StandardProject();
        const std::string before = WholeProjectSnapshot(*project);
        TempFile file(c.content, "Smith.txt");
        ScriptedQuestions q;
        EXPECT_FALSE(ReadReferenceFamilyKeywordFile(*project, file.path(), q));
        EXPECT_EQ(q.told, V{c.told});
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
    }
}

TEST(ReferenceFamilyKeyword, UnreadableFileOrEmptyHeaderOrNoDatabaseAddNothing) {
    auto project = StandardProject();
    ScriptedQuestions q;
    EXPECT_FALSE(ReadReferenceFamilyKeywordFile(*project, "/nonexistent/folder/f.txt", q));
    TempFile empty_header("\nS1\t15\t16\n");
    EXPECT_FALSE(ReadReferenceFamilyKeywordFile(*project, empty_header.path(), q));
    EXPECT_EQ(project->reference_families.GetCount(), 0);
    ProjectData bare;
    TempFile file(kHeader + "S1\t15\t16\tX\tX\n");
    EXPECT_FALSE(ReadReferenceFamilyKeywordFile(bare, file.path(), q));
    EXPECT_EQ(bare.reference_families.GetCount(), 0);
    // The file whose header is empty is left out whole, and says so.
    EXPECT_EQ(q.told, V{"Not understood or not imported:\nThe first line is no header: it is empty (file import.txt, "
                        "line 1)"});
}
