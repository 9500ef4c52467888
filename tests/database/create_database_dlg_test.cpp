// Database creation as a user works it on the headless host: import, the lists and their counts,
// removals, the marker editor, the statistics file, Create with its questions, and the data check.

#include "database/create_database_dlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/engine.h"
#include "database/typed_sample_counts.h"
#include "database_test_util.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_scope.h"
#include "project_reopen.h"
#include "resources/create_database_templates.h"
#include "resources/database_templates.h"
#include "ui/headless/headless_host.h"
#include "file_test_support.h"

namespace {

using namespace database_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Strings = std::vector<std::string>;

// Shared import fixture: the tests read it as samples 12_14 and 14_14 typed only at D8S1179, so
// one import gives two sample rows and the marker row "D8S1179 2 4", with 12 counted once and 14
// three times.
constexpr char kD8Fixture[] = GENARIUM_FIXTURES "/imports/typed_samples_two_columns.txt";

// A file of typed samples in a folder of its own, removed with the object.
class SampleFile {
public:
    // The folder name joins the process id with a counter shared by all instances, so every
    // SampleFile in one test run gets a folder of its own. Empty text writes no file and leaves
    // only the folder, whose Sibling paths the save tests then use.
    explicit SampleFile(const std::string& text, const std::string& name = "samples.txt") {
        static int counter = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("genarium-create-db-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / name).string();
        if (!text.empty()) std::ofstream(path_, std::ios::binary) << text;
    }
    // The error_code overload of remove_all reports failure through ec instead of throwing, so a
    // folder that cannot be removed never throws out of the destructor.
    ~SampleFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::string& path() const { return path_; }
    // A path in the same temporary folder, so whatever a test writes there goes away with this
    // object.
    std::string Sibling(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
    std::string path_;
};

// Reads in binary mode so the bytes come back exactly as written, with no newline translation; the
// table and project-file checks compare against this text.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Collects one column of a list control, row 0 first, in the order the dialog shows its rows.
Strings Column(Driver& d, int list, int column) {
    Strings out;
    for (int r = 0; r < d.row_count(list); ++r) out.push_back(d.cell(list, r, column));
    return out;
}

// "D8S1179 2 4" per marker row.
Strings MarkerRows(Driver& d) {
    Strings out;
    // Columns 0, 1 and 2 are the marker name, its allele count and its observation count, in the
    // order of the column titles.
    for (int r = 0; r < d.row_count(res::IDC_CDB_MARKERS); ++r)
        out.push_back(d.cell(res::IDC_CDB_MARKERS, r, 0) + " " + d.cell(res::IDC_CDB_MARKERS, r, 1) + " " +
                      d.cell(res::IDC_CDB_MARKERS, r, 2));
    return out;
}

// Prints the name, database_size and each allele's name with its frequency, using the default six
// significant digits of ostringstream. Inside the dialog the frequency field holds a count (for
// example "D8S1179 N=2: 12x1 14x1"); after Create it holds a fraction ("12x0.25").
std::string Counts(const AlleleSystem& m) {
    std::string text = m.name + " N=" + std::to_string(m.database_size) + ":";
    for (const AlleleRecord& a : m.alleles) {
        std::ostringstream f;
        f << a.frequency;
        text += " " + a.name + "x" + f.str();
    }
    return text;
}

// Import of the files; `genemapper_no`: the first file has four header fields and is not an export.
void Import(HeadlessHost& host, Driver& d, const std::vector<std::string>& paths, bool genemapper_no = false) {
    // The file choice and the optional answer are queued before the click, so the dialog finds
    // them when it asks during the import.
    host.script().file().choose(paths);
    if (genemapper_no) host.script().message("Is the file exported from Genemapper?").answer(ui::IDNO);
    d.click(res::IDC_CDB_IMPORT);
}

// The project starts with one database "DB" holding the system "Old". save_asked records whether
// the dialog called the save callback, and save_answer is what that callback returns.
struct Fixture : ::testing::Test {
    HeadlessHost host;
    std::unique_ptr<ProjectData> project = MakeProject({MakeSystem("Old", {{"1", 0.5}, {"2", 0.5}})});
    bool save_asked = false;
    bool save_answer = true;

    // Without a data check handed over, "Check data" is greyed.
    int Run(CCreateDatabaseDlg::DataCheckRunner check_data = {}) {
        // This callback stands for the open project's own save question. When it returns false,
        // Create stops and the dialog stays open, as the test of the save question shows.
        CCreateDatabaseDlg dialog(project.get(), DefaultMutationSettings{}, [this] {
            save_asked = true;
            return save_answer;
        }, std::move(check_data));
        // The return value tells the two endings apart: kClosed when the dialog is only closed,
        // kCreated after a completed Create.
        return dialog.DoModal();
    }
};

using CreateDatabase = Fixture;

TEST_F(CreateDatabase, ImportListsSamplesAndMarkersWithProgress) {
    // C adds allele 9 to D8S1179 and is the only sample typed at TH01.
    SampleFile second("id\tD8S1179\tTH01\nC\t9,12\t6,7\n");
    host.script().dialog("Create database", [&](Driver& d) {
        EXPECT_EQ(d.column_titles(res::IDC_CDB_SAMPLES), (Strings{"Sample id"}));
        EXPECT_EQ(d.column_titles(res::IDC_CDB_MARKERS), (Strings{"Marker", "Alleles", "Observations"}));
        EXPECT_FALSE(d.enabled(res::IDC_CDB_CHECK));  // no blind search is handed over in this test
        Import(host, d, {kD8Fixture, second.path()});
        EXPECT_EQ(Column(d, res::IDC_CDB_SAMPLES, 0), (Strings{"12_14", "14_14", "C"}));
        // D8S1179 now has 12 and 14 from the fixture plus C's 9, and 4 + 2 observations; TH01 has
        // C's 6 and 7 only.
        EXPECT_EQ(MarkerRows(d), (Strings{"D8S1179 3 6", "TH01 2 2"}));
        d.close();
    });
    EXPECT_EQ(Run(), CCreateDatabaseDlg::kClosed);
    const auto statuses = host.transcript().Texts("status");
    // The status line names the file's position in the batch and its base name, not its full path.
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Reading file 2 of 2: samples.txt"), statuses.end());
    EXPECT_FALSE(host.transcript().Texts("progress").empty());
    EXPECT_EQ(project->databases.GetAt(1)->name, "DB");  // closing without Create changes nothing
    host.Finish();
}

TEST_F(CreateDatabase, CancelDuringImportKeepsTheFilesBefore) {
    SampleFile second("id\tTH01\nC\t6,7\nD\t7,7\n");
    // The callback clicks Cancel on the progress window once its status reports the second file.
    // The expectations then show that the rows of the first file stay while nothing from the
    // second is added.
    host.on_take_input = [](ui::Dialog& progress) {
        if (progress.GetWindowText() == "Import" && progress.GetDlgItemText(res::IDC_IMP_STATUS).find("2 of 2") !=
                                                        std::string::npos)
            progress.user_click(res::IDC_IMP_CANCEL);
    };
    host.script().dialog("Create database", [&](Driver& d) {
        Import(host, d, {kD8Fixture, second.path()});
        EXPECT_EQ(Column(d, res::IDC_CDB_SAMPLES, 0), (Strings{"12_14", "14_14"}));
        EXPECT_EQ(MarkerRows(d), (Strings{"D8S1179 2 4"}));
        d.close();
    });
    Run();
    host.Finish();
}

TEST_F(CreateDatabase, RemovalsKeepTheCountsExact) {
    // Four header fields make the import ask whether the file is a Genemapper export. B's "15,-"
    // has only one allele at D3S1358.
    SampleFile file(
        "id\tD3S1358\tTH01\tFGA\n"
        "A\t14,15\t6,7\t20,21\n"
        "B\t15,-\t7,7\t21,22\n"
        "C\t14,14\t6,9\t20,20\n");
    host.script().dialog("Create database", [&](Driver& d) {
        // The four answers are queued in click order: each button shows its message while the
        // lists are still empty.
        host.script().message("No samples to remove").answer(ui::IDOK);
        host.script().message("No markers to remove").answer(ui::IDOK);
        host.script().message("Import/Select sample first").answer(ui::IDOK);
        host.script().message("No allele system to edit").answer(ui::IDOK);
        d.click(res::IDC_CDB_REMOVE_SAMPLE);
        d.click(res::IDC_CDB_REMOVE_MARKER);
        d.click(res::IDC_CDB_EDIT_SAMPLE);
        d.click(res::IDC_CDB_EDIT_MARKER);
        Import(host, d, {file.path()}, true);
        auto& dialog = d.as<CCreateDatabaseDlg>();
        // Worked count for D3S1358: A gives 14 and 15, B only one 15, and C two 14s, which makes
        // 14x3, 15x2 and N=5.
        EXPECT_EQ(Counts(*dialog.Markers().GetAt(1)), "D3S1358 N=5: 14x3 15x2");
        // B's 15,- was counted once: removing B takes one 15 off, not two
        d.row_click(res::IDC_CDB_SAMPLES, 1);
        d.click(res::IDC_CDB_REMOVE_SAMPLE);
        // TH01 loses B's two 7s: A 6/7 and C 6/9 leave 6x2 7x1 9x1 with N=4.
        EXPECT_EQ(Counts(*dialog.Markers().GetAt(1)), "D3S1358 N=4: 14x3 15x1");
        EXPECT_EQ(Counts(*dialog.Markers().GetAt(2)), "TH01 N=4: 6x2 7x1 9x1");
        // 22 stays in FGA with count 0; the first of three markers goes, the others move down
        d.row_click(res::IDC_CDB_MARKERS, 0);
        d.click(res::IDC_CDB_REMOVE_MARKER);
        EXPECT_EQ(MarkerRows(d), (Strings{"TH01 3 4", "FGA 3 4"}));
        // Entries are {system, allele 1, allele 2}. After the removal TH01 is system 1 and FGA
        // system 2: A's 6/7 becomes {1,1,2} and its 20/21 becomes {2,1,2}; C's 6/9 becomes {1,1,3}
        // and its 20/20 becomes {2,1,1}.
        EXPECT_EQ(dialog.Samples().GetAt(1)->packed_entries.ToVectors(), (std::vector<std::vector<int>>{{1, 1, 2}, {2, 1, 2}}));
        EXPECT_EQ(dialog.Samples().GetAt(2)->packed_entries.ToVectors(), (std::vector<std::vector<int>>{{1, 1, 3}, {2, 1, 1}}));
        // Removing everything left brings every count back to 0, none below
        d.row_click(res::IDC_CDB_SAMPLES, 0);
        // extend_click adds row 1 to the selection, so both remaining samples go in one removal.
        d.extend_click(res::IDC_CDB_SAMPLES, 1);
        d.click(res::IDC_CDB_REMOVE_SAMPLE);
        EXPECT_EQ(Counts(*dialog.Markers().GetAt(1)), "TH01 N=0: 6x0 7x0 9x0");
        EXPECT_EQ(Counts(*dialog.Markers().GetAt(2)), "FGA N=0: 20x0 21x0 22x0");
        // With every sample gone, no record of a typing counted once is left either.
        EXPECT_EQ(dialog.Ledger().Size(), 0u);
        d.close();
    });
    Run();
    host.Finish();
}

TEST_F(CreateDatabase, RemovingTheHomozygousSampleOfTheD8Example) {
    host.script().dialog("Create database", [&](Driver& d) {
        Import(host, d, {kD8Fixture});
        // Removing the homozygous sample takes two 14s off at once: N goes from 4 to 2 and the
        // marker keeps two alleles.
        d.row_click(res::IDC_CDB_SAMPLES, 1);  // 14_14
        d.click(res::IDC_CDB_REMOVE_SAMPLE);
        EXPECT_EQ(Column(d, res::IDC_CDB_SAMPLES, 0), (Strings{"12_14"}));
        EXPECT_EQ(Counts(*d.as<CCreateDatabaseDlg>().Markers().GetAt(1)), "D8S1179 N=2: 12x1 14x1");
        EXPECT_EQ(MarkerRows(d), (Strings{"D8S1179 2 2"}));
        d.close();
    });
    Run();
    host.Finish();
}

TEST_F(CreateDatabase, RemoveAllAsksFirst) {
    host.script().dialog("Create database", [&](Driver& d) {
        Import(host, d, {kD8Fixture});
        // The two identical questions are answered in order: the first click gets No and keeps the
        // rows, the second gets Yes and clears samples and markers together.
        host.script().message("Are you sure you wish to remove all samples? (Markers will also be remove)").answer(ui::IDNO);
        host.script().message("Are you sure you wish to remove all samples? (Markers will also be remove)").answer(ui::IDYES);
        d.click(res::IDC_CDB_REMOVE_ALL);
        EXPECT_EQ(d.row_count(res::IDC_CDB_SAMPLES), 2);
        d.click(res::IDC_CDB_REMOVE_ALL);
        EXPECT_EQ(d.row_count(res::IDC_CDB_SAMPLES), 0);
        EXPECT_EQ(d.row_count(res::IDC_CDB_MARKERS), 0);
        d.close();
    });
    Run();
    host.Finish();
}

// A sample edited through the DNA entry: the typings that went are taken off, those that came are
// counted, and an unchanged typing keeps what it counted.
TEST(TypedSampleCounts, EditTakesOffWhatWentAndCountsWhatCame) {
    // M starts at 10x2 11x1 12x0 with N=3: S's 10/10 counted once as 10 and "-", plus T's 10 and
    // 11.
    ItemList<AlleleSystem> markers;
    markers.Append(MakeSystem("M", {{"10", 2}, {"11", 1}, {"12", 0}}));
    markers.GetAt(1)->database_size = 3;
    ItemList<PersonRecord> samples;
    samples.Append(new PersonRecord("S"));
    PersonRecord& s = *samples.GetAt(1);
    s.packed = true;
    ASSERT_TRUE(s.packed_entries.Assign({{1, 1, 1}}));  // counted once (from 10 and "-")
    SingleCountLedger ledger;
    // The ledger marks S's system 1 as counted once, so a later edit or removal takes off one
    // allele rather than two.
    ledger.Add(&s, 1);
    samples.Append(new PersonRecord("T"));
    samples.GetAt(2)->packed = true;
    ASSERT_TRUE(samples.GetAt(2)->packed_entries.Assign({{1, 1, 2}}));

    // The snapshot holds what S counted before the edit. Repacking with no change must leave both
    // the counts and the ledger entry as they were.
    SampleEditSnapshot before = UnpackForEdit(s, ledger);
    ASSERT_EQ(s.dna.GetCount(), 1);
    RepackAfterEdit(s, before, markers, ledger);  // nothing changed
    EXPECT_EQ(Counts(*markers.GetAt(1)), "M N=3: 10x2 11x1 12x0");
    EXPECT_TRUE(ledger.Contains(&s, 1));

    before = UnpackForEdit(s, ledger);
    // Allele position 3 is "12". The single 10 is taken off and 10 and 12 are counted, so N goes
    // from 3 to 4. The typing now counts as two alleles, so the ledger entry goes.
    s.dna.GetAt(1)->allele2 = 3;  // 10/10 becomes 10/12
    RepackAfterEdit(s, before, markers, ledger);
    EXPECT_EQ(Counts(*markers.GetAt(1)), "M N=4: 10x2 11x1 12x1");
    EXPECT_EQ(s.packed_entries.ToVectors(), (std::vector<std::vector<int>>{{1, 1, 3}}));
    EXPECT_FALSE(ledger.Contains(&s, 1));
    // The first call removes S (10 and 12) and T moves up to position 1. The second removes T (10
    // and 11), so N goes 4 → 2 → 0 and no count falls below 0.
    RemoveTypedSample(samples, markers, ledger, 1);
    RemoveTypedSample(samples, markers, ledger, 1);
    EXPECT_EQ(Counts(*markers.GetAt(1)), "M N=0: 10x0 11x0 12x0");
}

TEST_F(CreateDatabase, MarkerEditorKeepsCountsWholeAndCreateKeepsItsValues) {
    std::string text = "id\tTH01\n";
    // Seven samples 6,7 and four samples 6,6 give 6 counted 7 + 8 = 15 times and 7 counted 7
    // times, out of N=22.
    for (int i = 0; i < 11; ++i) text += "S" + std::to_string(i) + (i < 7 ? "\t6,7\n" : "\t6,6\n");
    SampleFile file(text);
    // Marked modified; the test later expects the save callback to have been asked during Create.
    project->SetModified();
    host.script().dialog("Create database", [&](Driver& d) {
        Import(host, d, {file.path()});
        auto& dialog = d.as<CCreateDatabaseDlg>();
        EXPECT_EQ(Counts(*dialog.Markers().GetAt(1)), "TH01 N=22: 6x15 7x7");
        // The marker editor and then the mutation-model editor, opened from its Mutations button,
        // are queued before the double-click that opens the first of them.
        host.script().dialog(res::IDD_ALLELE_SYSTEM, [](Driver& e) {
            EXPECT_EQ(e.title(), "Edit Marker");
            EXPECT_EQ(e.cell(res::IDC_SYS_ALLELES, 0, 1).substr(0, 6), "0.6818");  // 15/22 shown as a frequency
            e.type(res::IDC_SYS_NAME, "TH01 renamed");
            e.click(res::IDC_SYS_MUTATIONS);
            e.click(res::IDC_SYS_SAVE);
        });
        host.script().dialog(res::IDD_EDIT_MUTATION_MODEL, [](Driver& e) {
            e.select(res::IDC_MUT_FEMALE_MODEL, 3);
            e.type(res::IDC_MUT_FEMALE_RATE, "0.002");
            e.type(res::IDC_MUT_FEMALE_RANGE, "0.5");
            e.click(res::IDC_MUT_SAVE);
        });
        d.double_click(res::IDC_CDB_MARKERS, 0);
        EXPECT_EQ(Counts(*dialog.Markers().GetAt(1)), "TH01 renamed N=22: 6x15 7x7");
        // The editor shows 15/22 as a frequency, but the dialog's marker still holds the raw count
        // 15 after Save.
        EXPECT_EQ(dialog.Markers().GetAt(1)->alleles.GetAt(1)->frequency, 15.0);
        host.script().message("This will replace the open project by a new project holding only the new database, "
                              "continue?").answer(ui::IDYES);
        host.script().message("Do you want to save the new database?").answer(ui::IDNO);
        d.click(res::IDC_CDB_CREATE);
        EXPECT_TRUE(d.ended());
    });
    EXPECT_EQ(Run(), CCreateDatabaseDlg::kCreated);
    EXPECT_TRUE(save_asked);
    const AlleleSystem& made = *project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(made.name, "TH01 renamed");
    EXPECT_EQ(made.database_size, 22);
    // 15 / 22 and 7 / 22, held as a project file gives them back (ten significant digits).
    EXPECT_EQ(made.alleles.GetAt(1)->frequency, 0.6818181818);
    EXPECT_EQ(made.alleles.GetAt(2)->frequency, 0.3181818182);
    EXPECT_EQ(made.female_model, 3);
    EXPECT_EQ(made.female_rate, 0.002);
    EXPECT_EQ(made.female_range, 0.5);
    host.Finish();
}

TEST_F(CreateDatabase, CreateAnsweredNoAtTheSaveQuestion) {
    // This person and pedigree are expected to be gone after Create, since the new project holds
    // only the new database.
    AddPerson(*project, "Someone", 1, {{1, 1, 2}});
    AddPedigree(*project, "Alone", {});
    Mirror(*project);
    // TH01 and FGA are counted for C only: once C is removed they are without counts.
    SampleFile file("id\tD8S1179\tTH01\tFGA\nA\t12,14\t\t\nB\t14,14\t\t\nC\t\t8,9\t20,21\n");
    const std::string no_counts = "No alleles are counted for TH01, FGA; the new database will be created without them.";
    const std::string replace =
        "This will replace the open project by a new project holding only the new database, continue?";
    host.script().dialog("Create database", [&](Driver& d) {
        Import(host, d, {file.path()}, true);
        d.row_click(res::IDC_CDB_SAMPLES, 2);
        d.click(res::IDC_CDB_REMOVE_SAMPLE);
        // These four answers serve the first two Create clicks in order. The first click gets OK
        // and then No, which stops it. The second gets OK and Yes and then reaches the save
        // callback, which returns false.
        host.script().message(no_counts).answer(ui::IDOK);
        host.script().message(replace).answer(ui::IDNO);
        host.script().message(no_counts).answer(ui::IDOK);
        host.script().message(replace).answer(ui::IDYES);
        d.click(res::IDC_CDB_CREATE);
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(project->persons.GetCount(), 1);  // No at the question changes nothing
        save_answer = false;
        d.click(res::IDC_CDB_CREATE);  // the project's own save question: Cancel
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(project->persons.GetCount(), 1);
        EXPECT_EQ(d.row_count(res::IDC_CDB_SAMPLES), 2);
        save_answer = true;
        // Third attempt: every question is answered so that Create goes through, and the new
        // database is not saved to a file.
        host.script().message(no_counts).answer(ui::IDOK);
        host.script().message(replace).answer(ui::IDYES);
        host.script().message("Do you want to save the new database?").answer(ui::IDNO);
        d.click(res::IDC_CDB_CREATE);
        EXPECT_TRUE(d.ended());
    });
    EXPECT_EQ(Run(), CCreateDatabaseDlg::kCreated);
    ASSERT_EQ(project->databases.GetCount(), 1);
    EXPECT_EQ(project->databases.GetAt(1)->name, "Untitled database");
    EXPECT_EQ(project->persons.GetCount(), 0);
    EXPECT_EQ(project->pedigrees.GetCount(), 0);
    EXPECT_TRUE(project->IsModified());
    ASSERT_EQ(project->GetActiveSystems()->GetCount(), 1);
    const AlleleSystem& d8 = *project->GetActiveSystems()->GetAt(1);
    // Counts become fractions: 1/4 and 3/4 of N=4. TH01 and FGA, without counts, are left out.
    EXPECT_EQ(Counts(d8), "D8S1179 N=4: 12x0.25 14x0.75");
    EXPECT_EQ(d8.female_model, 1);
    EXPECT_EQ(d8.male_rate, 0.0);
    // Both engines receive the single remaining system with its two alleles.
    for (int e : {0, 1}) {
        EXPECT_EQ(project->GetEngine(e)->system_count, 1);
        EXPECT_EQ(project->GetEngine(e)->allele_counts.at(0), 2);
    }
    // Father 12/12, child 12/14, mother 14/14: LR = 1 / p(12) = 4
    AddPerson(*project, "Father", 1, {{1, 1, 1}});
    AddPerson(*project, "Mother", 0, {{1, 2, 2}});
    AddPerson(*project, "Child", 0, {{1, 1, 2}});
    // Relations are {parent, child} 0-based positions: in the first pedigree Father and Mother are
    // both parents of Child, in the second only Mother is.
    AddPedigree(*project, "Father is the father", {{0, 2}, {1, 2}});
    AddPedigree(*project, "Unrelated", {{1, 2}});
    Mirror(*project);
    EXPECT_NEAR(CaseLr(*project, 0), 4.0, 1e-12);
    host.Finish();
}

TEST_F(CreateDatabase, CreateAnsweredYesWritesAFileThatReadsBack) {
    // Empty text: only the folder is created, to hold the chosen save path.
    SampleFile out("", "unused.txt");
    const std::string path = out.Sibling("New database.gnr");
    host.script().dialog("Create database", [&](Driver& d) {
        Import(host, d, {kD8Fixture});
        host.script().message("This will replace the open project by a new project holding only the new database, "
                              "continue?").answer(ui::IDYES);
        host.script().message("Do you want to save the new database?").answer(ui::IDYES);
        host.script().file().choose(path);
        d.click(res::IDC_CDB_CREATE);
    });
    Run();
    EXPECT_TRUE(project->saved_under_name);
    EXPECT_EQ(project->GetFilePath(), path);
    ProjectData read;
    std::istringstream in(ReadAll(path));
    bool dvi = false;
    // The test expects 1 from a successful read; the file must hold the same single system with
    // the same counts.
    ASSERT_EQ(ReadProjectFile(in, dvi, read), 1);
    ASSERT_EQ(read.GetActiveSystems()->GetCount(), 1);
    EXPECT_EQ(Counts(*read.GetActiveSystems()->GetAt(1)), Counts(*project->GetActiveSystems()->GetAt(1)));
    host.Finish();
}

// Counted frequencies of 1/6 and 1/3 are held as the file gives them back (ten significant digits): the
// save asks nothing about them, and the file opens with the frequencies the new project holds.
TEST_F(CreateDatabase, CountedFrequenciesAreHeldAsTheFileGivesThemBack) {
    // TPOX: 8 twice, 9 three times, 10 once, N=6.
    SampleFile samples("id\tTPOX\nA\t8,9\nB\t8,10\nC\t9,9\n");
    const std::string path = samples.Sibling("New database.gnr");
    host.script().dialog("Create database", [&](Driver& d) {
        Import(host, d, {samples.path()});
        host.script().message("This will replace the open project by a new project holding only the new database, "
                              "continue?").answer(ui::IDYES);
        host.script().message("Do you want to save the new database?").answer(ui::IDYES);
        host.script().file().choose(path);
        d.click(res::IDC_CDB_CREATE);
    });
    Run();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(project->saved_under_name);
    EXPECT_FALSE(project->IsModified());
    const AlleleSystem& made = *project->GetActiveSystems()->GetAt(1);
    EXPECT_EQ(made.alleles.GetAt(1)->frequency, 0.3333333333);  // 8: 2 of 6
    EXPECT_EQ(made.alleles.GetAt(2)->frequency, 0.5);           // 9: 3 of 6
    EXPECT_EQ(made.alleles.GetAt(3)->frequency, 0.1666666667);  // 10: 1 of 6
    const std::unique_ptr<ProjectData> reopened = project_reopen::Open(path);
    ASSERT_NE(reopened, nullptr);
    const AlleleSystem& back = *reopened->GetActiveSystems()->GetAt(1);
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(back.alleles.GetAt(a)->frequency, made.alleles.GetAt(a)->frequency);
    // After saving under a name, the project leaves nothing to ask about saving.
    EXPECT_EQ(SaveQuestion(*project), "");
    host.Finish();
}

// Reads a statistics table into lines of fields (the TAB after every field leaves an empty last one).
std::vector<Strings> ReadTable(const std::string& path) {
    std::vector<Strings> lines;
    std::istringstream in(ReadAll(path));
    std::string line;
    while (std::getline(in, line)) {
        Strings fields;
        std::string field;
        std::istringstream l(line);
        while (std::getline(l, field, '\t')) fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

// A relative tolerance of 5e-6 accepts values written with six significant digits; the raw text is
// added to any failure message.
void ExpectSixDigits(const std::string& text, double expected) {
    const double read = std::stod(text);
    EXPECT_NEAR(read, expected, 5e-6 * std::fabs(expected)) << text;
}

TEST_F(CreateDatabase, StatisticsOfHandComputedMarkers) {
    // D21S11 counts 10x2, 11x4, 12x2 with N=8; TPOX counts 9x1, 10x3 with N=4, because C and D are
    // untyped there.
    SampleFile file("id\tD21S11\tTPOX\nA\t10,11\t9,10\nB\t10,12\t10,10\nC\t11,12\t\nD\t11,11\t\n");
    SampleFile d8(ReadAll(kD8Fixture));
    const std::string path = file.Sibling("Statistics.txt");
    const std::string path2 = file.Sibling("Statistics2.txt");
    host.script().dialog("Create database", [&](Driver& d) {
        Import(host, d, {file.path()});
        host.script().file().choose(path);
        d.click(res::IDC_CDB_STATISTICS);
        host.script().message("Are you sure you wish to remove all samples? (Markers will also be remove)").answer(ui::IDYES);
        d.click(res::IDC_CDB_REMOVE_ALL);
        Import(host, d, {d8.path()});
        host.script().file().choose(path2);
        d.click(res::IDC_CDB_STATISTICS);
        // A cancelled file choice writes nothing and raises no message. A path in a missing folder
        // shows the reason instead.
        host.script().file().cancel();
        d.click(res::IDC_CDB_STATISTICS);
        host.script().file().choose("/nonexistent/folder/Statistics.txt");
        host.script()
            .message("The statistics were not written.\n" +
                     test_files::NoFolderReason("/nonexistent/folder", "Statistics.txt"))
            .answer(ui::IDOK);
        d.click(res::IDC_CDB_STATISTICS);
        d.close();
    });
    Run();

    const std::vector<Strings> t = ReadTable(path);
    // Header, the four alleles 9–12 across both markers, and the seven statistics lines.
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[0], (Strings{"Alleles", "D21S11", "TPOX"}));
    Strings names;
    for (std::size_t i = 1; i <= 4; ++i) names.push_back(t[i][0]);
    EXPECT_EQ(names, (Strings{"9", "10", "11", "12"}));
    EXPECT_EQ(t[1][1], "");  // D21S11 has no 9
    EXPECT_EQ(t[4][2], "");  // TPOX has no 12 (and the line ends in its TAB)
    ExpectSixDigits(t[2][1], 0.25);
    ExpectSixDigits(t[3][1], 0.5);
    ExpectSixDigits(t[4][1], 0.25);
    ExpectSixDigits(t[1][2], 0.25);
    ExpectSixDigits(t[2][2], 0.75);
    const Strings labels{"N", "Ho", "He", "PIC", "PE", "PD", "PItypical"};
    // Worked D21S11 values: Ho 3 of 4 heterozygous; He = 8/7 × (1 − 0.375); PIC = 1 − 0.375 −
    // 0.0703125; PE = 0.75² × (1 − 2·0.75·0.25²); PD = 1 − Σ(genotype frequency)²; PItypical = 1 /
    // (2 × 0.25).
    const double d21[] = {8, 0.75, 5.0 / 7.0, 71.0 / 128.0, 261.0 / 512.0, 101.0 / 128.0, 2};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        SCOPED_TRACE(labels[k]);
        EXPECT_EQ(t[5 + k][0], labels[k]);
        ExpectSixDigits(t[5 + k][1], d21[k]);
    }
    // Every field, the last one too, is followed by a TAB.
    EXPECT_EQ(ReadAll(path).find("Alleles\tD21S11\tTPOX\t\n"), 0u);

    const std::vector<Strings> t2 = ReadTable(path2);
    // Header, the alleles 12 and 14, then the seven statistics, which start at index 3.
    ASSERT_EQ(t2.size(), 10u);
    // 12: 1, 14: 3: Ho 0.5, He 0.5, PIC 0.304688, PE 0.1875, PD 69/128, PItypical 1
    const double d8_values[] = {4, 0.5, 0.5, 0.3046875, 0.1875, 69.0 / 128.0, 1};
    for (std::size_t k = 0; k < labels.size(); ++k) ExpectSixDigits(t2[3 + k][1], d8_values[k]);
    host.Finish();
}

TEST_F(CreateDatabase, CheckDataHandsOverATemporaryDataSetAndChangesNothing) {
    // C's 13,13 is its only typing; after C is removed, 13 stays in D8S1179 with a count of 0.
    SampleFile file("id\tD8S1179\tTH01\nA\t12,14\t6,7\nB\t12,14\t6,7\nC\t13,13\t\n");
    int runs = 0;
    auto check_data = [&](const DataCheckInputs& in) {
        ++runs;
        ASSERT_EQ(in.samples->GetCount(), 2);
        EXPECT_EQ(in.engine->system_count, 2);
        // The temporary data set keeps only alleles with counts, so D8S1179 shows 2 alleles there,
        // not 3.
        EXPECT_EQ(in.engine->allele_counts.at(0), 2);  // 13 was removed with C: its count 0 is left out
        EXPECT_TRUE(in.matches->IsEmpty());
        ASSERT_EQ(in.databases->GetCount(), 1);
        const AlleleSystem& d8 = *in.databases->GetAt(1)->systems.GetAt(1);
        EXPECT_EQ(Counts(d8), "D8S1179 N=4: 12x0.5 14x0.5");
        EXPECT_EQ(d8.female_model, 5);
        // B's 14 names the temporary system's allele 2 (the real marker's 3)
        EXPECT_EQ(in.samples->GetAt(2)->packed_entries.ToVectors().at(0), (std::vector<int>{1, 1, 2}));
    };
    host.script().dialog("Create database", [&](Driver& d) {
        EXPECT_TRUE(d.enabled(res::IDC_CDB_CHECK));
        Import(host, d, {file.path()});
        auto& dialog = d.as<CCreateDatabaseDlg>();
        // C's 13 is taken off again: a count of 0 stays in the marker
        d.row_click(res::IDC_CDB_SAMPLES, 2);
        d.click(res::IDC_CDB_REMOVE_SAMPLE);
        // The marker counts are taken before the check so the test can show that running it
        // changes neither the counts nor the sample list.
        const std::string before = Counts(*dialog.Markers().GetAt(1)) + Counts(*dialog.Markers().GetAt(2));
        d.click(res::IDC_CDB_CHECK);
        EXPECT_EQ(Counts(*dialog.Markers().GetAt(1)) + Counts(*dialog.Markers().GetAt(2)), before);
        EXPECT_EQ(d.row_count(res::IDC_CDB_SAMPLES), 2);
        d.close();
    });
    Run(check_data);
    // One click on Check data calls the runner exactly once.
    EXPECT_EQ(runs, 1);
    host.Finish();
}

}  // namespace
