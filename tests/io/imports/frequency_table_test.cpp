#include "case/dialog_import_questions.h"
#include "io/imports/frequency_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/engine/engine.h"
#include "core/project/import_options.h"
#include "import_temp_file.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "project_snapshot.h"
#include "import_test_support.h"
#include "ui/headless/headless_host.h"

using namespace import_test;

namespace {

// "D3S1358: 14=0.1 15=0.2" for every system of database n.
std::string DatabaseText(const ProjectData& project, int n) {
    std::ostringstream out;
    for (const AlleleSystem& s : project.databases.GetAt(n)->systems) {
        out << s.name << ":";
        for (const AlleleRecord& a : s.alleles) out << " " << a.name << "=" << a.frequency;
        out << "\n";
    }
    return out.str();
}

std::unique_ptr<ProjectData> EmptyDatabaseProject() {
    auto project = std::make_unique<ProjectData>();
    project->databases.Append(std::make_unique<FrequencyDatabase>("Database"));
    project->active_database = 1;
    return project;
}

}  // namespace

TEST(FrequencyTable, CommaDecimalMarksCountsAndBlocksWithoutEmptyLines) {
    auto project = EmptyDatabaseProject();
    ScriptedQuestions q;
    DefaultMutationSettings defaults;
    defaults.male_rate = 0.002;
    EXPECT_EQ(ImportDatabaseFile(defaults, *project, Fixture("frequencies_comma.txt"), 1, q), kDatabaseTableRead);
    EXPECT_EQ(q.told, std::vector<std::string>{"Not understood or not imported:\nThe frequency of allele \"18\" in system "
                                               "\"vWA\" is \"0,0\": an allele of frequency zero is not imported (file "
                                               "frequencies_comma.txt, line 9)"});
    EXPECT_EQ(DatabaseText(*project, 1),
              "D3S1358: 14=0.1 15=0.2 16=0.3 17=0.4\n"
              "vWA: OL=0.111111 16=0.222222 17=0.666667\n"  // counts 2, 4, 12; 18 with 0,0 left out
              "TH01: 6=0.25 9.3=0.125 10=0.625\n");
    // Every system is registered once in each engine, with its mutation settings.
    EXPECT_EQ(project->GetEngine(0)->system_count, 3);
    EXPECT_EQ(project->GetEngine(1)->system_count, 3);
    EXPECT_EQ(project->GetActiveSystems()->GetAt(2)->male_rate, 0.002);
    EXPECT_EQ(project->GetActiveSystems()->GetAt(2)->male_model, 1);
}

TEST(FrequencyTable, ExportThenImportGivesTheSameDatabase) {
    auto project = StandardProject();
    project->GetActiveSystems()->GetAt(2)->alleles.GetAt(1)->name = "OL";
    project->GetActiveSystems()->GetAt(2)->alleles.GetAt(1)->frequency = 0.0001;
    ASSERT_TRUE(project->ReloadSystems());
    TempFile file("");
    ASSERT_EQ(ExportDatabaseFile(file.path(), *project), 1);

    auto copy = EmptyDatabaseProject();
    ScriptedQuestions q;
    ASSERT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *copy, file.path(), 1, q), kDatabaseTableRead);
    const ItemList<AlleleSystem>& a = *project->GetActiveSystems();
    const ItemList<AlleleSystem>& b = *copy->GetActiveSystems();
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int s = 1; s <= a.GetCount(); ++s) {
        SCOPED_TRACE(a.GetAt(s)->name);
        EXPECT_EQ(a.GetAt(s)->name, b.GetAt(s)->name);
        ASSERT_EQ(a.GetAt(s)->alleles.GetCount(), b.GetAt(s)->alleles.GetCount());
        for (int k = 1; k <= a.GetAt(s)->alleles.GetCount(); ++k) {
            EXPECT_EQ(a.GetAt(s)->alleles.GetAt(k)->name, b.GetAt(s)->alleles.GetAt(k)->name);
            EXPECT_NEAR(a.GetAt(s)->alleles.GetAt(k)->frequency, b.GetAt(s)->alleles.GetAt(k)->frequency,
                        1e-5 * a.GetAt(s)->alleles.GetAt(k)->frequency);  // six digits written
        }
    }
    // The table itself round-trips exactly.
    TempFile again("");
    ASSERT_EQ(ExportDatabaseFile(again.path(), *copy), 1);
    std::ifstream x(file.path()), y(again.path());
    std::stringstream xs, ys;
    xs << x.rdbuf();
    ys << y.rdbuf();
    EXPECT_EQ(xs.str(), ys.str());
    EXPECT_EQ(xs.str().substr(0, 12), "D3S1358\n14\t0");
}

