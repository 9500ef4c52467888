#pragma once
// CDatabaseSearchProfileDlg ("Familial searching - Options"): the second page of the familial-
// searching wizard. It edits the reference profiles (the persons whose relatives are searched
// for) in place and, when it is left through "<- Prev", "&Close" or "Next ->", stores the search
// options in the project: the relationships to score, the scale-versus relationship, the LR
// threshold, theta and the three direct-match parameters.
//
// Options are checked before anything is stored: an entry that is not a number, or a
// probability outside [0, 1], is refused with a message and the page stays open.

#include <string>

#include "core/project/item_list.h"
#include "ui/dialog.h"

class ProjectData;
struct FrequencyDatabase;
struct ImportOptions;
struct PersonRecord;

class CDatabaseSearchProfileDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CDatabaseSearchProfileDlg(ui::Window* parent = nullptr);

    // Hands the page what it edits, leaves change mode and runs it modally.
    int RunPage(ProjectData* project, ItemList<PersonRecord>* profiles, ItemList<FrequencyDatabase>* databases,
                const ImportOptions* import_options, ui::Window* parent = nullptr);

    // 0 when the page opens; 1 after "Next ->", -1 after "<- Prev".
    int WizardResult() const { return wizard_result_; }
    bool IsEditing() const { return editing_; }

    void RefillList();
    void ResetDnaColumn();
    // Reads, checks and stores the options; false (after a message) when an entry is refused.
    bool StoreOptions();

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    const ui::MessageMap& Messages() const override;

private:
    void OnAdd();
    void OnEditPerson();
    void OnEditDna();
    void OnRemove();
    void OnRemoveAll();
    void OnKnownContributors();
    void OnImport();
    void OnNext();
    void OnPrev();
    void OnCloseButton();

    ProjectData* project_ = nullptr;
    ItemList<PersonRecord>* profiles_ = nullptr;
    ItemList<FrequencyDatabase>* databases_ = nullptr;
    const ImportOptions* import_options_ = nullptr;
    int wizard_result_ = 0;
    bool editing_ = false;
    int edited_row_ = -1;
    std::string name_;
    int mixture_ = 0;  // kept between openings
    std::string threshold_, theta_, drop_in_, dropout_, typing_error_;
};
