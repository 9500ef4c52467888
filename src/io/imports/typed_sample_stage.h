#pragma once
// Staging of a typed-sample import (database creation). A reader first collects every sample,
// typing and allele count of one file, naming alleles by a per-marker id instead of a position;
// only when the whole file has been read does Commit put it into the sample and marker lists, so
// that a file that stops or is cancelled leaves both lists exactly as they were.
//
// The samples of database creation are packed: each typing is an entry {marker, allele 1,
// allele 2} of 1-based positions, as the familial-search database holds its profiles. A marker's
// alleles hold their counts in the frequency field and the marker's database size holds the
// number of alleles counted (the sum of those counts).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/project/allele_name.h"
#include "core/project/allele_record.h"
#include "core/project/item_list.h"
#include "core/project/packed_typings.h"
#include "io/imports/imported_person_names.h"

struct AlleleSystem;
struct PersonRecord;

// The typings that an import counted once: a pair with one no-allele text is stored as a
// homozygous typing, yet only its one allele text was counted. Removals ask here so that they
// take off exactly what was counted.
class SingleCountLedger {
public:
    void Add(const PersonRecord* sample, int marker);
    bool Contains(const PersonRecord* sample, int marker) const;
    // Forgets one typing, or every typing of a sample.
    void Erase(const PersonRecord* sample, int marker);
    void Erase(const PersonRecord* sample);
    // Marker m was removed: its typings go and those of later markers move down by one.
    void RemoveMarker(int m);
    void Clear() { single_.clear(); }
    std::size_t Size() const;

private:
    std::unordered_map<const PersonRecord*, std::vector<int>> single_;
};

// Where a new allele goes in a marker of typed samples: before the first existing allele that
// sorts after it (numbers compared as numbers when both names read as non-zero numbers, otherwise
// byte-wise as text), else at the end.
bool TypedAlleleSortsAfter(const std::string& existing, const std::string& added);

// Marker names of typed samples compare ignoring letter case, and "Penta E" / "Penta_E" and
// "Penta D" / "Penta_D" name one marker.
std::string TypedMarkerKey(std::string_view name);

class TypedSampleStage {
public:
    TypedSampleStage(ItemList<PersonRecord>& samples, ItemList<AlleleSystem>& markers);
    TypedSampleStage(const TypedSampleStage&) = delete;
    TypedSampleStage& operator=(const TypedSampleStage&) = delete;

    // The 1-based position the named marker has (or will have, when new) in the marker list.
    int MarkerFor(const std::string& name);
    // The same without making a new marker: -1 when the name is not known.
    int FindMarker(const std::string& name) const;

    // The staged sample of a name (one name by SameWrittenName; of two spellings the sample list holds,
    // the one written as the name is that sample: SamplePlaces). A name already in the sample list,
    // or met on an earlier row when rows_are_samples is true (the table: one row per sample), puts
    // the sample in append mode: only markers it has no typing of are added. An empty name gives a
    // sample that is counted but never added. The index stays valid for the life of the stage.
    int SampleFor(const std::string& name, bool rows_are_samples);
    bool IsAppend(int sample) const { return samples_[sample].append; }
    bool IsNew(int sample) const { return samples_[sample].existing == nullptr; }
    void SetSex(int sample, int sex) { samples_[sample].sex = sex; }
    bool HasTyping(int sample, int marker);

    // Adds the pair (a, b) of texts at a marker, counting every text that names an allele; a
    // no-allele text ("*", "-", "0", "x") takes the other's allele. False (nothing added) when
    // both are no-allele texts.
    // An allele text is taken in its held form (HeldAlleleName) unless the marker holds it as it is;
    // a change is noted with the file name and `line`.
    bool AddTyping(int sample, int marker, std::string_view a, std::string_view b, int line = 0);
    void SetFileName(std::string file_name) { file_name_ = std::move(file_name); }
    // The allele names taken in another form than read.
    const AlleleNameChanges& NameChanges() const { return name_changes_; }

    // Number of samples in append mode (for the one notice per file).
    int AppendedSamples() const;

    // Applies the stage: new markers that got a typing appended (a column that typed no sample
    // adds no empty marker), new alleles placed (stored positions moved with
    // them), counts added, typings appended to existing samples, new named samples appended
    // (packed). Typings counted once are noted in the ledger when one is given. False, and nothing
    // changed, when a marker or allele position would exceed what a packed typing can store.
    [[nodiscard]] bool Commit(SingleCountLedger* ledger);
    bool FitsPackedForm() const;

private:
    struct Marker {
        int position = 0;                         // 1-based in the marker list
        std::string name;                         // for a new marker
        AlleleSystem* existing = nullptr;         // null for a new marker
        bool ids_ready = false;
        std::unordered_map<std::string, int> ids; // allele name ignoring letter case -> id (1-based)
        std::unordered_map<std::string, int> exact_ids;  // the same as written, for an older marker holding
                                                         // one name in two letter cases
        std::vector<std::string> existing_names;  // the names of ids 1 ... existing_count
        std::vector<std::string> new_alleles;     // ids existing_count + 1 ... in order met
        int existing_count = 0;                   // alleles the marker held before the stage
        std::vector<std::int64_t> added;          // count added per id (index id - 1)
    };
    // A new marker's position once the untyped new markers before it are left out; 0 for an
    // untyped new marker, which is not added.
    std::unordered_map<int, int> FinalNewPositions() const;
    struct Typing {
        int marker = 0;  // 1-based position
        int id1 = 0;
        int id2 = 0;
        bool single = false;
    };
    struct Sample {
        PersonRecord* existing = nullptr;
        std::string name;
        int sex = 0;
        bool append = false;
        std::vector<Typing> typings;
        // Markers typed, staged or stored, for the append checks; filled when first asked.
        std::unordered_set<int> typed;
        bool typed_ready = false;
    };

    Marker& MarkerAt(int position);
    void PrepareIds(Marker& marker);
    int AlleleId(Marker& marker, std::string_view text, int line);

    ItemList<PersonRecord>& sample_list_;
    ItemList<AlleleSystem>& marker_list_;
    int marker_count_ = 0;                                  // before the stage
    int new_marker_count_ = 0;
    std::vector<AlleleSystem*> listed_markers_;             // the marker list by position - 1
    std::vector<Marker> markers_;                           // touched markers
    std::unordered_map<int, std::size_t> marker_index_;     // position -> index in markers_
    std::unordered_map<std::string, int> marker_keys_;      // key -> position
    std::vector<Sample> samples_;
    // The samples of the list by their names, as the familial-search database's profiles are named (as
    // written; a name written with an accent apart is the same sample), and where each name read goes.
    ImportedNames listed_;
    SamplePlaces places_;
    std::vector<int> staged_at_;  // by place: the index in samples_, -1 while none
    std::string file_name_;
    AlleleNameChanges name_changes_;
};
