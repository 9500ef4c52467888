#include "core/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "core/engine/compute_pass.h"
#include "core/engine/generation.h"
#include "core/engine/priors.h"
#include "core/engine/working_data.h"

namespace {

// Runs one operation body and writes its code; no exception leaves the engine. Running out of
// memory halfway is reported as an inconsistency (code 2), the caller's stop as code 6.
template <class Body>
void guarded(int* code, Body&& body) {
    Code c = Code::Inconsistent;
    try {
        c = body();
    } catch (const computation_stopped&) {
        c = Code::Cancelled;
    } catch (...) {
        c = Code::Inconsistent;
    }
    if (code != nullptr) *code = to_int(c);
}

// Room for one more entry before a change that must not fail halfway, growing by half at a time
// so that adding persons one by one stays linear.
template <class T>
void reserve_one_more(std::vector<T>& v) {
    if (v.size() < v.capacity()) return;
    v.reserve(v.size() + v.size() / 2 + 1);
}

bool is_flag(int v) { return v == 0 || v == 1; }
bool valid_theta(double t) { return t >= 0.0 && t < 1.0; }
bool valid_person(const kinship_engine& e, int p) { return p >= 0 && p < e.person_count; }
bool valid_system(const kinship_engine& e, int s) { return s >= 0 && s < e.system_count; }

// Every system evaluated with its own theta differing from the one asked for takes it, also a
// system added or changed since the last pass.
void hand_theta_to_systems(kinship_engine& e, double theta) {
    for (auto& s : e.systems) {
        if (s->theta == theta) continue;
        s->theta = theta;
        s->rebuild = true;
        e.needs_recompute = 1;
    }
    e.theta = theta;
}

// The node of a named person: usually at the person's own position in the list (checked by its
// id), otherwise looked up by id.
person_node* node_of(const kinship_engine& e, int person) {
    const std::string& id = e.person_ids[static_cast<std::size_t>(person)];
    const auto p = static_cast<std::size_t>(person);
    if (p < e.persons.size() && e.persons.at(p).id == id) return &e.persons.at(p);
    return e.persons.find(id);
}

void reset(kinship_engine& e) {
    e.structure.reset();
    e.spare_structure.reset();
    e.persons.clear();
    e.systems.clear();
    e.needs_recompute = 1;
    e.theta = -1.0;
    e.person_count = 0;
    e.person_sex.clear();
    e.person_is_child.clear();
    e.person_ids.clear();
    e.next_id = 0;
    e.person_birth_year.clear();
    e.system_count = 0;
    e.system_ids.clear();
    e.allele_counts.clear();
    e.allele_ids.clear();
    pedigree_set_init(&e.pedigrees);
    e.stored_system = -2;
    e.evaluation_count = 0;
    e.plans.clear();
}

// A parent must be born before its child, and a person flagged is-child is nobody's parent.
bool years_forbid(const kinship_engine& e, int parent, int child) {
    const int yp = e.person_birth_year[parent];
    const int yc = e.person_birth_year[child];
    return (yp != -1 && yc != -1 && yp >= yc) || e.person_is_child[parent] == 1;
}

// The frequency table refuses a value that takes its sum above the limit; entered one by one.
bool frequencies_fit(int count, const double* frequencies) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!(frequencies[i] > 0.0) || !std::isfinite(frequencies[i])) return false;
        if (frequencies[i] + sum > kFrequencySumLimit) return false;
        sum += frequencies[i];
    }
    return true;
}

mutation_parameters make_parameters(int female_model, int male_model, double female_rate, double male_rate,
                                    double female_range, double male_range) {
    mutation_parameters m;
    m.female_model = female_model;
    m.male_model = male_model;
    m.female_rate = female_rate;
    m.male_rate = male_rate;
    m.female_range = female_range;
    m.male_range = male_range;
    return m;
}

}  // namespace

void engine_init(kinship_engine* e) {
    if (e != nullptr) reset(*e);
}

void engine_clear(kinship_engine* e) {
    if (e != nullptr) reset(*e);
}

void engine_set_stop(kinship_engine* e, const std::atomic<bool>* stop) {
    if (e != nullptr) e->stop = computation_stop(stop);
}

