// The kernel of the elimination's sums: built for every x86-64 and, where the machine has them, for
// its four-lane instructions, picked when the program starts; both give the very same sums.
#include "core/engine/allele_elimination_kernel.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GENARIUM_WIDE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GENARIUM_WIDE_CLONES
#endif

namespace elimination_internal {

// out[r * cols + c] = sum over x < depth of a[x * a_step + r * a_row] * b[x * b_step + c].
// A block of four rows by four columns is kept in four-lane registers while x runs, so that each
// value read from a or b serves four products instead of one. No lane is fused into a
// multiply-add: each product is rounded before it is added, as everywhere else.
GENARIUM_WIDE_CLONES void sum_of_products(double* __restrict out, std::size_t rows, std::size_t cols,
                                          std::size_t depth, const double* a, std::size_t a_step,
                                          std::size_t a_row, const double* b, std::size_t b_step) {
    using lanes = double __attribute__((vector_size(32)));
    // Loads and stores through memcpy: the rows need not be aligned to the register.
    std::size_t r = 0;
    for (; r + 4 <= rows; r += 4) {
        std::size_t c = 0;
        for (; c + 4 <= cols; c += 4) {
            lanes s0{}, s1{}, s2{}, s3{};
            for (std::size_t x = 0; x < depth; ++x) {
                lanes bx;
                std::memcpy(&bx, b + x * b_step + c, sizeof bx);
                const double* ax = a + x * a_step + r * a_row;
                const double a0 = ax[0], a1 = ax[a_row], a2 = ax[2 * a_row], a3 = ax[3 * a_row];
                s0 += lanes{a0, a0, a0, a0} * bx;
                s1 += lanes{a1, a1, a1, a1} * bx;
                s2 += lanes{a2, a2, a2, a2} * bx;
                s3 += lanes{a3, a3, a3, a3} * bx;
            }
            double* o = out + r * cols + c;
            std::memcpy(o, &s0, sizeof s0);
            std::memcpy(o + cols, &s1, sizeof s1);
            std::memcpy(o + 2 * cols, &s2, sizeof s2);
            std::memcpy(o + 3 * cols, &s3, sizeof s3);
        }
        for (; c < cols; ++c)
            for (std::size_t i = 0; i < 4; ++i) {
                double s = 0.0;
                for (std::size_t x = 0; x < depth; ++x) s += a[x * a_step + (r + i) * a_row] * b[x * b_step + c];
                out[(r + i) * cols + c] = s;
            }
    }
    for (; r < rows; ++r) {
        std::size_t c = 0;
        for (; c + 4 <= cols; c += 4) {
            lanes s{};
            for (std::size_t x = 0; x < depth; ++x) {
                const double ar = a[x * a_step + r * a_row];
                lanes bx;
                std::memcpy(&bx, b + x * b_step + c, sizeof bx);
                s += lanes{ar, ar, ar, ar} * bx;
            }
            std::memcpy(out + r * cols + c, &s, sizeof s);
        }
        for (; c < cols; ++c) {
            double s = 0.0;
            for (std::size_t x = 0; x < depth; ++x) s += a[x * a_step + r * a_row] * b[x * b_step + c];
            out[r * cols + c] = s;
        }
    }
}

}  // namespace elimination_internal
