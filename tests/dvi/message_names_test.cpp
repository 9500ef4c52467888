// Notices and refusals that quote a name cut it after 40 characters, never inside a character: a
// member, a relation and a sample named "x" and thirty "Å" (61 bytes) are quoted whole, where a cut
// at 40 bytes left a broken byte ("...ÅÅ\xC3..."). A name that would act on the notice (a direction
// override, a control character) shows escaped, bytes that are not UTF-8 as U+FFFD, and two names one
// notice names together never look alike unless they are.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/project/family_edit.h"
#include "dvi_test_support.h"
#include "io/imports/dna_import.h"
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
// name longer than 40 characters, cut after its fortieth (beside a name alike up to the cut, its
// start and the stretch that tells them apart).
struct Name {
    std::string name;
    std::string quoted;       // as a message shows it
    std::string beside_held;  // as the member notice shows it beside the name it is held as, "name 2"
};

// Pairs of names that one notice names together, and how it shows them: the second is read where the
// first is held (a member or a person of that name ignoring letter case).
struct NamePair {
    const char* what;
    std::string held;
    std::string read;
    std::string held_shown;
    std::string read_shown;
};

const std::string kOverride = "\xE2\x80\xAE";  // U+202E, right-to-left override
const std::string kForty5(45, 'A');

std::vector<NamePair> AlikePairs() {
    const std::string start = std::string(30, 'A') + "..." + std::string(10, 'A');
    return {
        {"the right-to-left override", "Child " + kOverride + "rehtaF", "child " + kOverride + "rehtaF",
         "Child \\u202ErehtaF", "child \\u202ErehtaF"},
        {"a control character", "Fa\x07ther", "FA\x07THER", "Fa\\x07ther", "FA\\x07THER"},
        {"alike up to character 40", kForty5 + "x", kForty5 + "X", start + "x", start + "X"},
    };
}

std::vector<Name> Names() {
    return {{"x" + Times(30, "Å"), "x" + Times(30, "Å"), "x" + Times(30, "Å")},
            {"Ø" + Times(20, "€"), "Ø" + Times(20, "€"), "Ø" + Times(20, "€")},
            {Times(45, "å"), Times(40, "å") + "...", Times(30, "å") + "..." + Times(10, "å")}};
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
        EXPECT_NE(told.find(": member \"" + n.beside_held + "\" of family \"F\" is held as \"" + n.beside_held + " 2\""),
                  std::string::npos)
            << told;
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

// The reader holds a member whose name another member has in some letter case under a new name, and
// says so naming both: "member "X" ... is held as "X 2"". Names alike up to the cut differ in the
// notice; a direction override or a control character shows escaped.
TEST(MessageNames, TheReadersMemberNoticeShowsBothNamesApart) {
    const std::vector<NamePair> pairs = AlikePairs();
    // As the notice shows the second member's name and the name it is held as.
    const std::pair<std::string, std::string> shown[] = {
        {"child \\u202ErehtaF", "child \\u202ErehtaF 2"},
        {"FA\\x07THER", "FA\\x07THER 2"},
        {std::string(30, 'A') + "..." + std::string(9, 'A') + "X", std::string(30, 'A') + "..." + std::string(9, 'A') + "X 2"},
    };
    ASSERT_EQ(pairs.size(), std::size(shown));
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const NamePair& n = pairs[k];
        SCOPED_TRACE(n.what);
        auto project = MakeDviProject({{"S1", Equifrequent(10)}});
        AddUnidentified(*project, "V", 1, {{1, 1, 3}});
        AddFamily(*project, "F", {{n.held, 1, {{1, 1, 2}}}, {n.read, 0, {}}}, {}, {{"T", {}}});
        project->SetMode(2);
        std::string told;
        ASSERT_EQ(ReadingRefusal(ProjectFileText(*project), &told), "");
        EXPECT_NE(told.find(": member \"" + shown[k].first + "\" of family \"F\" is held as \"" + shown[k].second + "\""),
                  std::string::npos)
            << told;
        EXPECT_EQ(told.find(kOverride), std::string::npos) << told;
        EXPECT_EQ(told.find('\x07'), std::string::npos) << told;
    }
}

// The family edit refuses a member name another member has in some letter case, naming both; bytes
// that are not UTF-8 (a name typed in another encoding) show as U+FFFD.
TEST(MessageNames, TheFamilyEditsRefusalShowsBothNamesApart) {
    std::vector<NamePair> pairs = AlikePairs();
    pairs.push_back({"bytes that are not UTF-8", "Fa\xFFther", "FA\xFFTHER", "Fa\xEF\xBF\xBDther", "FA\xEF\xBF\xBDTHER"});
    for (const NamePair& n : pairs) {
        SCOPED_TRACE(n.what);
        auto project = MakeDviProject({{"S1", Equifrequent(10)}});
        ReferenceFamily& family = AddFamily(*project, "F", {{n.held, 1, {{1, 1, 2}}}, {"Mother", 0, {}}}, {}, {{"T", {}}});
        FamilyEdit edit(family);
        edit.RenameMember(2, n.read);
        EXPECT_EQ(edit.Apply(), "Members of a reference family must differ in more than letter case: \"" + n.read_shown +
                                    "\" and \"" + n.held_shown + "\" in family \"F\"");
        EXPECT_EQ(family.persons.GetAt(2)->name, "Mother");
    }
}

// A DNA table import meeting a case person under another spelling asks whether to append, naming the
// sample as read and the person as held; refused, the note after the import names both again.
TEST(MessageNames, TheImportsAppendQuestionShowsBothNamesApart) {
    for (const NamePair& n : AlikePairs()) {
        SCOPED_TRACE(n.what);
        if (n.read.find('\x07') != std::string::npos) continue;  // a table holding a control character is refused
        auto project = import_test::StandardProject();
        project->persons.Append(std::make_unique<PersonRecord>(n.held, 1, false, 1, 0, -1));
        TempFile table("Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\t\n" + n.read + "\tX\tY\t15\t16\t\n",
                       "table.txt");
        import_test::ScriptedQuestions q;
        q.Answer("Person already exists, append new data?\nThe sample \"" + n.read_shown +
                     "\" (file table.txt, line 2) is " + n.held_shown + ".",
                 false);
        ImportDnaFile(table.path(), q, 1, *project);
        q.ExpectDone();
        ASSERT_FALSE(q.told.empty());
        EXPECT_NE(q.told.back().find("\"" + n.read_shown + "\" was not imported: no new data were appended to " +
                                 n.held_shown + " (file table.txt, line 2)"),
                  std::string::npos)
            << q.told.back();
    }
}
