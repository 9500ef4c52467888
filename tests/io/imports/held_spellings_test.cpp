// Imports into lists that hold two spellings of one name (older versions allowed both: "Renée" with é
// as one character and as e and U+0301, "Renée" and "RENÉE" among the case persons): a sample written
// exactly as one of them is that one; only a sample written as neither is found by the wider rule,
// and Cancel on the question leaves it out. The family imports find a family by one rule in every
// look-up.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/project/reference_family.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/codis_profiles.h"
#include "io/imports/codis_reference_families.h"
#include "io/imports/dna_import.h"
#include "io/imports/import_notes.h"
#include "io/imports/reference_family_table.h"

using namespace import_test;
using V = std::vector<std::string>;

namespace {

constexpr char kComposed[] = "Ren\xC3\xA9" "e";
constexpr char kDecomposed[] = "Rene\xCC\x81" "e";

// Answers every question alike and keeps each one asked.
class AnswerAll : public ScriptedQuestions {
public:
    explicit AnswerAll(bool yes) : yes_(yes) {}
    bool AskYesNo(const std::string& text) override { return Answer(text); }
    bool AskOkCancel(const std::string& text) override { return Answer(text); }
    std::vector<std::string> asked;

private:
    bool Answer(const std::string& text) {
        asked.push_back(text);
        return yes_;
    }
    bool yes_;
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

ItemList<PersonRecord>& TargetOf(ProjectData& project, int kind) {
    if (kind == 1) return project.persons;
    if (kind == 2) return project.unidentified_persons;
    return project.reference_families.GetAt(kind - 7)->persons;
}

}  // namespace

// Into the case, the unidentified persons and a family's members, by the DNA table, Genemapper and
// CODIS: each sample goes to the person written as it is, whichever of the two spellings comes first
// in the list, also where one file names both.
TEST(HeldSpellings, ASampleWrittenAsOneOfTwoHeldSpellingsIsThatOne) {
    const std::string table = std::string("Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n") + kDecomposed +
                              "\tX\tX\t17\t18\t\n" + kComposed + "\tX\tX\t16\t16\t\n";
    const std::string genemapper = std::string("Sample\tMarker\tAllele 1\tAllele 2\n") + kDecomposed +
                                   "\tvWA\t17\t18\n" + kComposed + "\tvWA\t16\t16\n";
    const std::string codis = std::string("<?xml version=\"1.0\"?>\n<CODISIMPORTFILE>\n") +
                              "<SPECIMEN>\n<SPECIMENID>" + kDecomposed + "</SPECIMENID>\n"
                              "<LOCUS>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>17</ALLELEVALUE>\n"
                              "<ALLELEVALUE>18</ALLELEVALUE>\n</LOCUS>\n</SPECIMEN>\n"
                              "<SPECIMEN>\n<SPECIMENID>" + kComposed + "</SPECIMENID>\n"
                              "<LOCUS>\n<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>16</ALLELEVALUE>\n"
                              "<ALLELEVALUE>16</ALLELEVALUE>\n</LOCUS>\n</SPECIMEN>\n</CODISIMPORTFILE>\n";
    const struct {
        const char* route;
        const std::string& text;
        const char* file_name;
    } routes[] = {{"DNA table", table, "spellings.txt"}, {"Genemapper", genemapper, "spellings.txt"},
                  {"CODIS", codis, "spellings.xml"}};
    for (const auto& route : routes)
        for (const int kind : {1, 2, 8}) {
            SCOPED_TRACE(std::string(route.route) + ", kind " + std::to_string(kind));
            auto project = StandardProject();
            project->reference_families.Append(std::make_unique<ReferenceFamily>("Fam"));
            ItemList<PersonRecord>& list = TargetOf(*project, kind);
            list.Append(std::make_unique<PersonRecord>(kComposed, 0, false, 1, 0, -1));
            list.Append(std::make_unique<PersonRecord>(kDecomposed, 0, false, 1, 0, -1));
            TempFile file(route.text, route.file_name);
            AnswerAll q(true);
            q.Pick({1, 2});
            ImportDnaFile(file.path(), q, kind, *project);
            EXPECT_EQ(DescribeList(*project, list),
                      (V{std::string(kComposed) + " F: vWA 16/16", std::string(kDecomposed) + " F: vWA 17/18"}));
        }
}

// A sample written as neither held spelling is offered the first person of its name by the wider
// rule; Cancel leaves it out at once, without offering the other spelling.
TEST(HeldSpellings, CancelOnTheQuestionLeavesTheSampleOut) {
    auto project = StandardProject();
    project->persons.Append(std::make_unique<PersonRecord>(kComposed, 0, false, 1, 0, -1));
    project->persons.Append(std::make_unique<PersonRecord>("REN\xC3\x89" "E", 0, false, 1, 0, -1));
    TempFile file("Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n"
                  "rene\xCC\x81" "e\tX\tX\t17\t18\t\n",
                  "cancel.txt");
    AnswerAll q(false);
    ImportDnaFile(file.path(), q, 1, *project);
    ASSERT_EQ(q.asked.size(), 1u);
    EXPECT_TRUE(EndsWith(q.asked[0], std::string(" is ") + kComposed + ".")) << q.asked[0];
    EXPECT_EQ(DescribeList(*project, project->persons),
              (V{std::string(kComposed) + " F:", "REN\xC3\x89" "E F:"}));
    ASSERT_EQ(q.told.size(), 1u);
    EXPECT_TRUE(EndsWith(q.told[0], std::string(" was not imported: no new data were appended to ") + kComposed +
                                        " (file cancel.txt, line 2)"))
        << q.told[0];
}

// A row whose family is written in another spelling than the project's family finds that family in
// every look-up: a sample named like the missing person adds to the member an older file named so,
// as a row written alike does.
TEST(HeldSpellings, TheFamilyTableFindsAFamilyByOneRuleInEveryLookUp) {
    for (const char* family_read : {"M\xC3\xBCller", "Mu\xCC\x88ller"}) {
        SCOPED_TRACE(family_read);
        auto project = StandardProject();
        auto family = std::make_unique<ReferenceFamily>("M\xC3\xBCller");
        family->persons.Append(std::make_unique<PersonRecord>("Missing person", 0, false, 1, 0, -1));
        project->reference_families.Append(std::move(family));
        TempFile file(std::string("Family id\tSample id\tD3S1358 1\tD3S1358 2\n") + family_read +
                      "\tMissing person\t15\t16\n");
        ScriptedQuestions q;
        ASSERT_TRUE(ReadReferenceFamilyTable(*project, file.path(), q));
        EXPECT_EQ(q.told, V{"Person already exists, overwrite?"});
        ASSERT_EQ(project->reference_families.GetCount(), 1);
        EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons),
                  V{"Missing person F: D3S1358 15/16"});
    }
}

