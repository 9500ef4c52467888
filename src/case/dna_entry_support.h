#pragma once
// What the two DNA entry dialogs share: the person whose typings they edit, the systems they
// offer, the drop-down lists and the typing list.

#include <optional>
#include <string>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/dna_observation.h"
#include "core/project/frequency_database.h"
#include "core/project/item_list.h"
#include "core/project/person_record.h"
#include "ui/dialog.h"

class ProjectData;

// The 1-based positions, in list order, of the systems of the list that the DNA list has no
// typing of: the systems the entry dialogs offer. Empty without a system list.
std::vector<int> SystemsWithoutTyping(const ItemList<AlleleSystem>* systems,
                                      const ItemList<DnaObservation>& dna);

// The name of allele `position` (1-based) of the system as the allele choosers show it (told apart
// from the system's other alleles, MessageNameList), or "*" when the position names none.
std::string AlleleNameOrStar(const AlleleSystem* system, int position);

// The system's name as the system choosers show it (told apart from the others of the list), or empty
// when the list holds no such position.
std::string SystemName(const ItemList<AlleleSystem>* systems, int position);

class CDnaEntryBase : public ui::Dialog {
 protected:
  using Dialog::Dialog;

  // Points the dialog at person `position` (1-based) of `persons`; the systems offered are the
  // given list, else those of the person's database (none when its position is 0 or there is no
  // database list). False when the position names no person.
  bool Bind(ItemList<PersonRecord>* persons, int position, ProjectData* case_project,
            ItemList<FrequencyDatabase>* databases, ItemList<AlleleSystem>* systems);
  PersonRecord* Person() const;

  // Before the base OnInitDialog: the person label and the dropout box's state.
  void PrepareTexts();
  // After it: title, frame text, the first column of the typing list.
  void SetUpWindow(int first_column_width);
  // Empties the typing list (all columns but the first) and the three drop-down lists.
  void ClearLists();
  // The system list: "Select system..." and every system without a typing, the prompt selected.
  void OfferSystems();
  // The system behind the system list's selection, with its position; null for the prompt.
  const AlleleSystem* ChosenSystem(int* position = nullptr);
  // The system list's entry that system s will have once its typing is gone.
  int EntryOnceRemoved(int s) const;
  // Both allele lists with their prompts and the system's allele names, the prompts selected.
  void OfferAllelePairs(const AlleleSystem& system);
  // Selects allele position `allele` in an allele list (the prompt when it names none).
  void SelectAllele(int id, int allele);
  // The selected typing row, or -1.
  int SelectedRow();
  // The row (0-based) of the person's typing of system s, or -1.
  int RowOfSystem(int s) const;
  void SelectLastRow();
  // Stores the dropout box in the person, shows the note when ticked, marks the results stale.
  void StoreConsiderDropout(const char* note);
  // The opener's row of the person, after a change mirrored into the case engine.
  void RefillOpener();
  void MarkStale();

  // Edit takes a typing out of the list into the editors; until Add stores that system again it
  // lives only here, and closing the window puts it back where it was.
  void TakeOut(const DnaObservation& observation, int position);
  // After Add stored system s: a typing taken out of that system is no longer missing.
  void Stored(int s);
  // The user chose to give up the typing taken out.
  void GiveUp() { taken_out_.reset(); }
  bool HasTakenOut() const { return taken_out_.has_value(); }
  // The system of the typing taken out, or 0.
  int TakenOutSystem() const { return taken_out_ ? taken_out_->system : 0; }
  // Puts the typing taken out back at its old position (into the case engine too).
  void PutBack();

  // Every way of closing the window (Close, Enter, Escape, the close box) keeps the typing.
  void OnOK() override;
  void OnCancel() override;

  ProjectData* case_project_ = nullptr;
  ItemList<PersonRecord>* persons_ = nullptr;
  int position_ = 0;
  ItemList<DnaObservation>* dna_ = nullptr;
  ItemList<FrequencyDatabase>* databases_ = nullptr;
  ItemList<AlleleSystem>* systems_ = nullptr;
  std::vector<int> offered_;   // system positions behind the system list's entries 1, 2, ...
  int consider_dropout_ = 0;
  std::string person_label_;

 private:
  std::optional<DnaObservation> taken_out_;
  int taken_out_position_ = 0;  // 1-based position in the person's typings
};
