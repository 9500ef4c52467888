// The product of two tables summed over one shared variable, the step most eliminations spend
// their time in, written so that it runs on vector registers yet adds every entry's terms exactly
// as one entry at a time would: from 0, in ascending order of the shared variable.
#pragma once

#include <cstddef>

namespace elimination_internal {

// out[r * cols + c] = sum over x < depth of a[x * a_step + r * a_row] * b[x * b_step + c].
void sum_of_products(double* out, std::size_t rows, std::size_t cols, std::size_t depth, const double* a,
                     std::size_t a_step, std::size_t a_row, const double* b, std::size_t b_step);

}  // namespace elimination_internal
