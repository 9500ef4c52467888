// Summing out: the general product-and-sum step and its inner loop, the shortcuts through a
// transmission and over an untyped founder's two alleles, and the run over the planned order.
#include "core/engine/allele_elimination_internal.h"
#include "core/engine/allele_elimination_kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace elimination_internal {

namespace {

// Makes room for at least `entries` values that the caller writes before reading any: a scratch
// vector never shrinks, so that growing back does not write zeros over storage it already has.
void make_room(std::vector<double>& v, std::size_t entries) {
    if (v.size() < entries) v.resize(entries);
}

// A scratch vector that grew for one unusually large step is freed after it, as the spare tables
// are, instead of staying with the engine for the rest of its life.
void release_if_large(std::vector<double>& v) {
    if (v.capacity() > elimination_cache::kMaxSpareEntries) std::vector<double>().swap(v);
}

// The elimination's inner loop: every entry of the result is the sum over the eliminated
// variable's alleles of the product of the group's factors. G factors (0: `count` of them, not
// known at compile time, kept general). stride[j * k + m] is factor j's stride along result
// variable m; var_stride[j] its stride along the eliminated variable. The stop is looked at between
// rows, every kEntriesPerLook entries.
template <std::size_t G>
void sum_out(const double* const* tables, const std::size_t* stride, const std::size_t* var_stride,
             const std::vector<int>& dims, int dv, std::vector<double>& out, sum_scratch& scratch,
             const computation_stop& stop, std::size_t count = G) {
    const std::size_t g = G == 0 ? count : G;
    const std::size_t k = dims.size();
    if (k == 0) {
        double sum = 0.0;
        for (int x = 0; x < dv; ++x) {
            const std::size_t step = static_cast<std::size_t>(x);
            double product = tables[0][step * var_stride[0]];
            for (std::size_t j = 1; j < g; ++j) product *= tables[j][step * var_stride[j]];
            sum += product;
        }
        out[0] = sum;
        return;
    }
    // Rows over all result variables but the last; along the last one the entries of a row are
    // summed side by side, each still over the eliminated alleles in ascending order (the same
    // sums, term for term, as one entry at a time).
    const std::size_t last = k - 1;
    const std::size_t width = static_cast<std::size_t>(dims[last]);
    std::vector<int>& index = scratch.index;
    std::vector<std::size_t>& offset = scratch.offset;
    std::vector<std::size_t>& along = scratch.along;
    index.assign(k, 0);
    offset.assign(g, 0);
    along.resize(g);
    for (std::size_t j = 0; j < g; ++j) along[j] = stride[j * k + last];
    scratch.rows.resize(g);
    const double** rows = scratch.rows.data();
    const std::size_t total = out.size();
    stop_countdown look(stop, std::max<std::size_t>(1, kEntriesPerLook / width));
    // Each entry's sum is kept in a register over the eliminated alleles, four entries of the
    // run side by side, instead of going through memory on every allele: the same sum, from 0 in
    // ascending order, of the same products.
    for (std::size_t base = 0; base < total; base += width) {
        look.step();
        double* target = out.data() + base;
        std::size_t i = 0;
        for (; i + 4 <= width; i += 4) {
            for (std::size_t j = 0; j < g; ++j) rows[j] = tables[j] + offset[j] + i * along[j];
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            // Two factors read along the run straight or not at all: the same products, written
            // so that the compiler may pair the entries into vector instructions.
            const int pattern = G == 2 ? static_cast<int>(along[0] == 1) * 2 + static_cast<int>(along[1] == 1) +
                                             (along[0] > 1 || along[1] > 1 ? 4 : 0)
                                       : -1;
            if (pattern == 2 || pattern == 1 || pattern == 3) {
                for (int x = 0; x < dv; ++x) {
                    const std::size_t step = static_cast<std::size_t>(x);
                    const double* r0 = rows[0] + step * var_stride[0];
                    const double* r1 = rows[1] + step * var_stride[1];
                    if (pattern == 2) {  // along the first factor only
                        const double c = r1[0];
                        s0 += r0[0] * c;
                        s1 += r0[1] * c;
                        s2 += r0[2] * c;
                        s3 += r0[3] * c;
                    } else if (pattern == 1) {  // along the second only
                        const double c = r0[0];
                        s0 += c * r1[0];
                        s1 += c * r1[1];
                        s2 += c * r1[2];
                        s3 += c * r1[3];
                    } else {
                        s0 += r0[0] * r1[0];
                        s1 += r0[1] * r1[1];
                        s2 += r0[2] * r1[2];
                        s3 += r0[3] * r1[3];
                    }
                }
                target[i] = s0;
                target[i + 1] = s1;
                target[i + 2] = s2;
                target[i + 3] = s3;
                continue;
            }
            for (int x = 0; x < dv; ++x) {
                const std::size_t step = static_cast<std::size_t>(x);
                const double* r = rows[0] + step * var_stride[0];
                const std::size_t a = along[0];
                double p0 = r[0], p1 = r[a], p2 = r[2 * a], p3 = r[3 * a];
                for (std::size_t j = 1; j < g; ++j) {
                    const double* rj = rows[j] + step * var_stride[j];
                    const std::size_t aj = along[j];
                    p0 *= rj[0];
                    p1 *= rj[aj];
                    p2 *= rj[2 * aj];
                    p3 *= rj[3 * aj];
                }
                s0 += p0;
                s1 += p1;
                s2 += p2;
                s3 += p3;
            }
            target[i] = s0;
            target[i + 1] = s1;
            target[i + 2] = s2;
            target[i + 3] = s3;
        }
        for (; i < width; ++i) {
            for (std::size_t j = 0; j < g; ++j) rows[j] = tables[j] + offset[j] + i * along[j];
            double sum = 0.0;
            for (int x = 0; x < dv; ++x) {
                const std::size_t step = static_cast<std::size_t>(x);
                double product = rows[0][step * var_stride[0]];
                for (std::size_t j = 1; j < g; ++j) product *= rows[j][step * var_stride[j]];
                sum += product;
            }
            target[i] = sum;
        }
        for (std::size_t m = last; m-- > 0;) {
            ++index[m];
            for (std::size_t j = 0; j < g; ++j) offset[j] += stride[j * k + m];
            if (index[m] < dims[m]) break;
            for (std::size_t j = 0; j < g; ++j) offset[j] -= stride[j * k + m] * static_cast<std::size_t>(dims[m]);
            index[m] = 0;
        }
    }
}

// Two factors of which one runs along the result's last variable alone and the other lacks it: the
// result is a matrix product, summed by the kernel (the same sums, term for term). False when the
// factors are not of that form.
bool two_tables_as_product(const double* const* tables, const std::size_t* stride, const std::size_t* var_stride,
                           const std::vector<int>& dims, int dv, std::vector<double>& out) {
    const std::size_t k = dims.size();
    if (k == 0 || k > 2) return false;
    const std::size_t last = k - 1;
    for (std::size_t c = 0; c < 2; ++c) {
        const std::size_t o = 1 - c;
        if (stride[c * k + last] != 1 || stride[o * k + last] != 0) continue;
        if (k == 2 && stride[c * k] != 0) continue;
        const std::size_t rows = k == 2 ? static_cast<std::size_t>(dims[0]) : 1;
        const std::size_t row_step = k == 2 ? stride[o * k] : 0;
        sum_of_products(out.data(), rows, static_cast<std::size_t>(dims[last]), static_cast<std::size_t>(dv),
                        tables[o], var_stride[o], row_step, tables[c], var_stride[c]);
        return true;
    }
    return false;
}

}  // namespace

