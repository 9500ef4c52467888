#pragma once
// CDisplayDlg ("Display"): switches the result columns (prior, posterior, LR and the fourth:
// "Ln likelihood" of the pedigree list, "Systems used" of the DVI lists) of the list of its
// opener. The switches are the project's, shared by the three lists; each click inserts or
// deletes the column in the opener's list at once.

#include "ui/controls.h"
#include "ui/dialog.h"

struct CalculationParameters;
class CalculationParametersHolder;

// What an opener offers the dialog: its result list, its refill and, for the pedigree list and
// the DVI match list, its own column insertion.
class ResultColumnsOwner {
 public:
  virtual ~ResultColumnsOwner() = default;
  virtual ui::ListView ResultList() = 0;
  virtual void RefillResultList() = 0;
  // Inserts result column `kind` (1 prior, 2 posterior, 3 LR, 4 fourth) and refills.
  virtual void InsertOwnResultColumn(int kind) = 0;
};

class CDisplayDlg : public ui::Dialog {
 public:
  // kind 0: the pedigrees window; 1: the older DVI results page; 2: the DVI results page.
  CDisplayDlg(ResultColumnsOwner* opener, CalculationParametersHolder* parameters, int kind,
              ui::Window* parent = nullptr);

  bool OnInitDialog() override;
  const ui::MessageMap& Messages() const override;

  void OnBox(int id);

 private:
  CalculationParameters& Switches();

  ResultColumnsOwner* opener_;
  CalculationParametersHolder* parameters_;
  int kind_;
};