TEST(FrequencyTable, SortingAndCommas) {
    auto project = EmptyDatabaseProject();
    TempFile file("Sys\n10\t1\n9\t1\n9.3\t1\nOL\t1\nY\t1\nX\t1\n\nComma\n1,1\t1\n2,2\t1\n", "freq.txt");
    ScriptedQuestions q;  // a comma is a decimal mark: nothing to ask, the user is told
    ASSERT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), 0);
    q.ExpectDone();
    EXPECT_EQ(DatabaseText(*project, 1),
              "Sys: OL=0.166667 X=0.166667 Y=0.166667 9=0.166667 9.3=0.166667 10=0.166667\n"
              "Comma: 1.1=0.5 2.2=0.5\n");
    ASSERT_EQ(q.told.size(), 1u);
    EXPECT_NE(q.told[0].find("freq.txt, line 10: allele \"1,1\" of \"Comma\" is held as \"1.1\""), std::string::npos)
        << q.told[0];
    EXPECT_NE(q.told[0].find("freq.txt, line 11: allele \"2,2\""), std::string::npos) << q.told[0];
}

TEST(FrequencyTable, DuplicateAllele) {
    TempFile file("A\n12\t0.5\n13\t0.5\n\nB\n12\t0.1\n12\t0.2\n13\t0.7\n");
    auto skip = EmptyDatabaseProject();
    ScriptedQuestions no;
    no.Answer("Detected duplicate alleles, abort import? (file import.txt, line 7)", false);
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *skip, file.path(), 1, no), 0);
    EXPECT_EQ(DatabaseText(*skip, 1), "A: 12=0.5 13=0.5\nB: 12=0.125 13=0.875\n");

    auto abort = EmptyDatabaseProject();
    const std::string before = Snapshot(*abort);
    ScriptedQuestions yes;
    yes.Answer("Detected duplicate alleles, abort import? (file import.txt, line 7)", true);
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *abort, file.path(), 1, yes), kDatabaseImportAborted);
    EXPECT_EQ(Snapshot(*abort), before);
    EXPECT_EQ(abort->GetEngine(0)->system_count, 0);
}

TEST(FrequencyTable, MalformedTablesChangeNothing) {
    struct Case { const char* name; const char* content; std::string told; };
    const Case cases[] = {
        {"unparseable frequency among numbers", "A\n12\t0.5\n\nB\n12\tn/a\n13\t0.5\n",
         "table.txt, line 5: the frequency of allele \"12\" in system \"B\" is \"n/a\", not a number."},
        {"missing frequency among numbers", "A\n12\t0.5\n13\t \n14\t0.5\n",
         "table.txt, line 3: the frequency of allele \"13\" in system \"A\" is \"\", not a number."},
        {"minus one among numbers", "A\n12\t-1\n13\t0.5\n", "table.txt, line 2: the frequency of allele \"12\""},
        {"negative frequencies only", "A\n12\t-0.5\n13\t-0.5\n", "table.txt, line 2: the frequency of allele \"12\""},
        {"sum overflows", "A\n12\t1e308\n13\t1e308\n", "table.txt, line 1: the frequencies of system \"A\""},
        {"negative frequency", "A\n12\t-0,5\n13\t1\n", "table.txt, line 2: the frequency of allele \"12\" in system \"A\" is \"-0,5\", below zero."},
        {"system without alleles", "A\n12\t0.5\n\nB\n\n", "Error importing database (file table.txt, line 4)"},
        {"only zero frequencies", "A\n12\t0\n13\t0,0\n", "Error importing database (file table.txt, line 1)"},
        {"tabs only after a name", "A\n\t\t\n", "Error importing database (file table.txt, line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = StandardProject();
        const std::string before = Snapshot(*project);
        TempFile file(c.content, "table.txt");
        ScriptedQuestions q;
        EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseImportFailed);
        EXPECT_EQ(Snapshot(*project), before);
        EXPECT_EQ(project->GetEngine(0)->system_count, 4);
        EXPECT_EQ(project->GetEngine(1)->system_count, 4);
        ASSERT_EQ(q.told.size(), 1u);
        EXPECT_EQ(q.told[0].substr(0, c.told.size()), c.told);
    }
    auto project = StandardProject();
    ScriptedQuestions q;
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, "/nonexistent.txt", 1, q), -1);
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, Fixture("frequencies_comma.txt"), 5, q), -1);
    EXPECT_TRUE(q.told.empty());
}