// Multiplies the factors that hold `var` and sums it out, leaving one factor over the other
// variables they held.
elimination_result eliminator::eliminate(int var) {
    // The factors over var move to the group, the others close up, both in their order.
    w_.group.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < w_.factors.size(); ++i) {
        factor& f = w_.factors[i];
        if (std::binary_search(f.vars.begin(), f.vars.end(), var))
            w_.group.push_back(std::move(f));
        else if (kept++ != i)
            w_.factors[kept - 1] = std::move(f);
    }
    w_.factors.resize(kept);
    if (w_.group.empty()) return elimination_result::ok;
    const elimination_result r = eliminate_group(var, w_.group);
    for (factor& f : w_.group) recycle(f);
    w_.group.clear();
    return r;
}

elimination_result eliminator::eliminate_group(int var, std::vector<factor>& group) {
    if (eliminate_founder_pair(var, group)) return elimination_result::ok;
    // The allele a parent passes, summed out through the transmission's own form where no other
    // factor holds the parent's alleles.
    for (std::size_t t = 0; t < group.size(); ++t) {
        const factor& f = group[t];
        if (f.matrix == nullptr || f.child != var) continue;
        const bool apart = std::none_of(group.begin(), group.end(), [&](const factor& g) {
            return &g != &f && (std::binary_search(g.vars.begin(), g.vars.end(), f.first) ||
                                std::binary_search(g.vars.begin(), g.vars.end(), f.second));
        });
        if (apart && transmission_pays(var, group, t) && eliminate_through_transmission(var, group, t))
            return elimination_result::ok;
        break;
    }

    factor out;
    out.vars = take_vars();
    for (const factor& f : group)
        for (int u : f.vars)
            if (u != var) out.vars.push_back(u);
    std::sort(out.vars.begin(), out.vars.end());
    out.vars.erase(std::unique(out.vars.begin(), out.vars.end()), out.vars.end());
    const std::size_t k = out.vars.size();
    std::size_t total = 1;
    for (int u : out.vars) {
        total *= static_cast<std::size_t>(size(u));
        if (total > kMaxEliminationTable) return elimination_result::too_large;
    }

    // Strides of every factor of the group along the result's variables (0 where it lacks one) and
    // along the eliminated variable.
    const std::size_t g = group.size();
    std::vector<std::size_t>& stride = w_.stride;
    std::vector<std::size_t>& var_stride = w_.var_stride;
    stride.assign(g * k, 0);
    var_stride.assign(g, 0);
    for (std::size_t j = 0; j < g; ++j) {
        const factor& f = group[j];
        std::size_t s = 1;
        for (std::size_t m = f.vars.size(); m-- > 0;) {
            const int u = f.vars[m];
            if (u == var) {
                var_stride[j] = s;
            } else {
                const std::size_t pos = static_cast<std::size_t>(
                    std::lower_bound(out.vars.begin(), out.vars.end(), u) - out.vars.begin());
                stride[j * k + pos] = s;
            }
            s *= static_cast<std::size_t>(size(u));
        }
    }
    std::vector<int>& dims = w_.dims;
    dims.resize(k);
    for (std::size_t m = 0; m < k; ++m) dims[m] = size(out.vars[m]);
    const int dv = size(var);
    std::vector<const double*>& tables = w_.tables;
    tables.resize(g);
    for (std::size_t j = 0; j < g; ++j) {
        build_transmission(group[j]);
        tables[j] = group[j].table.data();
    }

    out.table = table_to_fill(total);
    switch (g) {
        case 1: sum_out<1>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, w_.sums, stop_); break;
        case 2:
            if (!two_tables_as_product(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table))
                sum_out<2>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, w_.sums, stop_);
            break;
        case 3: sum_out<3>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, w_.sums, stop_); break;
        case 4: sum_out<4>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, w_.sums, stop_); break;
        default:
            sum_out<0>(tables.data(), stride.data(), var_stride.data(), dims, dv, out.table, w_.sums, stop_, g);
            break;
    }
    w_.factors.push_back(std::move(out));
    return elimination_result::ok;
}

