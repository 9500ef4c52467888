// Genotype elimination: alleles that can add nothing to the sum leave the domains, and the factors
// shrink with them.
#include "core/engine/allele_elimination_internal.h"

#include <algorithm>

namespace elimination_internal {

// Only a zero frequency or a zero mutation probability can rule an allele out beyond the typed
// persons' own pairs, which the domains already hold.
bool eliminator::may_prune() const {
    const std::size_t n = static_cast<std::size_t>(model_.n);
    for (const double* w : founders_.weight)
        if (w != nullptr)
            for (std::size_t a = 0; a < n; ++a)
                if (w[a] == 0.0) return true;
    for (std::size_t i = 0; i < n * n; ++i)
        if (model_.female_matrix[i] == 0.0 || model_.male_matrix[i] == 0.0) return true;
    return false;
}

// The support of a transmission not written yet: its entries are worked out where they are looked
// at, instead of writing a table over domains that are about to shrink.
void eliminator::support_unwritten_transmission(const factor& f) {
    std::vector<char>& supported = w_.supported;
    const std::vector<std::size_t>& offset = w_.offset;
    const std::vector<const char*>& live_of = w_.live_of;
    std::vector<char>& reached = w_.reached;
    std::vector<char>& through_first = w_.through_first;
    std::vector<char>& first_reaches = w_.first_reaches;
    std::vector<char>& second_reaches = w_.second_reaches;
    std::size_t at_first = 0, at_second = 0, at_child = 0;
    for (std::size_t s = 0; s < 3; ++s) {
        const int v = f.vars[s];
        (v == f.first ? at_first : v == f.second ? at_second : at_child) = s;
    }
    const std::size_t n = static_cast<std::size_t>(model_.n);
    const std::vector<int>& d1 = w_.domain[f.first];
    const std::vector<int>& d2 = w_.domain[f.second];
    const std::vector<int>& dc = w_.domain[f.child];
    const char* live1 = live_of[at_first];
    const char* live2 = live_of[at_second];
    const char* livec = live_of[at_child];
    char* s1 = supported.data() + offset[at_first];
    char* s2 = supported.data() + offset[at_second];
    char* sc = supported.data() + offset[at_child];
    if (cache_ != nullptr) ++(nonnegative_matrices_ ? cache_->taken.row_supports : cache_->taken.entry_supports);
    if (nonnegative_matrices_) {
        // Of two halves that are not negative the sum is 0 only when both are, so an
        // entry is not 0 when the first parent's half or the second's is not: the
        // same support from the parents' rows one at a time.
        auto half_reaches = [&](const std::vector<int>& d, std::size_t i) {
            const double* row = f.matrix + static_cast<std::size_t>(d[i]) * n;
            bool any = false;
            for (std::size_t c = 0; c < dc.size(); ++c)
                if (livec[c] && 0.5 * row[dc[c]] != 0.0) {
                    reached[c] = 1;
                    any = true;
                }
            return any;
        };
        const bool any1 = std::find(live1, live1 + d1.size(), 1) != live1 + d1.size();
        const bool any2 = std::find(live2, live2 + d2.size(), 1) != live2 + d2.size();
        if (any1 && any2) {
            // Children reached through the first parent's half, then the second's.
            reached.assign(dc.size(), 0);
            first_reaches.assign(d1.size(), 0);
            for (std::size_t i = 0; i < d1.size(); ++i)
                if (live1[i]) first_reaches[i] = half_reaches(d1, i) ? 1 : 0;
            through_first.assign(reached.begin(), reached.end());
            reached.assign(dc.size(), 0);
            second_reaches.assign(d2.size(), 0);
            for (std::size_t j = 0; j < d2.size(); ++j)
                if (live2[j]) second_reaches[j] = half_reaches(d2, j) ? 1 : 0;
            const bool any_first = std::find(first_reaches.begin(), first_reaches.end(), 1) != first_reaches.end();
            const bool any_second = std::find(second_reaches.begin(), second_reaches.end(), 1) != second_reaches.end();
            // (i, j, c) is supported when i's half reaches c or j's half does.
            for (std::size_t i = 0; i < d1.size(); ++i)
                if (live1[i] && (first_reaches[i] || any_second)) s1[i] = 1;
            for (std::size_t j = 0; j < d2.size(); ++j)
                if (live2[j] && (second_reaches[j] || any_first)) s2[j] = 1;
            for (std::size_t c = 0; c < dc.size(); ++c)
                if (through_first[c] || reached[c]) sc[c] = 1;
        }
    } else {
        for (std::size_t i = 0; i < d1.size(); ++i) {
            if (!live1[i]) continue;
            const double* row1 = f.matrix + static_cast<std::size_t>(d1[i]) * n;
            for (std::size_t j = 0; j < d2.size(); ++j) {
                if (!live2[j]) continue;
                const double* row2 = f.matrix + static_cast<std::size_t>(d2[j]) * n;
                for (std::size_t c = 0; c < dc.size(); ++c)
                    if (livec[c] && 0.5 * row1[dc[c]] + 0.5 * row2[dc[c]] != 0.0) {
                        s1[i] = 1;
                        s2[j] = 1;
                        sc[c] = 1;
                    }
            }
        }
    }
}

// Genotype elimination: an allele that gives 0 in some factor whatever the other variables of that
// factor take (among their remaining alleles) adds nothing to the sum and leaves the domain; repeated
// until nothing changes. Without mutation this confines untyped relatives of typed persons to the
// alleles they can pass on. Returns false when some variable has no allele left (the value is 0).
bool eliminator::prune() {
    const std::size_t n_square = static_cast<std::size_t>(model_.n) * static_cast<std::size_t>(model_.n);
    nonnegative_matrices_ = std::all_of(model_.female_matrix, model_.female_matrix + n_square, [](double m) { return m >= 0.0; }) &&
                            std::all_of(model_.male_matrix, model_.male_matrix + n_square, [](double m) { return m >= 0.0; });
    std::vector<std::vector<char>>& live = w_.live;
    live.resize(w_.domain.size());
    for (std::size_t v = 0; v < w_.domain.size(); ++v) live[v].assign(w_.domain[v].size(), 1);
    // What survives does not depend on the order the factors are looked at, so a factor is looked
    // at again only when one of its variables lost an allele since it was last looked at.
    std::vector<std::size_t>& changed_at = w_.changed_at;  // step of each variable's last loss
    std::vector<std::size_t>& seen_at = w_.seen_at;        // step at which each factor was looked at
    changed_at.assign(w_.domain.size(), 1);
    seen_at.assign(w_.factors.size(), 0);
    std::size_t step = 1;
    std::vector<char>& supported = w_.supported;
    std::vector<std::size_t>& offset = w_.offset;
    std::vector<int>& index = w_.prune_index;
    std::vector<const char*>& live_of = w_.live_of;
    bool changed = true;
    bool any_removed = false;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < w_.factors.size(); ++i) {
            const factor& f = w_.factors[i];
            const std::size_t k = f.vars.size();
            if (std::none_of(f.vars.begin(), f.vars.end(), [&](int v) { return changed_at[v] > seen_at[i]; }))
                continue;
            seen_at[i] = ++step;
            offset.assign(k + 1, 0);
            for (std::size_t s = 0; s < k; ++s) offset[s + 1] = offset[s] + w_.domain[f.vars[s]].size();
            supported.assign(offset[k], 0);
            index.assign(k, 0);
            live_of.resize(k);
            for (std::size_t s = 0; s < k; ++s) live_of[s] = live[f.vars[s]].data();
            if (f.matrix != nullptr && f.table.empty()) {
                support_unwritten_transmission(f);
            } else if (k == 3) {
                // The common cases (a transmission; a founder's weights or a typed person's pair; one
                // variable) without the general walk: the same entries.
                const std::size_t d0 = offset[1], d1 = offset[2] - offset[1], d2 = offset[3] - offset[2];
                char* s0 = supported.data();
                char* s1 = s0 + d0;
                char* s2 = s1 + d1;
                const double* row = f.table.data();
                for (std::size_t x = 0; x < d0; ++x)
                    for (std::size_t y = 0; y < d1; ++y, row += d2) {
                        if (!live_of[0][x] || !live_of[1][y]) continue;
                        for (std::size_t z = 0; z < d2; ++z)
                            if (row[z] != 0.0 && live_of[2][z]) {
                                s0[x] = 1;
                                s1[y] = 1;
                                s2[z] = 1;
                            }
                    }
            } else if (k == 2) {
                const std::size_t d0 = offset[1], d1 = offset[2] - offset[1];
                char* s0 = supported.data();
                char* s1 = s0 + d0;
                const double* row = f.table.data();
                for (std::size_t x = 0; x < d0; ++x, row += d1) {
                    if (!live_of[0][x]) continue;
                    for (std::size_t y = 0; y < d1; ++y)
                        if (row[y] != 0.0 && live_of[1][y]) {
                            s0[x] = 1;
                            s1[y] = 1;
                        }
                }
            } else if (k == 1) {
                for (std::size_t x = 0; x < f.table.size(); ++x)
                    if (f.table[x] != 0.0 && live_of[0][x]) supported[x] = 1;
            }
            for (std::size_t t = 0; k > 3 && t < f.table.size(); ++t) {
                bool usable = f.table[t] != 0.0;
                for (std::size_t s = 0; s < k && usable; ++s) usable = live_of[s][index[s]] != 0;
                if (usable)
                    for (std::size_t s = 0; s < k; ++s) supported[offset[s] + static_cast<std::size_t>(index[s])] = 1;
                for (std::size_t s = k; s-- > 0;) {
                    if (++index[s] < size(f.vars[s])) break;
                    index[s] = 0;
                }
            }
            for (std::size_t s = 0; s < k; ++s) {
                std::vector<char>& l = live[f.vars[s]];
                for (std::size_t x = 0; x < l.size(); ++x)
                    if (l[x] && !supported[offset[s] + x]) {
                        l[x] = 0;
                        changed_at[f.vars[s]] = ++step;
                        changed = true;
                        any_removed = true;
                    }
            }
        }
    }
    for (const std::vector<char>& l : live)
        if (std::find(l.begin(), l.end(), 1) == l.end()) return false;
    if (any_removed) restrict_factors(live);
    return true;
}

