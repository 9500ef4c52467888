#pragma once
// The import questions of a benchmark: every question answered Yes or OK, nothing told, no allele
// asked about (the files name only alleles the database holds), no sample picked.

#include <optional>
#include <string>
#include <vector>

#include "io/imports/dna_import_questions.h"

class AgreeingQuestions : public ImportQuestions {
public:
    bool AskYesNo(const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    void Tell(const std::string&) override {}
    std::optional<double> NewAllele(const NewAlleleQuery&) override { return std::nullopt; }
    std::vector<int> PickSamples(const std::vector<std::string>&) override { return {}; }
};
