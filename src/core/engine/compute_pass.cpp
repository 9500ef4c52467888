#include "core/engine/compute_pass.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/engine/allele_descent.h"
#include "core/engine/allele_elimination.h"
#include "core/engine/computation_stop.h"
#include "core/engine/evaluation.h"
#include "core/engine/generation.h"
#include "core/engine/kinship_engine.h"
#include "core/engine/typed_pedigree.h"
#include "core/engine/working_data.h"

std::string extra_person_prefix(const kinship_engine& e) {
    for (int n = 1;; ++n) {
        std::string prefix(1, 'E');
        prefix += std::to_string(n);
        bool taken = std::any_of(e.person_ids.begin(), e.person_ids.end(),
                                 [&](const std::string& id) { return id.compare(0, prefix.size(), prefix) == 0; });
        if (!taken) return prefix;
    }
}

namespace {

// A structure over the current person list, built in the storage of the last one when there is
// one: a search computes pass after pass over persons much alike.
void build_structure(kinship_engine& e, bool split) {
    if (!e.structure && e.spare_structure) e.structure = std::move(e.spare_structure);
    if (e.structure)
        e.structure->rebuild(e.persons, split);
    else
        e.structure = std::make_unique<peeling_structure>(e.persons, split);
}

// Enters a genotype into the structure, building the structure first when there is none.
bool observe_genotype(kinship_engine& e, const system_node& s, const genotype_node& g, const system_context& ctx) {
    if (!e.structure) build_structure(e, ctx.theta == 0.0);
    pers* p = g.person->element;
    if (p == nullptr) return false;
    p->typed = true;
    p->observed_a = s.working_map[g.allele1];
    p->observed_b = s.working_map[g.allele2];
    p->weights = g.working_weights.empty() ? nullptr : g.working_weights.data();
    return true;
}

// The persons in person-list order with their links, without observations, and where each
// person node stands. False when a link names a person outside the list.
bool linked_persons(const kinship_engine& e, std::vector<allele_person>& persons, person_positions& index) {
    const auto& nodes = e.persons.nodes();
    index.clear();
    index.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) index.insert(nodes[i].get(), i);
    auto position = [&](const person_node* node) {
        if (node == nullptr) return -1;
        const std::size_t at = index.find(node);
        return at == person_positions::npos ? -2 : static_cast<int>(at);
    };
    persons.assign(nodes.size(), allele_person{});
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        persons[i].father = position(nodes[i]->father);
        persons[i].mother = position(nodes[i]->mother);
        if (persons[i].father == -2 || persons[i].mother == -2) return false;
    }
    return true;
}

// This system's genotypes only, entered into the linked persons, so that the value does not
// depend on which other systems are evaluated or in what order. False when a genotype names a
// person outside the list.
bool observe_system(const system_node& s, const person_positions& index, std::vector<allele_person>& persons) {
    for (allele_person& p : persons) {
        p.typed = false;
        p.observed_a = p.observed_b = 0;
        p.weights = nullptr;
    }
    for (const genotype_node& g : s.genotypes) {
        const std::size_t at = index.find(g.person);
        if (at == person_positions::npos) return false;
        allele_person& p = persons[at];
        p.typed = true;
        p.observed_a = s.working_map[g.allele1];
        p.observed_b = s.working_map[g.allele2];
        if (!g.working_weights.empty()) p.weights = g.working_weights.data();
    }
    return true;
}

allele_model elimination_model(const system_node& s) {
    allele_model model;
    model.n = s.working_count;
    model.frequencies = s.working_frequencies.data();
    model.female_matrix = s.female_matrix.data();
    model.male_matrix = s.male_matrix.data();
    model.has_silent = s.has_silent;
    model.silent = s.has_silent ? s.working_map[s.silent_position] : 0;
    return model;
}

