#pragma once
// CSortMatchesDlg ("Sort"): asks for a primary and a secondary sort key of a match list and hands
// them back through variables of the caller; it sorts nothing itself. Mode 0 offers the keys of
// blind-search matches, mode 1 those of DVI matches; a key is the position of its entry:
//   0 none (the prompt line), 1 "LR", 2 "Person 1" / "Family id", 3 "Person 2" / "Unidentified id",
//   4 "Relationship" / "Posterior".
// The caller prepares primary 1, secondary 0 and done 0, sets the four fields and runs the dialog
// (result always 5). With done 1 the keys hold the choice (primary 1..4, secondary 0..4); with
// done 0 they are as the caller left them.

#include "ui/dialog.h"

class CSortMatchesDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CSortMatchesDlg(ui::Window* parent = nullptr);

    int* primary = nullptr;
    int* secondary = nullptr;
    unsigned char* done = nullptr;
    unsigned char mode = 0;

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    void OnSort();
    void OnCancelButton();
};
