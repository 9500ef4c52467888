#pragma once
// Mutation models and how they are numbered.
//
// Allele systems and the user interface number the models 1..5 (6 marks a matrix the user
// supplies); project files store that number minus 1; the engine takes the stored number minus 1
// as well, builds models 0..3 itself and takes the matrix of the extended stepwise model (4)
// from its caller.

#include <string>

enum MutationModel : int {
    kMutationEqual = 1,             // "Equal probability (Simple)"
    kMutationProportional = 2,      // "Proportional to freq."
    kMutationStepwise = 3,          // "Stepwise (Unstationary)"
    kMutationStepwiseStationary = 4,  // "Stepwise (Stationary)"
    kMutationExtendedStepwise = 5,  // "Extended stepwise"
    kMutationUserMatrix = 6,        // a matrix typed by the user; no formula, no display name
};

// Display name of model k (1..5); "" for any other number.
std::string MutationModelName(int k);

// The engine's number of a model as allele systems store it (1..6 -> 0..5).
inline int EngineMutationModel(int model) { return model - 1; }
