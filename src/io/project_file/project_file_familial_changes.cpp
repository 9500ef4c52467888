// The familial-search database's records against what the file gives back of them. The file writes
// each as a profile (name, sex, the mixture mark, typings by system and allele names) exactly as it
// writes a reference profile, and reads it back as one, so what a record loses follows from its
// fields: everything else a record holds, a typing that names no allele of the active database, an
// earlier typing of a system typed twice (the reader keeps the last), an allele the reader finds under
// another name. A database of a million records is compared in one pass without writing it.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_change_list.h"
#include "io/project_file/project_file_changes_parts.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_parser.h"

namespace project_file {
namespace {

constexpr char kMany[] = "database persons";

std::string One(const PersonRecord& person) { return "the database person " + QuotedMessageName(person.name); }

// Per system of the active database (1-based), whether the file gives its typings back: the reader
// finds the system and each allele by name, ignoring letter case, in the database the file gives.
struct TypingMap {
    std::vector<bool> system_kept;
    std::vector<std::vector<bool>> allele_kept;  // [system][allele], 1-based

    TypingMap(const ProjectData& project, const Content& read) {
        const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
        const Database* db = read.databases.empty() ? nullptr : &read.databases.front();
        const int count = systems != nullptr ? systems->GetCount() : 0;
        system_kept.assign(static_cast<std::size_t>(count) + 1, false);
        allele_kept.resize(static_cast<std::size_t>(count) + 1);
        if (systems == nullptr) return;
        int s = 0;
        for (const AlleleSystem& system : *systems) {
            ++s;
            const int found = db != nullptr ? IndexOfSystemByName(*db, system.name) : -1;
            if (found < 1 || db->systems[static_cast<std::size_t>(found - 1)].name != system.name) continue;
            system_kept[static_cast<std::size_t>(s)] = true;
            const System& back = db->systems[static_cast<std::size_t>(found - 1)];
            std::vector<bool>& alleles = allele_kept[static_cast<std::size_t>(s)];
            alleles.assign(static_cast<std::size_t>(system.alleles.GetCount()) + 1, false);
            int a = 0;
            for (const AlleleRecord& allele : system.alleles) {
                ++a;
                const int at = IndexOfAlleleByName(back, allele.name);
                alleles[static_cast<std::size_t>(a)] = at >= 1 && back.alleles[static_cast<std::size_t>(at - 1)].name == allele.name;
            }
        }
    }

    // Whether a typing is written (a known system, two alleles or more, each of the system) and read
    // back as itself.
    template <class Alleles>
    bool Kept(int system, const Alleles& alleles) const {
        if (system < 1 || static_cast<std::size_t>(system) >= system_kept.size() || alleles.size() < 2) return false;
        if (!system_kept[static_cast<std::size_t>(system)]) return false;
        const std::vector<bool>& kept = allele_kept[static_cast<std::size_t>(system)];
        for (const auto a : alleles)
            if (a < 1 || static_cast<std::size_t>(a) >= kept.size() || !kept[static_cast<std::size_t>(a)]) return false;
        return true;
    }
};

// How many typings of a record the file does not give back. (Its mixture mark comes back: the file
// marks a record a mixture when it is one or a typing of it holds more than two alleles, which is how
// the record tells it too.) `systems`: scratch space.
int LostTypings(const PersonRecord& person, const TypingMap& map, std::vector<int>& systems) {
    int lost = 0;
    systems.clear();
    auto check = [&](int system, const auto& alleles) {
        if (!map.Kept(system, alleles)) ++lost;
        systems.push_back(system);
    };
    if (person.packed) {
        for (const PackedTypings::Entry entry : person.packed_entries) check(entry.system(), entry.alleles());
    } else {
        for (const DnaObservation& o : person.dna)
            check(o.system, o.alleles.size() >= 2 ? o.alleles : std::vector<int>{o.allele1, o.allele2});
    }
    // Of a system typed twice, the reader keeps the last typing.
    for (std::size_t i = 0; i < systems.size(); ++i)
        if (std::find(systems.begin() + static_cast<std::ptrdiff_t>(i) + 1, systems.end(), systems[i]) != systems.end())
            ++lost;
    return lost;
}

}  // namespace

void CompareFamilialDatabase(const ProjectData& project, const Content& read, ChangeList& changes) {
    if (project.fs_database.IsEmpty()) return;
    const TypingMap map(project, read);
    const PersonWords words{One, kMany};
    std::vector<int> systems;
    for (const PersonRecord& person : project.fs_database) {
        if (const int lost = LostTypings(person, map, systems); lost > 0)
            changes.Add({"the typings of", kMany}, [&] {
                return std::to_string(lost) + (lost == 1 ? " typing of " : " typings of ") + One(person) +
                       " (the file leaves " + (lost == 1 ? "it" : "them") + " out)";
            });
        // The profile text holds the name, the sex (male or not) and the mixture mark; the rest a
        // record holds comes back as a new record has it.
        PersonFields back = PersonFields::Of(person);
        back.sex = person.sex != 0 ? 1 : 0;
        back.year = -1;
        back.is_child = false;
        back.consider_dropout = false;
        back.category = {};
        back.contributors = 0;
        ComparePersonFields(person, back, words, changes);
    }
}

}  // namespace project_file
