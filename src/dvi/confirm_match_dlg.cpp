#include "dvi/confirm_match_dlg.h"

#include <algorithm>
#include <cmath>

#include "core/project/family_edit.h"
#include "core/project/message_name.h"
#include "core/project/person_copy.h"
#include "core/project/project_data.h"
#include "core/project/reference_links.h"
#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_search.h"
#include "io/reports/lr_file.h"
#include "io/reports/lr_table.h"
#include "case/report_dlg.h"
#include "io/reports/report_output.h"
#include "io/reports/report_writer.h"
#include "resources/dvi_results_templates.h"
#include "ui/services.h"

namespace {

const char* const kRtfFilter = "Rtf File (*.rtf)|*.rtf|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";
const char* const kTxtFilter = "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";
const char* const kCsvFilter = "csv File (*.csv)|*.csv|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";

std::unique_ptr<PedigreeRecord> CopyPedigree(const PedigreeRecord& pedigree) {
    auto copy = std::make_unique<PedigreeRecord>(pedigree.name);
    copy->SetExtraFemaleCount(pedigree.extra_females);
    copy->SetExtraMaleCount(pedigree.extra_males);
    for (const RelationRecord& r : pedigree.relations)
        copy->relations.Append(std::make_unique<RelationRecord>(r));
    return copy;
}

// True when the relation links member m and the missing person (-1), either way round.
bool LinksToMissingPerson(const RelationRecord& r, int m) {
    return (r.parent == m && r.child == -1) || (r.parent == -1 && r.child == m);
}

// True when the pedigree makes member m a parent or child of the missing person.
bool IsParentOrChildOfMissingPerson(const PedigreeRecord& pedigree, int m) {
    for (const RelationRecord& r : pedigree.relations)
        if (!r.direct && LinksToMissingPerson(r, m)) return true;
    return false;
}

constexpr const char* kOwnRelative =
    "This person is a parent or child of the missing person in the tested pedigree; merging the unidentified "
    "person into it would make a person its own parent.";

}  // namespace

std::string ConfirmIntoFamily(ReferenceFamily& family, const PersonRecord& u, int pedigree, bool place, int chosen,
                              int& member) {
    // One family edit, checked whole before anything changes: the person joins under a name no other
    // member holds (ignoring letter case), and in the tested template every link of the missing
    // person becomes a link of that member. A template the search could not build then (the member
    // would be his or her own ancestor, a child would get a third parent or two of one sex, a parent
    // would be born after the child) refuses the whole confirmation and says why; the reference
    // pedigree gathers the confirmed template's links.
    FamilyEdit edit(family);
    int m = chosen;
    if (chosen <= 0) {
        // A new member: U whole. It takes number k + 1, which the pedigrees used for their first
        // extra person: every extra person's number moves up by one.
        auto added = std::make_unique<PersonRecord>(u.name, u.sex, false, 1, 0, u.year_of_birth);
        added->consider_dropout = u.consider_dropout;
        added->mixture = u.mixture;
        for (const DnaObservation& obs : u.dna) added->dna.Append(std::make_unique<DnaObservation>(obs));
        m = edit.AddMember(std::move(added));
    }
    if (place) {
        std::vector<RelationRecord> placed;
        for (RelationRecord r : edit.Relations(pedigree)) {
            // A direct reference of the missing person that U is merged into is U itself now: the
            // link would relate the person to itself.
            if (r.direct && LinksToMissingPerson(r, m)) continue;
            if (r.parent == -1) r.parent = m;
            if (r.child == -1) r.child = m;
            if (!r.direct) r.direct = 0;
            const bool repeated = std::any_of(placed.begin(), placed.end(), [&r](const RelationRecord& x) {
                return x.parent == r.parent && x.child == r.child;
            });
            if (!repeated) placed.push_back(r);
        }
        edit.SetRelations(pedigree, placed);
    }
    if (std::string refusal = edit.Apply(); !refusal.empty()) return refusal;
    // A merged member takes U's name, made free among the other members; the refusals above name
    // the member as the user knows it.
    if (chosen > 0) {
        FamilyEdit rename(family);
        rename.RenameMember(m, rename.FreeName(u.name, m));
        rename.Apply();
        PersonRecord& merged = *family.persons.GetAt(m);
        merged.dna.RemoveAll();
        for (const DnaObservation& obs : u.dna) merged.dna.Append(std::make_unique<DnaObservation>(obs));
    }
    if (place) family.pedigrees.GetAt(pedigree)->confirmed_template = true;
    member = m;
    return {};
}

