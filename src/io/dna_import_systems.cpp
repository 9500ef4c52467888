#include "io/dna_import_systems.h"

#include <algorithm>

#include "core/project/allele_system.h"
#include "io/dna_import_questions.h"
#include "io/dna_import_text.h"

int FindSystemIgnoringCase(const ItemList<AlleleSystem>& systems, std::string_view name) {
    int position = 0;
    for (const AlleleSystem& system : systems) {
        ++position;
        if (EqualsIgnoreCase(system.name, name)) return position;
    }
    return -1;
}

void UnimportedSystems::Note(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
}

void UnimportedSystems::Tell(ImportQuestions& questions, const std::string& lead) const {
    if (names_.empty()) return;
    std::string text = lead;
    for (std::size_t i = 0; i < names_.size(); ++i) text += (i ? ", " : "") + names_[i];
    questions.Tell(text);
}
