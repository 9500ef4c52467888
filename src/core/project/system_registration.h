#pragma once
// How an AlleleSystem is handed to an engine: frequencies with the silent allele last, model
// numbers shifted to the engine's (a model not yet set counts as Equal probability), the range
// rule, and the matrix of the extended stepwise model or of a user matrix.

#include <string>
#include <vector>

#include "core/project/allele_system.h"

struct kinship_engine;

// Engine model of a stored model: 0 (not set) and 1 -> 0, 2..5 -> 1..4, 6 (user matrix) -> 5; -1 unknown.
int EngineModelOf(int stored_model);
// Range handed to an engine: the stored range for models above 2, 0.1 for the others.
double EngineRangeOf(int stored_model, double range);

struct EngineSystemArguments {
    std::vector<double> frequencies;  // allele frequencies in list order, then the silent frequency
    int allele_count = 0;             // the silent allele included
    int silent = 0;
    int female_model = 0;
    int male_model = 0;
    double female_rate = 0.0;
    double male_rate = 0.0;
    double female_range = 0.1;
    double male_range = 0.1;
    SharedMatrix female_matrix;       // set for engine models 4 and 5
    SharedMatrix male_matrix;
    std::string error;                // why the system cannot be handed over; empty when it can
};

// The arguments for one system. With normalise set, the frequencies (silent frequency included) are
// rescaled as the reload stores them: to sum to 1, held as a project file gives them back, unless they
// already sum to 1 as far as the file's digits tell (RescaleAsWritten: so that normalising twice, or
// saving and reopening, changes nothing); a sum that is not above 0 is an error.
EngineSystemArguments MakeEngineSystemArguments(const AlleleSystem& system, bool normalise);

// engine_add_system with the arguments, then the matrices. Returns the engine code; a refused
// matrix gives 1 (the system then stays in the engine: callers check on a scratch engine first).
int AddSystemToEngine(kinship_engine* engine, const EngineSystemArguments& args, int* position);
