#include "io/reports/report_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <regex>

#include "core/project/pairwise_model.h"
#include "io/reports/report_case.h"
#include "io/reports/report_output.h"
#include "ui/headless/headless_host.h"
#include "file_test_support.h"

using ui::headless::HeadlessHost;

namespace {

struct ReportKind {
    const char* fixture;
    int (*write)(const ProjectData&, const std::string&);
};

int Simple(const ProjectData& p, const std::string& path) {
    return WriteSimpleReport(p, path, &p.pedigrees, p.persons, p.databases, p.known_relations, p.name);
}
int Moderate(const ProjectData& p, const std::string& path) {
    return WriteModerateReport(p, path, p.name, p.pedigrees, p.persons, p.databases, p.known_relations);
}
int Complete(const ProjectData& p, const std::string& path) {
    return WriteCompleteReport(p, path, p.name, p.pedigrees, p.persons, p.databases, p.known_relations);
}

const ReportKind kReports[] = {
    {"trio_simple_report.txt", Simple},
    {"trio_moderate_report.txt", Moderate},
    {"trio_complete_report.txt", Complete},
};

}  // namespace

TEST(CaseReports, SmallCaseMatchesTheExpectedFiles) {
    auto project = MakeReportCase();
    const std::string folder = TestOutputFolder("CaseReports.SmallCase");
    for (const ReportKind& kind : kReports) {
        SCOPED_TRACE(kind.fixture);
        const std::string path = folder + "/" + kind.fixture;
        ASSERT_EQ(kind.write(*project, path), 0);
        const std::string written = ReadWholeFile(path);
        // The date line is the local time in the ctime form.
        EXPECT_TRUE(std::regex_search(written, std::regex("\n\\| Date: (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                                           "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                           "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n")));
        const std::string expected = ReadFixture(kind.fixture);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(MaskDateLine(written), expected);
    }
}

TEST(CaseReports, DecimalPointWhateverTheLocale) {
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    auto project = MakeReportCase();
    const std::string simple = ComposeSimpleReport(*project, &project->pedigrees, project->persons,
                                                   project->databases, project->known_relations, project->name);
    const std::string complete = ComposeCompleteReport(*project, project->name, project->pedigrees, project->persons,
                                                       project->databases, project->known_relations);
    std::locale::global(previous);
    EXPECT_EQ(MaskDateLine(simple), ReadFixture("trio_simple_report.txt"));
    EXPECT_EQ(MaskDateLine(complete), ReadFixture("trio_complete_report.txt"));
}

TEST(CaseReports, UnopenableFileIsReportedAndLeavesNothing) {
    HeadlessHost host;
    auto project = MakeReportCase();
    const std::string folder = TestOutputFolder("CaseReports.Unopenable");
    for (int k = 0; k < 3; ++k) {
        host.script()
            .message(test_files::OutputFailure(test_files::NoFolderReason(folder + "/missing", "report.rtf")))
            .expect_caption("Genarium");
        host.script().message(test_files::OutputFailure(test_files::FolderInPlaceReason(folder))).expect_caption("Genarium");
    }
    for (const ReportKind& kind : kReports) {
        SCOPED_TRACE(kind.fixture);
        // A folder that does not exist, and a path that is a folder.
        EXPECT_EQ(kind.write(*project, folder + "/missing/report.rtf"), -1);
        EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
        EXPECT_EQ(kind.write(*project, folder), -1);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    host.Finish();
}

TEST(CaseReports, FailedWriteIsReportedAndNothingIsOpened) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no device that refuses writes";
    HeadlessHost host;
    host.script().message(test_files::OutputFailure(
        "/dev/full could not be written (No space left on device); what it took may be incomplete."));
    auto project = MakeReportCase();
    const int result = Moderate(*project, "/dev/full");
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(FinishOutputFile(result, "/dev/full", true));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));  // never removed: not a file of ours
    host.Finish();
    EXPECT_EQ(host.transcript().Count("shell"), 0);
}

TEST(CaseReports, WrittenReportIsOpenedWhenAsked) {
    HeadlessHost host;
    auto project = MakeReportCase();
    const std::string path = TestOutputFolder("CaseReports.Open") + "/report.rtf";
    EXPECT_TRUE(FinishOutputFile(Simple(*project, path), path, true));
    EXPECT_TRUE(host.transcript().Contains("shell", path));
    EXPECT_TRUE(FinishOutputFile(Simple(*project, path), path, false));
    EXPECT_EQ(host.transcript().Count("shell"), 1);
    host.Finish();
}

TEST(CaseReports, ExistingFileIsReplaced) {
    auto project = MakeReportCase();
    const std::string folder = TestOutputFolder("CaseReports.Replace");
    const std::string path = folder + "/report.rtf";
    ASSERT_EQ(Moderate(*project, path), 0);
    project->pedigrees.RemoveAt(3);
    ASSERT_EQ(Simple(*project, path), 0);
    const std::string written = ReadWholeFile(path);
    EXPECT_EQ(written.find("Half siblings"), std::string::npos);
    EXPECT_EQ(written.find("Ln likelihood"), std::string::npos);
}

