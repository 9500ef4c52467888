// Names in what the DVI module writes: the report keeps its columns in line by the characters a
// reader sees and tells apart families and persons whose names agree in their first 20 characters;
// the match list and the older wizard's report keep the columns of their header for a standard
// reader, whatever a name holds.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/written_name.h"
#include "delimited_table.h"
#include "dvi/dvi_report.h"
#include "dvi/missing_results_dlg.h"
#include "dvi/older_dvi_results_dlg.h"
#include "dvi_test_support.h"
#include "file_test_support.h"
#include "io/text/text_file.h"

using namespace dvi_test;
using namespace names_in_files;

namespace {

const std::string kNow = "Sat Dec 12 23:59:00 2026\n";

// Three unidentified persons and one family, each named as given, with one match of each person
// against the family.
std::unique_ptr<ProjectData> NamedProject(const std::string& first, const std::string& second,
                                          const std::string& family) {
    auto project = MakeDviProject({{"S1", {{"10", 0.5}, {"11", 0.5}}}});
    AddUnidentified(*project, first, 1, {{1, 1, 2}});
    AddUnidentified(*project, second, 0, {{1, 2, 2}});
    AddUnidentified(*project, kPersian, 0, {{1, 1, 1}});
    AddFamily(*project, family, {{first, 0, {{1, 1, 1}}}, {kZoe, 1, {}}}, {{1, -1}}, {{"Child of " + first, {{1, -1}}}});
    int k = 0;
    for (const PersonRecord& person : project->unidentified_persons) {
        auto r = std::make_unique<PedigreeRecord>(family, 1);
        r->match_name = person.name;
        r->hypothesis_name = "Child of " + first;
        r->posterior = 0.5;
        r->lr = 2.0 + k++;
        r->family_position = 1;
        project->dvi_matches.Append(std::move(r));
    }
    project->dvi_results.Append(std::make_unique<PedigreeRecord>(family, 1));
    return project;
}

std::string Compose(const ProjectData& project, int scope) {
    return ComposeDviReport(project, project.reference_families, project.unidentified_persons, project.databases,
                            project.dvi_matches, "Case", scope, kNow);
}

// The rows of the match table.
std::vector<std::string> MatchRows(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    std::size_t row = 0;
    while (row < lines.size() && lines[row].rfind("| Family name ", 0) != 0) ++row;
    std::vector<std::string> rows;
    for (row += 2; row < lines.size() && lines[row][0] == '|'; ++row) rows.push_back(lines[row]);
    return rows;
}

}  // namespace

TEST(NamesInDviFiles, ReportTellsApartAndLinesUp) {
    auto project = NamedProject(kBody1, kBody2, "Family of " + kTehran + ", " + kBody1);
    const std::vector<std::string> persons = ColumnNameList(NamesOf(project->unidentified_persons), 20);
    ASSERT_NE(persons[0], persons[1]);
    for (const int scope : {1, 3}) {
        SCOPED_TRACE(scope);
        const std::string text = Compose(*project, scope);
        EXPECT_TRUE(IsValidUtf8(text));
        const std::vector<std::string> rows = MatchRows(text);
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // The person at column 23, the posterior at 46 and the LR at 59, each after a blank.
            for (const std::size_t column : {23u, 46u, 59u}) EXPECT_EQ(FromColumn(rows[r], column - 1)[0], ' ');
            EXPECT_EQ(FromColumn(rows[r], 23).rfind(persons[r] + " ", 0), 0u) << rows[r];
            EXPECT_EQ(FromColumn(rows[r], 46).rfind("0.5 ", 0), 0u) << rows[r];
            EXPECT_EQ(FromColumn(rows[r], 59).rfind(std::to_string(r + 2) + " ", 0), 0u) << rows[r];
        }
        // The persons tables, the gender column in line; the family's name whole on its line.
        int listed = 0;
        for (const std::string& line : Lines(text)) {
            const std::size_t gender = std::min(ColumnOf(line, "Female "), ColumnOf(line, "Male "));
            if (gender == std::string::npos || line.find("mutation") != std::string::npos) continue;
            EXPECT_EQ(gender, 26u) << line;
            ++listed;
        }
        EXPECT_EQ(listed, 5);
        EXPECT_NE(text.find("| Family name: Family of " + kTehran + ", " + kBody1 + "\n"), std::string::npos);
    }
}

TEST(NamesInDviFiles, FilesOfBadNamesAreWholeAndKeepTheirColumns) {
    PythonCsvCheck python;
    const auto plain = NamedProject("A", "B", "F");
    const std::string plain_report = Compose(*plain, 3);
    int written = 0;
    for (const HardName& hard : HardNames()) {
        SCOPED_TRACE(hard.what);
        auto project = NamedProject(hard.name, hard.name + " 2", hard.name);
        const std::string report = Compose(*project, 3);
        EXPECT_TRUE(IsValidUtf8(report));
        EXPECT_EQ(Lines(report).size(), Lines(plain_report).size());
        EXPECT_NE(report.find("| Family name: " + WrittenName(hard.name) + "\n"), std::string::npos);

        const std::string list = ComposeDviMatchList(project->dvi_matches);
        const DelimitedTable table = ReadDelimited(list, '\t');
        ASSERT_EQ(table.error, "");
        ASSERT_EQ(table.rows.size(), 4u);
        for (const auto& row : table.rows) EXPECT_EQ(row.size(), 7u);
        EXPECT_EQ(table.rows[1][0], WrittenName(hard.name));
        EXPECT_EQ(table.rows[1][1], WrittenName(hard.name));
        EXPECT_EQ(table.rows[2][1], WrittenName(hard.name + " 2"));
        const std::string path = test_files::FreshTempPath("dvi_list" + std::to_string(++written) + ".txt").string();
        std::ofstream(path, std::ios::binary) << list;
        python.Add(path, '\t', RowLengths(table));

        // The older wizard's report: lines of text around a table of five columns.
        const std::string older = test_files::FreshTempPath("older" + std::to_string(written) + ".txt").string();
        ASSERT_TRUE(WriteOlderDviReport(older, *project));
        std::ifstream in(older, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(IsValidUtf8(text));
        const std::vector<std::string> lines = Lines(text);
        ASSERT_EQ(lines.size(), 10u);
        const DelimitedTable results = ReadDelimited(lines[7] + "\n" + lines[8] + "\n", '\t');
        ASSERT_EQ(results.error, "");
        ASSERT_EQ(RowLengths(results), (std::vector<std::size_t>{5, 5}));
        EXPECT_EQ(results.rows[1][0], WrittenName(hard.name));
    }
    python.Check();
}