// Rough costs in nanoseconds, to choose between the two methods: the nested enumeration visits
// every combination of the persons' possible ordered genotypes; an elimination costs its planned
// work plus a fixed setting-up.
double enumeration_cost(const std::vector<allele_person>& persons, const allele_model& model) {
    const double square = static_cast<double>(model.n) * model.n;
    double leaves = 1.0;
    for (const allele_person& p : persons) {
        if (p.weights != nullptr)
            leaves *= static_cast<double>(std::count_if(p.weights, p.weights + model.n * model.n,
                                                        [](double w) { return w != 0.0; }));
        else if (!p.typed)
            leaves *= square;
        else if (p.observed_a != p.observed_b)
            leaves *= 2.0;
        else if (model.has_silent && p.observed_a != model.silent)
            leaves *= 3.0;
    }
    return leaves;
}

// Measured on small pedigrees at theta 0: a leaf of the nested enumeration costs about 4 ns; an
// elimination about 1.5 us to set up and 0.35 us per person, whatever its few alleles. Above
// kEliminationOverhead leaves the elimination is taken in any case.
constexpr double kEnumerationLeafCost = 4.0;
constexpr double kEliminationSetupCost = 1500.0;
constexpr double kEliminationPersonCost = 350.0;

bool elimination_cheaper(double leaves, std::size_t persons) {
    return leaves > kEliminationOverhead ||
           leaves * kEnumerationLeafCost > kEliminationSetupCost + kEliminationPersonCost * static_cast<double>(persons);
}

// The nested enumeration, over one structure per pass (split into components at theta 0) whose
// order is restored before each system.
Code evaluate_by_enumeration(kinship_engine& e, const system_node& s, double& value) {
    const bool split = s.theta == 0.0;
    if (!e.structure || e.structure->split() != split) {
        build_structure(e, split);
        e.structure->remember_order();
    } else {
        e.structure->restore_order();
    }
    system_context& ctx = e.structure->context();
    make_system_context(s, ctx);
    ctx.stop = e.stop;
    if (ctx.n < 1) return Code::BadArgument;  // no allele to sum over
    bool entered = true;
    for (const genotype_node& g : s.genotypes) entered = entered && observe_genotype(e, s, g, ctx);
    value = entered ? evaluate_branches(e.structure->branches(), ctx) : 1.0;
    e.structure->clear_observations();
    return entered ? Code::Ok : Code::Inconsistent;
}

// Each system by whichever method costs less for it: a closed sum when everyone is typed, variable
// elimination over the persons' alleles (under theta over the partitions of the founder alleles,
// or the observed alleles' descents where that costs less), or the nested enumeration, which stays
// the faster one for small, mostly typed pedigrees. The choice depends on this system's data alone.
Code evaluate_system(kinship_engine& e, const system_node& s, std::vector<allele_person>& persons,
                     const person_positions& index, double& value) {
    if (!observe_system(s, index, persons)) return Code::Inconsistent;
    const allele_model model = elimination_model(s);
    if (typed_pedigree_likelihood(persons, model, s.theta, value)) return Code::Ok;
    const double enumeration = enumeration_cost(persons, model);
    elimination_result r = elimination_result::not_worthwhile;
    if (s.theta == 0.0 && elimination_cheaper(enumeration, persons.size())) {
        r = eliminate_alleles(persons, model, value, &e.plans, e.stop);
    } else if (s.theta != 0.0 && enumeration > kEliminationOverhead) {
        // Under theta the partitions of the founder alleles multiply the elimination; following the
        // observed alleles up to their founder alleles partitions only those reached. The descents
        // are counted only up to the cheaper of the other two ways.
        double descent = std::numeric_limits<double>::infinity();
        r = eliminate_alleles_theta(persons, model, s.theta, enumeration, value, [&](double partitions) {
            const double limit = std::min(enumeration, partitions);
            descent = descent_cost(persons, model, limit, e.stop);
            return descent < limit;
        }, &e.plans, e.stop);
        if (r == elimination_result::not_worthwhile && descent < enumeration &&
            descent_likelihood(persons, model, s.theta, value, e.stop))
            return Code::Ok;
    }
    switch (r) {
        case elimination_result::ok: return Code::Ok;
        // A table too large to hold is a failed pass.
        case elimination_result::too_large: return Code::BadArgument;
        case elimination_result::not_worthwhile: break;
    }
    return evaluate_by_enumeration(e, s, value);
}

}  // namespace

