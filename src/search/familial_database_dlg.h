#pragma once
// CDatabaseSearchImportDlg ("Familial searching - Import database"): the first page of the
// familial-searching wizard, on which the user builds the profile database that the search goes
// through: add and rename persons, edit their DNA, compare, remove, import DNA files, run a blind
// search over the database and find samples by name.
//
// Database persons keep their DNA packed; the page packs every person it lists. The list shows
// at most the display limit (500 more per click on "Display more...").
//
// Removing persons, or merging them in the blind search, moves database positions: the project's
// familial-search matches are then emptied with a notice.

#include <string>

#include "core/project/item_list.h"
#include "ui/dialog.h"

class ProjectData;
struct FrequencyDatabase;
struct ImportOptions;
struct PersonRecord;

class CDatabaseSearchImportDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;
    static constexpr int kDisplayStep = 500;

    explicit CDatabaseSearchImportDlg(ui::Window* parent = nullptr);

    // Hands the page what it edits (editing 0, edited row -1, sex 0) and runs it modally.
    int RunPage(ProjectData* project, ItemList<PersonRecord>* database, ItemList<FrequencyDatabase>* databases,
                const ImportOptions* import_options, ui::Window* parent = nullptr);

    // 0 when the page opens; 1 after "Next ->".
    int WizardResult() const { return wizard_result_; }
    bool IsEditing() const { return editing_; }
    int DisplayLimit() const { return display_limit_; }

    void RefillList();
    void ResetDnaColumn();

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    const ui::MessageMap& Messages() const override;

private:
    void OnAdd();
    void OnEditPerson();
    void OnEditDna();
    void OnCompare();
    void OnRemove();
    void OnImport();
    void OnBlindSearch();
    void OnFind();
    void OnListClick();
    void OnNext();
    void OnCloseButton();

    ProjectData* project_ = nullptr;
    ItemList<PersonRecord>* database_ = nullptr;
    ItemList<FrequencyDatabase>* databases_ = nullptr;
    const ImportOptions* import_options_ = nullptr;
    int wizard_result_ = 0;
    bool editing_ = false;
    int edited_row_ = -1;
    int sex_ = 0;
    int display_limit_ = kDisplayStep;
    std::string name_;
    int mixture_ = 0;
    std::string size_text_;
};
