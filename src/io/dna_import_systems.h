#pragma once
// Shared by the Genemapper and CODIS readers: the allele system that a marker or locus names,
// and the closing note on the markers that named none.

#include <string>
#include <string_view>
#include <vector>

#include "core/project/item_list.h"

class ImportQuestions;
struct AlleleSystem;

// 1-based position of the first system whose name equals `name` ignoring letter case, or -1.
int FindSystemIgnoringCase(const ItemList<AlleleSystem>& systems, std::string_view name);

// Names of markers that matched no allele system, each kept once in the order first met.
class UnimportedSystems {
public:
    void Note(const std::string& name);
    bool Empty() const { return names_.empty(); }
    // Tells `lead` followed by the names joined with ", "; nothing when none was noted.
    void Tell(ImportQuestions& questions, const std::string& lead) const;

private:
    std::vector<std::string> names_;
};
