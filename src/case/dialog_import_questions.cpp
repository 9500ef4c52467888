#include "case/dialog_import_questions.h"

#include "case/genemapper_import_dlg.h"
#include "case/new_allele_dlg.h"
#include "ui/services.h"

bool DialogImportQuestions::AskYesNo(const std::string& text) {
    return ui::MessageBox(text, {}, ui::MB_YESNO) == ui::IDYES;
}

bool DialogImportQuestions::AskOkCancel(const std::string& text) {
    return ui::MessageBox(text, {}, ui::MB_OKCANCEL) == ui::IDOK;
}

void DialogImportQuestions::Tell(const std::string& text) { ui::MessageBox(text); }

std::optional<double> DialogImportQuestions::NewAllele(const NewAlleleQuery& query) {
    CNewAlleleDlg dialog;
    const int result = CNewAlleleDlg::RunForAllele(query.database_size, &dialog, options_, query.minimum_frequency,
                                                   query.sample_shown, query.allele_name, query.system_name);
    if (result != CNewAlleleDlg::kAdd) return std::nullopt;
    return dialog.GetFrequency();
}

std::vector<int> DialogImportQuestions::PickSamples(const std::vector<std::string>& names) {
    std::vector<int> selection;
    CGenemapperImportDlg dialog(names, &selection);
    dialog.DoModal();
    return selection;
}
