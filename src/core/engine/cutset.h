#pragma once

#include <vector>

#include "core/engine/peeling_element.h"

class pers;

// Largest memo table of a cut set: n^(2k) entries for k cut persons and n working alleles.
constexpr int kMaxMemoEntries = 32767;

// An element that fixes the genotypes of its cut persons and multiplies the values of its own
// branches, which meet the rest of the structure only through those persons; the product is
// memoised per cut-person genotype. The outermost cut set (the root) has no cut persons.
class cutset final : public peeling_element {
public:
    std::vector<branch*> branches;
    std::vector<pers*> cut_persons;
    // memo: product of the branches given the cut persons' genotypes coded by the index; -1 until computed.
    std::vector<double> memo;

    void collect_from(branch& source) override;
    bool prepare(int n) override;
    void release() override;
    void clear_observations() override;
    double execute(system_context& ctx, const branch& owner_branch, std::size_t index) override;
    void reorder() override;
    bool is_typed() const override { return false; }

    // memo[index] (computed on first use) times the rest of the branch after this cut set.
    double value(system_context& ctx, const branch& owner_branch, std::size_t index, std::size_t memo_index);
};
