#pragma once
// The matches of a familial search, kept compactly, with the settings they were scored with and
// stamps of the profile database and the reference profiles they were found in.
//
// A search of a large database keeps millions of comparisons, so a match holds only what the
// lists show (24 bytes): the two positions, the relationship, the candidate's sex, the LR and the
// three marker counts. The per-marker values are recomputed when a match is viewed.
//
// Positions are 1-based positions in the reference profiles and in the familial-search database
// as they were when the search ran. Whoever removes, moves, merges or edits a person of either
// list must empty the match list (RemoveAll, with kFamilialMatchesClearedNotice to the user); the
// holders of the list also check its stamp (IsCurrentFor), which covers the two lists and all
// else the search read, before following any position or showing any value.

#include <cstdint>
#include <string>
#include <vector>

#include "core/project/blind_match_list.h"
#include "core/project/item_list.h"

class ProjectData;
struct PersonRecord;

// The relationships a familial search scores, in the order the options page offers them.
enum class FamilialRelationship : std::uint8_t {
    ParentChild = 0,
    Siblings = 1,
    HalfSiblings = 2,
    Cousins = 3,
    DoubleCousins = 4,
    DirectMatch = 5,
};
inline constexpr int kFamilialRelationshipCount = 6;

// "Parent-child", "Siblings", "Half-siblings", "Cousins", "Double-cousins", "Direct-match".
const char* FamilialRelationshipName(FamilialRelationship relationship);
// The relationship of an exact name (case included); false for any other text.
bool FamilialRelationshipFromName(const std::string& name, FamilialRelationship& out);

struct FamilialMatch {
    double lr = 1.0;                   // the LR; ln LR when log_scale is set (read through Lr, KeptLog)
    std::uint32_t profile = 0;         // 1-based position in the reference profiles
    std::uint32_t candidate = 0;       // 1-based position in the familial-search database
    std::uint8_t relationship : 7 = 0; // a FamilialRelationship
    std::uint8_t log_scale : 1 = 0;    // the LR lies beyond the double's range: lr holds its ln
    std::uint8_t gender = 1;           // the candidate's sex: 1 male, 2 female
    std::uint16_t excluding = 0;       // markers that speak against the relationship
    std::uint16_t overlapping = 0;     // markers typed in both (the "used" markers)
    std::uint16_t direct_low = 0;      // direct match: markers whose value is below 1

    FamilialRelationship Relationship() const { return static_cast<FamilialRelationship>(relationship); }
    // The LR as a double (inf or 0 beyond the range) and the ln LR kept for it (NaN: none).
    double Lr() const { return log_scale ? std::exp(lr) : lr; }
    double KeptLog() const { return log_scale ? lr : std::nan(""); }
    void SetLr(const LrProduct& product) {
        log_scale = product.InRange() ? 0 : 1;
        lr = log_scale ? product.Log() : product.Value();
    }
};
static_assert(sizeof(FamilialMatch) == 24, "a kept match must stay compact");

// What a search was run with: the search page's copies of the project's settings when it opened,
// and the calculation parameters the pair likelihoods read. The report prints these, not the
// project's settings of the moment, which may have changed since.
struct FamilialSearchSettings {
    std::vector<std::string> relationship_names;  // in the chosen order, as stored
    int versus_code = 1;                          // 1 Unrelated, 4 Siblings, 5 Cousins, 6 2nd cousins
    double threshold = 1.0;                       // kept when the LR is at or above
    double theta = 0.0;
    double typing_error = 0.0;
    double dropout = 0.0;
    double drop_in = 0.0;
    int markers = 0;                              // markers 1..markers of the active database
};

// Everything a familial search's values were computed from: the profile database and the
// reference profiles (DataSetStamp each) and a hash of all else the search reads, its settings
// and the active database (frequencies, minimum frequency, mutation settings and user matrices).
struct FamilialSearchStamp {
    DataSetStamp database;
    DataSetStamp profiles;
    std::uint64_t inputs = 0;
    bool operator==(const FamilialSearchStamp&) const = default;
};
FamilialSearchStamp StampFamilialSearch(const ProjectData& project, const ItemList<PersonRecord>& database,
                                        const ItemList<PersonRecord>& profiles, const FamilialSearchSettings& settings);

// Text for the user when a change to the database or the profiles emptied the match list.
inline constexpr const char* kFamilialMatchesClearedNotice =
    "The familial-search database or the reference profiles have changed; the matches of the last search "
    "were removed because they no longer name the right persons. Run a new search to find the matches of "
    "the current data.";

class FamilialMatchList {
public:
    const std::vector<FamilialMatch>& Matches() const { return matches_; }
    std::vector<FamilialMatch>& Matches() { return matches_; }
    int GetCount() const { return static_cast<int>(matches_.size()); }
    bool IsEmpty() const { return matches_.empty(); }
    // True once a search has filled the list (also with no match), until RemoveAll.
    bool HasSearch() const { return has_search_; }
    const FamilialSearchSettings& Settings() const { return settings_; }
    const FamilialSearchStamp& Stamp() const { return stamp_; }

    // Replaces the matches with those of a search over these lists and settings in the project.
    void Assign(std::vector<FamilialMatch> matches, const ProjectData& project, const ItemList<PersonRecord>& database,
                const ItemList<PersonRecord>& profiles, const FamilialSearchSettings& settings) {
        matches_ = std::move(matches);
        stamp_ = StampFamilialSearch(project, database, profiles, settings);
        settings_ = settings;
        has_search_ = true;
    }
    // No matches and no search. Returns whether it held any match (so the caller can tell the user).
    bool RemoveAll() {
        const bool had = !matches_.empty();
        std::vector<FamilialMatch>().swap(matches_);
        stamp_ = {};
        settings_ = {};
        has_search_ = false;
        return had;
    }
    // True when the list is empty or was made from these two lists and the project as they now are.
    bool IsCurrentFor(const ProjectData& project, const ItemList<PersonRecord>& database,
                      const ItemList<PersonRecord>& profiles) const {
        return matches_.empty() || stamp_ == StampFamilialSearch(project, database, profiles, settings_);
    }

private:
    std::vector<FamilialMatch> matches_;
    FamilialSearchStamp stamp_;
    FamilialSearchSettings settings_;
    bool has_search_ = false;
};