CConfirmMatchDlg::CConfirmMatchDlg(ui::Window* parent) : ui::Dialog(res::ConfirmMatchTemplate(), parent) {}

int CConfirmMatchDlg::RunForMatch(int position, ProjectData* project, ItemList<PedigreeRecord>* matches) {
    project_ = project;
    matches_ = matches;
    position_ = position;
    const PedigreeRecord* record = matches ? matches->GetAt(position) : nullptr;
    if (project == nullptr || record == nullptr || record->quick_scan_match || record->unidentified_position < 1 ||
        !DviRecordIsCurrent(*project, *record))
        return kClosed;
    person_ = record->unidentified_position;
    family_ = record->family_position;
    pedigree_ = record->template_position;
    return DoModal();
}

bool CConfirmMatchDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Confirm match");
    SetDlgItemText(res::IDC_CONFIRM_ACTION_GROUP, "Action");
    SetDlgItemText(res::IDC_CONFIRM_MATCH_GROUP, "Match");
    SetDlgItemText(res::IDC_CONFIRM_MERGE_LABEL, "Merge PM- with AM-person");
    ui::ComboBox action = GetComboBox(res::IDC_CONFIRM_ACTION);
    action.ResetContent();
    for (const char* entry : {"No action", "Add person to family", "Add person/relation to family"})
        action.InsertString(-1, entry);
    action.SetCurSel(0);
    const ReferenceFamily* family = project_->reference_families.GetAt(family_);
    ui::ComboBox person = GetComboBox(res::IDC_CONFIRM_PERSON);
    person.ResetContent();
    person.InsertString(-1, "Select person...");
    for (const std::string& name : ShownNames(family->persons)) person.InsertString(-1, name);
    person.SetCurSel(0);
    EnableDlgItem(res::IDC_CONFIRM_PERSON, false);
    // Each name as the list it was chosen from shows it.
    SetDlgItemText(res::IDC_CONFIRM_TEXT,
                   "PM-file: " + ShownNames(project_->unidentified_persons)[static_cast<std::size_t>(person_ - 1)] +
                       "\nAM-file: " + ShownNames(project_->reference_families)[static_cast<std::size_t>(family_ - 1)] +
                       "\nPedigree: " + ShownNames(family->pedigrees)[static_cast<std::size_t>(pedigree_ - 1)]);
    return true;
}

const ui::MessageMap& CConfirmMatchDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_CONFIRM_ACTION, ui::Notify::SelChange, &CConfirmMatchDlg::OnActionChange},
        {res::IDC_CONFIRM_CONFIRM, ui::Notify::Click, &CConfirmMatchDlg::OnConfirm},
        {res::IDC_CONFIRM_REPORT, ui::Notify::Click, &CConfirmMatchDlg::OnReport},
        {res::IDC_CONFIRM_CANCEL, ui::Notify::Click, &CConfirmMatchDlg::OnCancelButton},
    };
    return map;
}

void CConfirmMatchDlg::OnActionChange() {
    EnableDlgItem(res::IDC_CONFIRM_PERSON, GetComboBox(res::IDC_CONFIRM_ACTION).GetCurSel() > 0);
}

