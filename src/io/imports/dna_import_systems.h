#pragma once
// Shared by the Genemapper and CODIS readers: the allele system that a marker or locus names,
// and the closing note on the markers that named none.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/project/item_list.h"

class ImportQuestions;
struct AlleleSystem;

// 1-based position of the first system whose name equals `name` ignoring letter case, or -1.
int FindSystemIgnoringCase(const ItemList<AlleleSystem>& systems, std::string_view name);

// Names of markers that matched no allele system, each kept once in the order first met, with the
// line where it was first met.
class UnimportedSystems {
public:
    void Note(const std::string& name, long long line);
    bool Empty() const { return names_.empty(); }
    // Tells `lead` followed by the names joined with ", ", each with its file and line; nothing when
    // none was noted.
    void Tell(ImportQuestions& questions, const std::string& lead, const std::string& file_name) const;

private:
    std::vector<std::pair<std::string, long long>> names_;
};
