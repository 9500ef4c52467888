#include "core/engine/peeling_structure.h"

#include <algorithm>

#include "core/engine/person_node.h"

peeling_structure::peeling_structure(const person_list& persons, bool split) : split_(split) {
    root_ = new_cutset();
    branch* b = new_branch();
    b->owner = root_;
    root_->branches.push_back(b);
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
    if (split) split_components(*root_);
}

void peeling_structure::remember_order() {
    remembered_.clear();
    for (const auto& b : branches_) remembered_.push_back(b->elements);
}

void peeling_structure::restore_order() {
    if (remembered_.size() != branches_.size()) return;
    for (std::size_t i = 0; i < branches_.size(); ++i) branches_[i]->elements = remembered_[i];
}

peeling_structure::~peeling_structure() {
    for (const auto& p : persons_)
        if (p->node->element == p.get()) p->node->element = nullptr;
}

branch* peeling_structure::new_branch() {
    branches_.push_back(std::make_unique<branch>());
    return branches_.back().get();
}

cutset* peeling_structure::new_cutset() {
    cutsets_.push_back(std::make_unique<cutset>());
    return cutsets_.back().get();
}

void peeling_structure::split_components(cutset& c) {
    if (c.branches.empty()) return;
    branch* h = c.branches.front();
    while (!h->empty()) {
        branch* n = new_branch();
        n->owner = &c;
        c.branches.insert(c.branches.begin(), n);
        peeling_element* e = h->elements.front();
        h->remove(e);
        n->push_front(e);
        e->collect_from(*h);
    }
    c.branches.erase(std::find(c.branches.begin(), c.branches.end(), h));
    h->owner = nullptr;
}

bool peeling_structure::add_cut_person(pers& p) {
    if (p.owner != nullptr) {
        if (building_ == nullptr) {
            building_ = new_cutset();
            building_branch_ = p.owner;
        } else if (p.owner != building_branch_) {
            return false;
        }
        p.owner->remove(&p);
        building_->cut_persons.insert(building_->cut_persons.begin(), &p);
        p.cut_of = building_;
        return true;
    }
    return building_ != nullptr && p.cut_of == building_;
}

peeling_element* peeling_structure::find_relative_element(const cutset& outer, const branch& q) {
    for (pers* cp : outer.cut_persons) {
        std::vector<pers*> relatives{cp->mother, cp->father};
        relatives.insert(relatives.end(), cp->children.begin(), cp->children.end());
        for (pers* r : relatives)
            if (r != nullptr && r->home() == &q) return r->holder();
    }
    return nullptr;
}

void peeling_structure::close_cut_set() {
    cutset* x = building_;
    branch* q = building_branch_;
    building_ = nullptr;
    building_branch_ = nullptr;
    if (x == nullptr || q == nullptr) return;

    auto move_cut_persons_to = [&](branch* target) {
        const std::vector<pers*> cps = x->cut_persons;
        x->cut_persons.clear();
        for (pers* p : cps) {
            p->cut_of = nullptr;
            target->push_front(p);
        }
    };
    if (q->empty()) {
        move_cut_persons_to(q);
        return;
    }
    cutset* outer = q->owner;
    outer->branches.erase(std::find(outer->branches.begin(), outer->branches.end(), q));
    branch* n = new_branch();
    n->owner = outer;
    outer->branches.insert(outer->branches.begin(), n);
    n->push_front(x);

    // Keep next to the cut set, outside it, whatever of q still reaches the rest of the structure.
    bool moved = false;
    auto move = [&](peeling_element* e) {
        q->remove(e);
        n->push_front(e);
        e->collect_from(*q);
        moved = true;
    };
    if (outer == root_) {
        move(q->elements.front());
    } else {
        while (peeling_element* e = find_relative_element(*outer, *q)) move(e);
    }
    if (!moved || !q->empty()) {
        x->branches.insert(x->branches.begin(), q);
        q->owner = x;
        split_components(*x);
    } else {
        // The person separates nothing: dissolve the cut set, the person goes back in line.
        move_cut_persons_to(n);
        n->remove(x);
        q->owner = nullptr;
    }
}
