// Notices and refusals that quote a name cut it after 40 characters, never inside a character: a
// member, a relation and a sample named "x" and thirty "Å" (61 bytes) are quoted whole, where a cut
// at 40 bytes left a broken byte ("...ÅÅ\xC3...").

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dvi_test_support.h"
#include "io/imports/import_temp_file.h"
#include "io/imports/import_test_support.h"
#include "io/imports/reference_family_table.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_writer.h"
#include "project_round_trip.h"

using namespace dvi_test;

namespace {

std::string Times(int n, const std::string& piece) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// Whether `text` is well-formed UTF-8 (no sequence cut short, no stray continuation byte).
bool WellFormedUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The names tried: "x" and thirty "Å" (31 characters, 61 bytes), twenty-one "€" (63 bytes), and a
// name longer than 40 characters, cut after its fortieth.
struct Name {
    std::string name;
    std::string quoted;  // as a message shows it
};

std::vector<Name> Names() {
    return {{"x" + Times(30, "Å"), "x" + Times(30, "Å")},
            {"Ø" + Times(20, "€"), "Ø" + Times(20, "€")},
            {Times(45, "å"), Times(40, "å") + "..."}};
}

// A DVI project whose family "F" has one typed member, Father, and the template "T" makes him the
// missing person's father.
std::unique_ptr<ProjectData> FatherFamily() {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V", 1, {{1, 1, 3}});
    AddFamily(*project, "F", {{"Father", 1, {{1, 1, 2}}}}, {{1, -1}}, {{"T", {{1, -1}}}});
    project->SetMode(2);
    return project;
}

}  // namespace

TEST(MessageNames, TheFamilyMemberNoticeQuotesWholeCharacters) {
    for (const Name& n : Names()) {
        SCOPED_TRACE(n.name);
        auto project = MakeDviProject({{"S1", Equifrequent(10)}});
        AddUnidentified(*project, "V", 1, {{1, 1, 3}});
        // No relation names them: a relation naming a name two members bear is refused, not told.
        AddFamily(*project, "F", {{n.name, 1, {{1, 1, 2}}}, {n.name, 0, {}}}, {}, {{"T", {}}});
        project->SetMode(2);
        std::string told;
        ASSERT_EQ(ReadingRefusal(ProjectFileText(*project), &told), "");
        EXPECT_NE(told.find(": member \"" + n.quoted + "\" of family \"F\" is held as \""), std::string::npos) << told;
        EXPECT_TRUE(WellFormedUtf8(told)) << told;
    }
}

TEST(MessageNames, TheReadersRefusalQuotesWholeCharacters) {
    for (const Name& n : Names()) {
        SCOPED_TRACE(n.name);
        auto project = FatherFamily();
        std::string text = ProjectFileText(*project);
        const std::size_t at = text.rfind("Parent= Father\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 15, "Parent= " + n.name + "\n");
        std::string told;
        const std::string refusal = ReadingRefusal(text, &told);
        EXPECT_NE(refusal.find("expected a person of family \"F\" or Missing person, found \"" + n.quoted + "\""),
                  std::string::npos)
            << refusal;
        EXPECT_TRUE(WellFormedUtf8(refusal)) << refusal;
    }
}

TEST(MessageNames, AnImportNoticeQuotesWholeCharacters) {
    for (const Name& n : Names()) {
        SCOPED_TRACE(n.name);
        auto project = FatherFamily();
        import_test::ScriptedQuestions q;
        TempFile table("Family id\t[Relation]\tSample id\tS1 1\tS1 2\nF\t[Nobody]\t" + n.name + "\t1\t4\n",
                       "relations.txt");
        ASSERT_TRUE(ReadReferenceFamilyRelationTable(*project, table.path(), q));
        ASSERT_FALSE(q.told.empty());
        EXPECT_NE(q.told.back().find("\"[Nobody]\" of \"" + n.quoted + "\" is not understood"), std::string::npos)
            << q.told.back();
        for (const std::string& told : q.told) EXPECT_TRUE(WellFormedUtf8(told)) << told;
    }
}