// Cuts every factor and domain down to the live alleles.
void eliminator::restrict_factors(const std::vector<std::vector<char>>& live) {
    std::vector<std::vector<int>> kept(w_.domain.size());  // old indices kept, per variable
    for (std::size_t v = 0; v < w_.domain.size(); ++v)
        for (std::size_t x = 0; x < live[v].size(); ++x)
            if (live[v][x]) kept[v].push_back(static_cast<int>(x));
    for (factor& f : w_.factors) {
        if (f.matrix != nullptr && f.table.empty()) continue;  // written later, over the new domains
        const std::size_t k = f.vars.size();
        std::vector<std::size_t> old_stride(k);
        std::size_t stride = 1;
        std::size_t total = 1;
        for (std::size_t s = k; s-- > 0;) {
            old_stride[s] = stride;
            stride *= w_.domain[f.vars[s]].size();
            total *= kept[f.vars[s]].size();
        }
        std::vector<double> table = table_to_fill(total);
        std::vector<std::size_t> index(k, 0);
        for (std::size_t t = 0; t < total; ++t) {
            std::size_t old = 0;
            for (std::size_t s = 0; s < k; ++s) old += static_cast<std::size_t>(kept[f.vars[s]][index[s]]) * old_stride[s];
            table[t] = f.table[old];
            for (std::size_t s = k; s-- > 0;) {
                if (++index[s] < kept[f.vars[s]].size()) break;
                index[s] = 0;
            }
        }
        recycle(f.table);
        f.table = std::move(table);
    }
    for (std::size_t v = 0; v < w_.domain.size(); ++v) {
        std::vector<int> d;
        for (int x : kept[v]) d.push_back(w_.domain[v][x]);
        w_.domain[v] = std::move(d);
    }
}

}  // namespace elimination_internal
