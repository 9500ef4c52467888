#include "core/engine/peeling_structure.h"

#include <algorithm>

#include "core/engine/person_node.h"

peeling_structure::peeling_structure(const person_list& persons, bool split) : split_(split) { build(persons); }

void peeling_structure::rebuild(const person_list& persons, bool split) {
    release();
    split_ = split;
    build(persons);
}

void peeling_structure::build(const person_list& persons) {
    branch* b = new_branch();
    roots_.push_back(b);
    for (const auto& node : persons.nodes()) {
        if (used_persons_ == persons_.size()) persons_.push_back(std::make_unique<pers>(node.get()));
        pers* p = persons_[used_persons_].get();
        p->reset(node.get());
        ++used_persons_;
        node->element = p;
        b->push_front(p);
    }
    for (std::size_t i = 0; i < used_persons_; ++i) {
        pers* p = persons_[i].get();
        const person_node* n = p->node;
        if (n->mother != nullptr) p->mother = n->mother->element;
        if (n->father != nullptr) p->father = n->father->element;
        for (const person_node* c : n->children)
            if (c->element != nullptr) p->children.push_back(c->element);
    }
    if (split_) split_components();
}

void peeling_structure::release() {
    for (std::size_t i = 0; i < used_persons_; ++i) {
        pers* p = persons_[i].get();
        if (p->node != nullptr && p->node->element == p) p->node->element = nullptr;
        p->node = nullptr;
    }
    used_persons_ = 0;
    used_branches_ = 0;
    roots_.clear();
    order_remembered_ = false;
}

void peeling_structure::remember_order() {
    if (remembered_.size() < used_branches_) remembered_.resize(used_branches_);
    for (std::size_t i = 0; i < used_branches_; ++i) remembered_[i] = branches_[i]->elements;
    order_remembered_ = true;
}

void peeling_structure::restore_order() {
    if (!order_remembered_) return;
    for (std::size_t i = 0; i < used_branches_; ++i) branches_[i]->elements = remembered_[i];
}

void peeling_structure::clear_observations() {
    for (branch* b : roots_) b->clear_observations();
}

peeling_structure::~peeling_structure() { release(); }

branch* peeling_structure::new_branch() {
    if (used_branches_ == branches_.size()) branches_.push_back(std::make_unique<branch>());
    branch* b = branches_[used_branches_].get();
    b->elements.clear();
    ++used_branches_;
    return b;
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
