#include "case/dialog_import_questions.h"
#include "io/imports/dna_table_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/engine/engine.h"
#include "core/project/import_options.h"
#include "case/new_allele_dlg.h"
#include "io/imports/dna_import.h"
#include "io/imports/import_notes.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "ui/headless/headless_host.h"

using namespace import_test;
using V = std::vector<std::string>;

TEST(DnaTableImport, PairFormIntoCasePersons) {
    auto project = StandardProject();
    ScriptedQuestions q;
    q.NewAlleleAnswer("20", 0.05);
    EXPECT_EQ(ImportDnaFile(Fixture("dna_table_pairs.txt"), q, 1, *project), kDnaTableSomeUnmatched);  // AMEL
    q.ExpectDone();
    EXPECT_TRUE(q.told.empty());
    EXPECT_EQ(q.asked_alleles, V{"D3S1358 20 (Carl)"});
    EXPECT_EQ(DescribeList(*project, project->persons),
              (V{"Anna F: D3S1358 15/16, vWA 17/18, Penta E 5/7", "Bert M: D3S1358 14/14, Penta E 12/12",
                 "Carl M: D3S1358 15/20, vWA 16/17"}));
    // The new allele is in the database at its sorted place and in both engines.
    const AlleleSystem* d3 = project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(d3->alleles.GetAt(6)->name, "20");
    EXPECT_EQ(project->GetEngine(0)->allele_counts[0], 6);
    EXPECT_EQ(project->GetEngine(1)->allele_counts[0], 6);
    EXPECT_TRUE(project->IsModified());
}

TEST(DnaTableImport, CommaFormStopsAtTheFirstEmptyLine) {
    auto project = StandardProject();
    ScriptedQuestions q;
    q.Answer("Warning: System TH01 is not in database (file dna_table_commas.txt, line 1). Abort import?", false);
    EXPECT_EQ(ImportDnaFile(Fixture("dna_table_commas.txt"), q, 2, *project), kDnaTableSomeUnmatched);
    q.ExpectDone();
    EXPECT_EQ(DescribeList(*project, project->unidentified_persons),
              (V{"S1 M: D3S1358 15/16, vWA 17/17", "S2 F: D3S1358 14/14"}));
    EXPECT_TRUE(project->persons.IsEmpty());
    // The row after the empty line is listed as not imported.
    EXPECT_EQ(q.told, V{"Not understood or not imported:\nAn empty line ends the import; line 5 after it was not "
                        "imported (file dna_table_commas.txt, line 4)"});
}

TEST(DnaTableImport, SecondImportAddsNothing) {
    auto project = StandardProject();
    ScriptedQuestions first;
    first.NewAlleleAnswer("20", 0.05);
    ImportDnaFile(Fixture("dna_table_pairs.txt"), first, 1, *project);
    const std::string before = Snapshot(*project);
    ScriptedQuestions again;
    const char* names[] = {"Anna", "Bert", "Carl"};
    for (int i = 0; i < 3; ++i)
        again.Answer(std::string("Person already exists, append new data?\nThe sample \"") + names[i] +
                         "\" (file dna_table_pairs.txt, line " + std::to_string(i + 2) + ") is " + names[i] + ".",
                     true);
    ImportDnaFile(Fixture("dna_table_pairs.txt"), again, 1, *project);
    again.ExpectDone();
    EXPECT_EQ(Snapshot(*project), before);
}

