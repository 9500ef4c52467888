#pragma once
// PackedTypings: the typings of one packed person (a familial-search database element) in one
// flat block of 16-bit values, laid out per typing as {system, allele count, alleles...}.
//
// A database holds up to millions of persons, so a typing costs a few 16-bit values in one heap
// block per person instead of a heap vector of its own. System and allele positions are list
// positions (0 = no allele); a value outside 0..kMaxValue, or more than kMaxValue alleles in one
// typing, cannot be stored and is refused, never cut down to a different position.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

class PackedTypings {
public:
    using Value = std::uint16_t;
    static constexpr int kMaxValue = 0xFFFF;
    static constexpr bool Fits(long long v) { return v >= 0 && v <= kMaxValue; }

    // One stored typing, read in place. Indexed like the {system, alleles...} form: [0] is the
    // system, [1] to [size() - 1] the allele positions.
    class Entry {
    public:
        explicit Entry(const Value* at) : at_(at) {}
        int system() const { return at_[0]; }
        std::size_t allele_count() const { return at_[1]; }
        std::span<const Value> alleles() const { return {at_ + 2, allele_count()}; }
        std::size_t size() const { return 1 + allele_count(); }
        int operator[](std::size_t i) const { return i == 0 ? system() : at_[1 + i]; }
        std::vector<int> ToVector() const;  // {system, alleles...}

    private:
        const Value* at_;
    };

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        Iterator() = default;
        explicit Iterator(const Value* at) : at_(at) {}
        Entry operator*() const { return Entry(at_); }
        Iterator& operator++() {
            at_ += 2 + at_[1];
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const Value* at_ = nullptr;
    };

    Iterator begin() const { return Iterator(values_.data()); }
    Iterator end() const { return Iterator(values_.data() + values_.size()); }

    bool empty() const { return values_.empty(); }
    std::size_t size() const;  // number of typings (a walk over the block)
    void clear() { values_.clear(); }
    // Room for this many typings of `alleles_each` alleles, on top of what is stored.
    void reserve(std::size_t typings, std::size_t alleles_each = 2) {
        values_.reserve(values_.size() + typings * (2 + alleles_each));
    }

    // Adds a typing after the last one. False, and nothing stored, when a value does not fit.
    [[nodiscard]] bool Append(int system, std::span<const int> alleles);
    // The same from the {system, alleles...} form; an entry without a system is refused.
    [[nodiscard]] bool Append(std::span<const int> entry);
    // Replaces every typing with those given, or, when one of them cannot be stored, changes nothing.
    [[nodiscard]] bool Assign(const std::vector<std::vector<int>>& entries);
    std::vector<std::vector<int>> ToVectors() const;

    // Rewrites the typings in place, in order: keep(entry) sees each typing as {system, alleles...}
    // in a writable buffer, may change its values and returns false to drop it. A typing whose new
    // values cannot be stored is dropped as well. Returns the number of typings dropped.
    template <class Keep>
    std::size_t Rewrite(Keep&& keep);

    // Bytes of the heap block (its capacity), for memory figures.
    std::size_t HeapBytes() const { return values_.capacity() * sizeof(Value); }

    bool operator==(const PackedTypings&) const = default;

private:
    std::vector<Value> values_;
};

template <class Keep>
std::size_t PackedTypings::Rewrite(Keep&& keep) {
    // Typings of up to 15 alleles (all but large mixtures) go through a buffer on the stack: a
    // database switch rewrites every person's typings.
    constexpr std::size_t kInline = 16;
    int local[kInline];
    std::vector<int> spill;
    std::size_t dropped = 0;
    std::size_t write = 0;
    const std::size_t stored = values_.size();
    for (std::size_t read = 0; read < stored;) {
        const std::size_t count = values_[read + 1];
        int* buffer = local;
        if (count + 1 > kInline) {
            spill.resize(count + 1);
            buffer = spill.data();
        }
        buffer[0] = values_[read];
        for (std::size_t k = 0; k < count; ++k) buffer[1 + k] = values_[read + 2 + k];
        read += 2 + count;
        bool kept = keep(std::span<int>(buffer, count + 1));
        for (std::size_t i = 0; kept && i <= count; ++i) kept = Fits(buffer[i]);
        if (!kept) {
            ++dropped;
            continue;
        }
        // The write position never passes the read position: a typing keeps its length.
        values_[write] = static_cast<Value>(buffer[0]);
        values_[write + 1] = static_cast<Value>(count);
        for (std::size_t k = 0; k < count; ++k) values_[write + 2 + k] = static_cast<Value>(buffer[1 + k]);
        write += 2 + count;
    }
    values_.resize(write);
    return dropped;
}
