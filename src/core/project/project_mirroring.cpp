// The operations of ProjectData that bring the engines and the stored typings into line with the
// frequency databases.
#include "core/project/project_data.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <utility>

#include "core/engine/engine.h"
#include "core/project/allele_insertion.h"
#include "core/project/packed_dna.h"
#include "core/project/system_registration.h"
#include "core/project/text_compare.h"
#include "core/project/typing_walk.h"

namespace {

constexpr const char* kSwitchSystemError = "Some error occured while switching database (system)";
constexpr const char* kSwitchDnaError = "Some error occured while switching database (DNA)";
constexpr const char* kSwitchPedigreeError = "Some error occured while switching database (pedigree)";
constexpr const char* kSwitchRelationError = "Some error occured while switching database (relation)";

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A stored typing as the database switch reads it before anything changes: its old system, the
// position of the new system of the same name (0 when the new database has none, or when the typing
// names an allele its old system lacks) and where its allele positions stand in the switch's flat
// list of positions (0 = no allele). Kept small: a switch reads every typing of the familial-search
// database, millions of them.
struct OldTyping {
    const PersonRecord* person = nullptr;
    int old_system = 0;
    int target = 0;
    std::size_t first = 0;
    std::size_t count = 0;
};

// The names of the alleles of every system of the old database, by 1-based position (entry 0
// unused), read once before any allele is added.
std::vector<std::vector<std::string>> OldAlleleNames(const FrequencyDatabase* old_db) {
    std::vector<std::vector<std::string>> names(1);
    if (old_db == nullptr) return names;
    for (const AlleleSystem& system : old_db->systems) {
        std::vector<std::string> of_system(1);
        for (const AlleleRecord& allele : system.alleles) of_system.push_back(allele.name);
        names.push_back(std::move(of_system));
    }
    return names;
}

// The order in which the switch asks about missing alleles: case persons, unidentified persons,
// the members of every reference family, the familial-search database and profiles, then every
// other person that holds typings.
std::vector<const PersonRecord*> QuestionOrder(ProjectData& project) {
    std::vector<const PersonRecord*> order;
    for (const PersonRecord& p : project.persons) order.push_back(&p);
    for (const PersonRecord& p : project.unidentified_persons) order.push_back(&p);
    for (const ReferenceFamily& family : project.reference_families)
        for (const PersonRecord& p : family.persons) order.push_back(&p);
    for (const PersonRecord& p : project.fs_database) order.push_back(&p);
    for (const PersonRecord& p : project.fs_profiles) order.push_back(&p);
    std::unordered_set<const PersonRecord*> listed(order.begin(), order.end());
    project.ForEachPerson([&](PersonRecord& p) {
        if (listed.insert(&p).second) order.push_back(&p);
    });
    return order;
}

void RemoveAllSystems(kinship_engine* engine) {
    while (engine->system_count > 0) {
        int code = 0;
        engine_remove_system(engine, 0, &code);
        if (code != 0) break;
    }
}

}  // namespace

std::string ProjectData::CheckCaseCanBeEntered(const ItemList<AlleleSystem>& systems, bool check_pedigrees,
                                               const char* failure_text) const {
    // A scratch engine refuses exactly what the real ones would, so nothing is changed before
    // it is known that every system can be entered and positions stay aligned.
    EnginePtr scratch = MakeEngine();
    for (const AlleleSystem& system : systems) {
        const EngineSystemArguments args = MakeEngineSystemArguments(system, true);
        int position = -1;
        if (!args.error.empty() || AddSystemToEngine(scratch.get(), args, &position) != 0) {
            std::string why = args.error.empty() ? "refused by the likelihood engine" : args.error;
            return std::string(failure_text) + "\nAllele system " + system.name + ": " + why;
        }
    }
    for (const PedigreeRecord& pedigree : pedigrees) {
        if (!check_pedigrees) break;
        if (pedigree.extra_females < 0 || pedigree.extra_males < 0)
            return std::string(kSwitchPedigreeError) + "\nPedigree " + pedigree.name +
                   ": negative number of extra persons";
    }
    return {};
}

