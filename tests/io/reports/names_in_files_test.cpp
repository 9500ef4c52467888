// Names in the files the case writes: whatever a name holds (tabs and line breaks from imported
// files, control characters, bytes that are not UTF-8, direction overrides, quotes, separators,
// long names), a table separated by ';' or TAB keeps the columns of its header for a standard
// reader, a report stays valid UTF-8 with its columns in line and tells apart persons whose names
// agree in their first 20 characters, and the DNA table, which the program reads back, holds every
// name exactly or is refused before anything is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "core/project/message_name.h"
#include "core/project/written_name.h"
#include "delimited_table.h"
#include "io/imports/dna_import.h"
#include "io/imports/dna_table_import.h"
#include "io/imports/import_test_support.h"
#include "io/reports/case_dna_export.h"
#include "io/reports/dna_comparison_table.h"
#include "io/reports/lr_table.h"
#include "io/reports/report_case.h"
#include "io/reports/report_writer.h"
#include "io/text/text_file.h"
#include "ui/headless/headless_host.h"

using namespace names_in_files;
using ui::headless::HeadlessHost;

namespace {

std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Reads the written table strictly and has Python's csv module read it too at the end of the test;
// both must see the same rows.
DelimitedTable ReadBoth(PythonCsvCheck& python, const std::string& folder, const std::string& text, char separator) {
    DelimitedTable table = ReadDelimited(text, separator);
    EXPECT_EQ(table.error, "");
    static int written = 0;
    const std::string path = WriteFile(folder, "table" + std::to_string(++written) + ".txt", text);
    python.Add(path, separator, RowLengths(table));
    return table;
}

// The report case with `name` given to the first person, the first pedigree, the first system and
// its first allele, and the database.
std::unique_ptr<ProjectData> CaseNaming(const std::string& name) {
    auto project = MakeReportCase();
    project->persons.GetAt(1)->name = name;
    project->pedigrees.GetAt(1)->name = name;
    AlleleSystem& system = *project->GetActiveDatabase()->systems.GetAt(1);
    system.name = name;
    system.alleles.GetAt(1)->name = name;
    project->GetActiveDatabase()->name = name;
    return project;
}

}  // namespace

TEST(NamesInFiles, LrTableKeepsItsColumns) {
    const std::string folder = TestOutputFolder("NamesInFiles.LrTable");
    PythonCsvCheck python;
    for (const HardName& hard : HardNames()) {
        SCOPED_TRACE(hard.what);
        auto project = CaseNaming(hard.name);
        // Two pedigrees compared against the reference (Unrelated, the second).
        project->pedigrees.GetAt(2)->reference = true;
        const std::size_t compared = 2;
        for (const char separator : {';', '\t'}) {
            SCOPED_TRACE(separator == ';' ? "semicolons" : "tabs");
            const DelimitedTable table = ReadBoth(python, folder, ComposeLrTable(*project, separator == '\t' ? 1 : 0), separator);
            std::vector<std::size_t> expected = {1};                   // the version line
            if (separator == ';') expected.push_back(compared + 1);  // "a vs b;" for each, the last ending in ';'
            expected.push_back(2);                                   // Marker, LR
            expected.insert(expected.end(), 2, compared + 1);        // one row per system
            expected.push_back(compared + 1);                        // Total LR
            expected.push_back(2);                                   // Database
            ASSERT_EQ(RowLengths(table), expected);
            const std::size_t first_system = separator == ';' ? 3 : 2;
            EXPECT_EQ(table.rows[first_system][0], WrittenName(hard.name));
            EXPECT_EQ(table.rows.back()[1], WrittenName(hard.name));
            if (separator == ';') {
                EXPECT_EQ(table.rows[1][0], WrittenName(hard.name) + " vs Unrelated");
            }
            for (const auto& row : table.rows)
                for (const std::string& field : row) EXPECT_TRUE(IsValidUtf8(field)) << field;
        }
    }
    python.Check();
}