void engine_add_person(kinship_engine* e, int sex, int birth_year, int is_child, int* position, int* code) {
    guarded(code, [&] {
        if (e == nullptr || !is_flag(sex) || !is_flag(is_child)) return Code::BadArgument;
        // Every allocation comes before the first change, and a change that can still fail is
        // undone, so that running out of memory leaves the tables as they were.
        const std::string id = std::to_string(e->next_id + 1);
        reserve_one_more(e->person_sex);
        reserve_one_more(e->person_is_child);
        reserve_one_more(e->person_ids);
        reserve_one_more(e->person_birth_year);
        std::string table_id = id;
        Code c = Code::Ok;
        if (!e->persons.add_node(id, sex, c)) return Code::Inconsistent;
        try {
            pedigree_set_add_person(&e->pedigrees, sex);
        } catch (...) {
            e->persons.unlink_node(id, sex, c);
            throw;
        }
        e->person_sex.push_back(sex);
        e->person_is_child.push_back(is_child);
        e->person_ids.push_back(std::move(table_id));
        e->person_birth_year.push_back(birth_year);
        ++e->next_id;
        if (position != nullptr) *position = e->person_count;
        ++e->person_count;
        e->needs_recompute = 1;
        return Code::Ok;
    });
}

void engine_remove_person(kinship_engine* e, int position, int* code) {
    guarded(code, [&] {
        if (e == nullptr || !valid_person(*e, position)) return Code::BadArgument;
        // Nothing below allocates, so nothing can fail halfway.
        pedigree_set_remove_person(&e->pedigrees, position);
        Code c = Code::Ok;
        std::unique_ptr<person_node> node = e->persons.unlink_node(e->person_ids[position], e->person_sex[position], c);
        if (node)
            for (auto& s : e->systems) s->remove_genotype(node.get());
        e->person_sex.erase(e->person_sex.begin() + position);
        e->person_is_child.erase(e->person_is_child.begin() + position);
        e->person_ids.erase(e->person_ids.begin() + position);
        e->person_birth_year.erase(e->person_birth_year.begin() + position);
        --e->person_count;
        e->needs_recompute = 1;
        return Code::Ok;
    });
}

void engine_add_relation(kinship_engine* e, int parent, int child, int* refusal, int* code) {
    guarded(code, [&] {
        if (e == nullptr || !valid_person(*e, parent) || !valid_person(*e, child)) return Code::BadArgument;
        if (years_forbid(*e, parent, child)) return Code::Inconsistent;
        Code c = Code::Ok;
        const bool added = e->persons.link_parent(e->person_ids[parent], e->person_ids[child], c);
        if (c != Code::Ok) return c;
        try {
            pedigree_set_add_relation(child, &e->pedigrees, parent, refusal);
        } catch (...) {
            if (added) e->persons.unlink_parent(e->person_ids[parent], e->person_ids[child], c);
            throw;
        }
        if (added) e->needs_recompute = 1;
        return Code::Ok;
    });
}

void engine_remove_relation(kinship_engine* e, int parent, int child, int* code) {
    guarded(code, [&] {
        if (e == nullptr || !valid_person(*e, parent) || !valid_person(*e, child)) return Code::BadArgument;
        Code c = Code::Ok;
        if (e->persons.unlink_parent(e->person_ids[parent], e->person_ids[child], c)) e->needs_recompute = 1;
        pedigree_set_remove_relation(&e->pedigrees, child, parent);
        return Code::Ok;
    });
}

void engine_generate_pedigrees(kinship_engine* e, int extra_females, int extra_males, int* code) {
    guarded(code, [&] {
        if (e == nullptr || extra_females < 0 || extra_males < 0) return Code::BadArgument;
        // Running out of memory halfway takes back the pedigrees appended so far.
        const int before = e->pedigrees.pedigree_count;
        int r = 0;
        try {
            r = pedigree_set_generate(&e->pedigrees, e->person_birth_year.data(), e->person_is_child.data(),
                                      extra_females, extra_males);
        } catch (...) {
            pedigree_set_keep_first(before, &e->pedigrees);
            throw;
        }
        return r == 0 ? Code::Ok : Code::BadArgument;
    });
}

