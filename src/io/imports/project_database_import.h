#pragma once
// The database import of a project file: the file's frequency databases join the open project,
// nothing else of the file does. The file is read a piece at a time, as File > Open reads it, so
// that a large project is never held whole as text.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>

#include "io/imports/database_import_results.h"
#include "io/project_file/project_file_source.h"

class ImportQuestions;
class ProjectData;

// Whether the database import reads the file as a project file rather than as a table: the
// table's own rule (its first line with a word is a project file's header), told from the start of
// the file's decoded text without reading the rest. False for a file that cannot be read or is
// refused before that line: the table import then says so.
bool FileStartsAsProjectFile(const std::filesystem::path& path, std::size_t piece = kProjectTextPiece);

// Checks the file as File > Open does (its refusal and its Windows-1252 notice are told through
// `questions`), then reads it in pieces of `piece` bytes into a project of its own and takes over
// its databases. Results as ImportDatabaseFile's for a project file: kDatabaseProjectFileRead, or
// kDatabaseImportFailed / kDatabaseImportAborted with the project exactly as it was.
int ImportProjectFileDatabases(ProjectData& project, const std::filesystem::path& path, ImportQuestions& questions,
                               std::size_t piece = kProjectTextPiece);

// The same from a project file's decoded text; `size`: its length when known (0: unknown), so that
// a large familial-search database is made the right size at once. file_name names the file in the
// messages.
int ImportProjectDatabases(ProjectData& project, std::istream& text, std::size_t size, const std::string& file_name,
                           ImportQuestions& questions);
