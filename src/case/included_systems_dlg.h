#pragma once
// CIncludedSystemsDlg ("Included Systems"): moves the allele systems of the active database
// between "Included" and "Excluded" (the systems' included flags, which Calculate consults).
// Modeless, owned by the pedigrees window; Close has that window recompute its results from the
// stored likelihoods (`recompute`), hides this one and tells the owner (`closed`), which destroys it
// later. The close box and Escape only hide it. Every move tells the owner (`changed`): results
// computed over other systems are not current until they are recomputed.

#include <functional>

#include "core/project/item_list.h"
#include "ui/dialog.h"

struct AlleleSystem;

class CIncludedSystemsDlg : public ui::Dialog {
 public:
  struct Owner {
    std::function<void()> recompute;  // Close: the owner's results from the stored likelihoods
    std::function<void()> closed;     // after Close has hidden the window
    std::function<void()> changed;    // a system was moved
  };
  CIncludedSystemsDlg(ui::Window* parent, ItemList<AlleleSystem>* systems, Owner owner);

  void FillLists();

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;
  void OnCancel() override;
  void OnClose() override;

  void OnExclude();   // ">>"
  void OnInclude();   // "<<"
  void OnCloseButton();

 private:
  // The (n + 1)-th system whose included flag equals `included`, or null.
  AlleleSystem* NthWithFlag(int n, bool included);
  void Move(int list_id, bool from_included);

  ItemList<AlleleSystem>* systems_;
  Owner owner_;
};
