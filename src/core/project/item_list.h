#pragma once
// ItemList: the owning, doubly linked list behind every table of the project.
//
// Positions are 1-based: position 1 is the first item, 0 means "none". The positions of
// persons, allele systems, alleles and databases in these lists are the indices that the
// records and the engine mirroring use, so order and numbering are part of the data model.
//
// The list owns its items: removing one destroys it, destroying the list destroys them all.
// Beside the links the list keeps its nodes in position order, so that GetCount and GetAt take
// constant time whatever the list's length (a case of 100,000 typed persons is read, typed and
// edited through positions); inserting or removing in the middle moves the later positions, as
// it moves their numbers. Adding and removing keep both in step, and either succeeds whole or
// changes nothing.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template <class T>
struct ItemListNode {
    ItemListNode* next = nullptr;  // null at the last node
    ItemListNode* prev = nullptr;  // null at the first node
    T* item = nullptr;             // owned by the list
};

template <class T>
class ItemList {
public:
    using Node = ItemListNode<T>;

    ItemList() = default;
    ~ItemList() { RemoveAll(); }

    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    ItemList(ItemList&& other) noexcept
        : first_(std::exchange(other.first_, nullptr)),
          last_(std::exchange(other.last_, nullptr)),
          nodes_(std::exchange(other.nodes_, {})) {}
    ItemList& operator=(ItemList&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            first_ = std::exchange(other.first_, nullptr);
            last_ = std::exchange(other.last_, nullptr);
            nodes_ = std::exchange(other.nodes_, {});
        }
        return *this;
    }

    // The item at position n (1-based), or null for 0, a negative position or one past the end.
    T* GetAt(int n) const {
        Node* node = NodeAt(n);
        return node ? node->item : nullptr;
    }

    // Number of items, kept by every insertion and removal.
    int GetCount() const { return static_cast<int>(nodes_.size()); }
    bool IsEmpty() const { return first_ == nullptr; }

    // Adds the item after the last one and takes ownership of it (also when the memory for it
    // runs out: the item is destroyed and std::bad_alloc goes on, the list as it was).
    Node* Append(T* item) { return InsertAt(GetCount() + 1, item); }
    Node* Append(std::unique_ptr<T> item) { return Append(item.release()); }

    // Inserts the item so that it becomes item n and takes ownership of it, as Append does. On an
    // empty list the item becomes the only one whatever n is; n <= 1 makes it the first; n above
    // the count appends.
    Node* InsertAt(int n, T* item) {
        std::unique_ptr<T> owned(item);
        const int count = GetCount();
        const int position = n <= 1 ? 1 : std::min(n, count + 1);
        auto node = std::make_unique<Node>();
        nodes_.insert(nodes_.begin() + (position - 1), node.get());  // the only step that can fail
        Node* at = position <= count ? nodes_[static_cast<std::size_t>(position)] : nullptr;
        node->item = owned.release();
        node->next = at;
        node->prev = at ? at->prev : last_;
        if (node->prev) node->prev->next = node.get(); else first_ = node.get();
        if (at) at->prev = node.get(); else last_ = node.get();
        return node.release();
    }
    Node* InsertAt(int n, std::unique_ptr<T> item) { return InsertAt(n, item.release()); }

    // Unlinks item n and destroys it; a position out of range changes nothing. Returns whether
    // an item was removed.
    bool RemoveAt(int n) {
        std::unique_ptr<T> gone = Release(n);
        return gone != nullptr;
    }

    // Unlinks item n and hands it to the caller (null for a position out of range).
    std::unique_ptr<T> Release(int n) {
        Node* node = NodeAt(n);
        if (node == nullptr) return nullptr;
        nodes_.erase(nodes_.begin() + (n - 1));
        Unlink(node);
        std::unique_ptr<T> item(node->item);
        delete node;
        return item;
    }

    // Moves every item of `other` after the last one, in their order, without touching the items;
    // `other` is left empty.
    void AppendAll(ItemList&& other) {
        if (this == &other || other.first_ == nullptr) return;
        nodes_.insert(nodes_.end(), other.nodes_.begin(), other.nodes_.end());
        std::vector<Node*>().swap(other.nodes_);
        if (last_ != nullptr) {
            last_->next = other.first_;
            other.first_->prev = last_;
        } else {
            first_ = other.first_;
        }
        last_ = other.last_;
        other.first_ = other.last_ = nullptr;
    }

    // Removes the given item (compared by address) if the list holds it; returns its former position or 0.
    int Remove(const T* item) {
        int pos = IndexOf(item);
        if (pos > 0) RemoveAt(pos);
        return pos;
    }

    // Position of the item (compared by address), 0 when the list does not hold it.
    int IndexOf(const T* item) const {
        int pos = 1;
        for (Node* p = first_; p != nullptr; p = p->next, ++pos)
            if (p->item == item) return pos;
        return 0;
    }

    // Destroys every item for which pred(item) is true, keeping the order of the others; returns
    // the number removed.
    template <class Pred>
    int RemoveIf(Pred pred) {
        // The kept nodes move down over the removed ones; should pred throw, the nodes not yet
        // looked at close the gap, so that the positions stay those of the links.
        struct Compaction {
            std::vector<Node*>& nodes;
            std::size_t read = 0;
            std::size_t write = 0;
            ~Compaction() {
                std::copy(nodes.begin() + static_cast<std::ptrdiff_t>(read), nodes.end(),
                          nodes.begin() + static_cast<std::ptrdiff_t>(write));
                nodes.resize(write + (nodes.size() - read));
            }
        } compaction{nodes_};
        int removed = 0;
        for (; compaction.read < nodes_.size(); ++compaction.read) {
            Node* p = nodes_[compaction.read];
            if (pred(*p->item)) {
                Unlink(p);
                delete p->item;
                delete p;
                ++removed;
            } else {
                nodes_[compaction.write++] = p;
            }
        }
        return removed;
    }

    // Destroys every item, from the last to the first; the list can be reused afterwards.
    void RemoveAll() {
        while (last_ != nullptr) {
            Node* node = last_;
            Unlink(node);
            delete node->item;
            delete node;
        }
        std::vector<Node*>().swap(nodes_);
    }

    Node* First() const { return first_; }
    Node* Last() const { return last_; }

    // Iteration over the items in list order (yields references to the records).
    template <class Item, class NodePtr>
    class Iter {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;
        Iter() = default;
        Iter(NodePtr node, NodePtr last) : node_(node), last_(last) {}
        reference operator*() const { return *node_->item; }
        pointer operator->() const { return node_->item; }
        Iter& operator++() { node_ = node_->next; return *this; }
        Iter operator++(int) { Iter t = *this; ++*this; return t; }
        Iter& operator--() { node_ = node_ ? node_->prev : last_; return *this; }
        Iter operator--(int) { Iter t = *this; --*this; return t; }
        bool operator==(const Iter& o) const { return node_ == o.node_; }
        NodePtr node() const { return node_; }
    private:
        NodePtr node_ = nullptr;
        NodePtr last_ = nullptr;
    };
    using iterator = Iter<T, Node*>;
    using const_iterator = Iter<const T, const Node*>;

    iterator begin() { return iterator(first_, last_); }
    iterator end() { return iterator(nullptr, last_); }
    const_iterator begin() const { return const_iterator(first_, last_); }
    const_iterator end() const { return const_iterator(nullptr, last_); }

private:
    Node* NodeAt(int n) const {
        if (n < 1 || n > GetCount()) return nullptr;
        return nodes_[static_cast<std::size_t>(n - 1)];
    }

    // Takes the node out of the links; its position goes with the caller.
    void Unlink(Node* node) {
        if (node->prev) node->prev->next = node->next; else first_ = node->next;
        if (node->next) node->next->prev = node->prev; else last_ = node->prev;
        node->next = node->prev = nullptr;
    }

    Node* first_ = nullptr;
    Node* last_ = nullptr;
    std::vector<Node*> nodes_;  // node of position n at n - 1
};