bool ProjectData::SwitchDatabase(int n, const UserMessages& user) {
    if (n == 0) return true;
    FrequencyDatabase* target = databases.GetAt(n);
    if (target == nullptr) return false;
    FrequencyDatabase* old_db = GetActiveDatabase();
    ItemList<AlleleSystem>& new_systems = target->systems;

    const std::string problem = CheckCaseCanBeEntered(new_systems, true, kSwitchSystemError);
    if (!problem.empty()) {
        user.Tell(problem);
        return false;
    }

    // Every typing's system and allele positions are read, with the old alleles' names, before
    // any allele is added: when the new database is the active one, an added allele would move the
    // positions still to be read. The packed entries of packed persons (the familial-search
    // database, millions of typings) are read where they stand, as nothing changes them before the
    // carry-over itself; the typings of the DNA lists are taken down first.
    const std::vector<std::vector<std::string>> old_names = OldAlleleNames(old_db);
    std::vector<int> target_of(old_names.size(), 0);  // new system of each old system's name
    if (old_db != nullptr) {
        int s = 0;
        for (const AlleleSystem& system : old_db->systems) target_of[static_cast<std::size_t>(++s)] =
            std::max(target->FindSystemIgnoringCase(system.name), 0);
    }
    // The new system of an old typing, 0 when there is none or when a position names nothing of
    // its old system (such a typing cannot be carried over).
    auto target_of_typing = [&](int old_system, auto&& positions) {
        if (old_system < 1 || old_system >= static_cast<int>(old_names.size())) return 0;
        const int names = static_cast<int>(old_names[static_cast<std::size_t>(old_system)].size());
        for (const int position : positions)
            if (position != 0 && (position < 0 || position >= names)) return 0;
        return target_of[static_cast<std::size_t>(old_system)];
    };
    std::vector<OldTyping> old_typings;
    std::vector<int> old_positions;
    WalkListTypings(*this, [&](TypingRef& t) {
        OldTyping old;
        old.person = t.person;
        old.old_system = *t.system;
        old.first = old_positions.size();
        old.count = t.alleles.size();
        for (const int* slot : t.alleles) old_positions.push_back(*slot);
        old.target = target_of_typing(old.old_system, std::span<const int>(old_positions).subspan(old.first));
        old_typings.push_back(old);
        return true;
    });
    std::vector<PersonRecord*> packed_persons;
    ForEachPerson([&](PersonRecord& p) {
        if (p.packed && !p.packed_entries.empty()) packed_persons.push_back(&p);
    });
    std::vector<AlleleSystem*> new_system_at(1, nullptr);  // by 1-based position
    for (AlleleSystem& system : new_systems) new_system_at.push_back(&system);
    auto new_system_with = [&](int position) -> AlleleSystem* {
        return position >= 1 && position < static_cast<int>(new_system_at.size())
                   ? new_system_at[static_cast<std::size_t>(position)]
                   : nullptr;
    };

    // Every allele a typing names that the matching new system lacks is asked about once per
    // system and allele (names compared ignoring letter case), in the order of the person lists
    // below and, within a person, from the last typing to the first; an added allele goes to its
    // sorted place. Positions are resolved only afterwards, when no more alleles arrive. What is
    // known of each old allele is kept (`kUnknown` until it is first met): once found in its new
    // system it stays there (alleles are only added), and once asked about, or found asked about
    // under another old position of the same name, it needs no second look.
    enum : unsigned char { kUnknown, kPresent, kAsked };
    // The alleles present in their new system from the start are known at once; only the others
    // can lead to a question, and once each of them has been met, the rest of the walk would ask
    // nothing and is left out (a switch to a database that holds every allele asks nothing and
    // reads no typing here).
    std::vector<std::vector<unsigned char>> allele_state(old_names.size());
    std::size_t missing = 0;
    for (std::size_t s = 1; s < old_names.size(); ++s) {
        allele_state[s].assign(old_names[s].size(), kUnknown);
        const AlleleSystem* new_system = new_system_with(target_of[s]);
        if (new_system == nullptr) continue;  // its typings cannot be carried over: nothing to ask
        for (std::size_t a = 1; a < old_names[s].size(); ++a) {
            if (new_system->FindAlleleIgnoringCase(old_names[s][a]) > 0) {
                allele_state[s][a] = kPresent;
            } else {
                ++missing;
            }
        }
    }
    std::unordered_map<const PersonRecord*, std::vector<std::size_t>> typings_of;
    if (missing > 0)
        for (std::size_t i = 0; i < old_typings.size(); ++i) typings_of[old_typings[i].person].push_back(i);
    std::set<std::pair<int, std::string>> asked;
    // False when the switch must stop (an allele is missing and no one can be asked).
    auto ask_about = [&](const PersonRecord& person, int old_system, int new_position, int old_position) {
        if (old_position == 0) return true;
        AlleleSystem* new_system = new_system_with(new_position);
        unsigned char& state = allele_state[static_cast<std::size_t>(old_system)][static_cast<std::size_t>(old_position)];
        if (new_system == nullptr || state != kUnknown) return true;
        const std::string& allele =
            old_names[static_cast<std::size_t>(old_system)][static_cast<std::size_t>(old_position)];
        --missing;
        if (new_system->FindAlleleIgnoringCase(allele) > 0) {
            state = kPresent;
            return true;
        }
        state = kAsked;
        if (!asked.insert({new_position, Lower(allele)}).second) return true;
        if (!user.CanAsk()) {
            // No one to ask: nothing has changed yet, and nothing is guessed.
            user.Tell("Allele " + allele + " of " + person.name + " is not in the allele system " +
                      new_system->name + " of the database switched to, and no one can be asked to add it. "
                      "The database was not switched.");
            return false;
        }
        NewAlleleQuestion q;
        q.sample_id = person.name;
        q.allele_name = allele;
        q.system_name = new_system->name;
        q.database_size = new_system->database_size;
        q.minimum_frequency = new_system->minor_allele_frequency;
        const NewAlleleAnswer answer = user.Ask(q);
        if (answer.add) InsertAlleleAtSortedPlace(*new_system, allele, answer.frequency);
        return true;
    };
    for (const PersonRecord* person : missing > 0 ? QuestionOrder(*this) : std::vector<const PersonRecord*>{}) {
        if (missing == 0) break;
        // A person's typings in walk order are its packed entries, then its DNA lists: asked from
        // the last, the lists come first.
        if (const auto found = typings_of.find(person); found != typings_of.end()) {
            for (auto i = found->second.rbegin(); i != found->second.rend(); ++i) {
                const OldTyping& old = old_typings[*i];
                if (old.target == 0) continue;
                for (std::size_t k = 0; k < old.count; ++k)
                    if (!ask_about(*person, old.old_system, old.target, old_positions[old.first + k])) return false;
            }
        }
        if (!person->packed) continue;
        // The entries are read forwards, so they are collected first to be asked about last to first.
        std::vector<PackedTypings::Entry> entries(person->packed_entries.begin(), person->packed_entries.end());
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            const int new_position = target_of_typing(entry->system(), entry->alleles());
            if (new_position == 0) continue;
            for (const int position : entry->alleles())
                if (!ask_about(*person, entry->system(), new_position, position)) return false;
        }
    }

    // Carry every typing over by name. A typing whose system the new database lacks, or one of
    // whose alleles was not added, cannot be expressed there and is dropped. Each old allele is
    // looked up in its new system once (-1: not looked up yet, 0: absent).
    std::vector<std::vector<int>> new_position(old_names.size());
    for (std::size_t s = 0; s < old_names.size(); ++s) new_position[s].assign(old_names[s].size(), -1);
    auto new_allele = [&](const AlleleSystem& new_system, int old_system, int old_position) {
        int& found = new_position[static_cast<std::size_t>(old_system)][static_cast<std::size_t>(old_position)];
        if (found < 0)
            found = new_system.FindAlleleIgnoringCase(
                old_names[static_cast<std::size_t>(old_system)][static_cast<std::size_t>(old_position)]);
        return found;
    };
    std::vector<std::vector<const AlleleRecord*>> new_alleles(new_system_at.size());
    for (std::size_t s = 1; s < new_system_at.size(); ++s) {
        new_alleles[s].push_back(nullptr);
        for (const AlleleRecord& allele : new_system_at[s]->alleles) new_alleles[s].push_back(&allele);
    }
    // The DNA lists, visited in the order in which they were read.
    std::size_t next = 0;
    WalkListTypings(*this, [&](TypingRef& t) {
        if (next >= old_typings.size()) return false;
        const OldTyping& old = old_typings[next++];
        const AlleleSystem* new_system = new_system_with(old.target);
        if (new_system == nullptr || old.count != t.alleles.size()) return false;
        for (std::size_t k = 0; k < old.count; ++k) {
            const int position = old_positions[old.first + k];
            if (position != 0 && new_allele(*new_system, old.old_system, position) == 0) return false;
        }
        *t.system = old.target;
        for (std::size_t k = 0; k < old.count; ++k) {
            const int position = old_positions[old.first + k];
            *t.alleles[k] = position == 0 ? 0 : new_allele(*new_system, old.old_system, position);
        }
        if (t.observation != nullptr) {
            const std::vector<const AlleleRecord*>& names = new_alleles[static_cast<std::size_t>(old.target)];
            const int a1 = t.Allele1();
            const int a2 = t.Allele2();
            t.observation->SetAlleleNames(a1 > 0 ? names[static_cast<std::size_t>(a1)]->name : std::string(),
                                          a2 > 0 ? names[static_cast<std::size_t>(a2)]->name : std::string());
        }
        return true;
    });
    // The packed entries, rewritten where they stand through one table per old system (its new
    // position, then each old allele's new position, 0 where there is none); a dropped entry
    // closes up the rest, so what was written into it before it failed does not matter.
    std::vector<std::vector<int>> carried(old_names.size());
    for (std::size_t s = 1; s < old_names.size(); ++s) {
        const AlleleSystem* new_system = new_system_with(target_of[s]);
        if (new_system == nullptr) continue;  // an empty table: the system's entries are dropped
        carried[s].push_back(target_of[s]);
        for (std::size_t a = 1; a < old_names[s].size(); ++a)
            carried[s].push_back(new_allele(*new_system, static_cast<int>(s), static_cast<int>(a)));
    }
    // A new position above what a packed typing can store drops the typing, as one that cannot be
    // expressed in the new database.
    auto carry_entry = [&](std::span<int> entry) {
        const int old_system = entry[0];
        if (old_system < 1 || old_system >= static_cast<int>(carried.size())) return false;
        const std::vector<int>& table = carried[static_cast<std::size_t>(old_system)];
        if (table.empty()) return false;
        const int names = static_cast<int>(table.size());  // allele positions 1 to names - 1
        for (std::size_t k = 1; k < entry.size(); ++k) {
            const int position = entry[k];
            if (position == 0) continue;  // no allele
            if (position < 0 || position >= names) return false;
            entry[k] = table[static_cast<std::size_t>(position)];
            if (entry[k] == 0) return false;
        }
        entry[0] = table[0];
        return true;
    };
    for (PersonRecord* person : packed_persons) person->packed_entries.Rewrite(carry_entry);

    GetParameters()->theta = target->theta;
    RecreateEngines();
    active_database = n;
    EnterCaseIntoEngines(user);
    return true;
}

