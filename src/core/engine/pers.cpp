#include "core/engine/pers.h"

#include "core/engine/branch.h"
#include "core/engine/person_node.h"

pers::pers(person_node* person_node_in) : node(person_node_in), is_male(person_node_in->sex == 1) {}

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
    // Copy: pulling may not change this list, but keep the walk independent of it anyway.
    const std::vector<pers*> kids = children;
    for (pers* c : kids) pull(c);
}