void CConfirmMatchDlg::OnConfirm() {
    const int action = GetComboBox(res::IDC_CONFIRM_ACTION).GetCurSel();
    if (action <= 0) {
        MessageBox("Please select action before confirming match");
        return;
    }
    PersonRecord* u = project_->unidentified_persons.GetAt(person_);
    ReferenceFamily* family = project_->reference_families.GetAt(family_);
    const int chosen = GetComboBox(res::IDC_CONFIRM_PERSON).GetCurSel();

    int m = chosen;  // the member U joins as
    if (chosen > 0) {
        const PersonRecord* member = family->persons.GetAt(m);
        if (member->sex != u->sex) {
            MessageBox("Genders do not match between PM- and AM-person");
            return;
        }
        if (action == 2 && IsParentOrChildOfMissingPerson(*family->pedigrees.GetAt(pedigree_), m)) {
            MessageBox(kOwnRelative);
            return;
        }
        if (!member->dna.IsEmpty() &&
            MessageBox("Existing DNA data will be overwritten, continue?", "Notification", ui::MB_YESNO) != ui::IDYES)
            return;
    }

    const std::string refusal = ConfirmIntoFamily(*family, *u, pedigree_, action == 2, chosen, m);
    if (!refusal.empty()) {
        MessageBox("The match cannot be confirmed into family " + QuotedMessageName(family->name) + ": " + refusal);
        return;
    }
    const std::string joined = family->persons.GetAt(m)->name;
    if (joined != u->name) {
        const auto [person_shown, joined_shown] = QuotedMessageNames(u->name, joined);
        MessageBox("The unidentified person " + person_shown + " joins family " + QuotedMessageName(family->name) +
                   " as " + joined_shown + ": another member has that name");
    }

    // The confirmed record names U, so it goes with every other record that does.
    RemoveUnidentifiedPerson(*project_, person_);
    if (matches_ != &project_->dvi_matches) ForgetUnidentifiedPerson(*matches_, person_);
    project_->SetModified();
    if (action == 2) {
        const int f = family_, p = pedigree_;
        matches_->RemoveIf([f, p](const PedigreeRecord& r) {
            return !r.quick_scan_match && r.family_position == f && r.template_position == p;
        });
    }
    EndDialog(kClosed);
}

void CConfirmMatchDlg::BuildReportCase(ItemList<PedigreeRecord>& pedigrees, ItemList<PersonRecord>& persons) const {
    const PedigreeRecord& record = *matches_->GetAt(position_);
    const ReferenceFamily& family = *project_->reference_families.GetAt(family_);
    const int k = family.persons.GetCount();
    for (const PersonRecord& member : family.persons) persons.Append(CopyPerson(member));
    persons.Append(CopyPerson(*project_->unidentified_persons.GetAt(person_)));

    // The search weighed the tested template against itself with the missing person untyped: the
    // report's reference pedigree is that template under the reference pedigree's name.
    auto reference = CopyPedigree(*family.pedigrees.GetAt(pedigree_));
    reference->name = family.pedigrees.GetAt(1)->name;
    auto tested = CopyPedigree(*family.pedigrees.GetAt(pedigree_));
    const int n = record.system_count;
    reference->ResetSystemResults(n);
    tested->ResetSystemResults(n);
    // Per system: the reference pedigree's likelihood, and the tested pedigree's with the
    // direct-match factor of a direct reference in it, as Calculate puts an identity's factor into
    // its pedigree's likelihood; so every row's LR is the record's and the rows multiply to its LR.
    // A system that did not count (u or every member untyped) has LR 1: both pedigrees take the
    // reference's likelihood there.
    double ln_tested = 0.0, ln_reference = 0.0;
    for (int i = 0; i < n; ++i) {
        const size_t s = static_cast<size_t>(i);
        tested->system_lrs[s] = record.system_lrs[s];
        if (s >= record.reference_likelihoods.size()) {
            tested->system_likelihoods[s] = record.system_likelihoods[s];
            reference->system_likelihoods[s] = -1.0;
            continue;
        }
        const double l_ref = record.reference_likelihoods[s];
        const bool counts = s < record.used_systems.size() && record.used_systems[s];
        const double factor = s < record.direct_factors.size() ? record.direct_factors[s] : 1.0;
        const double l_tested = (counts ? record.system_likelihoods[s] : l_ref) * factor;
        tested->system_likelihoods[s] = l_tested;
        reference->system_likelihoods[s] = l_ref;
        ln_tested += std::log(l_tested);
        ln_reference += std::log(l_ref);
    }
    tested->ln_likelihood = ln_tested;
    reference->ln_likelihood = ln_reference;
    tested->lr = record.lr;
    tested->ln_lr = record.ln_lr;
    tested->posterior = record.posterior;
    tested->prior = record.prior;
    tested->prior_set = true;
    tested->reference = false;
    reference->reference = true;
    reference->lr = 1.0;
    // From the search's logs where it kept them: 1 - p of a posterior near 1 has lost its digits,
    // and the posterior ratio p / (1 - p) with them.
    reference->posterior =
        std::isnan(record.ln_other_posterior) ? 1.0 - record.posterior : std::exp(record.ln_other_posterior);
    reference->prior = 1.0 - record.prior;
    reference->prior_set = true;
    auto renumber = [k](int r, bool tested_copy) {
        if (r >= 1 && r <= k) return r - 1;
        if (r == -1) return tested_copy ? k : -1;
        return r;
    };
    for (RelationRecord& r : reference->relations) {
        r.parent = renumber(r.parent, false);
        r.child = renumber(r.child, false);
    }
    // A direct reference stays direct: it now names u, whose LR holds its direct-match factor.
    for (RelationRecord& r : tested->relations) {
        r.parent = renumber(r.parent, true);
        r.child = renumber(r.child, true);
    }
    pedigrees.Append(std::move(reference));
    pedigrees.Append(std::move(tested));
}