Code engine_compute_systems(kinship_engine& e, int system) {
    // The engine's scratch, kept from pass to pass so that a pass allocates nothing for it.
    std::vector<allele_person>& persons = e.pass_persons;
    person_positions& index = e.pass_index;
    const bool linked = linked_persons(e, persons, index);
    for (std::size_t i = 0; i < e.systems.size(); ++i) {
        system_node& s = *e.systems[i];
        if (system >= 0 && static_cast<int>(i) != system) {
            s.likelihood = 0.0;
            continue;
        }
        e.stop.check();
        if (s.rebuild && !build_working_data(s)) return Code::Inconsistent;
        double value = 1.0;
        const Code c = linked ? evaluate_system(e, s, persons, index, value) : Code::Inconsistent;
        ++e.evaluation_count;
        s.likelihood = value;
        if (c != Code::Ok) return c;
    }
    return Code::Ok;
}

namespace {

// What a pass added to the person list, so that it can be taken out again.
struct pass_additions {
    std::vector<std::pair<std::string, std::string>> links;  // parent id, child id
    std::vector<std::pair<std::string, int>> extras;          // id, sex
};

// The structure is kept, released from the persons, for the next pass to build in.
void retire_structure(kinship_engine& e) {
    if (!e.structure) return;
    e.structure->release();
    e.spare_structure = std::move(e.structure);
}

void undo_pass(kinship_engine& e, const pass_additions& added) {
    retire_structure(e);
    for (const auto& [parent, child] : added.links) {
        Code c = Code::Ok;
        if (e.persons.unlink_parent(parent, child, c)) e.needs_recompute = 1;
    }
    for (const auto& [id, sex] : added.extras) {
        Code c = Code::Ok;
        std::unique_ptr<person_node> node = e.persons.unlink_node(id, sex, c);
        if (!node) continue;
        e.needs_recompute = 1;
        for (auto& s : e.systems) s->remove_genotype(node.get());
    }
}

Code run_pass(kinship_engine& e, const Pedigree& ped, const std::string& prefix, int system,
              pass_additions& added) {
    // Also a pass that would only reuse stored values ends on a raised stop: its caller asked to
    // stop, and gets the same answer whichever values happened to be stored.
    e.stop.check();
    if (ped.named != e.person_count || ped.total < ped.named || static_cast<int>(ped.sex.size()) != ped.total ||
        static_cast<int>(ped.father.size()) != ped.total || static_cast<int>(ped.mother.size()) != ped.total)
        return Code::Inconsistent;
    // The pedigree must agree with the persons it names, and its links with the sexes, or the pass
    // would evaluate some other pedigree than the one asked for.
    for (int p = 0; p < ped.named; ++p)
        if (ped.sex[p] != e.person_sex[p]) return Code::Inconsistent;
    for (int c = 0; c < ped.total; ++c) {
        const int m = ped.mother[c];
        const int f = ped.father[c];
        if (m >= ped.total || f >= ped.total || (m >= 0 && ped.sex[m] != 0) || (f >= 0 && ped.sex[f] != 1))
            return Code::Inconsistent;
    }
    std::vector<std::string> ids(ped.total);
    for (int p = 0; p < ped.total; ++p) ids[p] = p < ped.named ? e.person_ids[p] : prefix + std::to_string(p);

    for (int p = ped.named; p < ped.total; ++p) {
        Code c = Code::Ok;
        if (!e.persons.add_node(ids[p], ped.sex[p], c)) return Code::Inconsistent;
        added.extras.emplace_back(ids[p], ped.sex[p]);
        e.needs_recompute = 1;
    }
    for (int c = 0; c < ped.total; ++c) {
        for (int parent : {ped.mother[c], ped.father[c]}) {
            if (parent < 0) continue;
            if (parent < ped.named && c < ped.named && pedigree_set_is_known_relation(&e.pedigrees, parent, c))
                continue;
            Code code = Code::Ok;
            if (e.persons.link_parent(ids[parent], ids[c], code)) {
                added.links.emplace_back(ids[parent], ids[c]);
                e.needs_recompute = 1;
            } else if (code != Code::Ok) {
                // A link the person list refuses would leave a different pedigree evaluated.
                return Code::Inconsistent;
            }
        }
    }
    // The person list now must hold exactly the pedigree's links: a known relation that the
    // pedigree lost would otherwise still be evaluated.
    for (int p = 0; p < ped.total; ++p) {
        const person_node* node = e.persons.find(ids[p]);
        if (node == nullptr) return Code::Inconsistent;
        auto holds = [&](const person_node* linked, int position) {
            return position < 0 ? linked == nullptr : linked != nullptr && linked->id == ids[position];
        };
        if (!holds(node->father, ped.father[p]) || !holds(node->mother, ped.mother[p])) return Code::Inconsistent;
    }
    const bool reusable = e.needs_recompute == 0 && e.stored_system == system &&
                          std::none_of(e.systems.begin(), e.systems.end(), [](const auto& s) { return s->rebuild; });
    if (!reusable) {
        if (e.persons.empty()) return Code::Inconsistent;
        e.stored_system = -2;
        const Code c = engine_compute_systems(e, system);
        if (c != Code::Ok) return c;
        e.needs_recompute = 0;
        e.stored_system = system;
    }
    return Code::Ok;
}

}  // namespace

