#pragma once
// Frequency database text table: export of the active database, and import of a table (or of a
// project file) into a database of the project, registering every new system in both engines.

#include <string>

#include "core/project/allele_record.h"
#include "core/project/item_list.h"
#include "io/imports/database_import_results.h"

class ImportQuestions;
class ProjectData;
struct DefaultMutationSettings;

// Reads the file into database n (1-based); n below 1 makes a new database "Database" appended at
// the end of the project's list. Every system gets the mutation settings of `defaults`. The table
// is read whole and checked before anything changes: after any failure the project is exactly as
// it was. A project file (recognised by its first line with a word, without the rest being read) is
// read into the project instead, a piece at a time.
int ImportDatabaseFile(const DefaultMutationSettings& defaults, ProjectData& project, const std::string& path, int n,
                       ImportQuestions& questions);

// Writes the active database as a table. 1 after writing; 0 when the project has no active
// database (nothing is written) or the file cannot be written (an old file stays as it was; reason,
// when given, says why in words).
int ExportDatabaseFile(const std::string& path, const ProjectData& project, std::string* reason = nullptr);

// Where a new allele goes in a database table's allele list: before the first allele it precedes,
// compared as numbers unless both names read as zero (then byte-wise as text). 1-based.
int TableAllelePlace(const ItemList<AlleleRecord>& alleles, const std::string& name);
