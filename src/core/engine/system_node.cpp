/*
 * Keeps one allele system's frequency table, silent allele, mutation parameters and observed
 * genotypes, and sets rebuild whenever a change invalidates the working data. Genotypes are found
 * by person through a lazily built position index, which is used only while it matches the
 * vector's storage and length. position_of rebuilds that index, while genotype_of and
 * remove_genotype use it only when valid and otherwise scan. Allele removal renumbers the
 * positions held by genotypes, weights and the silent marker so that each still points at the same
 * allele.
 */
#include "core/engine/system_node.h"

#include <algorithm>

int system_node::find_allele(std::string_view allele_id) const {
    // This is a linear scan, and the first matching id wins.
    for (std::size_t i = 0; i < allele_ids.size(); ++i)
        if (allele_ids[i] == allele_id) return static_cast<int>(i);
    return -1;
}

bool system_node::update_parameters(const mutation_parameters& m, double new_theta, int full_count) {
    const mutation_parameters& o = mutation;
    bool same = o.female_rate == m.female_rate && o.male_rate == m.male_rate &&
                o.female_model == m.female_model && o.male_model == m.male_model &&
                (m.female_model < 2 || o.female_range == m.female_range) &&
                (m.male_model < 2 || o.male_range == m.male_range);
    // Returns false without touching theta, full_allele_count or rebuild.
    if (same) return false;
    mutation = m;
    theta = new_theta;
    full_allele_count = full_count;
    rebuild = true;
    return true;
}

double system_node::frequency_sum() const {
    double s = 0.0;
    for (double f : frequencies) s += f;
    return s;
}

Code system_node::set_frequency(std::string_view allele_id, double frequency) {
    // The negated test refuses NaN as well as zero and negatives.
    if (!(frequency > 0.0)) return Code::BadArgument;
    const double sum = frequency_sum();
    const int pos = find_allele(allele_id);
    if (pos >= 0) {
        const double old = frequencies[pos];
        // An unchanged value returns Ok without marking a rebuild.
        if (old == frequency) return Code::Ok;
        // The sum is taken with the old value swapped out: a sum of 0.95 with old 0.1 and new 0.15
        // gives 1.0, which is accepted.
        if (frequency + sum - old >= kFrequencySumLimit) return Code::BadArgument;
        frequencies[pos] = frequency;
    } else {
        if (frequency + sum > kFrequencySumLimit) return Code::BadArgument;
        allele_ids.emplace_back(allele_id);
        frequencies.push_back(frequency);
    }
    rebuild = true;
    return Code::Ok;
}

Code system_node::set_silent(std::string_view allele_id) {
    const int pos = find_allele(allele_id);
    if (pos < 0) return Code::BadArgument;
    silent_position = pos;
    has_silent = true;
    rebuild = true;
    return Code::Ok;
}

Code system_node::remove_allele(std::string_view allele_id) {
    const int pos = find_allele(allele_id);
    if (pos < 0) return Code::BadArgument;
    // All checks run before any change, so a refusal leaves the genotypes and the table as they
    // were.
    for (const genotype_node& g : genotypes) {
        if (g.allele1 == pos || g.allele2 == pos) return Code::BadArgument;
        for (const genotype_weight& w : g.weights)
            if (w.allele1 == pos || w.allele2 == pos) return Code::BadArgument;
    }
    // Positions above the removed one drop by one to follow the erase below: with alleles a, b, c
    // and b removed, a c/c genotype held as 2/2 becomes 1/1.
    for (genotype_node& g : genotypes) {
        if (g.allele1 > pos) --g.allele1;
        if (g.allele2 > pos) --g.allele2;
        for (genotype_weight& w : g.weights) {
            if (w.allele1 > pos) --w.allele1;
            if (w.allele2 > pos) --w.allele2;
        }
    }
    allele_ids.erase(allele_ids.begin() + pos);
    frequencies.erase(frequencies.begin() + pos);
    if (has_silent) {
        // Removing the silent allele itself clears the mark.
        if (silent_position == pos) {
            has_silent = false;
            silent_position = 0;
        } else if (silent_position > pos) {
            --silent_position;
        }
    }
    rebuild = true;
    return Code::Ok;
}

std::size_t system_node::position_of(const person_node* person) {
    // The index is built lazily here, which is why position_of is not const.
    if (!index_valid()) {
        genotype_position_.clear();
        genotype_position_.reserve(genotypes.size());
        for (std::size_t i = 0; i < genotypes.size(); ++i) genotype_position_.insert(genotypes[i].person, i);
        // A person entered twice from outside would leave the index short: it then stays invalid
        // and the lookup walks the vector, as the first entry is the one that counts.
        indexed_storage_ = genotypes.data();
        if (!index_valid()) {
            const auto it = std::find_if(genotypes.begin(), genotypes.end(),
                                         [&](const genotype_node& g) { return g.person == person; });
            // find_if yields end when the person is absent, and that converts to genotypes.size(),
            // the "none" result.
            return static_cast<std::size_t>(it - genotypes.begin());
        }
    }
    const std::size_t at = genotype_position_.find(person);
    return at == person_positions::npos ? genotypes.size() : at;
}

