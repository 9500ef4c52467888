// Project files are written and read in pieces, never as one whole text: what the file holds, what
// the reader accepts and every message it gives must not depend on where the pieces end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/project/project_data.h"
#include "file_test_support.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "io/project_file/project_file_writer_text.h"
#include "ui/headless/headless_host.h"

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped examples and the test fixtures: every kind of project file the program writes.
std::vector<fs::path> StoredProjectFiles() {
    const fs::path fixtures(GENARIUM_FIXTURES);
    std::vector<fs::path> files;
    for (const char* name : {"paternity.gnr", "blind_search.gnr", "familial_search.gnr", "dvi.gnr", "missing_person.gnr"})
        files.push_back(fixtures / ".." / ".." / "examples" / name);
    for (const char* name : {"case.gnr", "trio_entered.gnr"}) files.push_back(fixtures / "project_files" / name);
    return files;
}

// A familial-search project whose text is several of the writer's blocks long.
std::unique_ptr<ProjectData> LargeFamilialProject(int profiles) {
    auto project = std::make_unique<ProjectData>();
    auto* db = new FrequencyDatabase("Familial");
    for (int s = 0; s < 20; ++s) {
        auto* system = new AlleleSystem("sys" + std::to_string(s));
        for (int a = 0; a < 12; ++a) system->alleles.Append(new AlleleRecord(std::to_string(8 + a), 1.0 / 12));
        db->systems.Append(system);
    }
    project->databases.Append(db);
    project->active_database = 1;
    project->SetMode(3);
    for (int i = 0; i < profiles; ++i) {
        auto* person = new PersonRecord("P" + std::to_string(i));
        person->packed = true;
        for (int s = 1; s <= 20; ++s) {
            const int alleles[2] = {1 + (i + s) % 12, 1 + (i * 7 + s) % 12};
            EXPECT_TRUE(person->packed_entries.Append(s, alleles));
        }
        project->fs_database.Append(person);
    }
    return project;
}

// What one reading gives: the result, every message told on the way and the content written back.
struct Reading {
    int code = 0;
    std::string message;
    bool dvi = false;
    std::vector<std::string> told;
    std::string written;

    bool operator==(const Reading&) const = default;
};

project_file::ReaderDialogs Dialogs(std::vector<std::string>& told) {
    project_file::ReaderDialogs dialogs;
    dialogs.ask_yes_no = [&told](const std::string& q) {
        told.push_back("asked: " + q);
        return true;
    };
    dialogs.tell = [&told](const std::string& m) { told.push_back(m); };
    dialogs.file_name = "case.gnr";
    return dialogs;
}

Reading Finish(Reading r, const project_file::ParseResult& parsed, const project_file::Content& content) {
    r.code = parsed.code;
    r.message = parsed.message;
    r.dvi = parsed.is_dvi_file;
    if (parsed.code == 1) r.written = project_file::RenderProjectFile(content);
    return r;
}

Reading WholeReading(const std::string& text) {
    Reading r;
    project_file::Content content;
    const auto parsed = project_file::ParseProjectFile(text, Dialogs(r.told), content);
    return Finish(std::move(r), parsed, content);
}

Reading PieceReading(const std::string& text, std::size_t piece) {
    Reading r;
    project_file::Content content;
    std::istringstream in(text);
    const auto parsed = project_file::ParseProjectFile(in, Dialogs(r.told), content, 0, piece);
    return Finish(std::move(r), parsed, content);
}

// Variants of a file that exercise the reader's edges: other line ends, a byte-order mark, a last
// line without its line break, files cut at many places, a count that goes on as a real number.
std::vector<std::string> Variants(const std::string& text) {
    std::vector<std::string> out{text, "\xEF\xBB\xBF" + text};
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    out.push_back(crlf);
    if (!text.empty()) out.push_back(text.substr(0, text.size() - 1));
    for (std::size_t k = 1; k < 12; ++k) out.push_back(text.substr(0, text.size() * k / 12));
    for (std::size_t k = 1; k < 6; ++k) out.push_back(crlf.substr(0, crlf.size() * k / 6 + 1));
    std::string real_count = text;
    if (const std::size_t at = real_count.find("\n0\n"); at != std::string::npos) real_count.replace(at, 3, "\n0.5\n");
    out.push_back(real_count);
    return out;
}

