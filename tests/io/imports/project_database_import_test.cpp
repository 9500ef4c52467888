// The database import of a project file reads the file a piece at a time: what it gives (result,
// project, engines, every message and question) must be what reading the whole text at once gives,
// wherever the pieces end, for files that enter and for files that are refused.
#include "io/imports/project_database_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/import_options.h"
#include "import_temp_file.h"
#include "import_test_support.h"
#include "io/imports/frequency_table.h"
#include "project_snapshot.h"
#include "ui/headless/headless_host.h"

using namespace import_test;

namespace {

std::string ExampleText(const char* name) {
    std::ifstream in(std::string(GENARIUM_FIXTURES) + "/../../examples/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every question and note in order; the answers never stop the import.
class RecordedQuestions : public ImportQuestions {
public:
    bool AskYesNo(const std::string& text) override {
        said.push_back("yes/no: " + text);
        return false;
    }
    bool AskOkCancel(const std::string& text) override {
        said.push_back("ok/cancel: " + text);
        return true;
    }
    void Tell(const std::string& text) override { said.push_back("told: " + text); }
    std::optional<double> NewAllele(const NewAlleleQuery& query) override {
        said.push_back("new allele: " + query.system_name + " " + query.allele_name + " (" + query.sample_id + ")");
        return 0.01;
    }
    std::vector<int> PickSamples(const std::vector<std::string>&) override { return {}; }

    std::vector<std::string> said;
};

// What one import gives.
struct Outcome {
    int result = 0;
    std::string project;
    int case_systems = 0;
    int other_systems = 0;
    std::vector<std::string> said;
    std::vector<std::string> shown;  // the reader's message boxes

    bool operator==(const Outcome&) const = default;
};

using Import = std::function<int(ProjectData&, ImportQuestions&)>;

Outcome ImportInto(const Import& import, bool keeps_active) {
    ui::headless::HeadlessHost host;
    host.message_pilot = [](const std::string&, unsigned) { return ui::IDOK; };
    // The File menu's import into a project without systems, or the import beside a database in use.
    auto project = keeps_active ? StandardProject() : std::make_unique<ProjectData>();
    if (!keeps_active) {
        project->databases.Append(std::make_unique<FrequencyDatabase>("Database"));
        project->active_database = 1;
    }
    RecordedQuestions questions;
    Outcome outcome;
    outcome.result = import(*project, questions);
    outcome.project = WholeProjectSnapshot(*project);
    outcome.case_systems = project->GetEngine(0)->system_count;
    outcome.other_systems = project->GetEngine(1)->system_count;
    outcome.said = questions.said;
    outcome.shown = host.transcript().Texts("message");
    return outcome;
}

// The import as it read a project file before: the whole file decoded into one text, the
// refusal and the notice told, the reader run over the text.
Import WholeText(const std::string& path, const std::string& file_name) {
    return [=](ProjectData& project, ImportQuestions& questions) {
        const TextFile whole = ReadTextFile(path, TextCheck::kNoNul);
        if (whole.status == TextFileStatus::kUnreadable) return kDatabaseImportFailed;
        if (whole.status == TextFileStatus::kRefused) {
            questions.Tell(whole.refusal);
            return kDatabaseImportFailed;
        }
        if (!whole.notice.empty()) questions.Tell(whole.notice);
        std::istringstream in(whole.text);
        return ImportProjectDatabases(project, in, 0, file_name, questions);
    };
}

}  // namespace

TEST(ProjectDatabaseImport, ReadingInPiecesGivesWhatTheWholeTextGives) {
    const std::string paternity = ExampleText("paternity.gnr");
    const std::string familial = ExampleText("familial_search.gnr");
    const std::string dvi = ExampleText("dvi.gnr");
    ASSERT_FALSE(paternity.empty());
    ASSERT_FALSE(familial.empty());
    // An older file: byte-order mark, CR LF line ends, a Windows-1252 character in the notes.
    const std::string older = "\xEF\xBB\xBF" + Replaced(Replaced(familial, "\n", "\r\n"), "example:", "exampl\xE9:");
    const struct {
        const char* what;
        std::string text;
        bool enters;
    } files[] = {
        {"paternity", paternity, true},
        {"familial search", familial, true},
        {"DVI", dvi, true},
        {"older familial search", older, true},
        // Refused by the reader: a blank line before the header, a file cut short.
        {"blank first line", "\n" + paternity, false},
        {"cut short", familial.substr(0, familial.size() / 2), false},
        // Refused by the check: a NUL byte long after the header.
        {"NUL byte", familial.substr(0, 200000) + std::string(1, '\0') + familial.substr(200000), false},
    };
    for (const auto& file : files) {
        for (const bool keeps_active : {false, true}) {
            SCOPED_TRACE(std::string(file.what) + (keeps_active ? ", beside a database in use" : ""));
            TempFile temp(file.text, "other.gnr");
            const Outcome whole = ImportInto(WholeText(temp.path(), "other.gnr"), keeps_active);
            const Outcome untouched = ImportInto([](ProjectData&, ImportQuestions&) { return 0; }, keeps_active);
            if (file.enters) {
                ASSERT_EQ(whole.result, kDatabaseProjectFileRead);
                EXPECT_NE(whole.project, untouched.project);
            } else {
                EXPECT_EQ(whole.result, kDatabaseImportFailed);
                EXPECT_EQ(whole.project, untouched.project);
                EXPECT_EQ(whole.said.size() + whole.shown.size(), 1u);
            }
            for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                             std::size_t{4096}, kProjectTextPiece}) {
                SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
                const Outcome pieces = ImportInto(
                    [&](ProjectData& project, ImportQuestions& questions) {
                        return ImportProjectFileDatabases(project, temp.path(), questions, piece);
                    },
                    keeps_active);
                EXPECT_EQ(pieces, whole);
            }
            const Outcome imported = ImportInto(
                [&](ProjectData& project, ImportQuestions& questions) {
                    return ImportDatabaseFile(DefaultMutationSettings{}, project, temp.path(), 1, questions);
                },
                keeps_active);
            EXPECT_EQ(imported, whole);
        }
    }
}

TEST(ProjectDatabaseImport, AFileIsToldAProjectFileByItsDecodedStart) {
    const std::string header = "\"Output from Genarium, version 3.1.9.2\"\n\"DO NOT EDIT!\"\n";
    const struct {
        std::string bytes;
        bool project_file;
    } cases[] = {
        {header, true},
        {"\xEF\xBB\xBF" + header, true},                  // the byte-order mark is no part of the line
        {"\r\n \t\r\n\xEF\xBB\xBF", false},               // a mark past the start is text
        {"\r\n \t\r\n" + header, true},                   // lines without a word are skipped
        {"X" + header.substr(1), true},                   // the first character is any one
        {"\xE9" + header.substr(1), false},               // read as Windows-1252, it is two bytes long
        {"\xA0\n" + header, false},                       // a no-break space is a word
        {std::string("\xFF\xFE\"\0O\0", 6), false},        // UTF-16: refused
        {std::string(1, '\0') + header, false},           // refused at its first byte
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        TempFile file(c.bytes, "start.gnr");
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, kProjectTextPiece})
            EXPECT_EQ(FileStartsAsProjectFile(file.path(), piece), c.project_file) << piece;
    }
    EXPECT_FALSE(FileStartsAsProjectFile("/nonexistent/start.gnr"));
}