void engine_add_pedigree_relation(kinship_engine* e, int pedigree, int parent, int child, int* code) {
    guarded(code, [&] {
        if (e == nullptr) return Code::BadArgument;
        Pedigree* p = pedigree_set_at(&e->pedigrees, pedigree);
        if (p == nullptr || parent < 0 || parent >= p->total || child < 0 || child >= p->total) return Code::BadArgument;
        if (parent < p->named && child < p->named) {
            const int yp = e->person_birth_year[parent];
            const int yc = e->person_birth_year[child];
            if (yp != -1 && yc != -1 && yp >= yc) return Code::Inconsistent;
        }
        if (parent < p->named && e->person_is_child[parent] == 1) return Code::Inconsistent;
        int c = 0;
        pedigree_add_parent(parent, p, child, &c);
        return c == 0 ? Code::Ok : Code::SamePerson;
    });
}

void engine_remove_pedigree_relation(kinship_engine* e, int pedigree, int parent, int child, int* code) {
    guarded(code, [&] {
        if (e == nullptr) return Code::BadArgument;
        Pedigree* p = pedigree_set_at(&e->pedigrees, pedigree);
        if (p == nullptr || parent < 0 || parent >= p->total || child < 0 || child >= p->total) return Code::BadArgument;
        if (parent < p->named && child < p->named && pedigree_set_is_known_relation(&e->pedigrees, parent, child))
            return Code::Inconsistent;
        pedigree_remove_parent(p, child, parent);
        return Code::Ok;
    });
}

void engine_add_system(kinship_engine* e, int allele_count, const double* frequencies, int silent, int female_model,
                       int male_model, double female_rate, double male_rate, double female_range, double male_range,
                       double theta, int full_allele_count, int* position, int* code) {
    guarded(code, [&] {
        if (e == nullptr || allele_count < 1 || frequencies == nullptr || !is_flag(silent) || !valid_theta(theta))
            return Code::BadArgument;
        mutation_parameters m = make_parameters(female_model, male_model, female_rate, male_rate, female_range, male_range);
        if (check_mutation_parameters(m) != Code::Ok) return Code::BadArgument;
        if (!frequencies_fit(allele_count, frequencies)) return Code::BadArgument;
        const std::vector<double> freqs(frequencies, frequencies + allele_count);
        if (!mutation_factors_nonnegative(m, freqs, silent == 1 ? allele_count - 1 : -1)) return Code::BadArgument;

        // Built and reserved apart, then committed by steps that cannot fail.
        int counter = e->next_id;
        auto take_id = [&] { return std::to_string(++counter); };
        auto s = std::make_unique<system_node>();
        s->id = take_id();
        s->mutation = m;
        s->theta = theta;
        s->full_allele_count = full_allele_count;
        std::vector<std::string> ids;
        for (int a = 0; a < allele_count; ++a) {
            ids.push_back(take_id());
            s->allele_ids.push_back(ids.back());
            s->frequencies.push_back(freqs[a]);
        }
        if (silent == 1) {
            s->has_silent = true;
            s->silent_position = allele_count - 1;
        }
        std::string table_id = s->id;
        const std::size_t size = e->systems.size() + 1;
        e->system_ids.reserve(size);
        e->allele_counts.reserve(size);
        e->allele_ids.reserve(size);
        e->systems.reserve(size);
        e->system_ids.push_back(std::move(table_id));
        e->allele_counts.push_back(allele_count);
        e->allele_ids.push_back(std::move(ids));
        e->systems.push_back(std::move(s));
        e->next_id = counter;
        if (position != nullptr) *position = e->system_count;
        ++e->system_count;
        e->needs_recompute = 1;
        return Code::Ok;
    });
}

void engine_remove_system(kinship_engine* e, int position, int* code) {
    guarded(code, [&] {
        if (e == nullptr || !valid_system(*e, position)) return Code::BadArgument;
        e->systems.erase(e->systems.begin() + position);
        e->system_ids.erase(e->system_ids.begin() + position);
        e->allele_counts.erase(e->allele_counts.begin() + position);
        e->allele_ids.erase(e->allele_ids.begin() + position);
        --e->system_count;
        e->needs_recompute = 1;
        return Code::Ok;
    });
}