const genotype_node* system_node::genotype_of(const person_node* person) const {
    // A const lookup never rebuilds the index, so it scans while the index is stale.
    if (index_valid()) {
        const std::size_t at = genotype_position_.find(person);
        return at == person_positions::npos ? nullptr : &genotypes[at];
    }
    for (const genotype_node& g : genotypes)
        if (g.person == person) return &g;
    return nullptr;
}

bool system_node::set_genotype(person_node* person, int allele1, int allele2) {
    // One order for an unordered pair, whatever order it was given in: the sums run over the
    // alleles in the order they are held, so a/b and b/a would differ in the last bits, and a
    // value would depend on how a typing was entered, or first entered.
    if (allele2 < allele1) std::swap(allele1, allele2);
    const std::size_t at = position_of(person);
    // A replaced genotype keeps its place, so the order of first entry is preserved.
    if (at < genotypes.size()) {
        genotype_node& g = genotypes[at];
        // Only an unchanged observed genotype reports no change; one that held weights is always
        // replaced by the plain pair.
        if (g.weights.empty() && g.allele1 == allele1 && g.allele2 == allele2) return false;
        g.allele1 = allele1;
        g.allele2 = allele2;
        g.weights.clear();
        g.working_weights.clear();
        rebuild = true;
        return true;
    }
    append_genotype({person, allele1, allele2, {}, {}});
    return true;
}

bool system_node::set_genotype_weights(person_node* person, std::vector<genotype_weight> weights) {
    // The weights must not be empty: front() supplies the pair, ordered smaller first as
    // set_genotype does.
    const int a = std::min(weights.front().allele1, weights.front().allele2);
    const int b = std::max(weights.front().allele1, weights.front().allele2);
    const std::size_t at = position_of(person);
    if (at < genotypes.size()) {
        genotype_node& g = genotypes[at];
        g.allele1 = a;
        g.allele2 = b;
        g.weights = std::move(weights);
        g.working_weights.clear();
        rebuild = true;
        return true;
    }
    append_genotype({person, a, b, std::move(weights), {}});
    return true;
}

void system_node::append_genotype(genotype_node g) {
    // This is read before push_back, which may reallocate and so change genotypes.data().
    const bool indexed = index_valid();
    const person_node* person = g.person;
    genotypes.push_back(std::move(g));
    if (indexed) {
        try {
            genotype_position_.insert(person, genotypes.size() - 1);
            // The storage is recorded after the push because it may have moved.
            indexed_storage_ = genotypes.data();
        } catch (...) {
            // Undoing the push keeps the vector and the index in step when the index insert
            // throws.
            genotypes.pop_back();
            throw;
        }
    }
    rebuild = true;
}

void system_node::replace_genotypes(std::vector<genotype_node> replacement) noexcept {
    genotypes = std::move(replacement);
    // clear keeps the slot storage, so nothing here allocates, and the index is built again at the
    // next position_of that needs it.
    genotype_position_.clear();
    indexed_storage_ = nullptr;
}

bool system_node::remove_genotype(const person_node* person) {
    // Without building the index when it is out of date, so that a removal never allocates (a
    // person's removal from every system must not fail halfway).
    const bool indexed = index_valid();
    std::size_t at = genotypes.size();
    if (indexed) {
        const std::size_t found = genotype_position_.find(person);
        if (found != person_positions::npos) at = found;
    } else {
        const auto it = std::find_if(genotypes.begin(), genotypes.end(),
                                     [&](const genotype_node& g) { return g.person == person; });
        at = static_cast<std::size_t>(it - genotypes.begin());
    }
    if (at >= genotypes.size()) return false;
    // Erasing from a vector does not reallocate, so indexed_storage_ still matches after it.
    genotypes.erase(genotypes.begin() + static_cast<std::ptrdiff_t>(at));
    if (indexed) {
        // The positions behind it moved one up; the storage stayed where it was.
        genotype_position_.erase(person);
        // With entries at 0, 1 and 2 and 1 removed, the person at 2 is renumbered to 1; removing
        // the last entry leaves nothing to renumber.
        if (at < genotypes.size()) genotype_position_.close_gap(at);
    } else {
        indexed_storage_ = nullptr;  // built again at the next lookup
    }
    rebuild = true;
    return true;
}

Code check_mutation_parameters(mutation_parameters& m) {
    auto rate_ok = [](double r) { return r >= 0.0 && r < 1.0; };
    auto model_ok = [](int x) { return x >= 0 && x <= 5; };
    auto range_ok = [](double r) { return r > 0.0 && r < 1.0; };
    // A side without mutation gets a valid range first, so an unused range never causes a refusal;
    // m is changed even when a later check refuses.
    if (m.female_rate == 0.0) m.female_range = 0.1;
    if (m.male_rate == 0.0) m.male_range = 0.1;
    if (!rate_ok(m.female_rate) || !rate_ok(m.male_rate)) return Code::BadArgument;
    if (!model_ok(m.female_model) || !model_ok(m.male_model)) return Code::BadArgument;
    if (!range_ok(m.female_range) || !range_ok(m.male_range)) return Code::BadArgument;
    return Code::Ok;
}
