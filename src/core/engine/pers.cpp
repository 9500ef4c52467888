#include "core/engine/pers.h"

#include "core/engine/branch.h"
#include "core/engine/person_node.h"

pers::pers(person_node* person_node_in) : node(person_node_in), is_male(person_node_in->sex == 1) {}

void pers::reset(person_node* person_node_in) {
    node = person_node_in;
    is_male = person_node_in->sex == 1;
    mother = father = nullptr;
    children.clear();
    typed = false;
    observed_a = observed_b = 0;
    weights = nullptr;
    allele_paternal = allele_maternal = 0;
    busy = false;
    fixed_child_alleles.clear();
    owner = nullptr;
}

void pers::collect_from(branch& source) {
    branch* target = owner;
    if (target == nullptr) return;
    auto pull = [&](pers* relative) {
        if (relative == nullptr || relative->owner != &source) return;
        source.remove(relative);
        target->push_front(relative);
        relative->collect_from(source);
    };
    pull(mother);
    pull(father);
    // Pulling moves elements between branches and never changes a person's children.
    for (pers* c : children) pull(c);
}
