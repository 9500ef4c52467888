#pragma once
// The locus being read by the CODIS readers: its system and the allele names read so far.

#include <string>
#include <vector>

#include "io/imports/dna_import_stage.h"

class ImportQuestions;
struct AlleleSystem;

struct CodisLocus {
    bool open = false;        // between LOCUSNAME and /LOCUS
    std::string name;
    int system = -1;          // 1-based position in the active database, or -1
    StagedAlleleName allele1;
    StagedAlleleName allele2;
    std::vector<StagedAlleleName> all;
    std::string first_text;   // allele texts of a locus without a system (amelogenin)
    std::string second_text;
    bool first_set = false;

    void Start(const std::string& locus_name, int system_position);
};

// "Y" or "y": the value of an amelogenin locus that makes a specimen male.
bool IsCodisY(const std::string& text);

// Adds one allele value at a locus with a system, asking for an allele the system lacks (Cancel
// skips the value). The third and later values only join the allele list. `file` and `line` name where
// the value was read, for the note on a name taken in its held form.
void AddCodisAllele(CodisLocus& locus, const AlleleSystem& system, const std::string& value,
                    const std::string& specimen, DnaImportStage& stage, ImportQuestions& questions,
                    const std::string& file, long long line);

// The typing of a finished locus, or false when it read no allele. With `repeat_homozygous`
// a single allele is listed twice in the allele list.
bool FinishCodisLocus(const CodisLocus& locus, bool repeat_homozygous, StagedTyping& typing);
