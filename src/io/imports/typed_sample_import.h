#pragma once
// Import of typed samples for database creation: the program's own table (one column per marker
// with "12,14" cells, or two columns per marker) or a Genemapper export, read into the sample list
// and the marker list of database creation, counting every allele read. A file is imported whole
// or not at all: it is staged first (typed_sample_stage.h) and committed only when read to its
// end without a stop or a cancel.

#include <string>
#include <string_view>

#include "core/project/item_list.h"
#include "io/imports/typed_sample_reading.h"

class ImportQuestions;
class ProjectData;
class SingleCountLedger;
struct AlleleSystem;
struct PersonRecord;

// Reads one file into the lists. A stop is reported through `questions` with the file, line and
// cells; the lists are then unchanged. The Genemapper question is asked when the first line has
// exactly four fields. Result: kTypedImport* (typed_sample_reading.h), or the Genemapper reader's.
int ImportDatabaseSamples(ProjectData& project, const std::string& path, ItemList<PersonRecord>& samples,
                          ItemList<AlleleSystem>& markers, ImportQuestions& questions,
                          SingleCountLedger* ledger = nullptr, TypedImportProgress* progress = nullptr);

// The table reader on a file's text (no Genemapper question); file_name is for messages.
int ReadTypedSampleTable(std::string_view text, const std::string& file_name, ItemList<PersonRecord>& samples,
                         ItemList<AlleleSystem>& markers, ImportQuestions& questions,
                         SingleCountLedger* ledger = nullptr, TypedImportProgress* progress = nullptr);