// A block that gives no number at all lists its alleles only: they share the frequency equally.
// A zero in any spelling leaves its allele out, and the user hears of it.
TEST(FrequencyTable, BlocksWithoutNumbersTakeEqualFrequencies) {
    auto project = EmptyDatabaseProject();
    TempFile file("A\n12\tn/a\n13\tn/a\n\nB\n7\n\nC\n5\t0.000000\n6\t1\n8\t0,0000000\n\nD\nOL\t0\n9\tn/a\n10\tn/a\n");
    ScriptedQuestions q;
    ASSERT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseTableRead);
    q.ExpectDone();
    auto zero = [](const char* allele, const char* system, const char* written, int line) {
        return std::string("\nThe frequency of allele \"") + allele + "\" in system \"" + system + "\" is \"" + written +
               "\": an allele of frequency zero is not imported (file import.txt, line " + std::to_string(line) + ")";
    };
    EXPECT_EQ(q.told, std::vector<std::string>{"Not understood or not imported:" + zero("5", "C", "0.000000", 9) +
                                               zero("8", "C", "0,0000000", 11) + zero("OL", "D", "0", 14)});
    EXPECT_EQ(DatabaseText(*project, 1), "A: 12=0.5 13=0.5\nB: 7=1\nC: 6=1\nD: 9=0.5 10=0.5\n");
    EXPECT_EQ(project->GetEngine(0)->system_count, 4);
    EXPECT_EQ(project->GetEngine(1)->system_count, 4);
}

// Systems the engines refuse (here: a mutation rate above 1 in the settings every system takes)
// leave neither the database nor the engines changed.
TEST(FrequencyTable, RefusedSystemsAreTakenBackFromListAndEngines) {
    auto project = StandardProject();
    const std::string before = Snapshot(*project);
    DefaultMutationSettings bad;
    bad.male_rate = 2.0;
    ScriptedQuestions q;
    // D3S1358 and vWA are held already: skipped, and TH01 is refused.
    q.Answer("frequencies_comma.txt, line 1: the database already holds system \"D3S1358\". Detected duplicate "
             "systems, abort import?", false)
        .Answer("frequencies_comma.txt, line 7: the database already holds system \"vWA\". Detected duplicate "
                "systems, abort import?", false);
    EXPECT_EQ(ImportDatabaseFile(bad, *project, Fixture("frequencies_comma.txt"), 1, q), kDatabaseImportFailed);
    q.ExpectDone();
    EXPECT_EQ(q.told, std::vector<std::string>{"Error importing database (file frequencies_comma.txt, line 12)"});
    EXPECT_EQ(Snapshot(*project), before);
    EXPECT_EQ(project->GetEngine(0)->system_count, 4);
    EXPECT_EQ(project->GetEngine(1)->system_count, 4);
}

// With no database in the project, the new database is the active one and its systems are in the
// engines, as the database switch would have entered them.
TEST(FrequencyTable, NewDatabaseOfAProjectWithoutOneReachesTheEngines) {
    ProjectData project;
    ScriptedQuestions q;
    ASSERT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, project, Fixture("frequencies_comma.txt"), 0, q),
              kDatabaseTableRead);
    ASSERT_EQ(project.databases.GetCount(), 1);
    ASSERT_EQ(project.GetActiveDatabase(), project.databases.GetAt(1));
    EXPECT_EQ(project.GetEngine(0)->system_count, 3);
    EXPECT_EQ(project.GetEngine(1)->system_count, 3);
    EXPECT_EQ(project.GetEngine(0)->allele_counts[1], 3);  // vWA: OL, 16, 17
}

