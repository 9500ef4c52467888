// The operations of ProjectData that bring the engines and the stored typings into line with the
// frequency databases.
#include "core/project/message_name.h"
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
#include "core/project/typing_carry_over.h"
#include "core/project/typing_walk.h"

namespace {

constexpr const char* kSwitchSystemError = "Some error occured while switching database (system)";
constexpr const char* kSwitchDnaError = "Some error occured while switching database (DNA)";
constexpr const char* kSwitchPedigreeError = "Some error occured while switching database (pedigree)";
constexpr const char* kSwitchRelationError = "Some error occured while switching database (relation)";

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
            return std::string(failure_text) + "\nAllele system " + MessageName(system.name) + ": " + why;
        }
    }
    for (const PedigreeRecord& pedigree : pedigrees) {
        if (!check_pedigrees) break;
        if (pedigree.extra_females < 0 || pedigree.extra_males < 0)
            return std::string(kSwitchPedigreeError) + "\nPedigree " + MessageName(pedigree.name) +
                   ": negative number of extra persons";
    }
    return {};
}

bool ProjectData::SwitchDatabase(int n, const UserMessages& user) {
    if (n == 0) return true;
    FrequencyDatabase* target = databases.GetAt(n);
    if (target == nullptr) return false;
    const std::string problem = CheckCaseCanBeEntered(target->systems, true, kSwitchSystemError);
    if (!problem.empty()) {
        user.Tell(problem);
        return false;
    }

    TypingCarryOver carry_over(*this, GetActiveDatabase(), *target);
    if (!carry_over.AskAboutMissingAlleles(user)) return false;
    carry_over.CarryListTypings();
    carry_over.CarryPackedEntries();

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
            user.Tell("Allele system " + MessageName(system.name) + ": " + problem + ".\nThe allele systems were not reloaded.");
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
            user.Tell("The minor allele frequency of allele system " + MessageName(system.name) +
                      " cannot be used as a minimum frequency; nothing was changed.");
            return false;
        }
        ++i;
    }
    force_minor_allele_frequency = on;
    return true;
}
