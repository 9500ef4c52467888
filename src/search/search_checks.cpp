#include "search/search_checks.h"

#include "core/engine/engine.h"
#include "core/project/engine_wrappers.h"
#include "core/project/project_data.h"
#include "core/project/system_registration.h"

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
                    reason = "allele " + allele.name + " has frequency 0";
                    break;
                }
        }
        return "Allele system " + system.name + " cannot be entered into the search engine" +
               (reason.empty() ? std::string() : ": " + reason) + ". Nothing was searched.";
    }
    return {};
}