Code compute_pedigree_likelihoods(kinship_engine& e, const Pedigree& pedigree, const std::string& prefix,
                                  int system, std::vector<double>& values) {
    pass_additions added;
    Code result = Code::Ok;
    try {
        result = run_pass(e, pedigree, prefix, system, added);
    } catch (const computation_stopped&) {
        // The caller's stop: what the systems hold is a pass cut short, as after a failure.
        result = Code::Cancelled;
    } catch (...) {
        // Out of memory halfway: the pass failed, but the person list is still restored below.
        result = Code::Inconsistent;
    }
    values.clear();
    for (const auto& s : e.systems) values.push_back(s->likelihood);
    if (result != Code::Ok) {
        e.stored_system = -2;
        // What the systems hold now belongs partly to an earlier pedigree. A caller that misses the
        // code must not take it for this pedigree's likelihood: not a number for every system that
        // was asked for, 0 for the others as in any pass for one system.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = system < 0 || static_cast<int>(i) == system ? std::numeric_limits<double>::quiet_NaN() : 0.0;
    }
    undo_pass(e, added);
    return result;
}

Code compute_all_pedigrees(kinship_engine& e, int system, double* likelihoods) {
    const std::string prefix = extra_person_prefix(e);
    const std::size_t count = e.systems.size();
    Code result = Code::Ok;
    std::vector<double>& values = e.pass_values;
    std::size_t p = 0;
    for (const Pedigree* ped = e.pedigrees.first; ped != nullptr; ped = ped->next, ++p) {
        const Code c = compute_pedigree_likelihoods(e, *ped, prefix, system, values);
        if (c == Code::Cancelled) {
            // Stopped: no pedigree delivers a value, neither those done nor those not reached.
            for (std::size_t q = 0; q < static_cast<std::size_t>(e.pedigrees.pedigree_count); ++q)
                std::copy(values.begin(), values.end(), likelihoods + q * count);
            return Code::Cancelled;
        }
        if (c != Code::Ok) result = Code::Inconsistent;
        std::copy(values.begin(), values.end(), likelihoods + p * count);
    }
    return result;
}
