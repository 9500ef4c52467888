#pragma once
// CGeneratePedsDlg ("Generate Pedigrees"): the numbers of extra females and extra males for
// pedigree generation.

#include "ui/dialog.h"

class CGeneratePedsDlg : public ui::Dialog {
 public:
  explicit CGeneratePedsDlg(ui::Window* parent = nullptr);

  int GetExtraFemales() const { return extra_females_; }
  int GetExtraMales() const { return extra_males_; }
  bool Generated() const { return generated_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  int extra_females_ = 0;
  int extra_males_ = 0;
  bool generated_ = false;
};
