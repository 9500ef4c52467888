#include "case/dna_entry_support.h"

std::vector<int> SystemsWithoutTyping(const ItemList<AlleleSystem>* systems,
                                      const ItemList<DnaObservation>& dna) {
  std::vector<int> offered;
  if (systems == nullptr) return offered;
  const int count = systems->GetCount();
  for (int s = 1; s <= count; ++s) {
    bool typed = false;
    for (const DnaObservation& observation : dna) typed = typed || observation.system == s;
    if (!typed) offered.push_back(s);
  }
  return offered;
}

std::string AlleleNameOrStar(const AlleleSystem* system, int position) {
  const AlleleRecord* allele = system && position >= 1 ? system->alleles.GetAt(position) : nullptr;
  return allele ? allele->GetName() : std::string("*");
}

std::string SystemName(const ItemList<AlleleSystem>* systems, int position) {
  const AlleleSystem* system = systems ? systems->GetAt(position) : nullptr;
  return system ? system->GetName() : std::string();
}
