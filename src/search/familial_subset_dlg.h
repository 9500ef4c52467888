#pragma once
// CSelectSubsetDlg ("Database subset"): thins the familial-search matches by an LR threshold, the
// k best, or the profile-centred simulated threshold (familial_subset.h). It removes matches, never
// adds or changes one; a bad parameter is refused with a message and the dialog stays open, and a
// cancelled simulation leaves the list as it was.
//
// The search page opens it over the project's match list after checking that the list still
// names the persons of the database and the profiles.

#include "ui/dialog.h"

class ProjectData;
class FamilialMatchList;
struct PersonRecord;
template <class T>
class ItemList;

class CSelectSubsetDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;
    enum Method { kSelect = 0, kThreshold = 1, kTopK = 2, kProfileCentred = 3 };

    CSelectSubsetDlg(ProjectData* project, FamilialMatchList* matches, const ItemList<PersonRecord>* database,
                     const ItemList<PersonRecord>* profiles, ui::Window* parent = nullptr);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;

    void OnMethodChange();
    void OnApply();
    void OnCancelButton();

private:
    // The profile-centred method with its question and messages; false when the dialog stays open.
    bool ApplyProfileCentred(double alpha);

    ProjectData* project_;
    FamilialMatchList* matches_;
    const ItemList<PersonRecord>* database_;
    const ItemList<PersonRecord>* profiles_;
};
