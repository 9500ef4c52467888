#include "case/new_allele_dlg.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/project/decimal_text.h"
#include "core/project/message_name.h"
#include "ui/services.h"
#include "ui/typed_number.h"

std::string FrequencyProposalName(int k) {
    switch (k) {
        case 1: return "5/N";
        case 2: return "1/N";
        case 3: return "Scale";
        default: return "";
    }
}

CNewAlleleDlg::CNewAlleleDlg(ui::Window* parent) : ui::Dialog(NewAlleleTemplate(), parent) {}

int CNewAlleleDlg::RunForAllele(int database_size, CNewAlleleDlg* dialog, const ImportOptions* options,
                                double minimum_frequency, const std::string& sample_shown,
                                const std::string& allele_name, const std::string& system_name) {
    if (dialog == nullptr) return kCancelled;
    dialog->database_size_ = database_size;
    dialog->options_ = options ? *options : ImportOptions{};
    dialog->minimum_frequency_ = minimum_frequency;
    dialog->sample_shown_ = sample_shown;
    dialog->allele_name_ = allele_name;
    dialog->system_name_ = system_name;
    dialog->frequency_ = 0.0;
    // Only Add ends with kAdd; every other way out is a cancel.
    return dialog->DoModal() == kAdd ? kAdd : kCancelled;
}

std::string CNewAlleleDlg::ProposalText(int k) const {
    double value = 0.0;
    // Without a database size there is no finite proposal.
    if (database_size_ > 0) {
        if (k == 1) value = 5.0 / database_size_;
        else if (k == 2) value = 1.0 / database_size_;
    } else if (k == 1 || k == 2) {
        return "0.0";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5g", value);
    return buffer;
}

bool CNewAlleleDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("New allele found");

    ui::ComboBox proposals = GetComboBox(IDC_NEW_ALLELE_PROPOSAL);
    proposals.ResetContent();
    proposals.AddString("Select Model...");
    int count = options_.proposal_count;
    if (count > 3) count = 3;
    for (int k = 1; k <= count; ++k) proposals.AddString(FrequencyProposalName(k));
    const int preselect = (options_.preselect >= 0 && options_.preselect <= count) ? options_.preselect : 0;
    proposals.SetCurSel(preselect);

    SetDlgItemText(IDC_NEW_ALLELE_ADD_GROUP, "Add allele");
    SetDlgItemText(IDC_NEW_ALLELE_FREQUENCY_LABEL, "Frequency");
    SetDlgItemText(IDC_NEW_ALLELE_INFO_GROUP, "Allele info");
    SetDlgItemText(IDC_NEW_ALLELE_NAME, "Name: " + MessageName(allele_name_));
    SetDlgItemText(IDC_NEW_ALLELE_SYSTEM, "System: " + MessageName(system_name_));
    SetDlgItemText(IDC_NEW_ALLELE_SAMPLE, "Sample id: " + sample_shown_);

    frequency_text_ = preselect != 0 ? ProposalText(preselect) : "0.0";
    UpdateData(false);
    return true;
}

void CNewAlleleDlg::DoDataExchange(ui::DataExchange& dx) {
    dx.Text(IDC_NEW_ALLELE_FREQUENCY, frequency_text_);
}

const ui::MessageMap& CNewAlleleDlg::Messages() const {
    static const ui::MessageMap map{
        {IDC_NEW_ALLELE_PROPOSAL, ui::Notify::SelChange, &CNewAlleleDlg::OnSelchangeProposal},
        {IDC_NEW_ALLELE_ADD, ui::Notify::Click, &CNewAlleleDlg::OnAdd},
        {IDC_NEW_ALLELE_CANCEL, ui::Notify::Click, &CNewAlleleDlg::OnCancelButton},
    };
    return map;
}

void CNewAlleleDlg::OnSelchangeProposal() {
    const int selected = GetComboBox(IDC_NEW_ALLELE_PROPOSAL).GetCurSel();
    if (selected <= 0) return;
    frequency_text_ = ProposalText(selected);
    UpdateData(false);
}

void CNewAlleleDlg::OnAdd() {
    frequency_text_ = GetDlgItemText(IDC_NEW_ALLELE_FREQUENCY);
    if (frequency_text_.find_first_not_of(" \t") == std::string::npos) {
        MessageBox("Please specify a frequency for the new allele", "Error");
        return;
    }
    const std::optional<double> read = ui::ReadTypedNumber(frequency_text_);
    if (!read) {
        MessageBox(ui::NotANumberMessage("Frequency", frequency_text_), "Error");
        return;
    }
    const double value = *read;
    // A frequency is a probability of a real allele: neither 0 nor 1.
    if (value <= 0.0 || value >= 1.0) {
        MessageBox("Incorrect frequency", "Error");
        return;
    }
    if (value < minimum_frequency_ &&
        MessageBox("Frequency is below minimum allele frequency, add anyway?", "Notification", ui::MB_YESNO) !=
            ui::IDYES) {
        return;
    }
    frequency_ = value;
    EndDialog(kAdd);
}

void CNewAlleleDlg::OnCancelButton() { EndDialog(kCancelled); }

void CNewAlleleDlg::OnCancel() { EndDialog(kCancelled); }

void CNewAlleleDlg::OnClose() { EndDialog(kCancelled); }

NewAlleleAnswer AskNewAlleleWithDialog(const NewAlleleQuestion& question) {
    CNewAlleleDlg dialog;
    const ImportOptions options{1, 3};
    const int result = CNewAlleleDlg::RunForAllele(question.database_size, &dialog, &options,
                                                   question.minimum_frequency,
                                                   question.sample_shown.empty() ? MessageName(question.sample_id)
                                                                                 : question.sample_shown,
                                                   question.allele_name, question.system_name);
    NewAlleleAnswer answer;
    if (result == CNewAlleleDlg::kAdd) {
        answer.add = true;
        answer.frequency = dialog.GetFrequency();
    }
    return answer;
}
