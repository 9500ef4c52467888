#include "io/imports/codis_locus.h"

#include "core/project/allele_system.h"
#include "io/imports/dna_import_questions.h"

void CodisLocus::Start(const std::string& locus_name, int system_position) {
    *this = CodisLocus();
    open = true;
    name = locus_name;
    system = system_position;
}

bool IsCodisY(const std::string& text) { return text == "Y" || text == "y"; }

void AddCodisAllele(CodisLocus& locus, const AlleleSystem& system, const std::string& read,
                    const std::string& specimen, DnaImportStage& stage, ImportQuestions& questions,
                    const std::string& file, long long line) {
    if (read.empty()) return;  // an empty element names no allele
    const std::string value = stage.HeldName(system, locus.system, read, file, line);
    if (!stage.KnowsAllele(system, locus.system, value) &&
        !stage.AskAndStageAllele(system, locus.system, value, specimen, questions))
        return;
    locus.all.push_back(value);
    if (!locus.allele1) locus.allele1 = value;
    else if (!locus.allele2) locus.allele2 = value;
}

bool FinishCodisLocus(const CodisLocus& locus, bool repeat_homozygous, StagedTyping& typing) {
    if (!locus.allele1) return false;
    typing = StagedTyping();
    typing.system = locus.system;
    typing.allele1 = locus.allele1;
    typing.allele2 = locus.allele2 ? locus.allele2 : locus.allele1;
    typing.all = locus.all;
    if (!locus.allele2 && repeat_homozygous) typing.all.push_back(locus.allele1);
    return true;
}