// Whether summing out through the transmission's form costs less than the general product: per
// entry of the other variables, |z| (g - 1) for their product, |z| (|x| + |y|) for the two sums and
// 2 |x| |y| for the result, against |x| |y| |z| g.
bool eliminator::transmission_pays(int var, const std::vector<factor>& group, std::size_t t) const {
    const double z = size(var), x = size(group[t].first), y = size(group[t].second);
    const double g = static_cast<double>(group.size());
    return z * (g - 1) + z * (x + y) + 2 * x * y < x * y * z * g;
}

// Sums out `var`, the allele a parent passes to a child, when group[t] is that transmission and no
// other factor of the group holds the parent's alleles x and y: with G the product of the other
// factors, sum_z T(x, y, z) G(z, r) = 1/2 h(x, r) + 1/2 h(y, r), h(u, r) = sum_z M(u, z) G(z, r).
// That costs |z| (|x| + |y|) |r| instead of |x| |y| |z| |r|. False (nothing done) when a table
// would exceed the limit; the caller then takes the general way.
bool eliminator::eliminate_through_transmission(int var, std::vector<factor>& group, std::size_t t) {
    const factor& tr = group[t];
    const int n = model_.n;
    transmission_scratch& w = w_.through;
    std::vector<int>& rest = w.rest;  // the other factors' variables but var, ascending
    rest.clear();
    for (std::size_t j = 0; j < group.size(); ++j)
        if (j != t)
            for (int u : group[j].vars)
                if (u != var) rest.push_back(u);
    std::sort(rest.begin(), rest.end());
    rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
    const std::size_t k = rest.size();
    std::size_t rest_total = 1;
    for (int u : rest) rest_total *= static_cast<std::size_t>(size(u));
    const std::size_t dv = static_cast<std::size_t>(size(var));
    const std::size_t d1 = static_cast<std::size_t>(size(tr.first)), d2 = static_cast<std::size_t>(size(tr.second));
    if (rest_total * dv > kMaxEliminationTable || rest_total * d1 * d2 > kMaxEliminationTable) return false;

    // G over (rest, var), var fastest: the product of the other factors.
    std::vector<double>& g = w.product;
    g.assign(rest_total * dv, 1.0);
    // Rows of dv entries each, and below rows of one entry per parent allele: the stop is looked
    // at every kEntriesPerLook entries of either.
    stop_countdown look(stop_, std::max<std::size_t>(1, kEntriesPerLook / dv));
    std::vector<int>& index = w.index;
    std::vector<std::size_t>& stride = w.stride;
    for (std::size_t j = 0; j < group.size(); ++j) {
        if (j == t) continue;
        build_transmission(group[j]);
        const factor& f = group[j];
        stride.assign(k, 0);
        std::size_t var_stride = 0, s = 1;
        for (std::size_t m = f.vars.size(); m-- > 0;) {
            const int u = f.vars[m];
            if (u == var)
                var_stride = s;
            else
                stride[static_cast<std::size_t>(std::lower_bound(rest.begin(), rest.end(), u) - rest.begin())] = s;
            s *= static_cast<std::size_t>(size(u));
        }
        index.assign(k, 0);
        std::size_t offset = 0;
        for (std::size_t r = 0; r < rest_total; ++r) {
            look.step();
            double* row = g.data() + r * dv;
            for (std::size_t x = 0; x < dv; ++x) row[x] *= f.table[offset + x * var_stride];
            for (std::size_t m = k; m-- > 0;) {
                offset += stride[m];
                if (++index[m] < size(rest[m])) break;
                offset -= stride[m] * static_cast<std::size_t>(size(rest[m]));
                index[m] = 0;
            }
        }
    }
    // h for each parent allele's domain: h[r * d + i] = sum_z M(domain_i, z) G(r, z).
    const std::vector<int>& dz = w_.domain[var];
    auto pass_through = [&](int parent_var, std::size_t d, std::vector<double>& h) {
        make_room(h, rest_total * d);
        const std::vector<int>& dp = w_.domain[parent_var];
        for (std::size_t i = 0; i < d; ++i) {
            const double* row = tr.matrix + static_cast<std::size_t>(dp[i]) * static_cast<std::size_t>(n);
            for (std::size_t r = 0; r < rest_total; ++r) {
                look.step();
                const double* gr = g.data() + r * dv;
                double sum = 0.0;
                for (std::size_t x = 0; x < dv; ++x) sum += row[dz[x]] * gr[x];
                h[r * d + i] = sum;
            }
        }
    };
    pass_through(tr.first, d1, w.h1);
    pass_through(tr.second, d2, w.h2);
    const std::vector<double>& h1 = w.h1;
    const std::vector<double>& h2 = w.h2;

    factor out;
    out.vars = take_vars();
    out.vars.assign(rest.begin(), rest.end());
    out.vars.push_back(tr.first);
    out.vars.push_back(tr.second);
    std::sort(out.vars.begin(), out.vars.end());
    const std::size_t ko = out.vars.size();
    std::vector<std::size_t>& rest_stride = w.rest_stride;  // stride of each output variable in the rest's index
    rest_stride.assign(ko, 0);
    {
        std::size_t s = 1;
        for (std::size_t m = k; m-- > 0;) {
            const std::size_t pos = static_cast<std::size_t>(
                std::lower_bound(out.vars.begin(), out.vars.end(), rest[m]) - out.vars.begin());
            rest_stride[pos] = s;
            s *= static_cast<std::size_t>(size(rest[m]));
        }
    }
    const std::size_t first_pos = static_cast<std::size_t>(
        std::lower_bound(out.vars.begin(), out.vars.end(), tr.first) - out.vars.begin());
    const std::size_t second_pos = static_cast<std::size_t>(
        std::lower_bound(out.vars.begin(), out.vars.end(), tr.second) - out.vars.begin());
    const std::size_t total = rest_total * d1 * d2;
    out.table = table_to_fill(total);
    // Each entry 1/2 h1(r, first) + 1/2 h2(r, second); a run along the last variable at a time,
    // whose index steps through h1 and h2 by fixed strides.
    std::vector<std::size_t>& step1 = w.step1;  // per output variable: step in h1 and in h2
    std::vector<std::size_t>& step2 = w.step2;
    step1.resize(ko);
    step2.resize(ko);
    for (std::size_t m = 0; m < ko; ++m) {
        step1[m] = rest_stride[m] * d1 + (m == first_pos ? 1 : 0);
        step2[m] = rest_stride[m] * d2 + (m == second_pos ? 1 : 0);
    }
    const std::size_t last = ko - 1;
    const std::size_t run = static_cast<std::size_t>(size(out.vars[last]));
    std::vector<int>& at = w.index;
    at.assign(ko, 0);
    std::size_t base1 = 0, base2 = 0;
    stop_countdown look_out(stop_, std::max<std::size_t>(1, kEntriesPerLook / run));
    for (std::size_t e = 0; e < total; e += run) {
        look_out.step();
        double* target = out.table.data() + e;
        for (std::size_t x = 0; x < run; ++x)
            target[x] = 0.5 * h1[base1 + x * step1[last]] + 0.5 * h2[base2 + x * step2[last]];
        for (std::size_t m = last; m-- > 0;) {
            base1 += step1[m];
            base2 += step2[m];
            if (++at[m] < size(out.vars[m])) break;
            base1 -= step1[m] * static_cast<std::size_t>(size(out.vars[m]));
            base2 -= step2[m] * static_cast<std::size_t>(size(out.vars[m]));
            at[m] = 0;
        }
    }
    w_.factors.push_back(std::move(out));
    for (std::vector<double>* v : {&w.product, &w.h1, &w.h2}) release_if_large(*v);
    return true;
}

