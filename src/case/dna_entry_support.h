#pragma once
// Helpers shared by the two DNA entry dialogs.

#include <string>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/dna_observation.h"
#include "core/project/item_list.h"

// The 1-based positions, in list order, of the systems of the list that the DNA list has no
// typing of: the systems the entry dialogs offer. Empty without a system list.
std::vector<int> SystemsWithoutTyping(const ItemList<AlleleSystem>* systems,
                                      const ItemList<DnaObservation>& dna);

// The name of allele `position` (1-based) of the system, or "*" when the position names none.
std::string AlleleNameOrStar(const AlleleSystem* system, int position);

// The system's name, or empty when the list holds no such position.
std::string SystemName(const ItemList<AlleleSystem>* systems, int position);
