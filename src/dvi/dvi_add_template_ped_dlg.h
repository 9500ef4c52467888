#pragma once
// CDVIAddTemplatePedDlg ("Add new template pedigree" / "Edit template pedigree"): the relations of
// one pedigree of a reference family among its members, its extra persons and the missing person.
// Every relation added to a template is added to the family's first pedigree, the reference
// pedigree, too; the reference pedigree itself is shown read-only (its missing person reads
// "Virtual person"). Changes are made in place; Close also stores the typed name.

#include <string>

#include "core/project/item_list.h"
#include "ui/dialog.h"

struct PedigreeRecord;
struct PersonRecord;

class CDVIAddTemplatePedDlg : public ui::Dialog {
 public:
  explicit CDVIAddTemplatePedDlg(ui::Window* parent = nullptr);

  // Runs the editor on pedigree `position` (1-based) of `pedigrees` over the family's `persons`:
  // edit mode shows the pedigree's name, add mode "Template pedigree <position>". Returns the end
  // code.
  static int RunForPedigree(bool edit, ItemList<PersonRecord>* persons, int position,
                            ItemList<PedigreeRecord>* pedigrees, CDVIAddTemplatePedDlg* editor);

  // Without a reference pedigree (the older wizard, whose templates are all hypotheses): every
  // pedigree of the list is editable and an edit changes no other pedigree but by the user's
  // answer. Set before RunForPedigree; it stays for the editor object's life.
  void SetWithoutReference(bool without) { without_reference_ = without; }
  // The family's name, for the refusals of an edit that the family's rules forbid.
  void SetFamilyName(std::string name) { family_name_ = std::move(name); }

  // Refills both person combos (on their prompts) and the relations list.
  void FillLists();

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  void OnAdd();
  void OnRemove();
  void OnRelationDoubleClick();
  void OnRelationshipChosen();
  void OnCloseButton();
  // Removes the relation at `row` of this template, with the questions about the same relation
  // in the other templates.
  void RemoveRow(int row);
  bool IsReference() const { return position_ == 1 && !without_reference_; }
  PedigreeRecord* Pedigree() const;
  // Combo entry of a position (entry 0 is the prompt, 1 the missing person).
  static int EntryOf(int position) { return position == -1 ? 1 : position + 1; }

  bool edit_ = false;
  int position_ = 0;
  ItemList<PersonRecord>* persons_ = nullptr;
  ItemList<PedigreeRecord>* pedigrees_ = nullptr;
  std::string name_;
  int direct_ = 0;
  bool without_reference_ = false;
  std::string family_name_;
};
