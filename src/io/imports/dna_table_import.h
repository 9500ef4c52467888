#pragma once
// Reading the program's own DNA table into a person list of the project, with its questions.

#include <string>
#include <vector>

class ImportQuestions;
class ProjectData;
struct PersonRecord;

// Result codes of the table reader (and of ImportDnaFile for a table).
inline constexpr int kDnaTableAllMatched = 0;  // read (or nothing to read); every column matched
inline constexpr int kDnaTableSomeUnmatched = 1;  // read; some column matched no allele system
inline constexpr int kDnaTableStopped = -1;    // refused start, or the user aborted
inline constexpr int kDnaTableBadGender = -3;  // a gender cell without X: nothing imported
inline constexpr int kDnaTableBadCell = -4;    // a cell that cannot be read: nothing imported

// Reads the lines of a DNA table (line 1 the header) into the person list of the import kind.
// The active database must hold at least one system (ImportDnaFile checks). Everything is
// staged first: after a stop the project is exactly as it was. `file_name` only names the file
// in messages. What the import leaves out is listed after it with its line: a row without a sample
// id, and the lines after the empty line that ends the table.
int ReadDnaTable(const std::vector<std::string>& lines, const std::string& file_name, int kind,
                 ProjectData& project, ImportQuestions& questions);

// The system of the active database that a table column names: equal ignoring letter case, and
// "Penta E"/"Penta_E" (and "Penta D"/"Penta_D") written either way. 1-based position, or -1.
int MatchTableSystem(const ProjectData& project, const std::string& column_name);

// True when the person already stores a typing of the system, in its DNA list or packed.
bool StoredTypingOf(const PersonRecord& person, int system);
