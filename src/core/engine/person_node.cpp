#include "core/engine/person_node.h"

#include <algorithm>
#include <iterator>

namespace {

void erase_child(person_node* parent, person_node* child) {
    if (parent == nullptr) return;
    auto& c = parent->children;
    c.erase(std::remove(c.begin(), c.end(), child), c.end());
}

}  // namespace

bool is_ancestor_or_self(const person_node* a, const person_node* b) {
    if (b == nullptr) return false;
    if (a == b) return true;
    return is_ancestor_or_self(a, b->father) || is_ancestor_or_self(a, b->mother);
}

person_node* person_list::find(std::string_view id) const {
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

bool person_list::add_node(std::string_view id, int sex, Code& code) {
    if (const person_node* existing = find(id)) {
        if (existing->sex != sex) code = Code::BadArgument;
        return false;
    }
    auto node = std::make_unique<person_node>();
    node->id = std::string(id);
    node->sex = sex;
    person_node* added = node.get();
    nodes_.push_back(std::move(node));
    try {
        by_id_.emplace(added->id, added);
    } catch (...) {
        nodes_.pop_back();
        throw;
    }
    return true;
}

std::unique_ptr<person_node> person_list::unlink_node(std::string_view id, int sex, Code& code) {
    person_node* found = find(id);
    if (found == nullptr || found->sex != sex) {
        code = Code::BadArgument;
        return nullptr;
    }
    // Usually one of the last added: a pass's extra persons go again in the order they came.
    const auto it = std::find_if(nodes_.rbegin(), nodes_.rend(), [&](const auto& n) { return n.get() == found; });
    std::unique_ptr<person_node> node = std::move(*it);
    nodes_.erase(std::next(it).base());
    by_id_.erase(node->id);
    erase_child(node->mother, node.get());
    erase_child(node->father, node.get());
    for (person_node* child : node->children) {
        if (child->father == node.get()) child->father = nullptr;
        if (child->mother == node.get()) child->mother = nullptr;
    }
    node->children.clear();
    node->mother = node->father = nullptr;
    return node;
}

bool person_list::link_parent(std::string_view parent_id, std::string_view child_id, Code& code) {
    person_node* parent = find(parent_id);
    person_node* child = find(child_id);
    if (parent == nullptr || child == nullptr) {
        code = Code::BadArgument;
        return false;
    }
    if (parent == child) {
        code = Code::SamePerson;
        return false;
    }
    if (is_ancestor_or_self(child, parent->father) || is_ancestor_or_self(child, parent->mother)) {
        code = Code::Cycle;
        return false;
    }
    person_node*& slot = parent->sex == 1 ? child->father : child->mother;
    if (slot == parent) return false;
    if (slot != nullptr) {
        code = Code::ParentTaken;
        return false;
    }
    // The insertion may allocate; the slot is set only once it has succeeded.
    parent->children.insert(parent->children.begin(), child);
    slot = parent;
    return true;
}

bool person_list::unlink_parent(std::string_view parent_id, std::string_view child_id, Code& code) {
    person_node* parent = find(parent_id);
    person_node* child = find(child_id);
    if (parent == nullptr || child == nullptr) {
        code = Code::BadArgument;
        return false;
    }
    person_node*& slot = parent->sex == 1 ? child->father : child->mother;
    if (slot != parent) {
        code = Code::BadArgument;
        return false;
    }
    slot = nullptr;
    erase_child(parent, child);
    return true;
}