namespace {

// The sums g over the children in S (ascending, last fastest), for every set S of children, of one
// allele of the founder passed to them, written one set after another into g (set S from
// w.set_at[S]). Per allele the products for S extend those for S without its last child by that
// child's column. The stop is looked at before each set.
void passed_sums(const std::vector<std::vector<int>>& domain, int n, int parent, const std::vector<double>& weights,
                 const computation_stop& stop, founder_pair_scratch& w, std::vector<double>& g) {
    const std::size_t k = w.children.size();
    const std::size_t subsets = w.entries.size();
    const std::vector<int>& dp = domain[parent];
    w.alleles.clear();
    for (std::size_t a = 0; a < dp.size(); ++a)
        if (weights[a] != 0.0) w.alleles.push_back(a);
    const std::size_t count = w.alleles.size();
    const std::size_t row_size = w.row_at[k];
    // Each child's matrix row for a parent allele, over the child's domain, laid out once per
    // allele so that the products below read it straight.
    make_room(w.rows, count * row_size);
    for (std::size_t u = 0; u < count; ++u)
        for (std::size_t i = 0; i < k; ++i) {
            const double* m = w.children[i].matrix + static_cast<std::size_t>(dp[w.alleles[u]]) * static_cast<std::size_t>(n);
            const std::vector<int>& dc = domain[w.children[i].var];
            double* row = w.rows.data() + u * row_size + w.row_at[i];
            for (std::size_t c = 0; c < dc.size(); ++c) row[c] = m[dc[c]];
        }
    make_room(g, w.set_at[subsets]);
    // The products of every allele with a weight, allele by allele ([allele][entry]), for the sets
    // without the last child (those that others extend).
    make_room(w.products, w.product_at[subsets / 2]);
    double* sum0 = g.data() + w.set_at[0];
    *sum0 = 0.0;
    for (std::size_t u = 0; u < count; ++u) {
        w.products[u] = weights[w.alleles[u]];
        *sum0 += weights[w.alleles[u]];
    }
    for (std::size_t set = 1; set < subsets; ++set) {
        stop.check();
        const std::size_t last = static_cast<std::size_t>(std::bit_width(set) - 1);
        const std::size_t before_set = set ^ (std::size_t{1} << last);
        const std::size_t before_size = w.entries[before_set];
        const double* before = w.products.data() + w.product_at[before_set];
        const std::size_t width = w.row_at[last + 1] - w.row_at[last];
        const double* m = w.rows.data() + w.row_at[last];
        // The sums over the alleles run in ascending allele order, from 0.
        sum_of_products(g.data() + w.set_at[set], before_size, width, count, before, before_size, 1, m, row_size);
        // A set holding the last child extends no other: its products are not kept.
        if (last + 1 == k) continue;
        double* now = w.products.data() + w.product_at[set];
        for (std::size_t u = 0; u < count; ++u)
            for (std::size_t r = 0; r < before_size; ++r) {
                const double b = before[u * before_size + r];
                const double* mu = m + u * row_size;
                double* now_r = now + u * w.entries[set] + r * width;
                for (std::size_t c = 0; c < width; ++c) now_r[c] = b * mu[c];
            }
    }
}

}  // namespace

