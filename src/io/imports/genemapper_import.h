#pragma once
// Reading a Genemapper export: the user picks samples, which become persons of a project person
// list (DNA import) or, for target kind -1, samples of database creation whose alleles are
// counted into its marker list.

#include <string>

#include "core/project/allele_record.h"
#include "core/project/item_list.h"

class ImportQuestions;
class ProjectData;
class SingleCountLedger;
class TypedImportProgress;
struct AlleleSystem;
struct ImportOptions;
struct PersonRecord;

inline constexpr int kTypedSamples = -1;  // target kind of database creation
inline constexpr int kGenemapperMalformed = -3;  // result: a line without all of the header's fields

// Result: 1 after the import; -1 when the file cannot be opened or no sample was picked; -2 when
// the project has no frequency database; -3 when a line lacks fields of the header (the user is told
// which; nothing is imported). For kind -1 `samples` and `systems` are the caller's
// lists; other kinds ignore them. field_count is 4 or 6 (with peak heights).
// `questions` asks the user and picks the samples.
int ReadGenemapperExport(int kind, ItemList<PersonRecord>* samples, ProjectData& project,
                         const std::string& path, ImportQuestions& questions,
                         ItemList<AlleleSystem>* systems, int field_count);

// Target kind -1 with the typed-sample bookkeeping: the picked samples are staged and counted
// into `samples` and `markers` only when the whole export was read (nothing changes after a
// malformed line, an empty pick or a cancel). Typings counted once go to the ledger.
int ReadGenemapperTypedSamples(ProjectData& project, const std::string& path, ItemList<PersonRecord>& samples,
                               ItemList<AlleleSystem>& markers, ImportQuestions& questions,
                               SingleCountLedger* ledger, TypedImportProgress* progress);

// Where a new allele name goes in an allele list of typed samples: the 1-based position of the
// first allele it precedes (numbers compared as numbers when both names read as non-zero
// numbers, otherwise byte-wise as text), or count + 1.
int TypedAllelePlace(const ItemList<AlleleRecord>& alleles, const std::string& name);