// The family imports find a member as the case imports find a person: a row or specimen written as
// one of two spellings a family holds (an older file's) adds to that member.
TEST(HeldSpellings, TheFamilyImportsFindTheMemberWrittenAsTheSample) {
    const std::string table = std::string("Family id\tSample id\tvWA 1\tvWA 2\n") + kComposed + "\t" +
                              kDecomposed + "\t17\t18\n" + kComposed + "\t" + kComposed + "\t16\t16\n";
    std::string codis = "<?xml version=\"1.0\"?>\n<CODISIMPORTFILE>\n";
    for (const auto& [id, a, b] : {std::tuple{kDecomposed, "17", "18"}, std::tuple{kComposed, "16", "16"}})
        codis += std::string("<SPECIMEN>\n<SPECIMENID>") + id +
                 "</SPECIMENID>\n<SPECIMENCATEGORY>Biological Child</SPECIMENCATEGORY>\n<LOCUS>\n"
                 "<LOCUSNAME>vWA</LOCUSNAME>\n<ALLELEVALUE>" + a + "</ALLELEVALUE>\n<ALLELEVALUE>" + b +
                 "</ALLELEVALUE>\n</LOCUS>\n</SPECIMEN>\n";
    codis += "</CODISIMPORTFILE>\n";
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "CODIS families" : "family table");
        auto project = StandardProject();
        auto family = std::make_unique<ReferenceFamily>(kComposed);
        family->persons.Append(std::make_unique<PersonRecord>(kComposed, 0, false, 1, 0, -1));
        family->persons.Append(std::make_unique<PersonRecord>(kDecomposed, 0, false, 1, 0, -1));
        project->reference_families.Append(std::move(family));
        TempFile file(xml ? codis : table, xml ? "families.xml" : "families.txt");
        AnswerAll q(true);
        if (xml) ReadCodisReferenceFamilies(file.path(), q, *project);
        else ASSERT_TRUE(ReadReferenceFamilyTable(*project, file.path(), q));
        ASSERT_EQ(project->reference_families.GetCount(), 1);
        const V members = DescribeList(*project, project->reference_families.GetAt(1)->persons);
        ASSERT_GE(members.size(), 2u);
        EXPECT_EQ(V(members.begin(), members.begin() + 2),
                  (V{std::string(kComposed) + " F: vWA 16/16", std::string(kDecomposed) + " F: vWA 17/18"}));
    }
}
