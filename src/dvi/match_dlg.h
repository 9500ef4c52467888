#pragma once
// CMatchDlg ("Set match limit"): the least LR (or posterior) a DVI match needs. Shows the project's
// stored limit and always proposes "LR".
//
// Update stores the typed limit (text that is not a number reads 0: the limit becomes 0 and the
// kind stays); a negative limit is refused. Cancel stores nothing and ends with kCancelled, which
// the search and Apply threshold take as "stop". Enter, Escape and the close box store nothing and
// end with kKept: the caller goes on with the stored limit.

#include "ui/dialog.h"

class ProjectData;

class CMatchDlg : public ui::Dialog {
public:
    static constexpr int kUpdated = 1;
    static constexpr int kKept = 2;
    static constexpr int kCancelled = -1;

    explicit CMatchDlg(ProjectData* project, ui::Window* parent = nullptr);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    void OnUpdate();
    void OnCancelButton();

private:
    ProjectData* project_;
};