void ProjectData::EnterCaseIntoEngines(const UserMessages& user) {
    kinship_engine* case_engine = case_engine_.get();
    ItemList<AlleleSystem>* systems = GetActiveSystems();
    if (systems != nullptr) {
        for (AlleleSystem& system : *systems) {
            // Checked beforehand, so neither engine refuses; a refusal would still be reported.
            const EngineSystemArguments args = MakeEngineSystemArguments(system, true);
            if (args.error.empty()) {
                int i = 0;
                for (AlleleRecord& a : system.alleles) a.frequency = args.frequencies[i++];
                if (system.HasSilentAllele()) system.silent_frequency = args.frequencies.back();
            }
            const int code = RegisterSystemInEngines(system);
            if (code != 0) user.Tell(kSwitchSystemError);
        }
    }

    int position = 1;
    for (PersonRecord& person : persons) {
        int engine_position = -1;
        int code = 0;
        engine_add_person(case_engine, person.sex != 0 ? 1 : 0, person.year_of_birth, person.is_child ? 1 : 0,
                          &engine_position, &code);
        person.engine_index = code == 0 ? engine_position : position - 1;
        ++position;
    }
    EnterCaseGenotypes(user);

    for (const RelationRecord& r : known_relations) {
        std::vector<int> refusal(case_engine->pedigrees.pedigree_count + 1, 0);
        int code = 0;
        engine_add_relation(case_engine, r.parent, r.child, refusal.data(), &code);
    }

    bool relation_refused = false;
    for (PedigreeRecord& pedigree : pedigrees) {
        const int index = pedigree_set_add_pedigree(&case_engine->pedigrees, pedigree.extra_females,
                                                    pedigree.extra_males);
        if (index < 0) {  // checked beforehand; kept as a report should it ever happen
            user.Tell(kSwitchPedigreeError);
            continue;
        }
        pedigree.index = index;
        for (const RelationRecord& r : pedigree.relations) {
            if (r.direct != 0) continue;  // identity links live in the record only
            int code = 0;
            engine_add_pedigree_relation(case_engine, index, r.parent, r.child, &code);
            if (code != 0) relation_refused = true;
        }
    }
    if (relation_refused) user.Tell(kSwitchRelationError);
    if (force_minor_allele_frequency) SetForceMinorAlleleFrequency(true, user);
}

