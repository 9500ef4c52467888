#pragma once

// Builds an engine holding one small case: named persons (typed or not), a pedigree over them
// plus extra persons, and one allele system; used to compare the engine with brute::likelihood.

#include <vector>

#include "brute_force.h"
#include "core/engine/allele_elimination.h"
#include "core/engine/engine.h"

namespace engine_case {

struct SystemSetup {
    std::vector<double> p;
    bool silent = false;  // the last allele is silent
    int female_model = 0;
    int male_model = 0;
    double female_rate = 0.0;
    double male_rate = 0.0;
    double female_range = 0.5;
    double male_range = 0.5;
    brute::Matrix female_given;  // for model 4
    brute::Matrix male_given;
};

// A person of a case, typed with the unordered pair a/b (allele positions) or untyped.
inline brute::Person typed(int sex, int father, int mother, int a, int b) { return {sex, father, mother, true, a, b}; }
inline brute::Person untyped(int sex, int father = -1, int mother = -1) { return {sex, father, mother, false, 0, 0}; }

// Persons stand named first, then extra females, then extra males. With `known`, links between
// named persons are known relations; every other link is a link of pedigree 1 only.
// The engine holds pedigree 0 (nothing but the known relations) and pedigree 1 (the case).
struct Case {
    std::vector<brute::Person> persons;
    int named = 0;
    bool known = false;
};

class CaseEngine {
public:
    CaseEngine() { engine_init(&e); }
    ~CaseEngine() { engine_clear(&e); }
    CaseEngine(const CaseEngine&) = delete;
    CaseEngine& operator=(const CaseEngine&) = delete;
    kinship_engine e;
};

inline int add_system(kinship_engine& e, const SystemSetup& s) {
    int pos = -1, code = -1;
    engine_add_system(&e, static_cast<int>(s.p.size()), s.p.data(), s.silent ? 1 : 0, s.female_model, s.male_model,
                      s.female_rate, s.male_rate, s.female_range, s.male_range, 0.0, static_cast<int>(s.p.size()), &pos,
                      &code);
    if (code != 0) return -1;
    auto give = [&](int side, const brute::Matrix& m) {
        std::vector<const double*> rows;
        for (const auto& r : m) rows.push_back(r.data());
        return engine_set_mutation_matrix(&e, pos, side, rows.data());
    };
    if (s.female_model >= 4 && give(0, s.female_given) != 1) return -1;
    if (s.male_model >= 4 && give(1, s.male_given) != 1) return -1;
    return pos;
}

// Fills the engine; returns false when an operation refused.
inline bool build(kinship_engine& e, const Case& c, const SystemSetup& s) {
    int code = 0, pos = 0;
    for (int i = 0; i < c.named; ++i) {
        engine_add_person(&e, c.persons[i].sex, -1, 0, &pos, &code);
        if (code != 0) return false;
    }
    auto both_named = [&](int parent, int child) { return parent < c.named && child < c.named; };
    if (c.known) {
        for (int i = 0; i < c.named; ++i)
            for (int parent : {c.persons[i].father, c.persons[i].mother})
                if (parent >= 0 && both_named(parent, i)) {
                    engine_add_relation(&e, parent, i, nullptr, &code);
                    if (code != 0) return false;
                }
    }
    int females = 0, males = 0;
    for (std::size_t i = c.named; i < c.persons.size(); ++i) (c.persons[i].sex == 1 ? males : females)++;
    if (pedigree_set_add_pedigree(&e.pedigrees, 0, 0) != 0) return false;
    if (pedigree_set_add_pedigree(&e.pedigrees, females, males) != 1) return false;
    for (std::size_t i = 0; i < c.persons.size(); ++i)
        for (int parent : {c.persons[i].father, c.persons[i].mother}) {
            if (parent < 0 || (c.known && both_named(parent, static_cast<int>(i)))) continue;
            engine_add_pedigree_relation(&e, 1, parent, static_cast<int>(i), &code);
            if (code != 0) return false;
        }
    const int sys = add_system(e, s);
    if (sys < 0) return false;
    for (int i = 0; i < c.named; ++i) {
        if (!c.persons[i].typed) continue;
        engine_set_genotype(&e, i, sys, c.persons[i].a, c.persons[i].b, &code);
        if (code != 0) return false;
    }
    return true;
}

// The persons of pedigree 0: named persons with only their known links; extras left out (an
// untyped person without relatives contributes a factor 1).
inline std::vector<brute::Person> unrelated(const Case& c) {
    std::vector<brute::Person> out(c.persons.begin(), c.persons.begin() + c.named);
    for (int i = 0; i < c.named; ++i) {
        brute::Person& p = out[i];
        if (!c.known || p.father >= c.named) p.father = -1;
        if (!c.known || p.mother >= c.named) p.mother = -1;
    }
    return out;
}

// The matrices the engine should be using for this system, over all alleles. The models are built
// over the real alleles; a silent allele (the last) stands apart.
inline void full_matrices(const SystemSetup& s, brute::Matrix& female, brute::Matrix& male) {
    const int J = static_cast<int>(s.p.size());
    const std::vector<double> real(s.p.begin(), s.p.end() - (s.silent ? 1 : 0));
    const int n = static_cast<int>(real.size());
    auto side = [&](int model, double rate, double range, const brute::Matrix& given) {
        if (s.female_rate == 0.0 && s.male_rate == 0.0) return brute::equal_model(J, 0.0);
        if (model == 4) return given;
        if (n < 2) return brute::equal_model(J, 0.0);  // a single real allele has nothing to mutate to
        brute::Matrix m;
        switch (model) {
            case 1: m = brute::proportional_model(real, rate); break;
            case 2: m = brute::stepwise_model(n, rate, range); break;
            case 3: m = brute::stationary_stepwise_model(real, rate, range); break;
            default: m = brute::equal_model(n, rate); break;
        }
        return s.silent ? brute::with_silent_apart(m) : m;
    };
    female = side(s.female_model, s.female_rate, s.female_range, s.female_given);
    male = side(s.male_model, s.male_rate, s.male_range, s.male_given);
}

// The frequencies of the tables' systems of three or four alleles.
inline std::vector<double> frequencies(int J) {
    if (J == 3) return {0.2, 0.5, 0.3};
    return {0.15, 0.25, 0.45, 0.15};
}

// A caller's mutation matrix over J alleles: a row keeps its allele with weight 0.7 and spreads 0.3
// over all alleles in proportion to k + 1 + shift.
inline brute::Matrix given_matrix(int J, double shift) {
    brute::Matrix m(J, std::vector<double>(J));
    for (int j = 0; j < J; ++j) {
        double w = 0.0;
        for (int k = 0; k < J; ++k) w += k + 1 + shift;
        for (int k = 0; k < J; ++k) m[j][k] = (j == k ? 0.7 : 0.0) + 0.3 * (k + 1 + shift) / w;
    }
    return m;
}

// Mutation settings by model: -1 none, 0..3 the engine's models (rates 0.05 female and 0.1 male,
// ranges 0.5 and 0.3), 4 a caller's matrix on each side.
inline void set_mutation(SystemSetup& s, int model) {
    if (model < 0) return;
    s.female_model = s.male_model = model;
    s.female_rate = 0.05;
    s.male_rate = 0.1;
    s.female_range = 0.5;
    s.male_range = 0.3;
    if (model == 4) {
        const int J = static_cast<int>(s.p.size());
        s.female_given = given_matrix(J, 0.0);
        s.male_given = given_matrix(J, 2.0);
    }
}

// A system of the tables: J alleles (frequencies(J)), the last silent or not, mutation by model.
inline SystemSetup system_for(int J, bool silent, int model) {
    SystemSetup s;
    s.p = frequencies(J);
    s.silent = silent;
    set_mutation(s, model);
    return s;
}

// A system of the random pedigrees: J = 2..4 alleles, the last silent or not, mutation by model
// on each side (-1 none on both, 4 a caller's matrix), rates 0.05 female and 0.08 male.
inline SystemSetup random_system(int J, bool silent, int female_model, int male_model) {
    SystemSetup s;
    s.p = J == 2 ? std::vector<double>{0.35, 0.65}
                 : J == 3 ? std::vector<double>{0.2, 0.5, 0.3} : std::vector<double>{0.1, 0.4, 0.3, 0.2};
    s.silent = silent;
    if (female_model >= 0) {
        s.female_model = female_model;
        s.male_model = male_model;
        s.female_rate = 0.05;
        s.male_rate = 0.08;
        s.female_range = 0.5;
        s.male_range = 0.3;
        s.female_given = given_matrix(J, 0.5);
        s.male_given = given_matrix(J, 3.0);
    }
    return s;
}

// A system as the allele-level methods take it: the full matrices row by row and a model pointing
// into them and into the setup's frequencies (so the setup must outlive it; never copied).
struct AlleleSystem {
    std::vector<double> female, male;
    allele_model model;

    explicit AlleleSystem(const SystemSetup& s) {
        brute::Matrix f, m;
        full_matrices(s, f, m);
        for (std::size_t j = 0; j < f.size(); ++j) {
            female.insert(female.end(), f[j].begin(), f[j].end());
            male.insert(male.end(), m[j].begin(), m[j].end());
        }
        model.n = static_cast<int>(s.p.size());
        model.frequencies = s.p.data();
        model.female_matrix = female.data();
        model.male_matrix = male.data();
        model.has_silent = s.silent;
        model.silent = s.silent ? model.n - 1 : 0;
    }
    AlleleSystem(const AlleleSystem&) = delete;
    AlleleSystem& operator=(const AlleleSystem&) = delete;
};

inline std::vector<allele_person> allele_persons(const std::vector<brute::Person>& persons) {
    std::vector<allele_person> out;
    for (const brute::Person& p : persons) out.push_back({p.father, p.mother, p.typed, p.a, p.b});
    return out;
}

}  // namespace engine_case
