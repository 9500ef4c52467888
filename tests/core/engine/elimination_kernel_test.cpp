// The vectorised sum of products must give every entry the very sum the plain loop gives (from 0,
// ascending in the shared variable), for every shape: whole register blocks, leftover rows and
// columns, strided and transposed operands. Compared bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/engine/allele_elimination_kernel.h"

namespace {

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

struct Shape {
    std::size_t rows, cols, depth;
    bool transposed_a;  // a read along its rows with a stride instead of one step per row
};

TEST(EliminationKernel, SumsEqualThePlainLoopBitForBit) {
    const Shape shapes[] = {{1, 1, 1, false},  {1, 3, 2, false},   {3, 4, 5, true},   {4, 4, 1, false},
                            {4, 8, 20, true},  {5, 7, 3, false},   {20, 20, 20, false}, {20, 20, 20, true},
                            {7, 13, 17, true}, {2, 40, 400, false}, {9, 4, 0, false}};
    std::mt19937 rng(7);
    // Mixed magnitudes and signs, so that any change of the order of addition shows in the bits.
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    auto value = [&] {
        const double m = mantissa(rng);  // drawn before the exponent, with every compiler
        return std::ldexp(m, exponent(rng));
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols << " depth " << s.depth
                                        << (s.transposed_a ? " transposed" : ""));
        const std::size_t a_step = s.transposed_a ? 1 : s.rows + 2;  // padding between the rows of a
        const std::size_t a_row = s.transposed_a ? s.depth + 1 : 1;
        const std::size_t b_step = s.cols + 3;
        std::vector<double> a((s.depth + 1) * (s.rows + 2) + s.rows * (s.depth + 1)), b((s.depth + 1) * b_step);
        for (double& x : a) x = value();
        for (double& x : b) x = value();
        std::vector<double> out(s.rows * s.cols, -7.0);
        elimination_internal::sum_of_products(out.data(), s.rows, s.cols, s.depth, a.data(), a_step, a_row,
                                              b.data(), b_step);
        for (std::size_t r = 0; r < s.rows; ++r)
            for (std::size_t c = 0; c < s.cols; ++c) {
                double sum = 0.0;
                for (std::size_t x = 0; x < s.depth; ++x) sum += a[x * a_step + r * a_row] * b[x * b_step + c];
                ASSERT_EQ(bits(out[r * s.cols + c]), bits(sum)) << "entry " << r << ", " << c;
            }
    }
}

}  // namespace
