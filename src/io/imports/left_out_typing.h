#pragma once
// A person keeps the typing of a system she holds, or that an earlier row of the file gave her: the
// table imports (the DNA table, the reference-family tables) leave the file's other typing of that
// system out, and name each one so left out in the import's notice.

#include <string>
#include <vector>

#include "io/imports/dna_table_parser.h"

struct AlleleSystem;
struct PersonRecord;
struct StagedPerson;

// A typing as a note names and compares it: its allele names in the order held or read, a
// homozygote's twice; empty when it names no allele.
using TypingNames = std::vector<std::string>;

// The typing of system `system` (1-based) that `person` holds, named in `names_from` (that system).
TypingNames StoredTyping(const PersonRecord& person, int system, const AlleleSystem& names_from);
// The typing of system `system` that an import has staged for a person.
TypingNames StagedTypingNames(const StagedPerson& person, int system);

// The note for the cell `cell` of the column `column` (a column of the system `system`), left out as
// the person `person` keeps the typing `kept` of that system, which she holds or (`earlier_row`) an
// earlier row of the file gave her. Empty when the cell names no allele or the alleles kept (as files
// find alleles: "16.0" is "16"), so that importing a file again says nothing.
std::string LeftOutTypingNote(const AlleleSystem& system, const std::string& column, const DnaTableCell& cell,
                              const std::string& person, const TypingNames& kept, bool earlier_row);
