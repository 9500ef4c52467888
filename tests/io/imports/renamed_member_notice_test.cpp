// A family import that holds a sample under another name than the file gives it says so, naming the
// name the member is held under: a relation keyword the table reader does not understand becomes part
// of the name ("Longname-...a [Bar]"), and a namesake among the members gives a number. Names alike up
// to the cut show the part that tells them apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/reference_family_keyword.h"
#include "io/imports/reference_family_table.h"

using namespace import_test;
using V = std::vector<std::string>;

TEST(RenamedMemberNotice, TheNoticeNamesTheNameTheMemberIsHeldUnder) {
    const std::string long_name = "Longname-" + std::string(36, 'x') + "a";  // 46 characters
    // As the notice shows it beside the name it is held as: its start, "...", the last ten characters.
    const std::string long_shown = "Longname-" + std::string(21, 'x') + "..." + std::string(9, 'x') + "a";
    const std::string table_head = "Family id\t[Relation]\tSample id\tD3S1358 1\tD3S1358 2\n";
    const std::string keyword_head = "Sample id\tD3S1358 1\tD3S1358 2\n";
    struct Case {
        const char* what;
        bool keyword_file;
        std::string body;
        std::vector<std::string> members;  // of the one family read
        std::string notice;                // the notes message
    };
    const std::vector<Case> cases = {
        {"a long sample with a keyword the reader does not understand", false,
         table_head + "F\t[Bar]\t" + long_name + "\t15\t16\n",
         {long_name + " [Bar]"},
         "Not understood or not imported:\nThe relation \"[Bar]\" of \"" + long_shown +
             "\" is not understood or cannot be placed; the sample has no relation and is held as \"" + long_shown +
             " [Bar]\" (file fam.txt, line 2)"},
        {"a short sample with a misspelt keyword", false, table_head + "F\t[Sistr]\tS1\t15\t16\n",
         {"S1 [Sistr]"},
         "Not understood or not imported:\nThe relation \"[Sistr]\" of \"S1\" is not understood or cannot be placed; "
         "the sample has no relation and is held as \"S1 [Sistr]\" (file fam.txt, line 2)"},
        // The blank the empty relation would add is no part of a member's name: nothing to tell.
        {"an empty relation cell leaves the name as it is", false, table_head + "F\t\tM1\t15\t16\n", {"M1"}, ""},
        {"a keyword the template already holds leaves the name as it is", false,
         table_head + "F\t[Mother]\tM1\t15\t16\nF\t[Sistr]\tS1\t15\t15\n",
         {"M1", "S1"},
         "Not understood or not imported:\nThe relation \"[Sistr]\" of \"S1\" is not understood or cannot be placed; "
         "the sample has no relation (file fam.txt, line 3)"},
        {"a keyword file's namesake gets a number", true, keyword_head + "S1\t15\t16\nS1\t15\t15\n", {"S1", "S1 2"},
         "Not understood or not imported:\nThe sample \"S1\" is held as \"S1 2\" (file fam.txt, line 3)"},
        {"a keyword file's long namesake", true, keyword_head + long_name + "\t15\t16\n" + long_name + "\t15\t15\n",
         {long_name, long_name + " 2"},
         "Not understood or not imported:\nThe sample \"" + long_shown + "\" is held as \"" + long_shown +
             " 2\" (file fam.txt, line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = StandardProject();
        TempFile file(c.body, "fam.txt");
        ScriptedQuestions q;
        ASSERT_TRUE(c.keyword_file ? ReadReferenceFamilyKeywordFile(*project, file.path(), q)
                                   : ReadReferenceFamilyRelationTable(*project, file.path(), q));
        ASSERT_EQ(project->reference_families.GetCount(), 1);
        V members;
        for (const PersonRecord& person : project->reference_families.GetAt(1)->persons) members.push_back(person.name);
        EXPECT_EQ(members, c.members);
        EXPECT_EQ(q.told, c.notice.empty() ? V{} : V{c.notice});
    }
}
