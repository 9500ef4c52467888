#include "core/project/typing_carry_over.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/project/allele_insertion.h"
#include "core/project/message_name.h"
#include "core/project/packed_dna.h"
#include "core/project/project_data.h"
#include "core/project/typing_walk.h"

namespace {

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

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

}  // namespace

// Every typing's system and allele positions are read, with the old alleles' names, before any
// allele is added: when the new database is the active one, an added allele would move the
// positions still to be read. The packed entries of packed persons (the familial-search database,
// millions of typings) are read where they stand, as nothing changes them before the carry-over
// itself; the typings of the DNA lists are taken down first.
TypingCarryOver::TypingCarryOver(ProjectData& project, const FrequencyDatabase* old_db, FrequencyDatabase& target)
    : project_(project), old_names_(OldAlleleNames(old_db)), target_of_(old_names_.size(), 0), new_system_at_(1, nullptr) {
    if (old_db != nullptr) {
        int s = 0;
        for (const AlleleSystem& system : old_db->systems) target_of_[static_cast<std::size_t>(++s)] =
            std::max(target.FindSystemIgnoringCase(system.name), 0);
    }
    for (AlleleSystem& system : target.systems) new_system_at_.push_back(&system);
    ReadTypings();
    FindMissingAlleles();
}

template <class Positions>
int TypingCarryOver::TargetOfTyping(int old_system, const Positions& positions) const {
    if (old_system < 1 || old_system >= static_cast<int>(old_names_.size())) return 0;
    const int names = static_cast<int>(old_names_[static_cast<std::size_t>(old_system)].size());
    for (const int position : positions)
        if (position != 0 && (position < 0 || position >= names)) return 0;
    return target_of_[static_cast<std::size_t>(old_system)];
}

AlleleSystem* TypingCarryOver::NewSystemAt(int position) const {
    return position >= 1 && position < static_cast<int>(new_system_at_.size())
               ? new_system_at_[static_cast<std::size_t>(position)]
               : nullptr;
}

void TypingCarryOver::ReadTypings() {
    WalkListTypings(project_, [&](TypingRef& t) {
        OldTyping old;
        old.person = t.person;
        old.old_system = *t.system;
        old.first = old_positions_.size();
        old.count = t.alleles.size();
        for (const int* slot : t.alleles) old_positions_.push_back(*slot);
        old.target = TargetOfTyping(old.old_system, std::span<const int>(old_positions_).subspan(old.first));
        old_typings_.push_back(old);
        return true;
    });
    project_.ForEachPerson([&](PersonRecord& p) {
        if (p.packed && !p.packed_entries.empty()) packed_persons_.push_back(&p);
    });
}

// The alleles present in their new system from the start are known at once; only the others can
// lead to a question, and once each of them has been met, the rest of the walk would ask nothing
// and is left out (a switch to a database that holds every allele asks nothing and reads no typing
// there).
void TypingCarryOver::FindMissingAlleles() {
    allele_state_.resize(old_names_.size());
    for (std::size_t s = 1; s < old_names_.size(); ++s) {
        allele_state_[s].assign(old_names_[s].size(), kUnknown);
        const AlleleSystem* new_system = NewSystemAt(target_of_[s]);
        if (new_system == nullptr) continue;  // its typings cannot be carried over: nothing to ask
        for (std::size_t a = 1; a < old_names_[s].size(); ++a) {
            if (new_system->FindAlleleIgnoringCase(old_names_[s][a]) > 0) {
                allele_state_[s][a] = kPresent;
            } else {
                ++missing_;
            }
        }
    }
}

bool TypingCarryOver::AskAbout(const UserMessages& user, const PersonRecord& person, int old_system,
                               int new_position, int old_position) {
    if (old_position == 0) return true;
    AlleleSystem* new_system = NewSystemAt(new_position);
    unsigned char& state = allele_state_[static_cast<std::size_t>(old_system)][static_cast<std::size_t>(old_position)];
    if (new_system == nullptr || state != kUnknown) return true;
    const std::string& allele = old_names_[static_cast<std::size_t>(old_system)][static_cast<std::size_t>(old_position)];
    --missing_;
    if (new_system->FindAlleleIgnoringCase(allele) > 0) {
        state = kPresent;
        return true;
    }
    state = kAsked;
    if (!asked_.insert({new_position, Lower(allele)}).second) return true;
    if (!user.CanAsk()) {
        // No one to ask: nothing has changed yet, and nothing is guessed.
        user.Tell("Allele " + MessageName(allele) + " of " + MessageName(person.name) + " is not in the allele system " +
                  MessageName(new_system->name) +
                  " of the database switched to, and no one can be asked to add it. "
                  "The database was not switched.");
        return false;
    }
    NewAlleleQuestion q;
    q.sample_id = person.name;
    q.sample_shown = ShownPerson(person);
    q.allele_name = allele;
    q.system_name = new_system->name;
    q.database_size = new_system->database_size;
    q.minimum_frequency = new_system->minor_allele_frequency;
    const NewAlleleAnswer answer = user.Ask(q);
    if (answer.add) InsertAlleleAtSortedPlace(*new_system, allele, answer.frequency);
    return true;
}

