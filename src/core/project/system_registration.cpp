#include "core/project/system_registration.h"

#include <cmath>

#include "core/engine/engine.h"
#include "core/project/mutation_matrix.h"
#include "core/project/mutation_model.h"
#include "core/project/system_mutation_matrix.h"
#include "core/project/written_number.h"

int EngineModelOf(int stored_model) {
    if (stored_model == 0) return 0;  // not set: Equal probability
    if (stored_model >= 1 && stored_model <= 6) return stored_model - 1;
    return -1;
}

double EngineRangeOf(int stored_model, double range) { return stored_model > 2 ? range : 0.1; }

namespace {

// Fills the model, rate, range and matrix of one side; returns false with args.error set.
bool FillSide(const AlleleSystem& system, bool male, EngineSystemArguments& args) {
    const int stored = male ? system.male_model : system.female_model;
    const int model = EngineModelOf(stored);
    const char* side = male ? "male" : "female";
    if (model < 0) {
        args.error = "unknown " + std::string(side) + " mutation model " + std::to_string(stored);
        return false;
    }
    SharedMatrix matrix;
    if (stored == kMutationExtendedStepwise || stored == kMutationUserMatrix) {
        MutationMatrixResult built = SystemMutationMatrix(system, male);
        if (!built.Ok()) {
            args.error = std::string(side) + " mutation matrix: " + built.error;
            return false;
        }
        // The user's own matrix is handed over as stored: the engine keeps its row pointers.
        matrix = stored == kMutationUserMatrix ? (male ? system.male_matrix : system.female_matrix)
                                               : std::make_shared<MutationMatrix>(std::move(built.matrix));
    }
    if (male) {
        args.male_model = model;
        args.male_rate = system.male_rate;
        args.male_range = EngineRangeOf(stored, system.male_range);
        args.male_matrix = matrix;
    } else {
        args.female_model = model;
        args.female_rate = system.female_rate;
        args.female_range = EngineRangeOf(stored, system.female_range);
        args.female_matrix = matrix;
    }
    return true;
}

}  // namespace

EngineSystemArguments MakeEngineSystemArguments(const AlleleSystem& system, bool normalise) {
    EngineSystemArguments args;
    const bool silent = system.HasSilentAllele();
    for (const AlleleRecord& a : system.alleles) args.frequencies.push_back(a.frequency);
    if (silent) args.frequencies.push_back(system.silent_frequency);
    args.allele_count = static_cast<int>(args.frequencies.size());
    args.silent = silent ? 1 : 0;
    if (args.allele_count == 0) {
        args.error = "the system has no alleles";
        return args;
    }
    double sum = 0.0;
    for (double f : args.frequencies) sum += f;
    if (normalise) {
        if (!(sum > 0.0) || !std::isfinite(sum)) {
            args.error = "the allele frequencies sum to 0";
            return args;
        }
        // Frequencies that sum to 1 as far as a project file's digits tell stay as they are; others
        // are rescaled as the file will give them back. Rescaled otherwise, they would move in their
        // last digits at every reload, switch, save and reopening.
        RescaleAsWritten(args.frequencies);
    }
    if (!FillSide(system, false, args)) return args;
    FillSide(system, true, args);
    return args;
}

int AddSystemToEngine(kinship_engine* engine, const EngineSystemArguments& args, int* position) {
    int code = 1;
    *position = -1;
    if (!args.error.empty()) return 1;
    engine_add_system(engine, args.allele_count, args.frequencies.data(), args.silent, args.female_model,
                      args.male_model, args.female_rate, args.male_rate, args.female_range,
                      args.male_range, 0.0, 1, position, &code);
    if (code != 0) return code;
    if (args.female_matrix && engine_set_mutation_matrix(engine, *position, 0, args.female_matrix->RowPointers()) != 1)
        return 1;
    if (args.male_matrix && engine_set_mutation_matrix(engine, *position, 1, args.male_matrix->RowPointers()) != 1)
        return 1;
    return 0;
}
