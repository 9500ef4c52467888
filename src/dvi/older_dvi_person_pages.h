#pragma once
// The first two pages of the older DVI wizard: the reference persons (the relatives of the one
// missing person, whose reference pedigree the pedigrees page draws) and the unidentified persons
// (the same list as the DVI module's). Each lists its persons with sex and DNA, adds, removes and
// imports persons and opens the DNA entry; Next and Previous set the wizard result.

#include <string>

#include "ui/dialog.h"

class ProjectData;
struct ImportOptions;

class COlderDviPersonPage : public ui::Dialog {
public:
    // Stores the project and the import option record, sets the wizard result to 0 and runs the
    // page modally.
    void RunPage(ProjectData& project, const ImportOptions* options, ui::Window* parent = nullptr);
    int WizardResult() const { return wizard_result_; }

    // Rebuilds the columns and refills the list.
    void FillList();

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    void OnAdd();
    void OnRemove();
    void OnImport();
    void OnEditDna();
    void OnNext();
    void OnPrevious();
    void OnCloseButton();
    void OnMale();
    void OnFemale();

protected:
    // reference: the reference persons page, else the unidentified page.
    COlderDviPersonPage(const ui::DialogTemplate& tmpl, bool reference);

private:
    bool reference_;
    ProjectData* project_ = nullptr;
    const ImportOptions* options_ = nullptr;
    int wizard_result_ = 0;
    int sex_ = 1;  // of the radio button last clicked; Male at start
};

// "DVI - Reference persons".
class CDVIAddRefDlg : public COlderDviPersonPage {
public:
    CDVIAddRefDlg();
};

// "DVI - Unidentified persons".
class CAddUnidentifiedDlg : public COlderDviPersonPage {
public:
    CAddUnidentifiedDlg();
};

// After reference person `position` (1-based) left the list: every relation naming it goes from
// the reference pedigree relations, the second relation list and every template pedigree, and
// later positions (members after it and the templates' extra persons) move down by one.
void RemoveOlderReferencePerson(ProjectData& project, int position);