TEST(DnaTableImport, ExistingPersonTakesOnlyTheSystemsItLacks) {
    auto project = StandardProject();
    auto anna = std::make_unique<PersonRecord>("Anna", 1, false, 1, 0, -1);
    anna->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));  // D3S1358 14/15
    project->persons.Append(std::move(anna));
    TempFile file("Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n"
                  "Anna\tX\tY\t15\t16\t17\t18\t\n"
                  "Anna\tX\tY\t15\t16\t17\t18\t\n",
                  "anna.txt");
    ScriptedQuestions q;
    q.Answer("Person already exists, append new data?\nThe sample \"Anna\" (file anna.txt, line 2) is Anna.", true)
        .Answer("Person already exists, append new data?\nThe sample \"Anna\" (file anna.txt, line 3) is Anna.", false);
    ImportDnaFile(file.path(), q, 1, *project);
    q.ExpectDone();
    EXPECT_EQ(DescribeList(*project, project->persons), V{"Anna M: D3S1358 14/15, vWA 17/18"});
    // The typing left out and the refused row are listed after the import.
    EXPECT_EQ(q.told, V{std::string(kImportNotesLead) +
                        "\nThe typing 15, 16 of \"D3S1358\" was not imported: \"Anna\" already holds the typing 14, 15 "
                        "of that system (file anna.txt, line 2)"
                        "\n\"Anna\" was not imported: no new data were appended to Anna (file anna.txt, line 3)"});
}

// Every typing the import leaves out because the person keeps the one of that system she holds, or
// that an earlier row gave her, is named; one that names the alleles kept (in either order, a
// homozygote with its second allele left out) loses nothing and is not.
TEST(DnaTableImport, ATypingLeftOutIsNamed) {
    auto project = StandardProject();
    auto anna = std::make_unique<PersonRecord>("Anna", 0, false, 1, 0, -1);
    anna->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));  // D3S1358 14/15
    anna->dna.Append(std::make_unique<DnaObservation>(2, 2, 2));  // vWA 17/17
    project->persons.Append(std::move(anna));
    TempFile file("Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n"
                  "Anna\tX\tX\t15\t16\t17\t0\t\n"
                  "Bert\tX\tY\t14\t14\t18\t19\t\n"
                  "Bert\tX\tY\t14\t15\t19\t18\t\n"
                  "Anna\tX\tX\t15\t14\t\t\t\n",
                  "left.txt");
    ScriptedQuestions q;
    q.Answer("Person already exists, append new data?\nThe sample \"Anna\" (file left.txt, line 2) is Anna.", true)
        .Answer("Person already exists, append new data?\nThe sample \"Anna\" (file left.txt, line 5) is Anna.", true);
    ImportDnaFile(file.path(), q, 1, *project);
    q.ExpectDone();
    EXPECT_EQ(DescribeList(*project, project->persons),
              (V{"Anna F: D3S1358 14/15, vWA 17/17", "Bert M: D3S1358 14/14, vWA 18/19"}));
    EXPECT_EQ(q.told, V{std::string(kImportNotesLead) +
                        "\nThe typing 15, 16 of \"D3S1358\" was not imported: \"Anna\" already holds the typing 14, 15 "
                        "of that system (file left.txt, line 2)"
                        "\n\"Bert\" is the person \"Bert\" of line 3; only the systems that person lacks were imported "
                        "from this row (file left.txt, line 4)"
                        "\nThe typing 14, 15 of \"D3S1358\" was not imported: an earlier row gave \"Bert\" the "
                        "typing 14, 14 of that system (file left.txt, line 4)"});
}

// A held mixture is named by every allele it holds: a row giving two of them is a typing left out.
TEST(DnaTableImport, ATypingLeftOutBesideAHeldMixtureNamesTheMixture) {
    auto project = StandardProject();
    auto anna = std::make_unique<PersonRecord>("Anna", 0, false, 1, 0, -1);
    auto mixture = std::make_unique<DnaObservation>(1, 1, 2);
    mixture->alleles = {1, 2, 3};  // D3S1358 14/15/16
    anna->dna.Append(std::move(mixture));
    project->persons.Append(std::move(anna));
    TempFile file("Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\t\nAnna\tX\tX\t14\t15\t\n", "mix.txt");
    ScriptedQuestions q;
    q.Answer("Person already exists, append new data?\nThe sample \"Anna\" (file mix.txt, line 2) is Anna.", true);
    ImportDnaFile(file.path(), q, 1, *project);
    q.ExpectDone();
    EXPECT_EQ(q.told, V{std::string(kImportNotesLead) +
                        "\nThe typing 14, 15 of \"D3S1358\" was not imported: \"Anna\" already holds the typing 14, 15, "
                        "16 of that system (file mix.txt, line 2)"});
}