void ProjectData::EnterCaseGenotypes(const UserMessages& user) {
    kinship_engine* case_engine = case_engine_.get();
    bool refused = false;
    int person_position = 0;
    for (PersonRecord& person : persons) {
        for (const DnaObservation& obs : person.dna) {
            // A typing with an allele missing (position 0) is no genotype the engine can hold.
            if (obs.allele1 <= 0 || obs.allele2 <= 0) continue;
            int code = 0;
            engine_set_genotype(case_engine, person_position, obs.system - 1, obs.allele1 - 1, obs.allele2 - 1,
                                &code);
            if (code != 0) refused = true;
        }
        ++person_position;
    }
    if (refused) user.Tell(kSwitchDnaError);
}

int ProjectData::RegisterSystemInEngines(AlleleSystem& system) {
    const EngineSystemArguments args = MakeEngineSystemArguments(system, false);
    int first_position = -1;
    int second_position = -1;
    const int first = AddSystemToEngine(case_engine_.get(), args, &first_position);
    const int second = AddSystemToEngine(second_engine_.get(), args, &second_position);
    // Systems enter with theta 0: make the next compute hand every system its theta.
    case_engine_->theta = -1.0;
    second_engine_->theta = -1.0;
    if (second == 0) system.engine_index = second_position;
    return first != 0 ? first : second;
}

