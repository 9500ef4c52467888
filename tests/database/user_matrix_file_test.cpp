#include "database/user_matrix_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UserMatrixFile, ReadsExactRows) {
    // 0.7 + 0.2 + 0.1 is 0.9999999999999999 in floating point: a row that sums to 1 as written.
    const UserMatrixRead read = ParseUserMatrix("0.7\t0.2\t0.1\n0.1\t0.8\t0.1\r\n0\t0\t1\n\n", 3, "m.txt");
    ASSERT_TRUE(read.matrix) << read.message;
    EXPECT_EQ(read.matrix->Size(), 3);
    EXPECT_EQ(read.matrix->At(0, 0), 0.7);
    EXPECT_EQ(read.matrix->At(1, 1), 0.8);
    EXPECT_EQ(read.matrix->At(2, 2), 1.0);
}

TEST(UserMatrixFile, RefusesWhatIsNoMatrixOfTheAlleles) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0.5\t0.4\n0.5\t0.5\n", "Row does not sum up to 1 (file m.txt, line 1)"},
        {"0.5\t0.5\n0.5\t0.4\n", "Row does not sum up to 1 (file m.txt, line 2)"},
        {"0.5\t0.5\n", "m.txt, line 2: expected 2 rows, one per allele, found 1"},
        {"0.5\t0.5\n0.5\t0.5\n1\t0\n", "m.txt, line 3: expected 2 rows, one per allele, found more"},
        {"0.5\t0.5\t0\n0.5\t0.5\n", "m.txt, line 1: expected 2 numbers, found 3"},
        {"1\n0.5\t0.5\n", "m.txt, line 1: expected 2 numbers, found 1"},
        {"abc\t1\n0.5\t0.5\n", "m.txt, line 1: expected a probability between 0 and 1, found \"abc\""},
        {"1.5\t-0.5\n0.5\t0.5\n", "m.txt, line 1: expected a probability between 0 and 1, found \"1.5\""},
        {"0.5\t0.5\n-0.5\t1.5\n", "m.txt, line 2: expected a probability between 0 and 1, found \"-0.5\""},
        {"0.5x\t0.5\n0.5\t0.5\n", "m.txt, line 1: expected a probability between 0 and 1, found \"0.5x\""},
        {"nan\t0.5\n0.5\t0.5\n", "m.txt, line 1: expected a probability between 0 and 1, found \"nan\""},
        {"", "m.txt, line 1: expected 2 rows, one per allele, found 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const UserMatrixRead read = ParseUserMatrix(c.text, 2, "m.txt");
        EXPECT_FALSE(read.matrix);
        EXPECT_EQ(read.message, c.message);
    }
}

TEST(UserMatrixFile, SilentAlleleRowAndColumn) {
    const UserMatrixRead read = ParseUserMatrix("0.9 0.1\n0.2 0.8\n", 2, "m.txt");
    ASSERT_TRUE(read.matrix);
    const SharedMatrix full = WithSilentAllele(read.matrix, true);
    ASSERT_EQ(full->Size(), 3);
    EXPECT_EQ(full->At(0, 1), 0.1);
    EXPECT_EQ(full->At(0, 2), 0.0);
    EXPECT_EQ(full->At(2, 0), 0.0);
    EXPECT_EQ(full->At(2, 2), 1.0);
    const SharedMatrix named = NamedAllelePart(full, 2);
    ASSERT_EQ(named->Size(), 2);
    EXPECT_EQ(named->At(1, 0), 0.2);
    EXPECT_FALSE(NamedAllelePart(full, 4));
    EXPECT_EQ(WithSilentAllele(read.matrix, false), read.matrix);
}

}  // namespace

namespace {

TEST(UserMatrixFile, RowsAndColumnsFollowAMovedAllele) {
    const UserMatrixRead read = ParseUserMatrix("0.7 0.2 0.1\n0.1 0.8 0.1\n0.3 0.3 0.4\n", 3, "m.txt");
    ASSERT_TRUE(read.matrix);
    // Allele 0 renamed so that it goes last: the order becomes 1, 2, 0.
    const SharedMatrix moved = MoveAlleleInMatrix(read.matrix, 0, 2);
    const double expected[3][3] = {{0.8, 0.1, 0.1}, {0.3, 0.4, 0.3}, {0.2, 0.1, 0.7}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(moved->At(i, j), expected[i][j]) << i << j;
    EXPECT_EQ(MoveAlleleInMatrix(read.matrix, 1, 1), read.matrix);
    EXPECT_EQ(MoveAlleleInMatrix(read.matrix, 0, 5), read.matrix);
}

}  // namespace