TEST(CaseReports, CompleteReportUsesTheFilePathWhenTheNameIsEmpty) {
    auto project = MakeReportCase();
    std::string text = ComposeCompleteReport(*project, "", project->pedigrees, project->persons,
                                             project->databases, project->known_relations);
    EXPECT_NE(text.find("| Project name: /cases/trio.gnr\n"), std::string::npos);
    text = ComposeModerateReport(*project, "", project->pedigrees, project->persons,
                                 project->databases, project->known_relations);
    EXPECT_NE(text.find("| Project name: \n"), std::string::npos);
}

TEST(CaseReports, ProjectWithoutDatabaseHasNoDatabaseLines) {
    auto project = MakeReportCase();
    project->databases.RemoveAll();
    for (const std::string& text :
         {ComposeSimpleReport(*project, &project->pedigrees, project->persons, project->databases,
                              project->known_relations, "x"),
          ComposeModerateReport(*project, "x", project->pedigrees, project->persons,
                                project->databases, project->known_relations)}) {
        EXPECT_EQ(text.find("| Database: "), std::string::npos);
        EXPECT_EQ(text.find("| Theta (Fst) parameter: "), std::string::npos);
        EXPECT_NE(text.find("| Project name: x\n*---"), std::string::npos);
    }
}

TEST(SimpleReport, PedigreeTableEdges) {
    auto project = MakeReportCase();
    PedigreeRecord& first = *project->pedigrees.GetAt(1);
    first.name = "A pedigree name of 25 ch";  // 24 characters
    first.name += "x";
    first.posterior = 0.99995;
    project->pedigrees.GetAt(2)->posterior = 0.999999;
    project->pedigrees.GetAt(3)->posterior = 0.9999999;
    const std::string text = ComposeSimpleReport(*project, &project->pedigrees, project->persons,
                                                 project->databases, project->known_relations, "x");
    // A name longer than the column is cut by characters and says so, a blank before the next column.
    EXPECT_NE(text.find("| A pedigree name ... 0.3333   0.999950     2.77778"), std::string::npos);
    EXPECT_NE(text.find("| Unrelated           0.3333   1            1 "), std::string::npos);
    EXPECT_NE(text.find("| Half siblings       0.3333   >0.999999    0 "), std::string::npos);
}

TEST(SimpleReport, WithoutPedigreeListHasHeadingsOnly) {
    auto project = MakeReportCase();
    const std::string text = ComposeSimpleReport(*project, nullptr, project->persons, project->databases,
                                                 project->known_relations, "x");
    const std::string rule = std::string("*") + std::string(69, '-') + "*\n";
    EXPECT_NE(text.rfind(rule + "| List of pedigrees\n" + rule + rule), std::string::npos);
    EXPECT_EQ(text.find("| Name                Prior"), std::string::npos);
}

TEST(SimpleReport, EmptyListsGiveHeadersOnly) {
    ProjectData project;
    ItemList<PedigreeRecord> pedigrees;
    const std::string text = ComposeSimpleReport(project, &pedigrees, project.persons, project.databases,
                                                 project.known_relations, "Empty");
    EXPECT_NE(text.find("| ----                    ------     -------------   ----------------\n*"),
              std::string::npos);
    EXPECT_NE(text.find("| No relations\n"), std::string::npos);
    EXPECT_NE(text.find("| ----                -----    ---------    --            ------------\n*"),
              std::string::npos);
}

// File > Advanced's typing error, dropout and drop-in decide an identity's factor and no project
// file keeps them: a report whose pedigrees hold a direct relation names the three values, the
// project's or those a search used; the others stay as they were.
TEST(CaseReports, ADirectRelationNamesTheSettingsOfItsFactor) {
    auto project = MakeReportCase();
    project->GetParameters()->typing_error = 0.002;
    project->GetParameters()->dropout = 0.05;
    project->GetParameters()->drop_in = 0.01;
    const std::string line =
        "| Direct/Identity matches: typing error = 0.002, dropout probability = 0.05, dropin parameter = 0.01\n";
    const std::string given_line =
        "| Direct/Identity matches: typing error = 0.001, dropout probability = 0.1, dropin parameter = 0.03\n";
    const ObservationErrors given{0.001, 0.1, 0.03};
    const auto write = [&](int kind, const ObservationErrors* errors) {
        const ProjectData& p = *project;
        switch (kind) {
            case 0:
                return ComposeSimpleReport(p, &p.pedigrees, p.persons, p.databases, p.known_relations, p.name, errors);
            case 1:
                return ComposeModerateReport(p, p.name, p.pedigrees, p.persons, p.databases, p.known_relations, errors);
            default:
                return ComposeCompleteReport(p, p.name, p.pedigrees, p.persons, p.databases, p.known_relations, errors);
        }
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(write(kind, nullptr).find("Direct/Identity matches"), std::string::npos);
        EXPECT_EQ(write(kind, &given).find("Direct/Identity matches"), std::string::npos);
    }
    project->pedigrees.GetAt(3)->relations.Append(new RelationRecord{1, 2, 1});  // the child is the father
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // The frame's head: after the database (and theta) lines, before its closing rule.
        const std::string head = kind == 0 ? "| Database: Test database\n" : "| Theta (Fst) parameter: 0\n";
        EXPECT_NE(write(kind, nullptr).find(head + line + "*---"), std::string::npos) << write(kind, nullptr);
        EXPECT_NE(write(kind, &given).find(head + given_line + "*---"), std::string::npos);
    }
}