bool ProjectData::ReloadSystems(const UserMessages& user) {
    ItemList<AlleleSystem>* systems = GetActiveSystems();
    ItemList<AlleleSystem> none;
    const ItemList<AlleleSystem>& list = systems ? *systems : none;
    for (const AlleleSystem& system : list) {
        const EngineSystemArguments args = MakeEngineSystemArguments(system, true);
        std::string problem;
        if (!args.error.empty()) problem = args.error;
        if (!problem.empty()) {
            user.Tell("Allele system " + system.name + ": " + problem + ".\nThe allele systems were not reloaded.");
            return false;
        }
    }
    const std::string problem = CheckCaseCanBeEntered(list, false, "The allele systems were not reloaded.");
    if (!problem.empty()) {
        user.Tell(problem);
        return false;
    }

    RemoveAllSystems(case_engine_.get());
    RemoveAllSystems(second_engine_.get());
    if (systems != nullptr) {
        for (AlleleSystem& system : *systems) {
            const EngineSystemArguments args = MakeEngineSystemArguments(system, true);
            int i = 0;
            for (AlleleRecord& a : system.alleles) a.frequency = args.frequencies[i++];
            if (system.HasSilentAllele()) system.silent_frequency = args.frequencies.back();
            RegisterSystemInEngines(system);
        }
    }
    EnterCaseGenotypes(user);
    if (force_minor_allele_frequency) SetForceMinorAlleleFrequency(true, user);
    return true;
}

bool ProjectData::RemoveDatabase(int n, const UserMessages& user) {
    const int count = databases.GetCount();
    if (n < 1 || n > count) return false;
    if (count == 1) databases.Append(new FrequencyDatabase("Untitled database"));
    // The engines and the typings follow the database that will be first once n is gone.
    const int remaining_first = n == 1 ? 2 : 1;
    if (active_database != remaining_first && !SwitchDatabase(remaining_first, user)) return false;
    databases.RemoveAt(n);
    active_database = 1;
    return true;
}

void ProjectData::ShiftAlleleIndices(int s, int p, ItemList<PersonRecord>* extra, const UserMessages& user) {
    WalkTypings(*this, extra, [s, p](TypingRef& t) {
        if (*t.system != s) return true;
        for (int* a : t.alleles)
            if (*a >= p) ++*a;
        return true;
    });
    ReloadSystems(user);
}

