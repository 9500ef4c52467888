// The familial-search database's records against what the file gives back of them. The file writes
// each as a profile (name, sex, the mixture mark, typings by system and allele names) exactly as it
// writes a reference profile, and reads it back as one, so what a record loses follows from its
// fields: everything else a record holds, a typing that names no allele of the active database, an
// earlier typing of a system typed twice (the reader keeps the last), an allele the reader finds under
// another name. A database of a million records is compared in one pass without writing it.
#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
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
    std::vector<int> read_at;                    // [system]: the file's system the reader finds (0: none)
    std::vector<int> allele_count;               // [system]: how many alleles it has
    std::vector<std::vector<bool>> allele_kept;  // [system][allele], 1-based

    TypingMap(const ProjectData& project, const Content& read) {
        const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
        const Database* db = read.databases.empty() ? nullptr : &read.databases.front();
        const int count = systems != nullptr ? systems->GetCount() : 0;
        system_kept.assign(static_cast<std::size_t>(count) + 1, false);
        read_at.assign(static_cast<std::size_t>(count) + 1, 0);
        allele_count.assign(static_cast<std::size_t>(count) + 1, 0);
        allele_kept.resize(static_cast<std::size_t>(count) + 1);
        if (systems == nullptr) return;
        int s = 0;
        for (const AlleleSystem& system : *systems) {
            ++s;
            const int found = db != nullptr ? IndexOfSystemByName(*db, system.name) : -1;
            read_at[static_cast<std::size_t>(s)] = std::max(found, 0);
            allele_count[static_cast<std::size_t>(s)] = system.alleles.GetCount();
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
        if (ReadAt(system, alleles) == 0 || !system_kept[static_cast<std::size_t>(system)]) return false;
        const std::vector<bool>& kept = allele_kept[static_cast<std::size_t>(system)];
        for (const auto a : alleles)
            if (!kept[static_cast<std::size_t>(a)]) return false;
        return true;
    }

    // The file's system a typing is read into, when it is written (a known system, two alleles or more,
    // each of the system); 0 when it is not written.
    template <class Alleles>
    int ReadAt(int system, const Alleles& alleles) const {
        if (system < 1 || static_cast<std::size_t>(system) >= system_kept.size() || alleles.size() < 2) return 0;
        for (const auto a : alleles)
            if (a < 1 || a > allele_count[static_cast<std::size_t>(system)]) return 0;
        return read_at[static_cast<std::size_t>(system)];
    }
};

// Which typings of a record the file does not give back: those it does not write or reads as another
// typing, and of a system typed twice the earlier one, which the reader drops for the later one it
// reads (a later typing the file does not write replaces nothing). (Its mixture mark comes back: the
// file marks a record a mixture when it is one or a typing of it holds more than two alleles, which is
// how the record tells it too.) `read`: scratch space. Returns how many go.
int GoingTypings(const PersonRecord& person, const TypingMap& map, std::vector<std::pair<int, bool>>& read,
                 std::vector<bool>& goes) {
    read.clear();  // per typing: the file's system it is read into (0: none), and whether it is kept
    auto check = [&](int system, const auto& alleles) {
        read.emplace_back(map.ReadAt(system, alleles), map.Kept(system, alleles));
    };
    if (person.packed) {
        for (const PackedTypings::Entry entry : person.packed_entries) check(entry.system(), entry.alleles());
    } else {
        for (const DnaObservation& o : person.dna)
            check(o.system, o.alleles.size() >= 2 ? o.alleles : std::vector<int>{o.allele1, o.allele2});
    }
    int lost = 0;
    goes.assign(read.size(), false);
    for (std::size_t i = 0; i < read.size(); ++i) {
        bool replaced = false;
        for (std::size_t j = i + 1; j < read.size() && !replaced && read[i].first != 0; ++j)
            replaced = read[j].first == read[i].first;
        goes[i] = !read[i].second || replaced;
        if (goes[i]) ++lost;
    }
    return lost;
}

}  // namespace

void CompareFamilialDatabase(const ProjectData& project, const Content& read, ChangeList& changes) {
    if (project.fs_database.IsEmpty()) return;
    const TypingMap map(project, read);
    const PersonWords words{One, kMany};
    std::vector<std::pair<int, bool>> scratch;
    std::vector<bool> goes;
    for (const PersonRecord& person : project.fs_database) {
        if (const int lost = GoingTypings(person, map, scratch, goes); lost > 0)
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

void TakeFamilialDatabaseBack(ProjectData& project, const Content& read) {
    if (project.fs_database.IsEmpty()) return;
    const TypingMap map(project, read);
    std::vector<std::pair<int, bool>> scratch;
    std::vector<bool> goes;
    for (PersonRecord& person : project.fs_database) {
        // What the profile text holds (the name, male or not, the mixture mark) stays; the rest comes
        // back as a new record has it.
        person.sex = person.sex != 0 ? 1 : 0;
        person.year_of_birth = -1;
        person.is_child = false;
        person.consider_dropout = false;
        person.category.clear();
        person.known_contributors.RemoveAll();
        if (GoingTypings(person, map, scratch, goes) == 0) continue;
        std::size_t i = 0;
        if (person.packed) {
            person.packed_entries.Rewrite([&](std::span<int>) { return !goes[i++]; });
        } else {
            for (int k = person.dna.GetCount(); k >= 1; --k)
                if (goes[static_cast<std::size_t>(k - 1)]) person.dna.RemoveAt(k);
        }
    }
}

}  // namespace project_file
