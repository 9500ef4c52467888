#include "search/search_checks.h"

#include <span>

#include "core/engine/engine.h"
#include "core/project/engine_wrappers.h"
#include "core/project/familial_match_list.h"
#include "core/project/message_name.h"
#include "core/project/person_typings.h"
#include "core/project/project_data.h"
#include "core/project/system_registration.h"

namespace {

constexpr const char* kNothingSearched = " Nothing was searched.";
constexpr const char* kNoSystems =
    "The active frequency database holds no allele system, so there is nothing to compare.";

}  // namespace

std::string CheckSearchDatabase(const ProjectData& project) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return {};
    EnginePtr scratch = MakeEngine();
    for (const AlleleSystem& system : *systems) {
        const EngineSystemArguments args = MakeEngineSystemArguments(system, false);
        std::string reason = args.error;
        int position = 0;
        if (reason.empty() && AddSystemToEngine(scratch.get(), args, &position) == 0) continue;
        if (reason.empty()) {
            for (const AlleleRecord& allele : system.alleles)
                if (!(allele.frequency > 0.0)) {
                    reason = "allele " + MessageName(allele.name) + " has frequency 0";
                    break;
                }
        }
        return "Allele system " + MessageName(system.name) + " cannot be entered into the search engine" +
               (reason.empty() ? std::string() : ": " + reason) + "." + kNothingSearched;
    }
    return {};
}

std::vector<bool> SearchableSystems(const PersonRecord& person, const ItemList<AlleleSystem>& systems,
                                    std::size_t least_alleles) {
    std::vector<int> allele_counts;
    for (const AlleleSystem& system : systems) allele_counts.push_back(system.alleles.GetCount());
    std::vector<bool> typed(allele_counts.size(), false);
    ForEachCountedTyping(person, [&](int system, std::span<const int> alleles) {
        if (system < 1 || system > static_cast<int>(allele_counts.size())) return;
        const std::size_t s = static_cast<std::size_t>(system - 1);
        bool usable = !alleles.empty() && alleles.size() >= least_alleles;
        for (int a : alleles) usable = usable && a >= 1 && a <= allele_counts[s];
        typed[s] = usable;  // the typing that counts decides, usable or not
    });
    return typed;
}

std::vector<bool> SystemsTypedInSome(const ItemList<PersonRecord>& persons, const ItemList<AlleleSystem>& systems,
                                     std::size_t least_alleles) {
    std::vector<bool> typed(static_cast<std::size_t>(systems.GetCount()), false);
    for (const PersonRecord& person : persons) {
        const std::vector<bool> own = SearchableSystems(person, systems, least_alleles);
        for (std::size_t s = 0; s < own.size(); ++s) typed[s] = typed[s] || own[s];
    }
    return typed;
}

bool ShareSearchableSystem(const ProjectData& project, const ItemList<PersonRecord>& first,
                           const ItemList<PersonRecord>& second, std::size_t least_alleles) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr || first.IsEmpty() || second.IsEmpty()) return false;
    const std::vector<bool> in_first = SystemsTypedInSome(first, *systems, least_alleles);
    const std::vector<bool> in_second = SystemsTypedInSome(second, *systems, least_alleles);
    for (std::size_t s = 0; s < in_first.size(); ++s)
        if (in_first[s] && in_second[s]) return true;
    return false;
}

std::string CheckBlindScanData(const ProjectData& project, const ItemList<PersonRecord>& data_set) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr || systems->IsEmpty()) return std::string(kNoSystems) + kNothingSearched;
    if (data_set.GetCount() < 2)
        return std::string("The data set holds ") + (data_set.IsEmpty() ? "no person" : "one person only") +
               ", so there is no pair to compare." + kNothingSearched;
    // A pair has something to compare when two persons are typed at one system.
    std::vector<int> typed(static_cast<std::size_t>(systems->GetCount()), 0);
    for (const PersonRecord& person : data_set) {
        const std::vector<bool> own = SearchableSystems(person, *systems, 1);
        for (std::size_t s = 0; s < own.size(); ++s)
            if (own[s] && ++typed[s] >= 2) return {};
    }
    return std::string("No two persons of the data set are typed at a common allele system of the active "
                       "frequency database, so no pair can be compared.") +
           kNothingSearched;
}

std::string CheckFamilialSearchData(const ProjectData& project, const std::vector<std::string>& relationship_names,
                                    const ItemList<PersonRecord>& profiles, const ItemList<PersonRecord>& database) {
    bool chosen = false;
    for (const std::string& name : relationship_names) {
        FamilialRelationship relationship;
        chosen = chosen || FamilialRelationshipFromName(name, relationship);
    }
    if (!chosen)
        return std::string("No relationship is selected on the options page, so there is nothing to test.") +
               kNothingSearched +
               " Go back with \"<- Previous\", select one or more relationships and come back with \"Next ->\".";
    if (profiles.IsEmpty())
        return std::string("There is no reference profile to search for.") + kNothingSearched +
               " Add or import one on the options page (\"<- Previous\").";
    if (database.IsEmpty())
        return std::string("The profile database is empty.") + kNothingSearched +
               " Import the profiles on the first page of Familial searching.";
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr || systems->IsEmpty()) return std::string(kNoSystems) + kNothingSearched;
    if (!ShareSearchableSystem(project, profiles, database, 2))
        return std::string("No reference profile and no person of the database are typed at a common allele "
                           "system of the active frequency database, so no comparison can be made.") +
               kNothingSearched;
    return {};
}
