#pragma once
// CMergeSamplesDlg ("Merge samples"): two entries of a data set that a direct match shows to be
// one person become one. The user picks whose profile to keep and a name for it; the other entry
// is removed from the data set (a case person through the case edit, which keeps the case engine,
// the known relations and the pedigrees in step), its matches are dropped (the kept entry's own
// matches already hold the scan's values for the kept profile), the positions of later persons
// move down and the case results are marked stale. The opener refills its list afterwards.

#include "ui/dialog.h"

class BlindMatchList;
class ProjectData;
struct PersonRecord;
template <class T>
class ItemList;

// The markers typed in both persons (both alleles of both typings given) and, of those, the ones
// whose unordered allele pairs differ; markers 1..system_count, first typing of each.
struct SharedMarkerCount {
    int shared = 0;
    int mismatches = 0;
};
SharedMarkerCount CountSharedMarkers(const PersonRecord& person1, const PersonRecord& person2, int system_count);

class CMergeSamplesDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CMergeSamplesDlg(ui::Window* parent = nullptr);

    BlindMatchList* matches = nullptr;
    ItemList<PersonRecord>* data_set = nullptr;
    ProjectData* project = nullptr;
    int match_position = 0;  // 0-based position of the chosen match

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    void OnMerge();
    void OnCancelButton();
};