void CConfirmMatchDlg::OnReport() {
    ItemList<PedigreeRecord> pedigrees;
    ItemList<PersonRecord> persons;
    BuildReportCase(pedigrees, persons);
    ItemList<RelationRecord> relations;
    CommonRelations(pedigrees, relations);
    const std::string base = project_->reference_families.GetAt(family_)->name;

    CReportDlg options(this);
    const int code = options.DoModal();
    if (code == kReportCancelled || code < kReportLrFile || code > kReportTableTab) return;
    const bool open = options.GetOpenReport() != 0;
    auto ask = [this](const std::string& name, const char* ext, const char* filter, std::string& path) {
        ui::FileDialog file(false, ext, name, ui::file_flags::kOverwritePrompt, filter, this);
        if (file.DoModal() != ui::IDOK) return false;
        path = file.GetPathName();
        return true;
    };
    std::string path;
    if (code <= kReportLrAndComplete) {
        if (!ask(base + "LR", "txt", kTxtFilter, path)) return;
        if (WriteLrOnlyFile(path, pedigrees.GetAt(2)->lr, pedigrees.GetAt(2)->ln_lr) != 0) return;
        if (code == kReportLrFile) return;
    }
    int result = -1;
    if (code == kReportTableSemicolon || code == kReportTableTab) {
        const bool tab = code == kReportTableTab;
        if (!ask(base, tab ? "txt" : "csv", tab ? kTxtFilter : kCsvFilter, path)) return;
        result = ExportLrTable(*project_, pedigrees, path, tab ? 1 : 0);
    } else {
        if (!ask(base + "report", "rtf", kRtfFilter, path)) return;
        const int depth = code <= kReportLrAndComplete ? code - 1 : code - 4;
        if (depth == 1)
            result = WriteSimpleReport(*project_, path, &pedigrees, persons, project_->databases, relations, "");
        else if (depth == 2)
            result = WriteModerateReport(*project_, path, "", pedigrees, persons, project_->databases, relations);
        else
            result = WriteCompleteReport(*project_, path, "", pedigrees, persons, project_->databases, relations);
    }
    FinishOutputFile(result, path, open);
}

void CConfirmMatchDlg::OnCancelButton() { EndDialog(kClosed); }

void CConfirmMatchDlg::OnCancel() { EndDialog(kClosed); }

void CConfirmMatchDlg::OnClose() { EndDialog(kClosed); }

void CommonRelations(const ItemList<PedigreeRecord>& pedigrees, ItemList<RelationRecord>& out) {
    const PedigreeRecord* first = pedigrees.GetAt(1);
    if (first == nullptr) return;
    for (const RelationRecord& r : first->relations) {
        bool everywhere = true;
        for (const PedigreeRecord& pedigree : pedigrees) {
            bool held = false;
            for (const RelationRecord& o : pedigree.relations)
                if (o.parent == r.parent && o.child == r.child && o.direct == r.direct) held = true;
            everywhere = everywhere && held;
        }
        if (everywhere) out.Append(std::make_unique<RelationRecord>(r));
    }
}
