#pragma once
// CFindSampleDlg ("Find sample"): finds the persons of the familial-search database whose name
// holds a search string and lets the user compare them, move or copy them to the reference
// profiles, remove them from the database or export the list of matches.
//
// A match remembers its person's database position; Move and Remove keep the remembered
// positions of the other matches in line with the database. Because both shift the database,
// they also empty the project's familial-search matches (with a notice), whose positions would
// otherwise name other persons.

#include <string>
#include <vector>

#include "core/project/item_list.h"
#include "ui/dialog.h"

class ProjectData;
struct PersonRecord;

struct FoundSample {
    PersonRecord* person = nullptr;  // owned by the database
    int position = 0;                // 1-based database position
};

// The text of Export: "Name/ID\tGender\tCategory", then one line per found sample; names and
// categories as the windows show them, so that a tab or line break in one never makes a column or a
// row of its own.
std::string ComposeFoundSamplesList(const std::vector<FoundSample>& found);

class CFindSampleDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    CFindSampleDlg(ProjectData* project, ItemList<PersonRecord>* database, ItemList<PersonRecord>* profiles,
                   ui::Window* parent = nullptr);

    const std::vector<FoundSample>& Found() const { return found_; }
    void RefillList();

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override { EndDialog(kClosed); }

private:
    void OnFind();
    void OnView();
    void OnMove();
    void OnCopy();
    void OnRemove();
    void OnExport();
    void OnCloseButton() { EndDialog(kClosed); }
    // Takes match `index` (0-based) out of the found list; later database positions move up.
    void ForgetMatch(size_t index);

    ProjectData* project_;
    ItemList<PersonRecord>* database_;
    ItemList<PersonRecord>* profiles_;
    std::vector<FoundSample> found_;
    std::string search_;
};
