#include "core/project/system_mutation_matrix.h"

#include <string>

#include "core/project/allele_system.h"
#include "core/project/message_name.h"
#include "core/project/mutation_model.h"
#include "core/project/project_data.h"

MutationMatrixResult SystemMutationMatrix(const AlleleSystem& system, bool male) {
    MutationParameters params = male ? MutationParameters{system.male_rate, system.male_range, system.male_second_rate,
                                                          system.male_model}
                                     : MutationParameters{system.female_rate, system.female_range,
                                                          system.female_second_rate, system.female_model};
    if (params.model == 0) params.model = kMutationEqual;  // never set: equal probability, as in the engines
    const bool silent = system.HasSilentAllele();
    const int size = system.alleles.GetCount() + (silent ? 1 : 0);
    MutationMatrixResult result;
    if (params.model == kMutationUserMatrix) {
        const SharedMatrix& user = male ? system.male_matrix : system.female_matrix;
        if (!user) {
            result.error = "No user mutation matrix is given.";
        } else if (user->Size() != size) {
            result.error = "The user mutation matrix has " + std::to_string(user->Size()) + " rows where the allele list needs " +
                           std::to_string(size) + ".";
        } else {
            result.matrix = *user;
        }
        return result;
    }
    // Without steps the range is never used; the engine treats a side with rate 0 the same way.
    if (params.model == kMutationExtendedStepwise && params.rate == 0.0 && !(params.range > 0.0 && params.range < 1.0))
        params.range = 0.1;
    return BuildMutationMatrix(params, AllelesOf(system.alleles), silent);
}

std::string BuildSystemMutationMatrix(int s, std::vector<std::vector<double>>& out, const ProjectData& project,
                                      int sex) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    const AlleleSystem* system = systems ? systems->GetAt(s) : nullptr;
    if (system == nullptr) return "No allele system at position " + std::to_string(s) + ".";
    MutationMatrixResult built = SystemMutationMatrix(*system, sex == 0);
    if (!built.Ok()) return MessageName(system->name) + ": " + built.error;
    AppendCumulativeRows(built.matrix, system->alleles.GetCount(), system->HasSilentAllele(), out);
    return "";
}

std::string BuildMutationMatricesForSex(const ProjectData& project,
                                        std::vector<std::vector<std::vector<double>>>& out, int sex) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return "";
    std::string first_error;
    for (const AlleleSystem& system : *systems) {
        MutationMatrixResult built = SystemMutationMatrix(system, sex == 1);
        if (!built.Ok()) {
            if (first_error.empty()) first_error = MessageName(system.name) + ": " + built.error;
            out.emplace_back();
            continue;
        }
        out.push_back(built.matrix.ToRows());
    }
    return first_error;
}