// The lists that find a person by the name as written (the unidentified persons, a reference
// family's members) find "Renée" written with é for a sample written with e and U+0301, and ask
// before appending, the two told apart; letter case still tells a new person apart there.
TEST(DnaTableImport, ListsOfNamesAsWrittenFindANameWrittenInAnotherNormalForm) {
    const std::string composed = "Ren\xC3\xA9" "e";
    for (const int kind : {2, 8}) {
        SCOPED_TRACE(kind);
        auto project = StandardProject();
        project->reference_families.Append(std::make_unique<ReferenceFamily>("Fam"));
        ItemList<PersonRecord>& list =
            kind == 2 ? project->unidentified_persons : project->reference_families.GetAt(1)->persons;
        list.Append(std::make_unique<PersonRecord>(composed, 0, false, 1, 0, -1));
        TempFile file("Sample id\tAMEL 1\tAMEL 2\tvWA 1\tvWA 2\t\n"
                      "Rene\xCC\x81" "e\tX\tX\t17\t18\t\n"
                      "REN\xC3\x89" "E\tX\tX\t16\t16\t\n",
                      "run.txt");
        ScriptedQuestions q;
        q.Answer("Person already exists, append new data?\nThe sample \"Rene\\u0301e\" (file run.txt, line 2) is " +
                     composed + ".",
                 true);
        ImportDnaFile(file.path(), q, kind, *project);
        q.ExpectDone();
        // A family's members differ in more than letter case besides: the new member takes a free name.
        const std::string upper = kind == 2 ? "REN\xC3\x89" "E" : "REN\xC3\x89" "E 2";
        EXPECT_EQ(DescribeList(*project, list), (V{composed + " F: vWA 17/18", upper + " F: vWA 16/16"}));
    }
}

TEST(DnaTableImport, AlleleEdgeCases) {
    auto project = StandardProject();
    TempFile file("Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n"
                  "Dora\tx\tx\t21\t19.1\t0\t0\t\n"   // two new alleles, the second sorting first
                  "Emil\tX\tY\t22\t15\t\n"          // cancelled first allele drops the pair
                  "Finn\tX\tX\t14\t23\t18\t\n"      // cancelled second allele drops the pair too
                  "\tX\tX\t14\t14\t\n"              // no name: nobody
                  "Gus\tX\tX\t-\t17\t*\t*\t\n");
    ScriptedQuestions q;
    q.NewAlleleAnswer("21", 0.01).NewAlleleAnswer("19.1", 0.02).NewAlleleAnswer("22", std::nullopt)
        .NewAlleleAnswer("23", std::nullopt);
    ImportDnaFile(file.path(), q, 1, *project);
    EXPECT_EQ(DescribeList(*project, project->persons),
              (V{"Dora F: D3S1358 21/19.1", "Emil M:", "Finn F:", "Gus F: D3S1358 17/17"}));
    const AlleleSystem* d3 = project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(d3->alleles.GetAt(6)->name, "19.1");
    EXPECT_EQ(d3->alleles.GetAt(7)->name, "21");
}

TEST(DnaTableImport, FamilialSearchDatabaseIsPacked) {
    auto project = StandardProject();
    ScriptedQuestions q;
    q.Answer("Warning: System TH01 is not in database (file dna_table_commas.txt, line 1). Abort import?", false);
    ImportDnaFile(Fixture("dna_table_commas.txt"), q, 4, *project);
    ASSERT_EQ(project->fs_database.GetCount(), 2);
    EXPECT_TRUE(project->fs_database.GetAt(1)->packed);
    EXPECT_EQ(Describe(*project, *project->fs_database.GetAt(1)), "S1 M: D3S1358 15/16, vWA 17/17");
}

