#pragma once
// ItemList: the owning, doubly linked list behind every table of the project.
//
// Positions are 1-based: position 1 is the first item, 0 means "none". The positions of
// persons, allele systems, alleles and databases in these lists are the indices that the
// records and the engine mirroring use, so order and numbering are part of the data model.
//
// The list owns its items: removing one destroys it, destroying the list destroys them all.
// The head keeps the count, so GetCount takes constant time. Positional access walks the list;
// loops over a whole list use the iterators (range-for) instead of GetAt(i) in a loop, which
// would take quadratic time over the large profile lists of the searches.

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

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
          count_(std::exchange(other.count_, 0)) {}
    ItemList& operator=(ItemList&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            first_ = std::exchange(other.first_, nullptr);
            last_ = std::exchange(other.last_, nullptr);
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }

    // The item at position n (1-based), or null for 0, a negative position or one past the end.
    T* GetAt(int n) const {
        Node* node = NodeAt(n);
        return node ? node->item : nullptr;
    }

    // Number of items, kept by every insertion and removal.
    int GetCount() const { return count_; }
    bool IsEmpty() const { return first_ == nullptr; }

    // Adds the item after the last one and takes ownership of it.
    Node* Append(T* item) {
        Node* node = new Node;
        node->item = item;
        node->prev = last_;
        if (last_) last_->next = node; else first_ = node;
        last_ = node;
        ++count_;
        return node;
    }
    Node* Append(std::unique_ptr<T> item) { return Append(item.release()); }

    // Inserts the item so that it becomes item n and takes ownership of it. On an empty list the
    // item becomes the only one whatever n is; n <= 1 makes it the first; n above the count appends.
    Node* InsertAt(int n, T* item) {
        if (first_ == nullptr || n > count_) return Append(item);
        Node* at = n <= 1 ? first_ : NodeAt(n);
        Node* node = new Node;
        node->item = item;
        node->next = at;
        node->prev = at->prev;
        if (at->prev) at->prev->next = node; else first_ = node;
        at->prev = node;
        ++count_;
        return node;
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
        Unlink(node);
        std::unique_ptr<T> item(node->item);
        delete node;
        return item;
    }

    // Moves every item of `other` after the last one, in their order, without touching the items;
    // `other` is left empty.
    void AppendAll(ItemList&& other) {
        if (this == &other || other.first_ == nullptr) return;
        if (last_ != nullptr) {
            last_->next = other.first_;
            other.first_->prev = last_;
        } else {
            first_ = other.first_;
        }
        last_ = other.last_;
        count_ += other.count_;
        other.first_ = other.last_ = nullptr;
        other.count_ = 0;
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
        int removed = 0;
        for (Node* p = first_; p != nullptr;) {
            Node* next = p->next;
            if (pred(*p->item)) {
                Unlink(p);
                delete p->item;
                delete p;
                ++removed;
            }
            p = next;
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
        count_ = 0;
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
        if (n < 1 || n > count_) return nullptr;
        Node* p = first_;
        for (int i = 1; i < n && p != nullptr; ++i) p = p->next;
        return p;
    }

    void Unlink(Node* node) {
        if (node->prev) node->prev->next = node->next; else first_ = node->next;
        if (node->next) node->next->prev = node->prev; else last_ = node->prev;
        node->next = node->prev = nullptr;
        --count_;
    }

    Node* first_ = nullptr;
    Node* last_ = nullptr;
    int count_ = 0;
};
