#include "core/engine/pers.h"

#include "core/engine/branch.h"
#include "core/engine/cutset.h"
#include "core/engine/person_node.h"

pers::pers(person_node* person_node_in) : node(person_node_in), is_male(person_node_in->sex == 1) {}

branch* pers::home() const {
    if (owner != nullptr) return owner;
    return cut_of != nullptr ? cut_of->owner : nullptr;
}

peeling_element* pers::holder() {
    if (cut_of != nullptr) return cut_of;
    return this;
}

void pers::collect_from(branch& source) {
    branch* target = home();
    if (target == nullptr) return;
    const cutset* enclosing = target->owner;
    auto pull = [&](pers* relative) {
        if (relative == nullptr) return;
        if (relative->cut_of != nullptr && relative->cut_of == enclosing) return;
        if (relative->home() != &source) return;
        peeling_element* e = relative->holder();
        source.remove(e);
        target->push_front(e);
        e->collect_from(source);
    };
    pull(mother);
    pull(father);
    // Copy: pulling may not change this list, but keep the walk independent of it anyway.
    const std::vector<pers*> kids = children;
    for (pers* c : kids) pull(c);
}