TEST(DnaTableImport, GenderQuestionsAndTargets) {
    auto project = StandardProject();
    project->reference_families.Append(std::make_unique<ReferenceFamily>("Fam"));
    TempFile file("Sample id\tD3S1358\tvWA\n"
                  "R1\t15,16\t17,18\n");
    ScriptedQuestions q;
    ImportDnaFile(file.path(), q, 8, *project);  // the first reference family
    EXPECT_EQ(q.told, V{"No gender information in file (file import.txt, line 1)"});
    EXPECT_EQ(DescribeList(*project, project->reference_families.GetAt(1)->persons),
              V{"R1 F: D3S1358 15/16, vWA 17/18"});
}

// The gender cell of a new person: X with Y either way round is male, any other pair with a capital
// X female; a pair without a capital X stops the import with nothing imported. A lower-case x is
// the no-allele mark: "x" and "x" is skipped (the person stays female), "x" and "Y" is no entry.
TEST(DnaTableImport, GenderCells) {
    struct Case { const char* first; const char* second; int result; const char* person; };
    const Case cases[] = {
        {"X", "Y", 1, "B M: D3S1358 15/15"}, {"Y", "X", 1, "B M: D3S1358 15/15"},
        {"X", "X", 1, "B F: D3S1358 15/15"}, {"X", "x", 1, "B F: D3S1358 15/15"},
        {"x", "X", 1, "B F: D3S1358 15/15"}, {"x", "x", 1, "B F: D3S1358 15/15"},
        {"X", "5", 1, "B F: D3S1358 15/15"}, {"Y", "Y", -3, nullptr},
        {"x", "Y", -3, nullptr},             {"Y", "y", -3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        auto project = StandardProject();
        const std::string before = Snapshot(*project);
        TempFile file(std::string("Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\t\n"
                                  "A\tX\tY\t15\t16\t\n"
                                  "B\t") + c.first + "\t" + c.second + "\t15\t15\t\n");
        ScriptedQuestions q;
        EXPECT_EQ(ImportDnaFile(file.path(), q, 1, *project), c.result);
        if (c.person == nullptr) {
            EXPECT_EQ(Snapshot(*project), before);
            EXPECT_EQ(q.told.size(), 1u);
        } else {
            EXPECT_EQ(DescribeList(*project, project->persons), (V{"A M: D3S1358 15/16", c.person}));
        }
    }
}

TEST(DnaTableImport, PentaNamesMatchEitherWay) {
    auto project = StandardProject();
    EXPECT_EQ(MatchTableSystem(*project, "PENTA_E"), 4);
    EXPECT_EQ(MatchTableSystem(*project, "penta e"), 4);
    EXPECT_EQ(MatchTableSystem(*project, "VWA"), 2);
    EXPECT_EQ(MatchTableSystem(*project, "Penta D"), -1);
}

// Inputs that must leave the project exactly as it was, each with what the user is told.
TEST(DnaTableImport, MalformedInputsChangeNothing) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::pair<std::string, bool>> answers;
        int result;
        std::string told;  // start of the one message shown, or empty for none
    };
    const Case cases[] = {
        {"aborted on an unknown system", "Sample id\tAMEL 1\tAMEL 2\tTPOX 1\tTPOX 2\t\nA\tX\tY\t8\t9\t\n",
         {{"Warning: System TPOX is not in database (file table.txt, line 1). Abort import?", true}}, -1, ""},
        {"gender pair without X after a row with a new allele",
         "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\t\nA\tX\tY\t25\t15\t\nB\tY\tY\t15\t16\t\n", {}, -3,
         "table.txt, line 3: the gender cell of \"B\" holds \"Y\" and \"Y\""},
        {"header without a second field", "Sample id\n\tX\n", {}, 0,
         "Not understood or not imported:\nThe first line is no DNA table header: its second column is empty (file "
         "table.txt, line 1)"},
        {"empty file", "", {}, 0, "Not understood or not imported:\nThe file holds no DNA table (file table.txt)"},
        {"binary junk", "\x01\x02\t\t\x03<\n\xff\xfe\t,\t\n", {}, kDnaTableStopped,
         "table.txt, line 1: the control character 0x01 where names stand: this is not a text file."},
        {"header only", "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\t\n", {}, 0,
         "Not understood or not imported:\nThe DNA table holds no sample (file table.txt)"},
        {"comma cells without commas", "Sample id\tD3S1358\tvWA\nA\t15,16\t16\n", {}, -4,
         "table.txt, line 2, column 3: the cell of \"vWA\" for \"A\" holds \"16\", expected two alleles as \"12,14\""},
        {"gender cell without its comma", "Sample id\tAMEL\tvWA\nA\tX,Y\t16,17\nB\tX\t16,17\n", {}, -4,
         "table.txt, line 3, column 2: the cell of \"AMEL\""},
        // Split at its first comma, "9,3,10" read as 9 and 3.1: which commas part the alleles cannot be told.
        {"a cell of three parts", "Sample id\tD3S1358\tvWA\nA\t15,16\t16,17\nB\t15,16\t9,3,10\n", {}, -4,
         "table.txt, line 3, column 3: the cell of \"vWA\" for \"B\" holds \"9,3,10\", expected two alleles as "
         "\"12,14\". Nothing was imported."},
        {"a gender cell of three parts", "Sample id\tAMEL\tvWA\nA\tX,Y,X\t16,17\n", {}, -4,
         "table.txt, line 2, column 2: the cell of \"AMEL\" for \"A\" holds \"X,Y,X\""},
        {"short rows", "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\t\nA\tX\n", {}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = StandardProject();
        const std::string before = Snapshot(*project);
        TempFile file(c.content, "table.txt");
        ScriptedQuestions q;
        q.NewAlleleAnswer("25", 0.01);
        for (const auto& [text, yes] : c.answers) q.Answer(text, yes);
        EXPECT_EQ(ImportDnaFile(file.path(), q, 1, *project), c.result);
        q.ExpectDone();
        if (c.name == std::string("short rows")) {
            EXPECT_EQ(DescribeList(*project, project->persons), V{"A F:"});  // only the person, no typing
            continue;
        }
        EXPECT_EQ(Snapshot(*project), before);
        if (c.told.empty()) {
            EXPECT_TRUE(q.told.empty());
        } else {
            ASSERT_FALSE(q.told.empty());
            EXPECT_EQ(q.told.back().substr(0, c.told.size()), c.told);
            if (c.told.rfind("Not understood", 0) == 0) {
                EXPECT_EQ(q.told.size(), 1u);  // one message
            }
        }
    }
}