TEST(FrequencyTable, EmptyOrBlankTablesChangeNothing) {
    for (const char* content : {"", "\n\n", " \t \n\t\n"}) {
        auto project = StandardProject();
        const std::string before = Snapshot(*project);
        TempFile file(content);
        ScriptedQuestions q;
        EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), 0);
        EXPECT_EQ(Snapshot(*project), before);
    }
}

TEST(FrequencyTable, NewDatabaseAndAppendingToTheActiveOne) {
    auto project = StandardProject();
    ScriptedQuestions q;
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, Fixture("frequencies_comma.txt"), 0, q), 0);
    ASSERT_EQ(project->databases.GetCount(), 2);
    EXPECT_EQ(project->databases.GetAt(2)->name, "Database");
    EXPECT_EQ(project->databases.GetAt(2)->systems.GetCount(), 3);
    EXPECT_EQ(project->GetEngine(0)->system_count, 4);  // the engines follow the active database only

    // The active database holds D3S1358 and vWA already: they are skipped, TH01 joins.
    q.Answer("frequencies_comma.txt, line 1: the database already holds system \"D3S1358\". Detected duplicate "
             "systems, abort import?", false)
        .Answer("frequencies_comma.txt, line 7: the database already holds system \"vWA\". Detected duplicate "
                "systems, abort import?", false);
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, Fixture("frequencies_comma.txt"), 1, q), 0);
    q.ExpectDone();
    EXPECT_EQ(project->databases.GetAt(1)->systems.GetCount(), 5);
    EXPECT_EQ(project->databases.GetAt(1)->systems.GetAt(5)->name, "TH01");
    EXPECT_EQ(project->GetEngine(0)->system_count, 5);
    EXPECT_EQ(project->GetEngine(1)->system_count, 5);
    EXPECT_EQ(project->GetActiveSystems()->GetAt(5)->engine_index, 4);
}

TEST(FrequencyTable, ExportWithoutDatabase) {
    ProjectData project;
    TempFile file("old content");
    EXPECT_EQ(ExportDatabaseFile(file.path(), project), 0);
    std::ifstream in(file.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old content");  // nothing to export: the file is not touched
    EXPECT_EQ(ExportDatabaseFile("/nonexistent/folder/x.txt", project), 0);
}

TEST(FrequencyTable, TableAllelePlace) {
    ItemList<AlleleRecord> alleles;
    for (const char* n : {"9", "10", "11"}) alleles.Append(std::make_unique<AlleleRecord>(n, 1));
    EXPECT_EQ(TableAllelePlace(alleles, "OL"), 1);   // reads as zero: before every positive number
    EXPECT_EQ(TableAllelePlace(alleles, "9.3"), 2);
    EXPECT_EQ(TableAllelePlace(alleles, "12"), 4);
}

TEST(FrequencyTable, MessagesOnTheHeadlessHost) {
    using namespace ui::headless;
    HeadlessHost host;
    host.script().message("Detected duplicate alleles, abort import? (file import.txt, line 3)").answer(ui::IDYES);
    auto project = EmptyDatabaseProject();
    TempFile file("A\n12\t0.5\n12\t0.5\n");
    DialogImportQuestions questions(nullptr);
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, questions), kDatabaseImportAborted);
    host.Finish();
}

TEST(FrequencyTable, ProjectFileIsReadIntoTheProject) {
    auto source = StandardProject();
    TempFile file("", "source.gnr");
    ASSERT_EQ(WriteProjectFile(*source, file.path()), 0);

    auto project = EmptyDatabaseProject();
    ScriptedQuestions q;
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseProjectFileRead);
    // The empty first database made way for the file's database.
    ASSERT_EQ(project->databases.GetCount(), 1);
    EXPECT_EQ(project->databases.GetAt(1)->systems.GetCount(), 4);
}

