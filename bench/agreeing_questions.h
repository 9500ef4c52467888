#pragma once
// The import questions of a benchmark: every question answered alike (by default Yes and OK), nothing
// told, no allele asked about (the files name only alleles the database holds), no sample picked.

#include <optional>
#include <string>
#include <vector>

#include "io/imports/dna_import_questions.h"

class AgreeingQuestions : public ImportQuestions {
public:
    // The answer to every Yes/No question (a format question answered No keeps the file's own
    // format) and to every OK/Cancel question.
    struct Answers {
        bool yes = true;
        bool ok = true;
    };
    AgreeingQuestions() = default;
    explicit AgreeingQuestions(Answers answers) : answers_(answers) {}

    bool AskYesNo(const std::string&) override { return answers_.yes; }
    bool AskOkCancel(const std::string&) override { return answers_.ok; }
    void Tell(const std::string&) override {}
    std::optional<double> NewAllele(const NewAlleleQuery&) override { return std::nullopt; }
    std::vector<int> PickSamples(const std::vector<std::string>&) override { return {}; }

private:
    Answers answers_;
};
