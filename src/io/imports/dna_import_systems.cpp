#include "io/imports/dna_import_systems.h"

#include <algorithm>
#include <limits>

#include "core/project/allele_system.h"
#include "core/project/message_name.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/text/file_place.h"

int FindSystemIgnoringCase(const ItemList<AlleleSystem>& systems, std::string_view name) {
    int position = 0;
    for (const AlleleSystem& system : systems) {
        ++position;
        if (EqualsIgnoreCase(system.name, name)) return position;
    }
    return -1;
}

void UnimportedSystems::Note(const std::string& name, long long line) {
    const auto same = [&name](const std::pair<std::string, long long>& noted) { return noted.first == name; };
    if (std::none_of(names_.begin(), names_.end(), same)) names_.emplace_back(name, line);
}

void UnimportedSystems::Tell(ImportQuestions& questions, const std::string& lead, const std::string& file_name) const {
    if (names_.empty()) return;
    std::string text = lead;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const auto [name, line] = names_[i];
        const int place = line > std::numeric_limits<int>::max() ? 0 : static_cast<int>(line);
        text += (i ? ", " : "") + MessageName(name) + AtFileLine(file_name, place);
    }
    questions.Tell(text);
}