TEST(ProjectFileStreaming, ReadingInPiecesGivesWhatReadingTheWholeTextGives) {
    ui::headless::HeadlessHost host;
    std::vector<std::string> texts;
    for (const fs::path& file : StoredProjectFiles()) {
        const std::string text = FileText(file);
        ASSERT_FALSE(text.empty()) << file;
        for (std::string& v : Variants(text)) texts.push_back(std::move(v));
    }
    // Names in every form the reader notes or refuses, in the case part and in "[Databases]".
    const std::string familial = FileText(StoredProjectFiles()[2]);
    texts.push_back(familial.substr(0, familial.find("[Familial searching]")) + "[Familial searching]\n");
    int accepted = 0;
    for (const std::string& text : texts) {
        const Reading whole = WholeReading(text);
        accepted += whole.code == 1;
        for (const std::size_t piece : {1, 2, 3, 7, 64, 4096}) {
            SCOPED_TRACE("piece " + std::to_string(piece) + ", text of " + std::to_string(text.size()) + " bytes");
            EXPECT_EQ(PieceReading(text, piece), whole) << whole.message;
        }
    }
    EXPECT_GT(accepted, static_cast<int>(StoredProjectFiles().size()) * 3);  // not only refusals compared
    host.Finish();
}

TEST(ProjectFileStreaming, TheSavedFileIsTheStoredFileByteForByte) {
    ui::headless::HeadlessHost host;
    const fs::path dir = fs::temp_directory_path() / ("genarium_stream_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const fs::path& file : StoredProjectFiles()) {
        SCOPED_TRACE(file.filename().string());
        const std::string stored = FileText(file);
        std::ifstream in(file, std::ios::binary);
        ProjectData project;
        project.databases.RemoveAt(1);
        bool dvi = false;
        ASSERT_EQ(ReadProjectFile(in, dvi, project), 1);
        const fs::path saved = dir / file.filename();
        ASSERT_EQ(WriteProjectFile(project, saved.string()), 0);
        // The examples are the writer's own files; the hand-written fixtures are not in the writer's
        // form, so for them the saved file is compared with the writer's text in memory only.
        if (file.parent_path().filename() == "examples") {
            EXPECT_EQ(FileText(saved), stored);
        }
        EXPECT_EQ(FileText(saved), ProjectFileText(project));
    }
    // A project whose text runs over many of the writer's blocks.
    const auto large = LargeFamilialProject(6000);
    const fs::path saved = dir / "large.gnr";
    ASSERT_EQ(WriteProjectFile(*large, saved.string()), 0);
    const std::string text = FileText(saved);
    EXPECT_GT(text.size(), std::size_t{5} << 20);
    EXPECT_EQ(text, ProjectFileText(*large));
    fs::remove_all(dir);
    host.Finish();
}

// A write that fails part-way (here: the file may not grow beyond one block) is reported, leaves the
// old file as it was and leaves no temporary file behind.
TEST(ProjectFileStreaming, AWriteFailingPartWayKeepsTheOldFile) {
    ui::headless::HeadlessHost host;
    const fs::path dir = fs::temp_directory_path() / ("genarium_stream_fail_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "old.gnr";
    std::ofstream(file, std::ios::binary) << "old contents";
    const auto large = LargeFamilialProject(3000);

    test_files::FileSizeLimit limit(1536 * 1024);
    ASSERT_TRUE(limit.held());
    std::string why;
    const int result = WriteProjectFile(*large, file.string(), &why);
    limit.Lift();

    EXPECT_EQ(result, -2);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(FileText(file), "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
    host.Finish();
}

}  // namespace
