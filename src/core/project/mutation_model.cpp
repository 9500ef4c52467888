#include "core/project/mutation_model.h"

std::string MutationModelName(int k) {
    switch (k) {
        case kMutationEqual: return "Equal probability (Simple)";
        case kMutationProportional: return "Proportional to freq.";
        case kMutationStepwise: return "Stepwise (Unstationary)";
        case kMutationStepwiseStationary: return "Stepwise (Stationary)";
        case kMutationExtendedStepwise: return "Extended stepwise";
        default: return "";
    }
}