void engine_change_alleles(kinship_engine* e, int system, int new_count, const double* frequencies,
                           const int* allele_map, int silent, int female_model, int male_model, double female_rate,
                           double male_rate, double female_range, double male_range, double theta, int* code) {
    guarded(code, [&] {
        if (e == nullptr || !valid_system(*e, system) || new_count < 1 || frequencies == nullptr || !is_flag(silent) ||
            !valid_theta(theta))
            return Code::BadArgument;
        system_node& s = *e->systems[system];
        const int old_count = s.allele_count();
        if (old_count > 0 && allele_map == nullptr) return Code::BadArgument;
        mutation_parameters m = make_parameters(female_model, male_model, female_rate, male_rate, female_range, male_range);
        if (check_mutation_parameters(m) != Code::Ok) return Code::BadArgument;

        std::vector<int> source(new_count, -1);  // old allele at each new position, -1 for a new allele
        for (int i = 0; i < old_count; ++i) {
            const int to = allele_map[i];
            if (to < -1 || to >= new_count) return Code::BadArgument;
            if (to == -1) continue;
            if (source[to] != -1) return Code::BadArgument;
            source[to] = i;
        }
        // Kept alleles hold a placeholder first, so the sum limit is checked against the new values only.
        constexpr double kPlaceholder = 1e-30;
        double sum = kPlaceholder * static_cast<double>(std::count_if(source.begin(), source.end(), [](int v) { return v >= 0; }));
        for (int k = 0; k < new_count; ++k) {
            const double f = frequencies[k];
            if (!(f > 0.0) || !std::isfinite(f)) return Code::BadArgument;
            if (source[k] >= 0) {
                if (f + sum - kPlaceholder >= kFrequencySumLimit) return Code::BadArgument;
                sum += f - kPlaceholder;
            } else {
                if (f + sum > kFrequencySumLimit) return Code::BadArgument;
                sum += f;
            }
        }
        const std::vector<double> freqs(frequencies, frequencies + new_count);
        system_node probe;
        probe.mutation = s.mutation;
        const bool replaced = probe.update_parameters(m, theta, new_count);
        if (!mutation_factors_nonnegative(probe.mutation, freqs, silent == 1 ? new_count - 1 : -1))
            return Code::BadArgument;

        // Apply: nothing below can refuse. Everything that allocates is built first and then
        // moved in, so that running out of memory changes nothing.
        int counter = e->next_id;
        bool identity = old_count == new_count;
        std::vector<std::string> ids(new_count);
        for (int k = 0; k < new_count; ++k) {
            if (source[k] >= 0) {
                ids[k] = s.allele_ids[source[k]];
                identity = identity && source[k] == k;
            } else {
                ids[k] = std::to_string(++counter);
                identity = false;
            }
        }
        std::vector<std::string> table_ids = ids;
        std::vector<double> new_frequencies = freqs;
        std::vector<genotype_node> kept;
        for (const genotype_node& g : s.genotypes) {
            if (g.weights.empty()) {
                const int a = allele_map[g.allele1];
                const int b = allele_map[g.allele2];
                // A new allele order may turn the pair around: it is held smaller first again.
                if (a >= 0 && b >= 0) kept.push_back({g.person, std::min(a, b), std::max(a, b), {}, {}});
                continue;
            }
            // An uncertain observation keeps the genotypes whose alleles stay.
            std::vector<genotype_weight> weights;
            for (const genotype_weight& w : g.weights) {
                const int a = allele_map[w.allele1];
                const int b = allele_map[w.allele2];
                if (a >= 0 && b >= 0) weights.push_back({a, b, w.weight});
            }
            if (!weights.empty()) {
                const int a = weights.front().allele1, b = weights.front().allele2;
                kept.push_back({g.person, std::min(a, b), std::max(a, b), weights, {}});
            }
        }
        s.replace_genotypes(std::move(kept));
        s.allele_ids = std::move(ids);
        s.frequencies = std::move(new_frequencies);
        s.has_silent = silent == 1;
        s.silent_position = silent == 1 ? new_count - 1 : 0;
        if (replaced) s.update_parameters(m, theta, new_count);
        if (!identity) {
            // A caller's matrix is over the old alleles; it no longer fits.
            s.female_caller = caller_matrix{};
            s.male_caller = caller_matrix{};
        }
        s.rebuild = true;
        e->next_id = counter;
        e->allele_counts[system] = new_count;
        e->allele_ids[system] = std::move(table_ids);
        e->needs_recompute = 1;
        return Code::Ok;
    });
}

