#include "core/project/mutation_model.h"

#include <gtest/gtest.h>

TEST(MutationModelName, NamesTheFiveModelsOnly) {
    EXPECT_EQ(MutationModelName(1), "Equal probability (Simple)");
    EXPECT_EQ(MutationModelName(2), "Proportional to freq.");
    EXPECT_EQ(MutationModelName(3), "Stepwise (Unstationary)");
    EXPECT_EQ(MutationModelName(4), "Stepwise (Stationary)");
    EXPECT_EQ(MutationModelName(5), "Extended stepwise");
    EXPECT_EQ(MutationModelName(0), "");
    EXPECT_EQ(MutationModelName(6), "");
    EXPECT_EQ(EngineMutationModel(kMutationExtendedStepwise), 4);
}
