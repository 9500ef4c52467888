// Names in what blind search and familial searching write: the summaries keep their columns in line
// by the characters a reader sees and tell apart persons whose names agree in their first 20
// characters; the exported lists keep the columns of their header for a standard reader, whatever a
// name holds.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/project/blind_match_list.h"
#include "core/project/familial_match_list.h"
#include "core/project/message_name.h"
#include "core/project/written_name.h"
#include "delimited_table.h"
#include "familial_test_support.h"
#include "file_test_support.h"
#include "io/text/text_file.h"
#include "search/blind_scan.h"
#include "search/blind_search_report.h"
#include "search/familial_report.h"
#include "search/match_order.h"
#include "search/sample_find_dlg.h"
#include "search_test_support.h"

using namespace names_in_files;

namespace {

// Five persons typed at M1; the first three as named, the others "D" and "E".
std::unique_ptr<ProjectData> DataSet(const std::vector<std::string>& names) {
    auto project = search_test::MakeProject({{"M1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                                             {"M2", {{"1", 0.2}, {"2", 0.3}, {"3", 0.5}}}});
    std::vector<std::string> all = names;
    all.resize(5);
    if (all[3].empty()) all[3] = "D";
    if (all[4].empty()) all[4] = "E";
    int k = 0;
    for (const std::string& name : all) {
        familial_test::AddTo(project->persons, name, k % 2, {{1, 1 + k % 4, 4}});
        familial_test::AddTo(project->fs_database, name, k % 2, {{1, 1 + k % 4, 4}, {2, 1, 3}});
        familial_test::AddTo(project->fs_profiles, name, k % 2, {{1, 1 + k % 4, 4}});
        ++k;
    }
    return project;
}

// Matches of persons (1, 2), (1, 3), (2, 4), (3, 5) with four relationships.
BlindMatchList Matches(const ProjectData& project) {
    const BlindSearchRecipe recipe = CurrentRecipe(project, 1, 2);
    std::vector<BlindMatch> matches;
    const std::uint32_t pairs[][2] = {{1, 2}, {1, 3}, {2, 4}, {3, 5}};
    int k = 0;
    for (const auto& pair : pairs) {
        BlindMatch match;
        match.person1 = pair[0];
        match.person2 = pair[1];
        match.lr = 2.5 + k;
        match.SetRelationship(static_cast<BlindRelationship>(k++));
        matches.push_back(match);
    }
    BlindMatchList list;
    list.Assign(matches, StampBlindSearch(project, project.persons, recipe), recipe);
    return list;
}

FamilialMatchList FamilialMatches(const ProjectData& project) {
    std::vector<FamilialMatch> matches;
    const std::uint32_t pairs[][2] = {{1, 2}, {2, 1}, {3, 4}, {4, 5}};
    int k = 0;
    for (const auto& pair : pairs) {
        FamilialMatch match;
        match.profile = pair[0];
        match.candidate = pair[1];
        match.lr = 1.5 + k;
        match.relationship = static_cast<std::uint8_t>(k++);
        matches.push_back(match);
    }
    FamilialMatchList list;
    list.Assign(matches, project, project.fs_database, project.fs_profiles, ReadFamilialSearchSettings(project, 2));
    return list;
}

// The lines of the table after the line that starts with `header`, up to the closing rule.
std::vector<std::string> TableRows(const std::string& text, const std::string& header) {
    const std::vector<std::string> lines = Lines(text);
    std::size_t row = 0;
    while (row < lines.size() && lines[row].rfind(header, 0) != 0) ++row;
    std::vector<std::string> rows;
    for (row += 2; row < lines.size() && lines[row][0] == '|'; ++row) rows.push_back(lines[row]);
    return rows;
}

// Reads the list strictly (all rows with `columns` fields) and queues it for Python's reader.
DelimitedTable ReadList(PythonCsvCheck& python, const std::string& text, std::size_t columns) {
    const DelimitedTable table = ReadDelimited(text, '\t');
    EXPECT_EQ(table.error, "");
    for (const auto& row : table.rows) EXPECT_EQ(row.size(), columns);
    static int written = 0;
    const std::string path = test_files::FreshTempPath("list" + std::to_string(++written) + ".txt").string();
    std::ofstream(path, std::ios::binary) << text;
    python.Add(path, '\t', RowLengths(table));
    return table;
}

}  // namespace

TEST(NamesInSearchFiles, BlindSearchSummaryTellsApartAndLinesUp) {
    auto project = DataSet({kBody1, kBody2, kPersian, kReneeDecomposed, kZoe});
    const BlindMatchList matches = Matches(*project);
    const std::vector<std::string> shown = ColumnNameList(NamesOf(project->persons), 19);
    ASSERT_NE(shown[0], shown[1]);
    for (const int scope : {1, 2, 3}) {
        SCOPED_TRACE(scope);
        const std::string text =
            ComposeBlindSearchReport(*project, "Blind search", matches, project->persons, project->databases, scope);
        EXPECT_TRUE(IsValidUtf8(text));
        const std::vector<std::string> rows = TableRows(text, "| Person 1");
        ASSERT_EQ(rows.size(), 4u);
        // Person 2 at column 22, the relationship at 42, the LR at 58, each after a blank.
        const char* relationships[] = {"Parent-Child", "Siblings", "Half-siblings", "Direct-match"};
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (const std::size_t column : {22u, 42u, 58u}) EXPECT_EQ(FromColumn(rows[r], column - 1)[0], ' ');
            EXPECT_EQ(FromColumn(rows[r], 42).rfind(relationships[r], 0), 0u) << rows[r];
            EXPECT_EQ(FromColumn(rows[r], 58).rfind(std::to_string(r + 2) + ".5", 0), 0u) << rows[r];
        }
        EXPECT_EQ(rows[0].rfind("| " + shown[0] + " " + shown[1] + " ", 0), 0u) << rows[0];
        EXPECT_EQ(TableRows(text, "| Name ").size(), 5u);
        if (scope == 2) {
            EXPECT_NE(text.find("| Person: " + kBody1 + "\n"), std::string::npos);
            EXPECT_NE(text.find("| Person: " + kBody2 + "\n"), std::string::npos);
            // The first body's matches name the second apart.
            EXPECT_NE(text.find("| " + shown[1] + "   Parent-Child"), std::string::npos) << text;
        }
    }
}

TEST(NamesInSearchFiles, FamilialSummaryTellsApartAndLinesUp) {
    auto project = DataSet({kBody1, kBody2, kPersian, kReneeDecomposed, kZoe});
    const FamilialMatchList matches = FamilialMatches(*project);
    const std::vector<std::string> shown = ColumnNameList(NamesOf(project->fs_profiles), 19);
    ASSERT_NE(shown[0], shown[1]);
    const std::string text = ComposeFamilialSearchReport(*project, matches, matches.Settings(), project->fs_database,
                                                         project->fs_profiles, 3, "DATE\n");
    EXPECT_TRUE(IsValidUtf8(text));
    const std::vector<std::string> rows = TableRows(text, "| Profile/trace");
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const std::size_t column : {22u, 42u, 58u}) EXPECT_EQ(FromColumn(rows[r], column - 1)[0], ' ');
        EXPECT_EQ(FromColumn(rows[r], 42).rfind(FamilialRelationshipName(static_cast<FamilialRelationship>(r)), 0), 0u)
            << rows[r];
    }
    EXPECT_EQ(rows[0].rfind("| " + shown[0] + " " + shown[1] + " ", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("| " + shown[1] + " " + shown[0] + " ", 0), 0u) << rows[1];
    // Both persons tables, and the observation lines with the whole names.
    int persons = 0;
    for (const std::string& line : Lines(text)) {
        const std::size_t gender = std::min(ColumnOf(line, "Female "), ColumnOf(line, "Male "));
        if (gender == std::string::npos || line.find("mutation") != std::string::npos) continue;
        EXPECT_EQ(gender, 26u) << line;
        ++persons;
    }
    EXPECT_EQ(persons, 10);
    EXPECT_NE(text.find("| " + kBody2 + ": "), std::string::npos);
}

TEST(NamesInSearchFiles, FilesOfBadNamesAreWholeAndKeepTheirColumns) {
    PythonCsvCheck python;
    const auto plain = DataSet({"A", "B", "C"});
    const std::string plain_summary =
        ComposeBlindSearchReport(*plain, "x", Matches(*plain), plain->persons, plain->databases, 2);
    const FamilialMatchList plain_matches = FamilialMatches(*plain);
    const std::string plain_familial = ComposeFamilialSearchReport(
        *plain, plain_matches, plain_matches.Settings(), plain->fs_database, plain->fs_profiles, 3, "DATE\n");
    for (const HardName& hard : HardNames()) {
        SCOPED_TRACE(hard.what);
        auto project = DataSet({hard.name, hard.name + " 2", "C"});
        const BlindMatchList matches = Matches(*project);
        const std::string summary =
            ComposeBlindSearchReport(*project, hard.name, matches, project->persons, project->databases, 2);
        EXPECT_TRUE(IsValidUtf8(summary));
        EXPECT_EQ(Lines(summary).size(), Lines(plain_summary).size());
        EXPECT_NE(summary.find("| Person: " + WrittenName(hard.name) + "\n"), std::string::npos);

        const DelimitedTable list = ReadList(python, ComposeBlindSearchList(matches, project->persons), 4);
        ASSERT_EQ(list.rows.size(), 5u);
        EXPECT_EQ(list.rows[1][0], WrittenName(hard.name));
        EXPECT_EQ(list.rows[1][1], WrittenName(hard.name + " 2"));

        const FamilialMatchList familial = FamilialMatches(*project);
        const std::string report = ComposeFamilialSearchReport(*project, familial, familial.Settings(),
                                                               project->fs_database, project->fs_profiles, 3, "DATE\n");
        EXPECT_TRUE(IsValidUtf8(report));
        EXPECT_EQ(Lines(report).size(), Lines(plain_familial).size());
        const DelimitedTable familial_list =
            ReadList(python, ComposeFamilialSearchList(familial, project->fs_database, project->fs_profiles), 8);
        ASSERT_EQ(familial_list.rows.size(), 5u);
        EXPECT_EQ(familial_list.rows[1][0], WrittenName(hard.name));
        EXPECT_EQ(familial_list.rows[1][1], WrittenName(hard.name + " 2"));

        std::vector<FoundSample> found;
        int position = 0;
        for (PersonRecord& person : project->fs_database) {
            person.category = hard.name;
            found.push_back({&person, ++position});
        }
        const DelimitedTable found_list = ReadList(python, ComposeFoundSamplesList(found), 3);
        ASSERT_EQ(found_list.rows.size(), 6u);
        EXPECT_EQ(found_list.rows[1][0], WrittenName(hard.name));
        EXPECT_EQ(found_list.rows[1][2], WrittenName(hard.name));
    }
    python.Check();
}