int engine_set_mutation_matrix(kinship_engine* e, int system, int side, const double* const* matrix) {
    try {
        if (e == nullptr || !valid_system(*e, system) || !is_flag(side) || matrix == nullptr) return 0;
        system_node& s = *e->systems[system];
        const int n = s.allele_count();
        caller_matrix copy;
        copy.size = n;
        copy.values.reserve(static_cast<std::size_t>(n) * n);
        for (int j = 0; j < n; ++j) {
            if (matrix[j] == nullptr) return 0;
            for (int k = 0; k < n; ++k) {
                const double v = matrix[j][k];
                if (!(v >= 0.0) || !std::isfinite(v)) return 0;
                copy.values.push_back(v);
            }
        }
        (side == 0 ? s.female_caller : s.male_caller) = std::move(copy);
        s.rebuild = true;
        e->needs_recompute = 1;
        return 1;
    } catch (...) {
        return 0;
    }
}

int engine_set_mutation_parameters(kinship_engine* e, int system, int female_model, int male_model, double female_rate,
                                   double male_rate, double female_range, double male_range) {
    try {
        if (e == nullptr || !valid_system(*e, system)) return 0;
        system_node& s = *e->systems[system];
        mutation_parameters m = make_parameters(female_model, male_model, female_rate, male_rate, female_range, male_range);
        if (check_mutation_parameters(m) != Code::Ok) return 0;
        if (!mutation_factors_nonnegative(m, s.frequencies, s.has_silent ? s.silent_position : -1)) return 0;
        s.mutation = m;
        s.rebuild = true;
        e->needs_recompute = 1;
        return 1;
    } catch (...) {
        return 0;
    }
}

void engine_set_minimum_frequency(kinship_engine* e, int system, double frequency, int* code) {
    guarded(code, [&] {
        if (e == nullptr || (system != -1 && !valid_system(*e, system))) return Code::BadArgument;
        if (!(frequency >= 0.0 && frequency <= 1.0)) return Code::BadArgument;
        std::vector<system_node*> targets;
        for (int i = 0; i < e->system_count; ++i)
            if (system == -1 || i == system) targets.push_back(e->systems[i].get());
        for (system_node* s : targets) {
            if (s->minimum_frequency == frequency) continue;
            s->minimum_frequency = frequency;
            s->rebuild = true;
        }
        e->needs_recompute = 1;
        return Code::Ok;
    });
}

void engine_set_genotype(kinship_engine* e, int person, int system, int allele1, int allele2, int* code) {
    guarded(code, [&] {
        if (e == nullptr || !valid_person(*e, person) || !valid_system(*e, system)) return Code::BadArgument;
        system_node& s = *e->systems[system];
        if (allele1 < 0 || allele1 >= s.allele_count() || allele2 < 0 || allele2 >= s.allele_count())
            return Code::BadArgument;
        person_node* node = node_of(*e, person);
        if (node == nullptr) return Code::Inconsistent;
        if (s.set_genotype(node, allele1, allele2)) e->needs_recompute = 1;
        return Code::Ok;
    });
}

void engine_set_genotype_weights(kinship_engine* e, int person, int system, int count, const int* alleles1,
                                 const int* alleles2, const double* weights, int* code) {
    guarded(code, [&] {
        if (e == nullptr || !valid_person(*e, person) || !valid_system(*e, system)) return Code::BadArgument;
        if (count < 1 || alleles1 == nullptr || alleles2 == nullptr || weights == nullptr) return Code::BadArgument;
        system_node& s = *e->systems[system];
        std::vector<genotype_weight> list;
        list.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            const int a = alleles1[k], b = alleles2[k];
            const double w = weights[k];
            if (a < 0 || a >= s.allele_count() || b < 0 || b >= s.allele_count()) return Code::BadArgument;
            if (!(w >= 0.0) || !std::isfinite(w)) return Code::BadArgument;
            list.push_back({a, b, w});
        }
        person_node* node = node_of(*e, person);
        if (node == nullptr) return Code::Inconsistent;
        if (s.set_genotype_weights(node, std::move(list))) e->needs_recompute = 1;
        return Code::Ok;
    });
}

