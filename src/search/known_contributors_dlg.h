#pragma once
// CKnownProfilesDlg ("Known contributors"): the persons known to contribute to one familial-
// searching reference profile, kept in that profile's own list. Add, rename, edit DNA, compare,
// remove and import contributors; the changes go straight into the profile's list, which
// outlives the dialog. The search itself compares only the profile's own typings.

#include <string>

#include "core/project/item_list.h"
#include "ui/dialog.h"

class ProjectData;
struct FrequencyDatabase;
struct ImportOptions;
struct PersonRecord;

class CKnownProfilesDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    // The profile whose contributors are edited, its list, the project's databases and the
    // application's import options (handed on to the import).
    CKnownProfilesDlg(ProjectData* project, PersonRecord* profile, ItemList<FrequencyDatabase>* databases,
                      const ImportOptions* import_options, ui::Window* parent = nullptr);

    void RefillList();
    bool IsEditing() const { return editing_; }

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override { EndDialog(kClosed); }

private:
    void OnAdd();
    void OnEditPerson();
    void OnEditDna();
    void OnCompare();
    void OnRemove();
    void OnImport();
    void OnCloseButton() { EndDialog(kClosed); }

    ProjectData* project_;
    PersonRecord* profile_;
    ItemList<PersonRecord>* contributors_;
    ItemList<FrequencyDatabase>* databases_;
    const ImportOptions* import_options_;
    bool editing_ = false;
    int edited_row_ = -1;
    std::string name_;
};
