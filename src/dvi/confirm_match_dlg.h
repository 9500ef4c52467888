#pragma once
// CConfirmMatchDlg ("Confirm match"): settles one DVI search record. The unidentified person U of
// the record joins its reference family, as a new member or merged into a member of the same sex,
// and with "Add person/relation to family" takes the missing person's place in the tested template
// pedigree. U then leaves the unidentified persons; every record that named U leaves the match
// list and the records of later persons follow their persons' new numbers. Report writes the case
// report of the match (the tested pedigree with U against the reference pedigree).

#include <string>

#include "core/project/item_list.h"
#include "core/project/person_removal.h"
#include "ui/dialog.h"

class ProjectData;
struct PedigreeRecord;
struct PersonRecord;
struct RelationRecord;
struct ReferenceFamily;

class CConfirmMatchDlg : public ui::Dialog {
public:
    static constexpr int kClosed = 5;

    explicit CConfirmMatchDlg(ui::Window* parent = nullptr);

    // Stores the project, the list and the record position (1-based), reads the record's person,
    // family and pedigree numbers and runs the dialog modally. A position that names no record,
    // or a record whose numbers no longer name its persons, is refused without opening.
    int RunForMatch(int position, ProjectData* project, ItemList<PedigreeRecord>* matches);

    bool OnInitDialog() override;
    const ui::MessageMap& Messages() const override;
    void OnCancel() override;
    void OnClose() override;

    void OnActionChange();
    void OnConfirm();
    void OnReport();
    void OnCancelButton();

    // The report's two pedigrees and persons, as the case writers read them.
    void BuildReportCase(ItemList<PedigreeRecord>& pedigrees, ItemList<PersonRecord>& persons) const;

private:
    ProjectData* project_ = nullptr;
    ItemList<PedigreeRecord>* matches_ = nullptr;
    int position_ = 0;
    int person_ = 0;
    int family_ = 0;
    int pedigree_ = 0;
};

// What Confirm changes in `family`: the unidentified person `u` joins it as a new member (`chosen` 0)
// or merged into member `chosen` (which takes u's typings and a free form of u's name), and with
// `place` takes the missing person's place in template `pedigree`, which gets the confirmed mark; the
// reference pedigree gathers the template's new links. One family edit: a template the search could
// not build then refuses it all, with nothing changed, and the refusal is returned; otherwise "" and
// `member` is the position u joined as.
std::string ConfirmIntoFamily(ReferenceFamily& family, const PersonRecord& u, int pedigree, bool place, int chosen,
                              int& member);

// The fixed relations of a match report: those that every one of its pedigrees holds (the
// family's own relations between its members), never the open case's known relations.
void CommonRelations(const ItemList<PedigreeRecord>& pedigrees, ItemList<RelationRecord>& out);
