#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/engine/engine_code.h"

class pers;

// One person of the engine's person list: a named person, or during a likelihood pass one of the
// current pedigree's extra persons. Links point at other nodes of the same list.
struct person_node {
    pers* element = nullptr;  // the person's element in the current peeling structure; none outside a pass
    std::string id;           // internal id, unique within the engine
    int sex = 0;              // 1 male, 0 female
    person_node* mother = nullptr;
    person_node* father = nullptr;
    std::vector<person_node*> children;  // most recently linked first
};

// The person list: owns its nodes, keeps them in the order added, and finds them by id in
// constant time (a case may hold a hundred thousand persons).
class person_list {
public:
    person_list() = default;
    person_list(const person_list&) = delete;
    person_list& operator=(const person_list&) = delete;

    // Appends a node with no links and returns true. When a node with the id exists nothing is
    // added, false is returned and code becomes BadArgument if its sex differs.
    bool add_node(std::string_view id, int sex, Code& code);

    // Removes the node with that id and sex from the list and from every link to and from it and
    // hands it back; nullptr (code BadArgument) when there is no such node.
    std::unique_ptr<person_node> unlink_node(std::string_view id, int sex, Code& code);

    // Sets child's parent slot of the parent's sex. Returns true when the link was added; false with
    // code untouched when it already existed; false with code BadArgument (unknown id), SamePerson,
    // Cycle (the child is an ancestor of the parent) or ParentTaken otherwise.
    bool link_parent(std::string_view parent_id, std::string_view child_id, Code& code);

    // Removes the link when child's slot of the parent's sex holds the parent; otherwise BadArgument.
    bool unlink_parent(std::string_view parent_id, std::string_view child_id, Code& code);

    person_node* find(std::string_view id) const;
    std::size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    person_node& at(std::size_t i) const { return *nodes_[i]; }
    const std::vector<std::unique_ptr<person_node>>& nodes() const { return nodes_; }
    void clear() {
        by_id_.clear();
        nodes_.clear();
    }

private:
    std::vector<std::unique_ptr<person_node>> nodes_;
    // Every node by its id (the key views the node's own id, which never changes).
    std::unordered_map<std::string_view, person_node*> by_id_;
};

// True when a is b or an ancestor of b (following mother and father links).
bool is_ancestor_or_self(const person_node* a, const person_node* b);
