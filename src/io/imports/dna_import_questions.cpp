#include "io/imports/dna_import_questions.h"

#include "io/new_allele_dlg.h"
#include "core/project/user_messages.h"
#include "io/genemapper_import_dlg.h"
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
                                                   query.sample_id, query.allele_name, query.system_name);
    if (result != CNewAlleleDlg::kAdd) return std::nullopt;
    return dialog.GetFrequency();
}

std::vector<int> DialogImportQuestions::PickSamples(const std::vector<std::string>& names) {
    std::vector<int> selection;
    CGenemapperImportDlg dialog(names, &selection);
    dialog.DoModal();
    return selection;
}

UserMessages MessagesOf(ImportQuestions& questions) {
    return UserMessages([&questions](const std::string& message) { questions.Tell(message); },
                        [&questions](const NewAlleleQuestion& q) {
                            const std::optional<double> frequency = questions.NewAllele(
                                {q.database_size, q.minimum_frequency, q.sample_id, q.allele_name, q.system_name});
                            NewAlleleAnswer answer;
                            if (frequency && *frequency > 0.0) answer = {true, *frequency};
                            return answer;
                        });
}
