#pragma once
// The import questions answered by the program's windows, made by the window that starts an import
// and handed to the reader.

#include <optional>
#include <string>
#include <vector>

#include "io/imports/dna_import_questions.h"

struct ImportOptions;

// The program's own answers: message boxes, the new-allele dialog (CNewAlleleDlg) with the
// given import option record and the sample picker dialog (CGenemapperImportDlg).
class DialogImportQuestions : public ImportQuestions {
public:
    explicit DialogImportQuestions(const ImportOptions* options) : options_(options) {}
    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    void Tell(const std::string& text) override;
    std::optional<double> NewAllele(const NewAlleleQuery& query) override;
    std::vector<int> PickSamples(const std::vector<std::string>& names) override;

private:
    const ImportOptions* options_;
};
