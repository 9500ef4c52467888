#pragma once

#include <vector>

#include "core/engine/peeling_element.h"

struct person_node;

// One person inside a peeling structure: the person's links translated to the structure's own
// elements, the observed genotype of the system being evaluated, and the genotype being tried.
class pers final : public peeling_element {
public:
    explicit pers(person_node* person_node_in);
    // As newly made for this person, keeping the storage of its lists.
    void reset(person_node* person_node_in);

    person_node* node;
    bool is_male;
    pers* mother = nullptr;
    pers* father = nullptr;
    std::vector<pers*> children;  // children through this person's own parent slot

    bool typed = false;
    int observed_a = 0;  // working alleles of the observed genotype
    int observed_b = 0;
    const double* weights = nullptr;  // an uncertain observation: n x n weights over ordered pairs
    int allele_paternal = 0;  // genotype currently tried by the enumeration
    int allele_maternal = 0;
    bool busy = false;  // 1 while the genotype is fixed by a running enumeration
    std::vector<int> fixed_child_alleles;  // scratch of the enumeration: alleles the fixed children got from this person

    void collect_from(branch& source) override;
    void clear_observations() override {
        typed = false;
        weights = nullptr;
    }
    double execute(system_context& ctx, const branch& owner_branch, std::size_t index) override;
    bool is_typed() const override { return typed; }
};
