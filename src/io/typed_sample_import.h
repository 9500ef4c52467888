#pragma once
// Import of typed samples for database creation: the program's own table (one column per marker
// with "12,14" cells, or two columns per marker) or a Genemapper export, read into the sample list
// and the marker list of database creation, counting every allele read. A file is imported whole
// or not at all: it is staged first (typed_sample_stage.h) and committed only when read to its
// end without a stop or a cancel.

#include <string>
#include <string_view>

#include "core/project/item_list.h"

class ImportQuestions;
class ProjectData;
class SingleCountLedger;
struct AlleleSystem;
struct PersonRecord;

// Results of ImportDatabaseSamples.
inline constexpr int kTypedImportRead = 1;
inline constexpr int kTypedImportNothing = 0;       // unreadable file or a header without a marker
inline constexpr int kTypedImportBadGender = -3;    // a gender pair without X
inline constexpr int kTypedImportBadCell = -4;      // a one-column cell without its comma
inline constexpr int kTypedImportCancelled = -5;    // the user cancelled during the rows

// Told of the rows of a file as they are read; returning false cancels the file.
class TypedImportProgress {
public:
    virtual ~TypedImportProgress() = default;
    // line: 1-based line of the file just read; lines: the file's number of lines.
    virtual bool Row(int line, int lines) = 0;
};

// Reads one file into the lists. A stop is reported through `questions` with the file, line and
// cells; the lists are then unchanged. The Genemapper question is asked when the first line has
// exactly four fields. Result: see above, or the Genemapper reader's.
int ImportDatabaseSamples(ProjectData& project, const std::string& path, ItemList<PersonRecord>& samples,
                          ItemList<AlleleSystem>& markers, ImportQuestions& questions,
                          SingleCountLedger* ledger = nullptr, TypedImportProgress* progress = nullptr);

// The same with the program's message boxes and dialogs.
int ImportDatabaseSamples(ProjectData& project, const std::string& path, ItemList<PersonRecord>& samples,
                          ItemList<AlleleSystem>& markers);

// The table reader on a file's text (no Genemapper question); file_name is for messages.
int ReadTypedSampleTable(std::string_view text, const std::string& file_name, ItemList<PersonRecord>& samples,
                         ItemList<AlleleSystem>& markers, ImportQuestions& questions,
                         SingleCountLedger* ledger = nullptr, TypedImportProgress* progress = nullptr);