void ProjectData::RemapAlleleIndices(int s, const std::vector<int>& map, const UserMessages& user) {
    const int size = static_cast<int>(map.size());
    WalkTypings(*this, nullptr, [&](TypingRef& t) {
        if (*t.system != s) return true;
        std::vector<int> mapped;
        for (int* a : t.alleles) {
            if (*a == 0) {
                mapped.push_back(0);
                continue;
            }
            if (*a < 0 || *a > size || map[*a - 1] < 0) return false;  // the allele is gone
            mapped.push_back(map[*a - 1] + 1);
        }
        for (std::size_t i = 0; i < t.alleles.size(); ++i) *t.alleles[i] = mapped[i];
        return true;
    });
    ReloadSystems(user);
}

bool ProjectData::RemoveSystemFromDnaData(int s, const UserMessages& user) {
    WalkTypings(*this, nullptr, [s](TypingRef& t) {
        if (*t.system == s) return false;
        if (*t.system > s) --*t.system;
        return true;
    });
    // An engine that still holds the removed system would give its likelihoods to the systems
    // after it (engine position s - 1 would name the next system): it goes from both engines too.
    const ItemList<AlleleSystem>* systems = GetActiveSystems();
    const int remaining = systems ? systems->GetCount() : 0;
    bool aligned = true;
    for (kinship_engine* engine : {case_engine_.get(), second_engine_.get()}) {
        if (engine->system_count == remaining) continue;  // the caller removed it already
        int code = 1;
        if (engine->system_count == remaining + 1 && s >= 1 && s <= engine->system_count)
            engine_remove_system(engine, s - 1, &code);
        aligned = aligned && code == 0;
    }
    // An engine that refused, or that does not hold the remaining systems' alleles one to one, no
    // longer mirrors the active database system by system: it is rebuilt from it.
    for (kinship_engine* engine : {case_engine_.get(), second_engine_.get()}) {
        if (!aligned || engine->system_count != remaining) {
            aligned = false;
            break;
        }
        if (systems == nullptr) continue;
        int i = 0;
        for (const AlleleSystem& system : *systems) {
            const int alleles = system.alleles.GetCount() + (system.HasSilentAllele() ? 1 : 0);
            if (engine->allele_counts[static_cast<std::size_t>(i++)] != alleles) aligned = false;
        }
    }
    if (aligned) return true;
    if (ReloadSystems(user)) return true;
    user.Tell("The likelihood engines could not be brought into line with the allele systems after a system was "
              "removed.");
    return false;
}

void ProjectData::RemovePersonFromRelations(int n) {
    const int a = n - 1;
    auto renumber = [a](ItemList<RelationRecord>& relations) {
        relations.RemoveIf([a](RelationRecord& r) {
            if (r.parent == a || r.child == a) return true;
            if (r.parent > a) --r.parent;
            if (r.child > a) --r.child;
            return false;  // the direct (identity) flag stays what it was
        });
    };
    renumber(known_relations);
    for (PedigreeRecord& pedigree : pedigrees) renumber(pedigree.relations);
}

void ProjectData::InvalidateResults() {
    if (PedigreeRecord* first = pedigrees.GetAt(1)) first->lr = -1.0;
    modified = true;
}

bool ProjectData::SetForceMinorAlleleFrequency(bool on, const UserMessages& user) {
    ItemList<AlleleSystem>* systems = GetActiveSystems();
    if (systems == nullptr) {
        force_minor_allele_frequency = on;
        return true;
    }
    // The engines hold what the switch's present state gives; that is handed back should one of
    // them refuse a frequency.
    kinship_engine* engines[2] = {case_engine_.get(), second_engine_.get()};
    auto restore = [&] {
        int k = 0;
        for (const AlleleSystem& system : *systems) {
            const double held = force_minor_allele_frequency ? system.minor_allele_frequency : 0.0;
            for (kinship_engine* engine : engines) {
                int ignored = 0;  // a value the engine took before takes again
                if (k < engine->system_count) engine_set_minimum_frequency(engine, k, held, &ignored);
            }
            ++k;
        }
    };
    int i = 0;
    for (const AlleleSystem& system : *systems) {
        const double frequency = on ? system.minor_allele_frequency : 0.0;
        for (kinship_engine* engine : engines) {
            if (i >= engine->system_count) continue;
            int code = 1;
            engine_set_minimum_frequency(engine, i, frequency, &code);
            if (code == 0) continue;
            restore();
            user.Tell("The minor allele frequency of allele system " + system.name +
                      " cannot be used as a minimum frequency; nothing was changed.");
            return false;
        }
        ++i;
    }
    force_minor_allele_frequency = on;
    return true;
}
