#pragma once
// CDNADataDlg ("Add/Edit DNA data"): the typings of one person, one row per allele system.
// Systems the person has no typing of are offered in a drop-down list; Add stores the chosen
// alleles, Edit moves a typing back into the editors (it is stored again only by Add), Remove
// deletes it. Two layouts: two allele lists, or, for mixtures, eight allele slots filled one by
// one (shown when a typing holds three or more alleles, or always in mixture-entry mode).
//
// Opened for a case person with the case project, every change is mirrored into the case engine
// at once (through the case edit functions), the project's results are marked stale and the
// person's row in the opener's list (a PersonListOwner) is brought up to date. Other openers
// (database creation, familial searching, DVI) pass no project: the person's DNA list is then
// edited in place only.

#include <array>
#include <string>
#include <vector>

#include "case/dna_entry_support.h"

class CDNADataDlg : public CDnaEntryBase {
 public:
  static constexpr int kSlots = 8;

  explicit CDNADataDlg(ui::Window* parent = nullptr);

  // Runs the dialog for person `position` (1-based) of `persons`. mode 1: mixture entry (the
  // slot layout always). case_project: the project whose case persons `persons` are, to mirror
  // into its case engine; null for every other opener. databases: the project's databases, or
  // null. systems: the systems offered; null: those of the person's own database (none when its
  // database position is 0). Returns the modal end code, -1 when the position names no person.
  static int RunForPerson(int mode, ItemList<PersonRecord>* persons, CDNADataDlg* dialog,
                          int position, ProjectData* case_project,
                          ItemList<FrequencyDatabase>* databases, ItemList<AlleleSystem>* systems);

  // Empties and refills the typing list, its columns and the offered systems.
  void FillObservations();
  bool IsSeveralAlleleLayout() const { return several_; }
  bool IsEditing() const { return editing_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnSystemChosen();
  void OnFirstAlleleChosen();
  void OnSecondAlleleChosen();
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnConsiderDropout();
  void OnCloseButton();
  // Asks whether to drop the typing being edited; false when the user keeps it.
  bool DiscardEdit();

  int mode_ = 0;
  bool editing_ = false;
  bool several_ = false;
  bool keep_several_ = false;  // a mixture typing is being edited: keep the slots
  int columns_ = 2;
  std::array<int, kSlots> slots_{};
};