TEST(NamesInFiles, DnaComparisonTableKeepsItsColumns) {
    const std::string folder = TestOutputFolder("NamesInFiles.Comparison");
    PythonCsvCheck python;
    for (const HardName& hard : HardNames()) {
        SCOPED_TRACE(hard.what);
        auto project = CaseNaming(hard.name);
        project->persons.GetAt(2)->name = hard.name + " 2";
        const PedigreeRecord* record = project->pedigrees.GetAt(1);
        struct Mode {
            bool result;
            std::vector<const PersonRecord*> persons;
            const PedigreeRecord* record;
            std::vector<double> values;
        };
        const Mode modes[] = {
            {true, {project->persons.GetAt(1), project->persons.GetAt(2), project->persons.GetAt(3)}, record, {2.5}},
            {false, {project->persons.GetAt(1)}, nullptr, {3.0, 4.0, 12.0}},
            {false, {project->persons.GetAt(1), project->persons.GetAt(2)}, nullptr, {}},
        };
        for (const Mode& mode : modes) {
            const DelimitedTable table =
                ReadBoth(python, folder, ComposeCompareTable(*project, mode.result, mode.persons, mode.record, mode.values),
                         '\t');
            // The header: "System", the value column but in the plain mode, a column per person, and
            // the empty field after the last TAB; every system row has as many.
            const std::size_t columns = 1 + (mode.values.empty() ? 0 : 1) + mode.persons.size() + 1;
            ASSERT_GE(table.rows.size(), 3u);
            for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(table.rows[r].size(), columns) << "row " << r;
            EXPECT_EQ(table.rows.size(), mode.values.empty() ? 3u : 4u);  // the total line
            const std::size_t first_person = mode.values.empty() ? 1 : 2;
            EXPECT_EQ(table.rows[0][first_person], WrittenName(hard.name));
            EXPECT_EQ(table.rows[1][0], WrittenName(hard.name));
            EXPECT_EQ(table.rows[1][first_person], WrittenName(hard.name) + ", 16");
        }
    }
    python.Check();
}

TEST(NamesInFiles, CaseReportsTellApartAndLineUp) {
    auto project = MakeReportCase();
    project->persons.GetAt(1)->name = kBody1;
    project->persons.GetAt(2)->name = kBody2;
    project->persons.GetAt(3)->name = kPersian;
    AddPerson(project->persons, kReneeDecomposed, 0, 1980, false, {});
    AddPerson(project->persons, kZoe, 0, -1, false, {});
    project->pedigrees.GetAt(1)->name = kTehran + " " + kBody1;
    project->pedigrees.GetAt(2)->name = kTehran + " " + kBody2;
    const std::string reports[] = {
        ComposeSimpleReport(*project, &project->pedigrees, project->persons, project->databases,
                            project->known_relations, "x"),
        ComposeModerateReport(*project, "x", project->pedigrees, project->persons, project->databases,
                              project->known_relations),
        ComposeCompleteReport(*project, "x", project->pedigrees, project->persons, project->databases,
                              project->known_relations),
    };
    const std::vector<std::string> shown = ColumnNameList(NamesOf(project->persons), 20);
    ASSERT_NE(shown[0], shown[1]);
    for (const std::string& report : reports) {
        EXPECT_TRUE(IsValidUtf8(report));
        // The persons table: each person on a row of its own, the gender column in line.
        const std::vector<std::string> lines = Lines(report);
        std::size_t row = 0;
        while (row < lines.size() && lines[row].rfind("| Name ", 0) != 0) ++row;
        ASSERT_LT(row + 7, lines.size());
        EXPECT_EQ(ColumnOf(lines[row], "Gender"), 26u);
        std::set<std::string> rows;
        for (row += 2; lines[row][0] == '|'; ++row) {
            EXPECT_EQ(std::min(ColumnOf(lines[row], "Female "), ColumnOf(lines[row], "Male ")), 26u) << lines[row];
            rows.insert(lines[row].substr(0, lines[row].find("  ")));
        }
        EXPECT_EQ(rows.size(), 5u);
        // The fixed relation names both bodies apart.
        EXPECT_NE(report.find("| " + shown[0] + "      " + shown[1] + "\n"), std::string::npos);
    }
    // The Simple table: pedigree names told apart, the prior column in line.
    const std::vector<std::string> pedigrees = ColumnNameList(NamesOf(project->pedigrees), 19);
    ASSERT_NE(pedigrees[0], pedigrees[1]);
    for (const std::string& line : Lines(reports[0])) {
        if (line.find("0.3333") != std::string::npos) {
            EXPECT_EQ(ColumnOf(line, "0.3333"), 22u) << line;
        }
    }
    EXPECT_NE(reports[0].find("| " + pedigrees[0] + " 0.3333"), std::string::npos);
    EXPECT_NE(reports[0].find("| " + pedigrees[1] + " 0.3333"), std::string::npos);
}

TEST(NamesInFiles, ReportsOfBadNamesAreWholeAndReadable) {
    for (const HardName& hard : HardNames()) {
        SCOPED_TRACE(hard.what);
        auto project = CaseNaming(hard.name);
        project->name = hard.name;
        const std::string good = ComposeCompleteReport(*MakeReportCase(), "x", MakeReportCase()->pedigrees,
                                                       MakeReportCase()->persons, MakeReportCase()->databases,
                                                       MakeReportCase()->known_relations);
        const std::string report = ComposeCompleteReport(*project, hard.name, project->pedigrees, project->persons,
                                                         project->databases, project->known_relations);
        EXPECT_TRUE(IsValidUtf8(report));
        // As many lines as the report of plain names: no name starts a line of its own.
        EXPECT_EQ(Lines(report).size(), Lines(good).size());
        EXPECT_EQ(report.find('\t'), std::string::npos);
        EXPECT_EQ(report.find('\r'), std::string::npos);
        EXPECT_NE(report.find("| Pedigree: " + WrittenName(hard.name) + "\n"), std::string::npos);
        EXPECT_NE(report.find("| Name: " + WrittenName(hard.name) + "\n"), std::string::npos);
    }
}

