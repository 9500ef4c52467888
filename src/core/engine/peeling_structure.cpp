#include "core/engine/peeling_structure.h"

#include <algorithm>

#include "core/engine/person_node.h"

peeling_structure::peeling_structure(const person_list& persons, bool split) : split_(split) {
    branch* b = new_branch();
    roots_.push_back(b);
    for (const auto& node : persons.nodes()) {
        persons_.push_back(std::make_unique<pers>(node.get()));
        node->element = persons_.back().get();
        b->push_front(persons_.back().get());
    }
    for (const auto& p : persons_) {
        const person_node* n = p->node;
        if (n->mother != nullptr) p->mother = n->mother->element;
        if (n->father != nullptr) p->father = n->father->element;
        for (const person_node* c : n->children)
            if (c->element != nullptr) p->children.push_back(c->element);
    }
    if (split) split_components();
}

void peeling_structure::remember_order() {
    remembered_.clear();
    for (const auto& b : branches_) remembered_.push_back(b->elements);
}

void peeling_structure::restore_order() {
    if (remembered_.size() != branches_.size()) return;
    for (std::size_t i = 0; i < branches_.size(); ++i) branches_[i]->elements = remembered_[i];
}

void peeling_structure::clear_observations() {
    for (branch* b : roots_) b->clear_observations();
}

peeling_structure::~peeling_structure() {
    for (const auto& p : persons_)
        if (p->node->element == p.get()) p->node->element = nullptr;
}

branch* peeling_structure::new_branch() {
    branches_.push_back(std::make_unique<branch>());
    return branches_.back().get();
}

// Each component in a branch of its own, the one found last first.
void peeling_structure::split_components() {
    if (roots_.empty()) return;
    branch* h = roots_.front();
    while (!h->empty()) {
        branch* n = new_branch();
        roots_.insert(roots_.begin(), n);
        peeling_element* e = h->elements.front();
        h->remove(e);
        n->push_front(e);
        e->collect_from(*h);
    }
    roots_.erase(std::find(roots_.begin(), roots_.end(), h));
}
