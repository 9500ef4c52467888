#pragma once
// The matches of a blind search, kept compactly, with a stamp of the data set they were found in.
//
// A scan over a large data set keeps tens of millions of pairs, so a match holds only what
// cannot be recomputed cheaply: the two persons' positions, the relationship and the LR
// (16 bytes). Names are read from the data set and the per-marker values recomputed when a match
// is viewed or reported.
//
// Positions are 1-based positions in the data set the list was made from. A list is only
// meaningful over that data set as it was, and its values only while everything else the scan
// read is unchanged: one stamp records which list, what it held and all the scan read besides
// (the recipe and the active database), and the holders of the list check it (IsCurrentFor)
// before following any position or showing any value.

#include <cstdint>
#include <string>
#include <vector>

#include "core/project/item_list.h"
#include "core/project/lr_value.h"

class ProjectData;
struct PersonRecord;

// The relationships blind search scores, in the order its options dialog lists them.
enum class BlindRelationship : std::uint8_t {
    ParentChild = 0,
    Siblings = 1,
    HalfSiblings = 2,
    DirectMatch = 3,
    Cousins = 4,
    SecondCousins = 5,
};
inline constexpr int kBlindRelationshipCount = 6;

// "Parent-Child", "Siblings", "Half-siblings", "Direct-match", "Cousins", "2nd Cousins".
const char* BlindRelationshipName(BlindRelationship relationship);
// The relationship of an exact name (case included); false for any other text.
bool BlindRelationshipFromName(const std::string& name, BlindRelationship& out);

struct BlindMatch {
    double lr = 1.0;                  // the LR; ln LR when log_scale is set (read through Lr, KeptLog)
    std::uint32_t person1 = 0;        // 1-based, the earlier person of the pair
    std::uint32_t person2 : 28 = 0;   // 1-based, always above person1
    std::uint32_t kind : 3 = 0;       // a BlindRelationship
    std::uint32_t log_scale : 1 = 0;  // the LR lies beyond the double's range: lr holds its ln

    BlindRelationship Relationship() const { return static_cast<BlindRelationship>(kind); }
    void SetRelationship(BlindRelationship r) { kind = static_cast<std::uint32_t>(r); }
    // The LR as a double (inf or 0 beyond the range) and the ln LR kept for it (NaN: none).
    double Lr() const { return log_scale ? std::exp(lr) : lr; }
    double KeptLog() const { return log_scale ? lr : std::nan(""); }
    void SetLr(const LrProduct& product) {
        log_scale = product.InRange() ? 0 : 1;
        lr = log_scale ? product.Log() : product.Value();
    }
};
static_assert(sizeof(BlindMatch) == 16, "a kept match must stay compact");

// Largest data set a match can address.
inline constexpr std::uint32_t kMaxBlindDataSet = (1u << 28) - 1;

// What a data set held when its matches were made: which list, how many persons, and a hash of
// every person's name, sex and typings.
struct DataSetStamp {
    const void* list = nullptr;
    int count = 0;
    std::uint64_t hash = 0;
    bool operator==(const DataSetStamp&) const = default;
};
DataSetStamp StampDataSet(const ItemList<PersonRecord>& data_set);

// What a list's matches were scored with, so that a match viewed or reported later is recomputed
// with the same values.
struct BlindSearchRecipe {
    int versus_code = 1;
    int markers = 0;
    double theta = 0.0;
    double typing_error = 0.0;
    double dropout = 0.0;
    double drop_in = 0.0;
};

// Everything a blind search's values were computed from: the data set (DataSetStamp) and a hash of
// all else the scan reads, the recipe and the active database (frequencies, minimum frequency,
// mutation settings and user matrices), so that a list is current only while View would
// recompute the values it shows.
struct BlindSearchStamp {
    DataSetStamp data_set;
    std::uint64_t inputs = 0;
    bool operator==(const BlindSearchStamp&) const = default;
};
BlindSearchStamp StampBlindSearch(const ProjectData& project, const ItemList<PersonRecord>& data_set,
                                  const BlindSearchRecipe& recipe);

class BlindMatchList {
public:
    const std::vector<BlindMatch>& Matches() const { return matches_; }
    std::vector<BlindMatch>& Matches() { return matches_; }
    int GetCount() const { return static_cast<int>(matches_.size()); }
    bool IsEmpty() const { return matches_.empty(); }
    const BlindSearchStamp& Stamp() const { return stamp_; }
    const BlindSearchRecipe& Recipe() const { return recipe_; }

    // Replaces the matches and records what they were computed from (StampBlindSearch).
    void Assign(std::vector<BlindMatch> matches, const BlindSearchStamp& stamp, const BlindSearchRecipe& recipe) {
        matches_ = std::move(matches);
        stamp_ = stamp;
        recipe_ = recipe;
    }
    // The data set changed in a way the list was brought in line with (a merge): its new stamp.
    void Restamp(const DataSetStamp& data_set) { stamp_.data_set = data_set; }
    // No matches, and no data set.
    void RemoveAll() {
        matches_.clear();
        matches_.shrink_to_fit();
        stamp_ = {};
        recipe_ = {};
    }
    // True when the list is empty or was made from this data set and the project as they now are.
    bool IsCurrentFor(const ProjectData& project, const ItemList<PersonRecord>& data_set) const {
        return matches_.empty() || stamp_ == StampBlindSearch(project, data_set, recipe_);
    }

private:
    std::vector<BlindMatch> matches_;
    BlindSearchStamp stamp_;
    BlindSearchRecipe recipe_;
};
