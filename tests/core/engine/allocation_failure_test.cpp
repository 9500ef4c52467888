// An engine operation that fails changes nothing, also when memory runs out part-way: each
// operation is run with the k-th allocation failing, for k = 0, 1, ... until it succeeds, and the
// whole engine state must be as before after every failure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <sstream>
#include <string>

#include "engine_case.h"

// The replacement below pairs malloc with free; the compiler cannot see that through inlined
// standard allocators and would warn about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Allocations still allowed before the next one fails; -1: none fails.
long g_allocations_left = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (g_allocations_left == 0) throw std::bad_alloc();
    if (g_allocations_left > 0) --g_allocations_left;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

template <class T>
void put(std::ostringstream& out, const char* name, const std::vector<T>& v) {
    out << name << ":";
    for (const T& x : v) out << " " << x;
    out << "\n";
}

// Everything an operation can change, written out.
std::string snapshot(const kinship_engine& e) {
    std::ostringstream out;
    out.precision(17);
    out << "persons " << e.person_count << " next id " << e.next_id << "\n";
    put(out, "sex", e.person_sex);
    put(out, "is child", e.person_is_child);
    put(out, "ids", e.person_ids);
    put(out, "years", e.person_birth_year);
    for (const auto& node : e.persons.nodes()) {
        out << "node " << node->id << " " << node->sex << " f " << (node->father ? node->father->id : "-") << " m "
            << (node->mother ? node->mother->id : "-") << " children";
        for (const person_node* c : node->children) out << " " << c->id;
        out << "\n";
    }
    const pedigree_set& set = e.pedigrees;
    out << "set " << set.named_count << " pedigrees " << set.pedigree_count << " owned " << set.owned.size() << "\n";
    put(out, "set sex", set.sex);
    for (const std::vector<int>& parents : set.known_parents) put(out, "known parents", parents);
    for (const Pedigree* p = set.first; p != nullptr; p = p->next) {
        out << "pedigree " << p->total << " " << p->named << "\n";
        put(out, " sex", p->sex);
        put(out, " father", p->father);
        put(out, " mother", p->mother);
    }
    out << "systems " << e.system_count << "\n";
    put(out, "system ids", e.system_ids);
    put(out, "allele counts", e.allele_counts);
    for (const auto& ids : e.allele_ids) put(out, "allele ids", ids);
    for (const auto& s : e.systems) {
        out << "system " << s->id << " silent " << s->has_silent << " " << s->silent_position << " theta " << s->theta
            << " models " << s->mutation.female_model << " " << s->mutation.male_model << " rates "
            << s->mutation.female_rate << " " << s->mutation.male_rate << " matrices " << s->female_caller.size << " "
            << s->male_caller.size << "\n";
        put(out, " alleles", s->allele_ids);
        put(out, " frequencies", s->frequencies);
        for (const genotype_node& g : s->genotypes)
            out << " genotype " << g.person->id << " " << g.allele1 << " " << g.allele2 << "\n";
    }
    return out.str();
}

// A case with known relations, two pedigrees (one with extras) and two typed systems.
void fill(kinship_engine& e) {
    int pos = 0, code = 0;
    for (int sex : {1, 0, 0, 1}) engine_add_person(&e, sex, -1, 0, &pos, &code);
    engine_add_relation(&e, 0, 2, nullptr, &code);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 1, 1);
    engine_add_pedigree_relation(&e, 1, 5, 3, &code);
    engine_add_pedigree_relation(&e, 0, 3, 1, &code);
    const std::vector<double> p{0.2, 0.3, 0.5};
    for (int s = 0; s < 2; ++s) {
        engine_add_system(&e, 3, p.data(), s, 2, 2, 0.01, 0.02, 0.5, 0.5, 0.0, 3, &pos, &code);
        engine_set_genotype(&e, 0, s, 0, 1, &code);
        engine_set_genotype(&e, 2, s, 1, 2, &code);
    }
}

// Runs `op` with 0, 1, 2, ... allocations allowed (every count up to 300, then growing by an
// eighth) until it succeeds; every failure must leave the engine exactly as it was. Returns the
// number of failures seen.
int failures_change_nothing(kinship_engine& e, const std::function<int(kinship_engine&)>& op, const char* name) {
    int failures = 0;
    for (long k = 0; k < 100000000; k += k < 300 ? 1 : k / 8, ++failures) {
        const std::string before = snapshot(e);
        g_allocations_left = k;
        const int code = op(e);
        g_allocations_left = -1;
        if (code == 0) return failures;
        EXPECT_EQ(code, 2) << name << " with allocation " << k << " failing";
        const std::string after = snapshot(e);
        EXPECT_EQ(after, before) << name << " with allocation " << k << " failing";
        if (after != before) return -1;
    }
    ADD_FAILURE() << name << " never succeeded";
    return -1;
}

TEST(EngineAllocationFailure, AFailedOperationChangesNothing) {
    engine_case::CaseEngine ce;
    kinship_engine& e = ce.e;
    fill(e);
    struct Named {
        const char* name;
        std::function<int(kinship_engine&)> op;
    };
    const std::vector<double> three{0.2, 0.3, 0.5};
    const std::vector<double> four{0.1, 0.2, 0.3, 0.4};
    const std::vector<Named> ops{
        {"add person", [](kinship_engine& x) { int pos = 0, code = -1; engine_add_person(&x, 1, 1950, 0, &pos, &code); return code; }},
        {"add relation", [](kinship_engine& x) {
             int refusal[8] = {};  // no allocation outside the engine
             int code = -1;
             engine_add_relation(&x, 3, 1, refusal, &code);
             return code;
         }},
        {"add system", [&](kinship_engine& x) {
             int pos = 0, code = -1;
             engine_add_system(&x, 3, three.data(), 1, 1, 3, 0.01, 0.02, 0.5, 0.4, 0.0, 3, &pos, &code);
             return code;
         }},
        {"change alleles", [&](kinship_engine& x) {
             const int map[] = {2, -1, 0};
             int code = -1;
             engine_change_alleles(&x, 0, 4, four.data(), map, 0, 2, 2, 0.02, 0.02, 0.5, 0.5, 0.0, &code);
             return code;
         }},
        {"set genotype", [](kinship_engine& x) { int code = -1; engine_set_genotype(&x, 3, 1, 2, 2, &code); return code; }},
        {"generate pedigrees", [](kinship_engine& x) { int code = -1; engine_generate_pedigrees(&x, 0, 1, &code); return code; }},
        {"remove person", [](kinship_engine& x) { int code = -1; engine_remove_person(&x, 1, &code); return code; }},
    };
    for (const Named& n : ops) {
        const int failures = failures_change_nothing(e, n.op, n.name);
        // Every operation here but the removal allocates, so the loop saw it fail before it
        // succeeded; the removal allocates nothing and cannot fail for want of memory.
        if (std::string(n.name) == "remove person")
            EXPECT_EQ(failures, 0) << n.name;
        else
            EXPECT_GT(failures, 0) << n.name;
        ASSERT_EQ(static_cast<int>(e.persons.size()), e.person_count) << n.name;
        ASSERT_EQ(e.pedigrees.named_count, e.person_count) << n.name;
        ASSERT_EQ(static_cast<int>(e.systems.size()), e.system_count) << n.name;
    }
}

}  // namespace
