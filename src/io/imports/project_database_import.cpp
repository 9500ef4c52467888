#include "io/imports/project_database_import.h"

#include "core/project/project_data.h"
#include "core/project/user_messages.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/frequency_table_parser.h"
#include "io/project_file/project_file_reader.h"

namespace {

// A project file read as a database gives its frequency databases and nothing else: the open
// project's mode, notes, persons, pedigrees, unidentified persons and families stay as they are.
// The file is read into a project of its own, so a file the reader refuses changes nothing.
// source: the file the text is decoded from, when it is one; a file that changed or became
// unreadable while it was read is refused, as what was read is not the file.
int ImportFrom(ProjectData& project, std::istream& text, std::size_t size, const std::string& file_name,
               ImportQuestions& questions, const DecodedFileBuffer* source) {
    ProjectData read;
    read.SetMode(0);
    bool is_dvi_file = false;
    // The reader has said why; its -2 (an allele twice in a system) is passed on.
    const UserMessages user = MessagesOf(questions);
    const auto ask = [&user](const NewAlleleQuestion& question) { return user.Ask(question); };
    if (const int code = ReadProjectFile(text, is_dvi_file, read, file_name, size, ask); code != 1)
        return code == -2 ? kDatabaseImportAborted : kDatabaseImportFailed;
    if (source != nullptr && source->failed()) {
        // A file that cannot be read is refused without a message, as when it cannot be opened.
        if (!source->refusal().empty()) questions.Tell(source->refusal());
        return kDatabaseImportFailed;
    }
    if (read.databases.IsEmpty()) return kDatabaseProjectFileRead;

    // A project whose active database has systems keeps it; otherwise the file's first database
    // becomes the active one, as when the file is opened.
    const FrequencyDatabase* active = project.GetActiveDatabase();
    const bool keeps_active = active != nullptr && !active->systems.IsEmpty();
    const int before = project.databases.GetCount();
    project.databases.AppendAll(std::move(read.databases));
    if (!keeps_active && !project.SwitchDatabase(before + 1, MessagesOf(questions))) {
        while (project.databases.GetCount() > before) project.databases.RemoveAt(project.databases.GetCount());
        return kDatabaseImportFailed;
    }
    project.SetModified();
    if (project.databases.GetCount() == 2 && project.databases.GetAt(1)->systems.GetCount() == 0) {
        if (project.active_database == 1) {
            // The engines mirror the empty database: they follow the one that stays.
            project.RemoveDatabase(1, MessagesOf(questions));
        } else {
            project.databases.RemoveAt(1);
            if (project.active_database > 1) --project.active_database;
        }
    }
    return kDatabaseProjectFileRead;
}

}  // namespace

bool FileStartsAsProjectFile(const std::filesystem::path& path, std::size_t piece) {
    ProjectTextBuffer text(path, piece);
    return TextStartsAsProjectFile(text);
}

int ImportProjectFileDatabases(ProjectData& project, const std::filesystem::path& path, ImportQuestions& questions,
                               std::size_t piece) {
    std::size_t size = 0;
    const TextFile checked = CheckProjectText(path, &size);
    if (checked.status == TextFileStatus::kUnreadable) return kDatabaseImportFailed;
    if (checked.status == TextFileStatus::kRefused) {
        questions.Tell(checked.refusal);
        return kDatabaseImportFailed;
    }
    if (!checked.notice.empty()) questions.Tell(checked.notice);
    ProjectTextBuffer source(path, piece, size);
    std::istream text(&source);
    return ImportFrom(project, text, size, path.filename().string(), questions, &source);
}

int ImportProjectDatabases(ProjectData& project, std::istream& text, std::size_t size, const std::string& file_name,
                           ImportQuestions& questions) {
    return ImportFrom(project, text, size, file_name, questions, nullptr);
}