// A pair cell with one allele missing gives no typing, as the format says, and the user hears of it
// once, after the import, with the file and line of every such cell.
TEST(DnaTableImport, ACellWithOneAlleleMissingIsTold) {
    auto project = StandardProject();
    TempFile file("Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\t\n"
                  "A\tX\tY\t15\t\t17\t18\t\n"
                  "B\tX\tX\t15\t16\t \t19\t\n"
                  "C\tX\tX\t \t \t-\t-\t\n",  // nothing typed: no note
                  "cells.txt");
    ScriptedQuestions q;
    EXPECT_EQ(ImportDnaFile(file.path(), q, 1, *project), kDnaTableSomeUnmatched);  // AMEL is no system
    EXPECT_EQ(DescribeList(*project, project->persons), (V{"A M: vWA 17/18", "B F: D3S1358 15/16", "C F:"}));
    EXPECT_EQ(q.told, V{"Not understood or not imported:\n"
                        "The cell of \"D3S1358\" for \"A\" holds one allele only; that typing was not imported "
                        "(file cells.txt, line 2)\n"
                        "The cell of \"vWA\" for \"B\" holds one allele only; that typing was not imported "
                        "(file cells.txt, line 3)"});
}

// A comma-form cell that holds one allele cannot be read: the import stops at it and says where,
// instead of importing the person without that system.
TEST(DnaTableImport, CellWithoutItsCommaStopsTheImport) {
    auto project = StandardProject();
    const std::string before = Snapshot(*project);
    ScriptedQuestions q;
    q.Answer("Warning: System TH01 is not in database (file dna_table_cell_without_comma.txt, line 1). Abort "
             "import?",
             false);
    EXPECT_EQ(ImportDnaFile(Fixture("dna_table_cell_without_comma.txt"), q, 1, *project), kDnaTableBadCell);
    q.ExpectDone();
    EXPECT_EQ(q.told, V{"dna_table_cell_without_comma.txt, line 2, column 3: the cell of \"vWA\" for \"A\" holds \"17\", "
                        "expected two alleles as \"12,14\". Nothing was imported."});
    EXPECT_EQ(Snapshot(*project), before);
    // A blank cell, a lone no-allele mark and a cell of a column left out are no typing, not a fault.
    TempFile file("Sample id\tD3S1358\tvWA\tTH01\tAMEL\t\nA\t15,16\t-\t8\tX,Y\t\nB\t \t17,18\t\tX,X\t\n");
    ScriptedQuestions again;
    again.Answer("Warning: System TH01 is not in database (file import.txt, line 1). Abort import?", false);
    EXPECT_EQ(ImportDnaFile(file.path(), again, 1, *project), kDnaTableSomeUnmatched);
    EXPECT_EQ(DescribeList(*project, project->persons), (V{"A M: D3S1358 15/16", "B F: vWA 17/18"}));
}

