// A stop raised by another thread ends a likelihood computation within a moment, however long its
// sums: every way of summing looks at it (and gives its value unchanged while it is lowered), the
// engine's computations then answer code 6 with nothing delivered, and the engine computes on as a
// fresh one does.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "brute_force.h"
#include "core/engine/allele_descent.h"
#include "core/engine/computation_stop.h"
#include "core/engine/engine.h"
#include "core/engine/evaluation.h"
#include "core/engine/peeling_structure.h"
#include "core/engine/person_node.h"
#include "engine_case.h"
#include "long_likelihood_case.h"

namespace {

using engine_case::CaseEngine;
using engine_case::typed;
using engine_case::untyped;

constexpr int kCancelled = 6;

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two untyped founders with two typed children; the son and a typed wife with a typed child.
const std::vector<brute::Person>& small_family() {
    static const std::vector<brute::Person> persons = {untyped(1),         untyped(0),         typed(1, 0, 1, 0, 1),
                                                       typed(0, 0, 1, 1, 2), typed(0, -1, -1, 0, 2),
                                                       typed(1, 2, 4, 0, 3)};
    return persons;
}

// The nested enumeration over the small family, in a structure of its own.
double enumerate(const engine_case::AlleleSystem& system, double theta, const computation_stop& stop) {
    const std::vector<brute::Person>& family = small_family();
    person_list persons;
    Code code = Code::Ok;
    for (std::size_t i = 0; i < family.size(); ++i) persons.add_node("P" + std::to_string(i), family[i].sex, code);
    for (std::size_t i = 0; i < family.size(); ++i)
        for (int parent : {family[i].father, family[i].mother})
            if (parent >= 0) persons.link_parent("P" + std::to_string(parent), "P" + std::to_string(i), code);
    peeling_structure structure(persons, false);
    for (std::size_t i = 0; i < family.size(); ++i) {
        pers* p = persons.at(i).element;
        p->typed = family[i].typed;
        p->observed_a = family[i].a;
        p->observed_b = family[i].b;
    }
    const allele_model& m = system.model;
    system_context& ctx = structure.context();
    ctx.n = m.n;
    ctx.frequencies = m.frequencies;
    ctx.counts.assign(static_cast<std::size_t>(m.n), 0);
    ctx.total = 0;
    ctx.theta = theta;
    ctx.female_matrix = m.female_matrix;
    ctx.male_matrix = m.male_matrix;
    ctx.all_alleles = {0, 1, 2, 3};
    ctx.stop = stop;
    return evaluate_branches(structure.branches(), ctx);
}

// Each way of summing the engine chooses between, over the small family: it looks at a raised stop
// (and throws), and with the stop lowered gives the value of the brute-force sum.
TEST(ComputationStop, EveryWayOfSummingLooksAtTheStopAndKeepsItsValue) {
    const engine_case::SystemSetup setup = engine_case::system_for(4, false, 2);  // stepwise mutation
    const engine_case::AlleleSystem system(setup);
    brute::Matrix female, male;
    engine_case::full_matrices(setup, female, male);
    const std::vector<allele_person> persons = engine_case::allele_persons(small_family());
    struct Way {
        const char* name;
        double theta;
        std::function<double(const computation_stop&)> sum;
    };
    const double unlimited = std::numeric_limits<double>::infinity();
    const std::vector<Way> ways = {
        {"elimination", 0.0,
         [&](const computation_stop& stop) {
             elimination_cache cache;
             double v = -1.0;
             EXPECT_EQ(eliminate_alleles(persons, system.model, v, &cache, stop), elimination_result::ok);
             return v;
         }},
        {"elimination over the founder-allele partitions", 0.05,
         [&](const computation_stop& stop) {
             elimination_cache cache;
             double v = -1.0;
             EXPECT_EQ(eliminate_alleles_theta(persons, system.model, 0.05, unlimited, v, {}, &cache, stop),
                       elimination_result::ok);
             return v;
         }},
        {"descents", 0.05,
         [&](const computation_stop& stop) {
             double v = -1.0;
             EXPECT_TRUE(descent_likelihood(persons, system.model, 0.05, v, stop));
             return v;
         }},
        {"nested enumeration", 0.05, [&](const computation_stop& stop) { return enumerate(system, 0.05, stop); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::atomic<bool> flag{true};
        const computation_stop stop(&flag);
        EXPECT_THROW(way.sum(stop), computation_stopped);
        flag = false;
        const double expected = brute::likelihood(small_family(), setup.p, way.theta, female, male, -1);
        const double value = way.sum(stop);
        EXPECT_NEAR(value, expected, 1e-12 * expected);
        EXPECT_TRUE(same_bits(value, way.sum(computation_stop())));
    }
    // The descents' cost, counted before choosing them, looks too.
    std::atomic<bool> flag{true};
    EXPECT_THROW(descent_cost(persons, system.model, 1e12, computation_stop(&flag)), computation_stopped);
    flag = false;
    EXPECT_EQ(descent_cost(persons, system.model, 1e12, computation_stop(&flag)),
              descent_cost(persons, system.model, 1e12));
}

// The long case in an engine: pedigree 0 holds the known relations ("Unrelated"), pedigree 1 makes
// X the son of Father and Mother. System 0 is the long one; at system 1 X alone is typed, which
// under theta is summed at once.
void enter_long_case(kinship_engine& e) {
    using namespace long_likelihood;
    const std::vector<Member>& family = Family();
    int code = -1, pos = -1;
    for (const Member& m : family) {
        engine_add_person(&e, m.sex, -1, 0, &pos, &code);
        ASSERT_EQ(code, 0);
    }
    for (std::size_t i = 0; i < family.size(); ++i)
        for (int parent : {family[i].father, family[i].mother})
            if (parent >= 0) {
                engine_add_relation(&e, parent, static_cast<int>(i), nullptr, &code);
                ASSERT_EQ(code, 0);
            }
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 1);
    for (int parent : {kFather, kMother}) {
        engine_add_pedigree_relation(&e, 1, parent, kX, &code);
        ASSERT_EQ(code, 0);
    }
    const std::vector<double> p = Frequencies();
    const std::vector<std::array<int, 2>> genotypes = Genotypes();
    constexpr int kStepwise = 2;
    for (int s = 0; s < 2; ++s) {
        engine_add_system(&e, kAlleles, p.data(), 0, kStepwise, kStepwise, kMutationRate, kMutationRate, kMutationRange,
                          kMutationRange, 0.0, kAlleles, &pos, &code);
        ASSERT_EQ(code, 0);
        for (std::size_t i = 0; i < family.size(); ++i) {
            if (!family[i].typed || (s == 1 && static_cast<int>(i) != kX)) continue;
            engine_set_genotype(&e, static_cast<int>(i), s, genotypes[i][0], genotypes[i][1], &code);
            ASSERT_EQ(code, 0);
        }
    }
}

// What an engine gives that every computation can: both pedigrees at both systems at theta 0, and
// both pedigrees at the quick system under theta.
std::vector<double> quick_values(kinship_engine& e) {
    std::vector<double> priors(2), values(4, -1.0);
    int code = -1;
    engine_compute(&e, 1, -1, 1.0, 0.0, 0.0, 0.0, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    for (int pedigree : {0, 1}) {
        double value = -1.0;
        engine_compute_pedigree_system(&e, pedigree, 1, long_likelihood::kTheta, &value, &code);
        EXPECT_EQ(code, 0);
        values.push_back(value);
    }
    return values;
}

bool same_values(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// A stop raised before the computation: code 6 at once, not a number for every likelihood asked
// for (also of the pedigrees a pass had finished, also where a stored value would have served), and
// with the stop lowered the values of a fresh engine.
TEST(ComputationStop, RaisedStopAnswersCancelledAndDeliversNothing) {
    CaseEngine stopped, fresh;
    enter_long_case(stopped.e);
    enter_long_case(fresh.e);
    std::atomic<bool> flag{false};
    engine_set_stop(&stopped.e, &flag);
    int code = -1;
    double value = 0.0;
    engine_compute_pedigree_system(&stopped.e, 0, 1, 0.0, &value, &code);
    ASSERT_EQ(code, 0);
    flag = true;
    engine_compute_pedigree_system(&stopped.e, 0, 1, 0.0, &value, &code);  // the stored value would do
    EXPECT_EQ(code, kCancelled);
    EXPECT_TRUE(std::isnan(value));
    engine_compute_pedigree_system(&stopped.e, 1, 0, long_likelihood::kTheta, &value, &code);
    EXPECT_EQ(code, kCancelled);
    EXPECT_TRUE(std::isnan(value));
    std::vector<double> priors(2), values(4, 0.0);
    for (const int system : {-1, 1}) {
        SCOPED_TRACE("system " + std::to_string(system));
        engine_compute(&stopped.e, 1, system, 1.0, 0.0, 0.0, 0.0, -1, priors.data(), values.data(), &code);
        EXPECT_EQ(code, kCancelled);
        for (int p = 0; p < 2; ++p)
            for (int s = 0; s < 2; ++s) {
                const double v = values[static_cast<std::size_t>(p * 2 + s)];
                if (system == -1 || s == system) {
                    EXPECT_TRUE(std::isnan(v)) << p << " " << s;
                } else {
                    EXPECT_EQ(v, 0.0) << p << " " << s;
                }
            }
    }
    flag = false;
    EXPECT_TRUE(same_values(quick_values(stopped.e), quick_values(fresh.e)));
}

// The stop raised by another thread in the middle of one long likelihood (many seconds even in an
// optimised build) ends it within a moment; the engine is left as it was and computes on as a fresh
// one does. Raised early, so that the test stays short in a slow build too.
TEST(ComputationStop, StopFromAnotherThreadEndsOneLongLikelihoodAtOnce) {
    CaseEngine stopped, fresh;
    enter_long_case(stopped.e);
    enter_long_case(fresh.e);
    std::atomic<bool> flag{false};
    engine_set_stop(&stopped.e, &flag);
    using clock = std::chrono::steady_clock;
    int code = -1;
    double value = 0.0;
    clock::time_point ended;
    std::thread computation([&] {
        engine_compute_pedigree_system(&stopped.e, 1, 0, long_likelihood::kTheta, &value, &code);
        ended = clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const clock::time_point raised = clock::now();
    flag = true;
    computation.join();
    EXPECT_EQ(code, kCancelled);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_LT(std::chrono::duration<double>(ended - raised).count(), 3.0);
    // The pass is undone: no structure, the named persons alone.
    EXPECT_EQ(stopped.e.structure, nullptr);
    EXPECT_EQ(stopped.e.persons.size(), long_likelihood::Family().size());
    flag = false;
    EXPECT_TRUE(same_values(quick_values(stopped.e), quick_values(fresh.e)));
}

}  // namespace
