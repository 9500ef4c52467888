#pragma once
// CScanNewSearchDlg ("New search"): the options of a blind search (the relationships to score,
// the match threshold, the scale-versus relationship, theta and, for the direct match, typing
// error, dropout and drop-in). Search stores them in the project (ProjectData::SetSearchOptions
// and the CalculationParameters) and sets the caller's started flag to 1 when at least one
// relationship was chosen; Cancel, Escape and the close box store nothing and leave the flag 0.
//
// Nothing reaches the project before Search: values typed into the direct-match fields and taken
// over by a click in the list are held by the dialog until then. Search checks every field first
// and stores all or nothing; a stored theta, typing error, dropout or drop-in that differs from
// the case's marks the case results stale.

#include <string>

#include "ui/dialog.h"

class ProjectData;

// A typed number as every typed field is read: the whole text (point or comma as decimal mark),
// or false when the text is no number.
bool ReadSearchNumber(const std::string& text, double& value);

class CScanNewSearchDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    // started: a byte the caller owns (0 after opening, 1 after a started search).
    CScanNewSearchDlg(unsigned char* started, ProjectData* project, ui::Window* parent = nullptr);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    void OnRelationsClick();
    void OnSearch();
    void OnCancelButton();

private:
    bool DirectMatchSelected();
    // The three direct-match fields editable and showing the held values.
    void ShowDirectMatchFields();

    unsigned char* started_;
    ProjectData* project_;
    // The direct-match values the dialog holds until Search.
    double typing_error_ = 0.0;
    double dropout_ = 0.0;
    double drop_in_ = 0.0;
};