// Sums out both alleles x (`var`) and y of an untyped founder at once, when the only factors that
// hold them are factors over x alone or y alone (its weights) and the transmissions from (x, y) to
// its children. Each child receives x or y with 1/2, so the sum over (x, y) splits by the set S of
// children that received x:
//   R(c) = 2^-k sum_S g_x(c_S) g_y(c_rest),  g_x(c_S) = sum_x w_x(x) prod_{i in S} M_i(x, c_i),
// which costs about 2^k |c| + (|x| + |y|) prod_i (1 + |c_i|) instead of |x| |y| |c|. False
// (nothing done) when the factors do not have that form or the general way is cheaper. Its
// working vectors live in the scratch, so that the step allocates nothing once they have grown.
bool eliminator::eliminate_founder_pair(int var, std::vector<factor>& group) {
    int partner = -1;
    for (const factor& f : group)
        if (f.matrix != nullptr && (f.first == var || f.second == var)) {
            partner = f.first == var ? f.second : f.first;
            break;
        }
    if (partner < 0 || partner == var) return false;
    founder_pair_scratch& w = w_.pair;
    std::vector<child_link>& children = w.children;
    children.clear();
    for (const factor& f : group) {
        if (f.vars.size() == 1) continue;  // a factor over x alone
        const bool pair = (f.first == var && f.second == partner) || (f.first == partner && f.second == var);
        if (f.matrix == nullptr || !pair || f.child == var || f.child == partner) return false;
        children.push_back({f.child, f.matrix});
    }
    for (const factor& f : w_.factors)
        if (std::binary_search(f.vars.begin(), f.vars.end(), partner) && f.vars.size() != 1) return false;
    std::sort(children.begin(), children.end(), [](const child_link& a, const child_link& b) { return a.var < b.var; });
    for (std::size_t i = 1; i < children.size(); ++i)
        if (children[i].var == children[i - 1].var) return false;
    const std::size_t k = children.size();
    if (k == 0 || k > 16) return false;

    const std::size_t dx = static_cast<std::size_t>(size(var)), dy = static_cast<std::size_t>(size(partner));
    w.sizes.clear();
    for (const child_link& c : children) w.sizes.push_back(w_.domain[c.var].size());
    const founder_pair_costs cost = founder_pair_cost(dx, dy, w.sizes);
    const double total = cost.total;  // entries of the result
    if (total > static_cast<double>(kMaxEliminationTable) || cost.pair >= cost.general) return false;

    // The weights of each allele alone: the product of the factors over it.
    // With `take` those factors leave `from`, the others closing up in their order.
    auto weights = [this](int v, std::size_t d, std::vector<factor>& from, bool take, std::vector<double>& out) {
        out.assign(d, 1.0);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            factor& f = from[i];
            if (f.vars.size() == 1 && f.vars[0] == v) {
                for (std::size_t a = 0; a < d; ++a) out[a] *= f.table[a];
                if (take) recycle(f);
            } else if (take && kept++ != i) {
                from[kept - 1] = std::move(f);
            }
        }
        if (take) from.resize(kept);
    };
    weights(var, dx, group, false, w.weights_x);
    weights(partner, dy, w_.factors, true, w.weights_y);

    // Where each set's sums and products start: set S holds prod_{i in S} |c_i| entries.
    const std::size_t subsets = std::size_t{1} << k;
    w.entries.assign(subsets, 1);
    for (std::size_t set = 1; set < subsets; ++set) {
        const std::size_t last = static_cast<std::size_t>(std::bit_width(set) - 1);
        w.entries[set] = w.entries[set ^ (std::size_t{1} << last)] * w.sizes[last];
    }
    w.set_at.resize(subsets + 1);
    w.set_at[0] = 0;
    for (std::size_t set = 0; set < subsets; ++set) w.set_at[set + 1] = w.set_at[set] + w.entries[set];
    const std::size_t parent_alleles = std::max(dx, dy);
    w.product_at.resize(subsets / 2 + 1);
    w.product_at[0] = 0;
    for (std::size_t set = 0; set < subsets / 2; ++set)
        w.product_at[set + 1] = w.product_at[set] + parent_alleles * w.entries[set];
    w.row_at.resize(k + 1);
    w.row_at[0] = 0;
    for (std::size_t i = 0; i < k; ++i) w.row_at[i + 1] = w.row_at[i] + w.sizes[i];

    passed_sums(w_.domain, model_.n, var, w.weights_x, stop_, w, w.sums_x);
    // Both alleles of a founder usually carry the same weights over the same alleles (the
    // frequencies at theta 0): their sums are then the same numbers, computed once.
    const bool same_sides = w.weights_x == w.weights_y && w_.domain[var] == w_.domain[partner];
    if (!same_sides) passed_sums(w_.domain, model_.n, partner, w.weights_y, stop_, w, w.sums_y);
    const std::vector<double>& gy = same_sides ? w.sums_x : w.sums_y;
    if (cache_ != nullptr) {
        ++cache_->taken.founder_pairs;
        if (same_sides) ++cache_->taken.shared_founder_sums;
    }

    factor out;
    out.vars = take_vars();
    for (const child_link& c : children) out.vars.push_back(c.var);
    out.table = table_to_fill(static_cast<std::size_t>(total));
    const std::size_t all = subsets - 1;
    w.in_x.resize(k);  // each child's stride in g_x(S) and g_y(rest)
    w.in_y.resize(k);
    w.at.resize(k);
    const double half_k = std::ldexp(1.0, -static_cast<int>(k));
    // Every entry sums its terms from 0 in the order of the sets, then takes 2^-k: the first set
    // writes, the others add, the last one scales.
    for (std::size_t set = 0; set <= all; ++set) {
        stop_.check();
        std::size_t sx = 1, sy = 1;
        for (std::size_t i = k; i-- > 0;) {
            const std::size_t d = w.sizes[i];
            if (set >> i & 1) {
                w.in_x[i] = sx, w.in_y[i] = 0;
                sx *= d;
            } else {
                w.in_x[i] = 0, w.in_y[i] = sy;
                sy *= d;
            }
        }
        const double* tx = w.sums_x.data() + w.set_at[set];
        const double* ty = gy.data() + w.set_at[all & ~set];
        std::fill(w.at.begin(), w.at.end(), 0);
        std::size_t ix = 0, iy = 0;
        // A run along the last child at a time, which only one of the two sides reads.
        const std::size_t run = w.sizes[k - 1];
        const bool last_in_x = (set >> (k - 1) & 1) != 0;
        const double* along = last_in_x ? tx : ty;
        const double* across = last_in_x ? ty : tx;
        std::size_t& along_at = last_in_x ? ix : iy;
        std::size_t& across_at = last_in_x ? iy : ix;
        for (std::size_t e = 0; e < out.table.size(); e += run) {
            double* t = out.table.data() + e;
            const double* a = along + along_at;
            const double c = across[across_at];
            if (set == 0)
                for (std::size_t i = 0; i < run; ++i) t[i] = 0.0 + a[i] * c;
            else if (set < all)
                for (std::size_t i = 0; i < run; ++i) t[i] += a[i] * c;
            else
                for (std::size_t i = 0; i < run; ++i) t[i] = (t[i] + a[i] * c) * half_k;
            for (std::size_t i = k - 1; i-- > 0;) {
                ix += w.in_x[i];
                iy += w.in_y[i];
                if (++w.at[i] < static_cast<int>(w.sizes[i])) break;
                ix -= w.in_x[i] * static_cast<std::size_t>(w.at[i]);
                iy -= w.in_y[i] * static_cast<std::size_t>(w.at[i]);
                w.at[i] = 0;
            }
        }
    }
    w_.factors.push_back(std::move(out));
    for (std::vector<double>* v : {&w.rows, &w.products, &w.sums_x, &w.sums_y}) release_if_large(*v);
    return true;
}

elimination_result eliminator::run(double& value) {
    value = 1.0;
    if (!setup()) {
        value = 0.0;
        return elimination_result::ok;
    }
    if (too_large_) return elimination_result::too_large;
    double largest = 0.0, work = 0.0;
    bool founders_ahead = false;
    std::vector<int> fresh;
    const std::vector<int>& order = planned_order(largest, work, founders_ahead, fresh);
    if (largest > static_cast<double>(kMaxEliminationTable)) return elimination_result::too_large;
    if (founders_ahead && cache_ != nullptr) ++cache_->taken.founders_first_orders;
    for (int var : order) {
        stop_.check();
        if (eliminate(var) == elimination_result::too_large) return elimination_result::too_large;
    }
    double product = 1.0;
    for (const factor& f : w_.factors) product *= f.table.empty() ? 1.0 : f.table[0];
    value = product;
    return elimination_result::ok;
}

}  // namespace elimination_internal
