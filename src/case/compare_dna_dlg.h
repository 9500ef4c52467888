#pragma once
// CCompareDNADlg ("Compare DNA"): the typings of a list of persons side by side, one row per
// allele system of the active database. Three modes:
//   - result: a pedigree record's per-system LRs in a value column and their product as total
//     (View result of the pedigrees window and of the search and DVI results);
//   - single person (no result, exactly one person): 1/RMP of the person's genotype per system
//     and their product;
//   - plain (no result, several persons): alleles only.
// The window reads the project and the persons and changes nothing; Save writes the table as
// shown. The opener runs it modally and deletes it; nothing is read back.

#include <string>
#include <vector>

#include "core/project/item_list.h"
#include "ui/dialog.h"

class ProjectData;
struct PedigreeRecord;
struct PersonRecord;

class CCompareDNADlg : public ui::Dialog {
 public:
  static constexpr int kClosed = 5;  // the end code of Close

  // persons: in column order; the caller's own list, whose records stay owned by their project
  // lists and must outlive the dialog. record: the result shown when with_result is set (may be
  // null otherwise).
  CCompareDNADlg(std::vector<const PersonRecord*> persons, const ProjectData* project,
                 bool with_result, const PedigreeRecord* record, ui::Window* parent = nullptr);
  // The same over every person of a list.
  CCompareDNADlg(const ItemList<PersonRecord>& persons, const ProjectData* project,
                 bool with_result, const PedigreeRecord* record, ui::Window* parent = nullptr);

  // Rebuilds the rows and the total.
  void FillList();
  // 1/RMP of the first person's genotype at system s (1-based in the active database), with the
  // project's theta; 1.0 when there is no person, no typing of s or an allele is missing.
  double InverseRmp(int system_position) const;
  // The total as shown: "Total LR: ...", "Total 1/RMP: ..." or empty.
  const std::string& GetTotalText() const { return total_text_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  const ui::MessageMap& Messages() const override;

 private:
  enum class Mode { Result, SinglePerson, Plain };
  void OnSave();
  void OnColumnClick();
  void OnCloseButton();
  // The cell of one person at one system: its alleles, or empty without a typing.
  std::string AlleleCell(const PersonRecord& person, int system_position) const;
  // The per-system LR of the record at system j (0-based), or -1.0 when it holds none.
  double SystemLr(int j) const;

  std::vector<const PersonRecord*> persons_;
  const ProjectData* project_;
  bool with_result_;
  const PedigreeRecord* record_;
  Mode mode_;
  std::string total_text_;
  int selected_column_ = -1;
};