int engine_weights_equal_genotype_sum(const kinship_engine* e, int system) {
    if (e == nullptr || !valid_system(*e, system)) return 0;
    const system_node& s = *e->systems[system];
    double sum = 0.0;
    for (double f : s.frequencies) {
        if (f < s.minimum_frequency) return 0;
        sum += f;
    }
    // A model in effect on either side that tells every allele apart (stepwise, a given matrix)
    // keeps the alleles apart in both computations.
    constexpr int kUserMatrixModel = 5;
    const mutation_parameters& m = s.mutation;
    const bool rates = m.female_rate != 0.0 || m.male_rate != 0.0;
    const bool apart = (rates && (m.female_model > 1 || m.male_model > 1)) || m.female_model == kUserMatrixModel ||
                       m.male_model == kUserMatrixModel;
    if (apart) return 1;
    // A lump is then exact, as long as the frequencies sum to 1 up to their rounding.
    constexpr double kSumTolerance = 1e-12;
    return std::fabs(sum - 1.0) <= kSumTolerance ? 1 : 0;
}

void engine_remove_genotype(kinship_engine* e, std::string_view system_id, std::string_view person_id, int* code) {
    guarded(code, [&] {
        if (e == nullptr) return Code::BadArgument;
        auto sit = std::find(e->system_ids.begin(), e->system_ids.end(), system_id);
        auto pit = std::find(e->person_ids.begin(), e->person_ids.end(), person_id);
        if (sit == e->system_ids.end() || pit == e->person_ids.end()) return Code::BadArgument;
        const person_node* node = e->persons.find(person_id);
        if (node == nullptr) return Code::Inconsistent;
        if (e->systems[sit - e->system_ids.begin()]->remove_genotype(node)) e->needs_recompute = 1;
        return Code::Ok;
    });
}

void engine_compute(kinship_engine* e, int compute_likelihoods, int system, double generation, double inbreeding,
                    double promiscuity, double theta, int max_generations, double* priors, double* likelihoods,
                    int* code) {
    guarded(code, [&] {
        if (e == nullptr || priors == nullptr) return Code::BadArgument;
        if (max_generations < -1 || !(inbreeding >= 0.0) || !(promiscuity >= 0.0) || !valid_theta(theta))
            return Code::BadArgument;
        if (system != -1 && !valid_system(*e, system)) return Code::BadArgument;
        const bool wants_likelihoods = compute_likelihoods != 0 && e->system_count > 0;
        if (wants_likelihoods && likelihoods == nullptr) return Code::BadArgument;

        const int p = compute_priors(&e->pedigrees, e->person_is_child.data(), generation, inbreeding, promiscuity,
                                     max_generations, priors);
        if (p == 1) return Code::BadArgument;
        if (p != 0) return Code::Inconsistent;
        if (!wants_likelihoods) return Code::Ok;

        hand_theta_to_systems(*e, theta);
        return compute_all_pedigrees(*e, system, likelihoods);
    });
}

void engine_compute_pedigree_system(kinship_engine* e, int pedigree, int system, double theta, double* likelihood,
                                    int* code) {
    guarded(code, [&] {
        if (e == nullptr || likelihood == nullptr || !valid_system(*e, system) || !valid_theta(theta))
            return Code::BadArgument;
        const Pedigree* ped = pedigree >= 0 ? pedigree_set_at(&e->pedigrees, pedigree) : nullptr;
        if (ped == nullptr) return Code::BadArgument;
        *likelihood = std::numeric_limits<double>::quiet_NaN();
        hand_theta_to_systems(*e, theta);
        std::vector<double>& values = e->pass_values;
        const Code c = compute_pedigree_likelihoods(*e, *ped, extra_person_prefix(*e), system, values);
        if (c == Code::Ok) *likelihood = values[static_cast<std::size_t>(system)];
        return c;
    });
}