TEST(FrequencyTable, AByteOrderMarkIsNoPartOfTheFirstSystemName) {
    auto project = EmptyDatabaseProject();
    TempFile file("\xEF\xBB\xBF" "D3S1358\n14\t0.5\n15\t0.5\n");
    ScriptedQuestions q;
    ASSERT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseTableRead);
    EXPECT_TRUE(q.told.empty());
    EXPECT_EQ(DatabaseText(*project, 1), "D3S1358: 14=0.5 15=0.5\n");
    EXPECT_EQ(project->databases.GetAt(1)->FindSystemIgnoringCase("D3S1358"), 1);
}

TEST(FrequencyTable, BinaryTablesAreRefusedAndChangeNothing) {
    struct Case { const char* what; std::string bytes; std::string told; };
    const Case cases[] = {
        {"NUL bytes", std::string("\x7f" "ELF\x02\x01\n\0\0\x12\t\x01", 12),
         "table.txt, line 2: a NUL byte: this is not a text file. Nothing of the file was read."},
        {"control characters", "\x7f" "ELF\x02\x01\n\x12\t\x01",
         "table.txt, line 1: the control character 0x7F where names stand: this is not a text file. "
         "Nothing of the file was read."},
        {"control character in a name", "D3S1358\n14\t0.5\n\nvW\x03" "A\n16\t1\n",
         "table.txt, line 4: the control character 0x03 where names stand: this is not a text file. "
         "Nothing of the file was read."},
        {"NUL in a frequency", std::string("A\n12\t0.5\0\n", 11),
         "table.txt, line 2: a NUL byte: this is not a text file. Nothing of the file was read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = StandardProject();
        const std::string before = WholeProjectSnapshot(*project);
        TempFile file(c.bytes, "table.txt");
        ScriptedQuestions q;  // no question: "abort import?" is never reached
        EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseImportFailed);
        EXPECT_EQ(q.told, std::vector<std::string>{c.told});
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
        EXPECT_EQ(project->GetEngine(0)->system_count, 4);
    }
}

TEST(FrequencyTable, ATableNamingOneSystemTwiceIsMalformed) {
    for (const char* second : {"A", "a"}) {
        SCOPED_TRACE(second);
        auto project = StandardProject();
        const std::string before = WholeProjectSnapshot(*project);
        TempFile file(std::string("A\n12\t0.5\n13\t0.5\n\nB\n7\t1\n\n") + second + "\n14\t1\n", "table.txt");
        ScriptedQuestions q;
        EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseImportFailed);
        EXPECT_EQ(q.told, std::vector<std::string>{"table.txt, line 8: system \"" + std::string(second) +
                                                   "\" is named a second time (first on line 1). The file is "
                                                   "malformed; the database was not imported."});
        EXPECT_EQ(WholeProjectSnapshot(*project), before);
        EXPECT_EQ(project->GetEngine(0)->system_count, 4);
        EXPECT_EQ(project->GetEngine(1)->system_count, 4);
    }
}

TEST(FrequencyTable, ASystemTheDatabaseHoldsIsADuplicate) {
    TempFile file("TH01\n6\t0.5\n9.3\t0.5\n\nVWA\n11\t1\n", "table.txt");
    const std::string question =
        "table.txt, line 5: the database already holds system \"VWA\". Detected duplicate systems, abort import?";

    auto skip = StandardProject();
    const std::string held = DatabaseText(*skip, 1);
    ScriptedQuestions no;
    no.Answer(question, false);
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *skip, file.path(), 1, no), kDatabaseTableRead);
    no.ExpectDone();
    EXPECT_EQ(DatabaseText(*skip, 1), held + "TH01: 6=0.5 9.3=0.5\n");  // vWA as it was, no second one
    EXPECT_EQ(skip->GetEngine(0)->system_count, 5);
    EXPECT_EQ(skip->GetEngine(1)->system_count, 5);

    auto abort = StandardProject();
    const std::string before = WholeProjectSnapshot(*abort);
    ScriptedQuestions yes;
    yes.Answer(question, true);
    EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *abort, file.path(), 1, yes), kDatabaseImportAborted);
    yes.ExpectDone();
    EXPECT_EQ(WholeProjectSnapshot(*abort), before);
    EXPECT_EQ(abort->GetEngine(0)->system_count, 4);
}