TEST(DnaTableImport, RefusedStarts) {
    ProjectData empty;
    ScriptedQuestions q;
    EXPECT_EQ(ImportDnaFile(Fixture("dna_table_pairs.txt"), q, 1, empty), -1);
    empty.databases.Append(std::make_unique<FrequencyDatabase>("Empty"));
    EXPECT_EQ(ImportDnaFile(Fixture("dna_table_pairs.txt"), q, 1, empty), -1);
    EXPECT_EQ(q.told, (V{"Define a database before importing case DNA data",
                         "Define allele systems before importing case DNA data"}));
    EXPECT_TRUE(empty.persons.IsEmpty());
}

TEST(DnaTableImport, HeaderFieldCount) {
    EXPECT_EQ(CountHeaderFields("a\tb\tc\td"), 4);
    EXPECT_EQ(CountHeaderFields("a\t \tc\td\te"), 4);
    EXPECT_EQ(CountHeaderFields("a\tb\t\tc\td"), 2);
    EXPECT_EQ(CountHeaderFields(""), 0);
}

// The questions answered through the program's own message boxes and new-allele dialog.
TEST(DnaTableImport, QuestionsOnTheHeadlessHost) {
    using namespace ui::headless;
    auto project = StandardProject();
    project->unidentified_persons.Append(std::make_unique<PersonRecord>("Anna"));
    HeadlessHost host;
    host.script()
        .message("Person already exists, append new data?\nThe sample \"Anna\" (file dna_table_pairs.txt, line 2) is Anna.")
        .answer(ui::IDCANCEL)
        .dialog("New allele found", [](Driver& d) {
            EXPECT_EQ(d.text(IDC_NEW_ALLELE_NAME), "Name: 20");
            d.type(IDC_NEW_ALLELE_FREQUENCY, "0,05");
            d.click(IDC_NEW_ALLELE_ADD);
        })
        .message(std::string(kImportNotesLead) +
                 "\n\"Anna\" was not imported: no new data were appended to Anna (file dna_table_pairs.txt, line 2)");
    ImportOptions options;
    DialogImportQuestions questions(&options);
    EXPECT_EQ(ImportDnaFile(Fixture("dna_table_pairs.txt"), questions, 2, *project), kDnaTableSomeUnmatched);
    host.Finish();
    EXPECT_EQ(DescribeList(*project, project->unidentified_persons),
              (V{"Anna F:", "Bert M: D3S1358 14/14, Penta E 12/12", "Carl M: D3S1358 15/20, vWA 16/17"}));
    const AlleleSystem* d3 = project->GetActiveSystems()->GetAt(1);
    EXPECT_NEAR(d3->alleles.GetAt(6)->frequency, 0.05 / 1.05, 1e-12);
}

