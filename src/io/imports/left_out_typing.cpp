/*
 * Works out which typing a person keeps for a system, held or staged, and writes the notice line
 * for a file cell that differs from it. LeftOutTypingNote reads the cell with CellTyping and
 * compares it with the kept typing through SameAlleles, which matches allele keys in any order. It
 * returns empty when the cell names nothing or agrees.
 */
#include "io/imports/left_out_typing.h"

#include <algorithm>

#include "core/project/allele_name.h"
#include "core/project/allele_system.h"
#include "core/project/message_name.h"
#include "core/project/person_record.h"
#include "io/imports/dna_import_stage.h"
#include "io/imports/dna_import_text.h"

namespace {

// A lone allele stands for a homozygote and fills both places, so ("16", "") gives {"16", "16"};
// two blanks give an empty typing, which names no allele.
TypingNames Completed(std::string first, std::string second) {
    if (first.empty() && second.empty()) return {};
    if (first.empty()) first = second;
    if (second.empty()) second = first;
    return {first, second};
}

// The alleles a cell names in the system: a blank, or a no-allele mark the system does not hold as it
// is written, names none.
TypingNames CellTyping(const AlleleSystem& system, const DnaTableCell& cell) {
    auto allele = [&system](const std::string& text) {
        // A no-allele mark that the system holds as written is kept as an allele; otherwise it
        // counts as a blank.
        const bool none = text.empty() || text == " " || text == "\t" ||
                          (IsNoAlleleText(text) && system.FindAllele(text) == 0);
        return none ? std::string() : text;
    };
    return Completed(allele(cell.first), allele(cell.second));
}

// Whether two typings name the same alleles, in either order.
bool SameAlleles(const TypingNames& a, const TypingNames& b) {
    // Sorting the AlleleKey forms makes order irrelevant: {"17", "16.0"} matches {"16", "17"}.
    auto keys = [](const TypingNames& names) {
        std::vector<std::string> k;
        for (const std::string& n : names) k.push_back(AlleleKey(n));
        std::sort(k.begin(), k.end());
        return k;
    };
    return keys(a) == keys(b);
}

std::string TypingText(const TypingNames& names) {
    if (names.empty()) return "without alleles";
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + MessageName(n);
    return text;
}

}  // namespace

TypingNames StoredTyping(const PersonRecord& person, int system, const AlleleSystem& names_from) {
    auto name = [&names_from](int allele) {
        const AlleleRecord* record = names_from.alleles.GetAt(allele);
        return record != nullptr ? record->name : std::string();
    };
    // A packed person gives the first entry of the system with every allele it names, uncompleted;
    // a person without one gives an empty typing.
    if (person.packed) {
        for (const PackedTypings::Entry entry : person.packed_entries)
            if (entry.system() == system) {
                TypingNames names;
                for (const int allele : entry.alleles()) names.push_back(name(allele));
                return names;
            }
        return {};
    }
    for (const DnaObservation& o : person.dna) {
        if (o.system != system) continue;
        // Up to two alleles form a pair, completed like a read cell so that both sides compare
        // alike.
        if (o.alleles.size() <= 2) return Completed(name(o.allele1), name(o.allele2));
        // A mixture is named by every allele it holds, as a packed one is.
        TypingNames names;
        for (const int allele : o.alleles) names.push_back(name(allele));
        return names;
    }
    return {};
}

TypingNames StagedTypingNames(const StagedPerson& person, int system) {
    for (const StagedTyping& t : person.typings)
        if (t.system == system) return Completed(t.allele1.value_or(""), t.allele2.value_or(""));
    return {};
}

std::string LeftOutTypingNote(const AlleleSystem& system, const std::string& column, const DnaTableCell& cell,
                              const std::string& person, const TypingNames& kept, bool earlier_row) {
    const TypingNames read = CellTyping(system, cell);
    // An empty cell or the same alleles again gives no note, so re-importing a file stays silent.
    if (read.empty() || SameAlleles(read, kept)) return {};
    const std::string why = earlier_row ? "an earlier row gave " + QuoteForMessage(person) + " the typing "
                                        : QuoteForMessage(person) + " already holds the typing ";
    return "The typing " + TypingText(read) + " of " + QuoteForMessage(column) + " was not imported: " + why +
           TypingText(kept) + " of that system";
}
