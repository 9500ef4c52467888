#include "io/imports/dna_import.h"

#include <filesystem>

#include "core/project/project_data.h"
#include "io/imports/codis_profiles.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/dna_table_import.h"
#include "io/imports/genemapper_import.h"
#include "io/text/text_file.h"

int CountHeaderFields(const std::string& line) {
    int count = 0;
    for (const std::string& field : SplitTabFields(line)) {
        if (field.empty()) break;
        if (field.size() == 1 && field[0] == ' ') continue;
        ++count;
    }
    return count;
}

int ImportDnaFile(const std::string& path, ImportQuestions& questions, int kind, ProjectData& project) {
    if (project.GetActiveDatabase() == nullptr) {
        questions.Tell("Define a database before importing case DNA data");
        return kDnaTableStopped;
    }
    if (project.GetActiveSystems()->GetCount() == 0) {
        questions.Tell("Define allele systems before importing case DNA data");
        return kDnaTableStopped;
    }

    // The CODIS and Genemapper readers read the file again and tell what its text needs told.
    TextFile file = ReadTextFile(path, TextCheck::kNames);
    if (file.status == TextFileStatus::kRefused) {
        questions.Tell(file.refusal);
        return kDnaTableStopped;
    }
    const std::vector<std::string> lines = SplitImportLines(file.text);  // an unreadable file reads as empty
    const std::string first = lines.empty() ? std::string() : lines[0];

    if (first.find("<?xml") != std::string::npos && questions.AskYesNo("Is the file in CODIS xml format?"))
        return ReadCodisProfiles(project, path, questions, kind);
    const int fields = CountHeaderFields(first);
    if ((fields == 4 || fields == 6) && questions.AskYesNo("Is the file exported from Genemapper?"))
        return ReadGenemapperExport(kind, nullptr, project, path, questions, nullptr, fields);

    if (!file.notice.empty()) questions.Tell(file.notice);
    const std::string file_name = std::filesystem::path(path).filename().string();
    return ReadDnaTable(lines, file_name, kind, project, questions);
}