// In the order of the person lists (QuestionOrder) and, within a person, from the last typing to
// the first. Positions are resolved only afterwards, when no more alleles arrive.
bool TypingCarryOver::AskAboutMissingAlleles(const UserMessages& user) {
    if (missing_ == 0) return true;
    std::unordered_map<const PersonRecord*, std::vector<std::size_t>> typings_of;
    for (std::size_t i = 0; i < old_typings_.size(); ++i) typings_of[old_typings_[i].person].push_back(i);
    for (const PersonRecord* person : QuestionOrder(project_)) {
        if (missing_ == 0) break;
        // A person's typings in walk order are its packed entries, then its DNA lists: asked from
        // the last, the lists come first.
        if (const auto found = typings_of.find(person); found != typings_of.end()) {
            for (auto i = found->second.rbegin(); i != found->second.rend(); ++i) {
                const OldTyping& old = old_typings_[*i];
                if (old.target == 0) continue;
                for (std::size_t k = 0; k < old.count; ++k)
                    if (!AskAbout(user, *person, old.old_system, old.target, old_positions_[old.first + k]))
                        return false;
            }
        }
        if (!person->packed) continue;
        // The entries are read forwards, so they are collected first to be asked about last to first.
        std::vector<PackedTypings::Entry> entries(person->packed_entries.begin(), person->packed_entries.end());
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            const int new_position = TargetOfTyping(entry->system(), entry->alleles());
            if (new_position == 0) continue;
            for (const int position : entry->alleles())
                if (!AskAbout(user, *person, entry->system(), new_position, position)) return false;
        }
    }
    return true;
}

std::string TypingCarryOver::ShownPerson(const PersonRecord& person) {
    auto shown_in = [&](const ItemList<PersonRecord>& list) -> const ListedMessageNames* {
        for (const PersonRecord& p : list)
            if (&p == &person) {
                const auto [at, made] = shown_lists_.try_emplace(&list);
                if (made) at->second = ListedMessageNames(NamesOf(list));
                return &at->second;
            }
        return nullptr;
    };
    const ListedMessageNames* listed = shown_in(project_.persons);
    if (listed == nullptr) listed = shown_in(project_.unidentified_persons);
    for (const ReferenceFamily& family : project_.reference_families)
        if (listed == nullptr) listed = shown_in(family.persons);
    if (listed == nullptr) listed = shown_in(project_.fs_database);
    if (listed == nullptr) listed = shown_in(project_.fs_profiles);
    return listed != nullptr ? listed->Shown(person.name) : MessageName(person.name);
}

int TypingCarryOver::NewAllele(const AlleleSystem& new_system, int old_system, int old_position) {
    if (new_position_.empty()) {
        new_position_.resize(old_names_.size());
        for (std::size_t s = 0; s < old_names_.size(); ++s) new_position_[s].assign(old_names_[s].size(), -1);
    }
    int& found = new_position_[static_cast<std::size_t>(old_system)][static_cast<std::size_t>(old_position)];
    if (found < 0)
        found = new_system.FindAlleleIgnoringCase(
            old_names_[static_cast<std::size_t>(old_system)][static_cast<std::size_t>(old_position)]);
    return found;
}

// The DNA lists, visited in the order in which they were read.
void TypingCarryOver::CarryListTypings() {
    std::vector<std::vector<const AlleleRecord*>> new_alleles(new_system_at_.size());
    for (std::size_t s = 1; s < new_system_at_.size(); ++s) {
        new_alleles[s].push_back(nullptr);
        for (const AlleleRecord& allele : new_system_at_[s]->alleles) new_alleles[s].push_back(&allele);
    }
    std::size_t next = 0;
    WalkListTypings(project_, [&](TypingRef& t) {
        if (next >= old_typings_.size()) return false;
        const OldTyping& old = old_typings_[next++];
        const AlleleSystem* new_system = NewSystemAt(old.target);
        if (new_system == nullptr || old.count != t.alleles.size()) return false;
        for (std::size_t k = 0; k < old.count; ++k) {
            const int position = old_positions_[old.first + k];
            if (position != 0 && NewAllele(*new_system, old.old_system, position) == 0) return false;
        }
        *t.system = old.target;
        for (std::size_t k = 0; k < old.count; ++k) {
            const int position = old_positions_[old.first + k];
            *t.alleles[k] = position == 0 ? 0 : NewAllele(*new_system, old.old_system, position);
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
}

// The packed entries, rewritten where they stand through one table per old system (its new
// position, then each old allele's new position, 0 where there is none); a dropped entry closes up
// the rest, so what was written into it before it failed does not matter.
void TypingCarryOver::CarryPackedEntries() {
    std::vector<std::vector<int>> carried(old_names_.size());
    for (std::size_t s = 1; s < old_names_.size(); ++s) {
        const AlleleSystem* new_system = NewSystemAt(target_of_[s]);
        if (new_system == nullptr) continue;  // an empty table: the system's entries are dropped
        carried[s].push_back(target_of_[s]);
        for (std::size_t a = 1; a < old_names_[s].size(); ++a)
            carried[s].push_back(NewAllele(*new_system, static_cast<int>(s), static_cast<int>(a)));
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
    for (PersonRecord* person : packed_persons_) person->packed_entries.Rewrite(carry_entry);
}
