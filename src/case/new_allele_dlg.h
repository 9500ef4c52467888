#pragma once
// CNewAlleleDlg ("New allele found"): asks whether to add an allele that a typing names and the
// allele system lacks, and with which frequency. Proposals "5/N" and "1/N" come from the system's
// database size N. Only Add adds: Cancel, Escape and the close box all end with -1.

#include <string>

#include "core/project/import_options.h"
#include "core/project/project_data.h"
#include "resources/project_templates.h"
#include "ui/dialog.h"


// Name of proposal k: 1 "5/N", 2 "1/N", 3 "Scale", anything else "".
std::string FrequencyProposalName(int k);

class CNewAlleleDlg : public ui::Dialog {
public:
    static constexpr int kAdd = 5;
    static constexpr int kCancelled = -1;

    explicit CNewAlleleDlg(ui::Window* parent = nullptr);

    // Stores the values in the dialog, runs it and returns kAdd or kCancelled. After kAdd,
    // GetFrequency() gives the accepted frequency (finite, strictly between 0 and 1). The sample
    // comes as the question shows it (MessageName, told apart from the other samples read with it);
    // the allele and system names as they are held, shown by MessageName.
    static int RunForAllele(int database_size, CNewAlleleDlg* dialog, const ImportOptions* options,
                            double minimum_frequency, const std::string& sample_shown,
                            const std::string& allele_name, const std::string& system_name);

    double GetFrequency() const { return frequency_; }
    const std::string& GetFrequencyText() const { return frequency_text_; }

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;  // Escape
    void OnClose() override;   // the close box

private:
    void OnSelchangeProposal();
    void OnAdd();
    void OnCancelButton();
    // The proposal's value written with "%.5g": 5/N (1), 1/N (2), 0 (any other).
    std::string ProposalText(int k) const;

    ImportOptions options_;
    int database_size_ = 2500;
    double minimum_frequency_ = 0.0;
    std::string sample_shown_;
    std::string allele_name_;
    std::string system_name_;
    std::string frequency_text_;
    double frequency_ = 0.0;
};

// The database switch's question through the dialog, with the options {1, 3}.
NewAlleleAnswer AskNewAlleleWithDialog(const NewAlleleQuestion& question);
