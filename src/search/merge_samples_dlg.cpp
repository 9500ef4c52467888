#include "search/merge_samples_dlg.h"

#include <cstdio>

#include "case/case_questions.h"
#include "core/project/blind_match_list.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/person_removal.h"
#include "core/project/project_data.h"
#include "resources/search_templates.h"

namespace {

const DnaObservation* FirstTyping(const ItemList<DnaObservation>& dna, int system) {
    for (const DnaObservation& obs : dna)
        if (obs.system == system) return &obs;
    return nullptr;
}

}  // namespace

SharedMarkerCount CountSharedMarkers(const PersonRecord& person1, const PersonRecord& person2, int system_count) {
    SharedMarkerCount count;
    const auto dna1 = person1.CopyDnaList();
    const auto dna2 = person2.CopyDnaList();
    for (int s = 1; s <= system_count; ++s) {
        const DnaObservation* x = FirstTyping(*dna1, s);
        const DnaObservation* y = FirstTyping(*dna2, s);
        if (x == nullptr || y == nullptr) continue;
        if (x->allele1 < 1 || x->allele2 < 1 || y->allele1 < 1 || y->allele2 < 1) continue;
        ++count.shared;
        const bool same = (x->allele1 == y->allele1 && x->allele2 == y->allele2) ||
                          (x->allele1 == y->allele2 && x->allele2 == y->allele1);
        if (!same) ++count.mismatches;
    }
    return count;
}

CMergeSamplesDlg::CMergeSamplesDlg(ui::Window* parent) : ui::Dialog(res::MergeSamplesTemplate(), parent) {}

bool CMergeSamplesDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Merge samples");
    SetDlgItemText(res::IDC_MERGE_INFO_GROUP, "Information");
    SetDlgItemText(res::IDC_MERGE_OPTIONS_GROUP, "Options");
    SetDlgItemText(res::IDC_MERGE_PROFILE_LABEL, "Use profile from");
    SetDlgItemText(res::IDC_MERGE_NAME_LABEL, "New name");
    if (matches == nullptr || data_set == nullptr || match_position < 0 || match_position >= matches->GetCount()) {
        EndDialog(kClosed);
        return true;
    }
    const BlindMatch& match = matches->Matches()[static_cast<size_t>(match_position)];
    const PersonRecord* p1 = data_set->GetAt(static_cast<int>(match.person1));
    const PersonRecord* p2 = data_set->GetAt(static_cast<int>(match.person2));
    if (p1 == nullptr || p2 == nullptr) {
        EndDialog(kClosed);
        return true;
    }
    ui::ComboBox profile = GetComboBox(res::IDC_MERGE_PROFILE);
    profile.ResetContent();
    const auto [first, second] = MessageNames(p1->name, p2->name);
    profile.InsertString(-1, first);
    profile.InsertString(-1, second);
    profile.SetCurSel(0);
    SetDlgItemText(res::IDC_MERGE_NAME, p1->name);

    std::string info =
        "By merging the samples, the one(s) not selected in the Use profile from list will be removed and replaced "
        "by the selected sample.";
    if (match.Relationship() == BlindRelationship::DirectMatch) {
        const ItemList<AlleleSystem>* systems = project ? project->GetActiveSystems() : nullptr;
        const SharedMarkerCount count = CountSharedMarkers(*p1, *p2, systems ? systems->GetCount() : 0);
        char numbers[160];
        std::snprintf(numbers, sizeof numbers,
                      "\tThere is a total of %d markers with data for both samples and %d mismatches", count.shared,
                      count.mismatches);
        info += numbers;
    }
    SetDlgItemText(res::IDC_MERGE_INFO, info);
    return true;
}

const ui::MessageMap& CMergeSamplesDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_MERGE_MERGE, ui::Notify::Click, &CMergeSamplesDlg::OnMerge},
        {res::IDC_MERGE_CANCEL, ui::Notify::Click, &CMergeSamplesDlg::OnCancelButton},
    };
    return map;
}

void CMergeSamplesDlg::OnMerge() {
    const std::string new_name = TrimmedName(GetDlgItemText(res::IDC_MERGE_NAME));
    if (new_name.empty()) {
        MessageBox("Please specify a new name", "Error");
        return;
    }
    const BlindMatch chosen = matches->Matches()[static_cast<size_t>(match_position)];
    const bool keep_first = GetComboBox(res::IDC_MERGE_PROFILE).GetCurSel() != 1;
    const std::uint32_t kept = keep_first ? chosen.person1 : chosen.person2;
    const std::uint32_t removed = keep_first ? chosen.person2 : chosen.person1;
    // The merged person may keep either old name, but not take another person's (a case person's
    // ignoring letter case, as the Persons window compares them). Either old name is kept as it is,
    // whatever spellings of it the list holds besides.
    const bool case_persons = project != nullptr && data_set == &project->persons;
    const NameRule rule = case_persons ? NameRule::kSame : NameRule::kWritten;
    const PersonRecord* kept_person = data_set->GetAt(static_cast<int>(kept));
    const PersonRecord* removed_person = data_set->GetAt(static_cast<int>(removed));
    const PersonRecord* named_so = nullptr;  // the merged person whose old name is kept
    for (const PersonRecord* person : {kept_person, removed_person})
        if (named_so == nullptr && person != nullptr && KeepsName(person->name, new_name)) named_so = person;
    const std::string merged_name = named_so != nullptr ? named_so->name : new_name;
    if (named_so == nullptr) {
        const std::string key = NameKey(new_name, rule);
        std::uint32_t position = 1;
        for (const PersonRecord& person : *data_set) {
            if (position != kept && position != removed && HasNameKey(person, key, rule)) {
                MessageBox(NameExistsMessage(*data_set, static_cast<int>(position), new_name), "Error");
                return;
            }
            ++position;
        }
    }
    // A case person's relations go with him, reshaping pedigrees: ask first, as the Persons window does.
    if (case_persons) {
        const std::string question = PersonRemovalQuestion(*project, {static_cast<int>(removed)});
        if (!question.empty() && MessageBox(question, "Confirm", ui::MB_YESNO) != ui::IDYES) return;
    }

    // The person goes first, by its list's own removal (so that nothing else pointing into the
    // list comes to name another person): when that refuses, nothing else has changed.
    if (project != nullptr) {
        if (RemoveDataSetPerson(*project, *data_set, static_cast<int>(removed)) != 0) {
            MessageBox("Error removing person", "Error");
            return;
        }
    } else {
        data_set->RemoveAt(static_cast<int>(removed));
    }
    data_set->GetAt(static_cast<int>(kept < removed ? kept : kept - 1))->name = merged_name;

    // The removed entry's matches go, the merged match with them; later positions move down.
    std::vector<BlindMatch>& all = matches->Matches();
    std::erase_if(all, [removed](const BlindMatch& m) { return m.person1 == removed || m.person2 == removed; });
    for (BlindMatch& m : all) {
        if (m.person1 > removed) --m.person1;
        if (m.person2 > removed) m.person2 = m.person2 - 1;
    }
    matches->Restamp(StampDataSet(*data_set));
    if (project) project->InvalidateResults();
    EndDialog(kClosed);
}

void CMergeSamplesDlg::OnCancelButton() { EndDialog(kClosed); }

void CMergeSamplesDlg::OnCancel() { OnCancelButton(); }

void CMergeSamplesDlg::OnClose() { OnCancelButton(); }