namespace {

// A project read from one of the example files, as File > Open leaves it.
std::unique_ptr<ProjectData> ExampleProject(const std::string& name) {
    auto project = std::make_unique<ProjectData>();
    std::ifstream in(std::string(GENARIUM_FIXTURES) + "/../../examples/" + name, std::ios::binary);
    bool is_dvi_file = false;
    EXPECT_EQ(ReadProjectFile(in, is_dvi_file, *project), 1) << name;
    return project;
}

// The snapshot without the frequency databases.
std::string AllButDatabases(const ProjectData& project) {
    std::istringstream in(WholeProjectSnapshot(project));
    std::string out;
    bool in_databases = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("active database", 0) == 0) in_databases = true;
        if (line.rfind("parameters", 0) == 0) in_databases = false;
        if (!in_databases) out += line + "\n";
    }
    return out;
}

}  // namespace

TEST(FrequencyTable, AProjectFileImportedAsADatabaseGivesItsDatabasesOnly) {
    // A case imports the databases of a DVI project and the other way round: the open project's
    // mode, notes, persons, pedigrees, unidentified persons and families stay as they were.
    const std::pair<const char*, const char*> cases[] = {{"paternity.gnr", "dvi.gnr"}, {"dvi.gnr", "paternity.gnr"}};
    for (const auto& [open, imported] : cases) {
        SCOPED_TRACE(std::string(imported) + " into " + open);
        ui::headless::HeadlessHost host;  // nothing to ask or tell
        auto project = ExampleProject(open);
        project->SetModified();
        const std::string rest = AllButDatabases(*project);
        const std::string active = DatabaseText(*project, project->active_database);
        const int active_position = project->active_database;
        const int databases = project->databases.GetCount();
        const int systems = project->GetEngine(0)->system_count;
        auto source = ExampleProject(imported);

        ScriptedQuestions q;
        const std::string path = std::string(GENARIUM_FIXTURES) + "/../../examples/" + imported;
        EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, path, 1, q), kDatabaseProjectFileRead);
        EXPECT_EQ(AllButDatabases(*project), rest);
        // The file's databases join the list; the active one and the engines stay.
        ASSERT_EQ(project->databases.GetCount(), databases + source->databases.GetCount());
        for (int n = 1; n <= source->databases.GetCount(); ++n)
            EXPECT_EQ(DatabaseText(*project, databases + n), DatabaseText(*source, n));
        EXPECT_EQ(project->active_database, active_position);
        EXPECT_EQ(DatabaseText(*project, active_position), active);
        EXPECT_EQ(project->GetEngine(0)->system_count, systems);
        host.Finish();
    }
}

TEST(FrequencyTable, AProjectFileTheReaderRefusesChangesNothing) {
    auto project = ExampleProject("paternity.gnr");
    const std::string before = WholeProjectSnapshot(*project);
    TempFile file("\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n3.1.9.2\n\"notes\"\nmany\n", "bad.gnr");
    ui::headless::HeadlessHost host;
    host.script().message("Malformed project file bad.gnr, line 5: expected the number of persons, found \"many\"").answer(ui::IDOK);
    ScriptedQuestions q;
    EXPECT_NE(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseTableRead);
    EXPECT_EQ(WholeProjectSnapshot(*project), before);
    host.Finish();
}
// An empty frequency file, or one of blank lines only, changes nothing and says so.
TEST(FrequencyTable, AFileWithoutSystemsIsTold) {
    for (const char* content : {"", "\n  \n\t\t\n"}) {
        SCOPED_TRACE(content);
        auto project = StandardProject();
        const std::string before = Snapshot(*project);
        TempFile file(content, "freq.txt");
        ScriptedQuestions q;
        EXPECT_EQ(ImportDatabaseFile(DefaultMutationSettings{}, *project, file.path(), 1, q), kDatabaseTableRead);
        EXPECT_EQ(q.told, std::vector<std::string>{"Not understood or not imported:\nThe file holds no allele system "
                                                   "(file freq.txt)"});
        EXPECT_EQ(Snapshot(*project), before);
    }
}
