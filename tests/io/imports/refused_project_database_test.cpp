// A project file given to the database import that the project reader refuses is reported as a
// failure, with the reader's result, and leaves the open project as it was.
#include <gtest/gtest.h>

#include "../../project_snapshot.h"
#include "core/project/import_options.h"
#include "io/imports/frequency_table.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "ui/headless/headless_host.h"

using namespace import_test;

TEST(RefusedProjectDatabase, ImportReportsTheReadersRefusal) {
    const std::string head =
        "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2\n\"\"\n0\n\"Known relations\"\n0\n0\n0\n0\n"
        "#FALSE# (#Databases: 1 ;Theta/Kinship/Fst: 0 )\n1\n#TRUE#\n\"db\"\n\"S\"\n0\n0\n0\n0\n2\n0.1\n0.1\n0.0\n0.0\n"
        "#FALSE#\n0\n2\t(DatabaseSize = 2500 , Dropout probability = 0 , Minor allele frequency = 0 )\n";
    const struct { std::string text; int result; } cases[] = {
        {head + "\"12\"\n0.5\n\"12\"\n0.5\n", kDatabaseImportAborted},  // one allele twice
        {head + "\"12\"\n0.5\n", kDatabaseImportFailed},                  // cut short
    };
    for (const auto& c : cases) {
        ui::headless::HeadlessHost host;
        host.message_pilot = [](const std::string&, unsigned) { return ui::IDOK; };
        TempFile file(c.text, "other.gnr");
        auto project = StandardProject();
        const std::string before = WholeProjectSnapshot(*project);
        ScriptedQuestions q;
        EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), c.result);
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
        const std::vector<std::string> shown = host.transcript().Texts("message");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("other.gnr, line 30"), std::string::npos) << shown[0];
    }
}