// The DNA table is read back by the program: names it can hold are written as they are and come
// back byte for byte.
TEST(NamesInFiles, DnaTableExportReadsBackEveryNameItHolds) {
    auto project = import_test::StandardProject();
    const std::vector<std::string> names = {"\"Quoted", kPersian, kReneeDecomposed, std::string(300, 'L'),
                                            "Eve\xE2\x80\xAE" "gnirts", "Semi;colon", "Back\\slash\\t"};
    int k = 0;
    for (const std::string& name : names) {
        AddPerson(project->persons, name, k % 2, -1, false, {{1, 1 + k % 5, 1 + (k + 2) % 5}, {2, 1 + k % 4, 4}});
        ++k;
    }
    const std::string text = ComposeCaseProfiles(*project);
    ASSERT_EQ(CaseProfilesRefusal(*project), "");
    // The program's own table has no quoting: every field as written, the header's columns on each row.
    const DelimitedTable table = ReadDelimited(text, '\t', false);
    ASSERT_EQ(table.error, "");
    ASSERT_EQ(table.rows.size(), names.size() + 1);
    for (const auto& row : table.rows) EXPECT_EQ(row.size(), table.rows[0].size());

    const std::string folder = TestOutputFolder("NamesInFiles.DnaRoundTrip");
    HeadlessHost host;
    ASSERT_EQ(ExportCaseProfiles(folder + "/dna.txt", *project), 0);
    auto again = import_test::StandardProject();
    import_test::ScriptedQuestions questions;
    EXPECT_EQ(ImportDnaFile(folder + "/dna.txt", questions, 1, *again), kDnaTableSomeUnmatched);  // AMEL
    questions.ExpectDone();
    EXPECT_EQ(import_test::DescribeList(*again, again->persons), import_test::DescribeList(*project, project->persons));
    host.Finish();
}

// Names the DNA table cannot hold refuse the export before anything is written, each named.
TEST(NamesInFiles, DnaTableExportRefusesNamesItCannotReadBack) {
    struct Case {
        const char* what;
        std::function<void(ProjectData&)> change;
        std::string reason;
    };
    const Case cases[] = {
        {"a tab and a line break", [](ProjectData& p) { p.persons.GetAt(1)->name = "Anna\tB\nC"; }, "a tab or line break"},
        {"a carriage return", [](ProjectData& p) { p.persons.GetAt(1)->name = "Bert\r"; }, "a tab or line break"},
        {"only control characters", [](ProjectData& p) { p.persons.GetAt(1)->name = "\x01\x02\x1B"; },
         "a control character"},
        {"bytes that are not UTF-8", [](ProjectData& p) { p.persons.GetAt(1)->name = "M\xFCller\xC3"; },
         "bytes that are not UTF-8"},
        {"no name", [](ProjectData& p) { p.persons.GetAt(1)->name = "  "; }, "no name"},
        {"one name in two spellings",
         [](ProjectData& p) {
             p.persons.GetAt(1)->name = "Ren\xC3\xA9" "e";
             p.persons.GetAt(2)->name = kReneeDecomposed;
         },
         "the import reads it as person 1"},
        {"a system name with a tab", [](ProjectData& p) { p.GetActiveDatabase()->systems.GetAt(1)->name = "D3\t1"; },
         "a tab or line break"},
        {"an allele that reads as no allele",
         [](ProjectData& p) { p.GetActiveDatabase()->systems.GetAt(1)->alleles.GetAt(1)->name = "x"; },
         "reads as no allele"},
        {"an allele name with a line break",
         [](ProjectData& p) { p.GetActiveDatabase()->systems.GetAt(2)->alleles.GetAt(3)->name = "18\n"; },
         "a tab or line break"},
    };
    const std::string folder = TestOutputFolder("NamesInFiles.DnaRefused");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = MakeReportCase();
        c.change(*project);
        const std::string refusal = CaseProfilesRefusal(*project);
        EXPECT_NE(refusal.find(": " + c.reason + "\n"), std::string::npos) << refusal;
        // An older file at the path stays as it was.
        const std::string path = WriteFile(folder, "dna.txt", "older file");
        HeadlessHost host;
        host.script().message(refusal).expect_caption("Genarium");
        EXPECT_EQ(ExportCaseProfiles(path, *project), -1);
        host.Finish();
        EXPECT_EQ(ReadWholeFile(path), "older file");
    }
}