TEST(DnaTableImport, FormatQuestionsAnsweredNoReadTheTable) {
    auto project = StandardProject();
    TempFile table("Sample id\tD3S1358\tvWA\tD8S1179\nA\t15,16\t17,18\t12,13\n");
    ScriptedQuestions q;
    q.Answer("Is the file exported from Genemapper?", false);
    EXPECT_EQ(ImportDnaFile(table.path(), q, 1, *project), kDnaTableAllMatched);
    q.ExpectDone();
    EXPECT_EQ(DescribeList(*project, project->persons), V{"A F: D3S1358 15/16, vWA 17/18, D8S1179 12/13"});

    ScriptedQuestions xml;
    xml.Answer("Is the file in CODIS xml format?", false);
    EXPECT_EQ(ImportDnaFile(Fixture("codis_profiles.xml"), xml, 1, *project), kDnaTableAllMatched);
    xml.ExpectDone();
    EXPECT_EQ(project->persons.GetCount(), 1);
}

// The questions name each sample as it is, on the program's own dialogs: the new-allele question shows
// "Sample id: " and the sample escaped (a direction override acting on the text around it would read
// "Evelive"), or told apart from a sample of the file alike up to the cut; the append question names
// which of two case persons alike up to the cut the sample is.
TEST(DnaTableImport, TheQuestionsNameSamplesEscapedAndToldApart) {
    using namespace ui::headless;
    const std::string long_name = "Longname-" + std::string(36, 'x');
    auto shown = [](char letter) { return "Longname-" + std::string(21, 'x') + "..." + std::string(10, 'x') + letter; };
    auto project = StandardProject();
    for (const char letter : {'a', 'b'}) project->persons.Append(std::make_unique<PersonRecord>(long_name + letter));
    TempFile file("Sample id\tD3S1358 1\tD3S1358 2\n"
                  "Eve\xE2\x80\xAE" "evil\t21\t21\n" +
                      long_name + "b\t22\t22\n" +
                      long_name + "c\t23\t23\n" +
                      "No\xC2\xA0" "Break\t24\t24\n",
                  "names.txt");
    HeadlessHost host;
    Script& script = host.script();
    script.message("No gender information in file (file names.txt, line 1)");
    const std::vector<std::string> samples = {"Eve\\u202Eevil", shown('b'), shown('c'), "No\\u00A0Break"};
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (k == 1)
            script.message("Person already exists, append new data?\nThe sample \"" + shown('b') +
                           "\" (file names.txt, line 3) is " + shown('b') + ".")
                .answer(ui::IDOK);
        script.dialog("New allele found", [&samples, k](Driver& d) {
            EXPECT_EQ(d.text(IDC_NEW_ALLELE_SAMPLE), "Sample id: " + samples[k]);
            EXPECT_EQ(d.text(IDC_NEW_ALLELE_SYSTEM), "System: D3S1358");
            d.type(IDC_NEW_ALLELE_FREQUENCY, "0.01");
            d.click(IDC_NEW_ALLELE_ADD);
        });
    }
    ImportOptions options;
    DialogImportQuestions questions(&options);
    ImportDnaFile(file.path(), questions, 1, *project);
    host.Finish();
    ASSERT_EQ(project->persons.GetCount(), 5);
    EXPECT_EQ(project->persons.GetAt(2)->dna.GetCount(), 1);  // the second long name took the typing
    EXPECT_EQ(project->persons.GetAt(3)->name, "Eve\xE2\x80\xAE" "evil");
}
