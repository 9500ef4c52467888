#pragma once
// The bookkeeping of database creation: the allele counts of the markers follow the typed samples
// exactly through removals and edits, and the counts become the frequencies of a new database or
// of the data check's temporary one.
//
// Samples are packed (entries {marker, allele 1, allele 2}); a marker's alleles hold their counts
// in the frequency field and its database size the number of alleles counted.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/project/item_list.h"

class SingleCountLedger;
struct AlleleSystem;
struct PersonRecord;

// Counts one typing: every non-zero allele position once (a homozygous typing twice).
void CountTyping(ItemList<AlleleSystem>& markers, int marker, int allele1, int allele2);
// Takes off what counting a typing added; `single` for a typing the import counted once. No count
// goes below 0 and the marker's observed-allele number drops by what was taken.
void TakeOffTyping(ItemList<AlleleSystem>& markers, int marker, int allele1, int allele2, bool single);

// Removes sample n (1-based) with its counts.
void RemoveTypedSample(ItemList<PersonRecord>& samples, ItemList<AlleleSystem>& markers, SingleCountLedger& ledger,
                       int n);
// Removes marker m: every typing of it goes and later markers' typings move down by one.
void RemoveTypedMarker(ItemList<PersonRecord>& samples, ItemList<AlleleSystem>& markers, SingleCountLedger& ledger,
                       int m);

// Unpacks a sample into its DNA list for the DNA entry, and afterwards packs it again, taking
// off the counts of the typings that went and counting those that came (unchanged typings keep
// what they counted).
struct SampleEditSnapshot {
    std::vector<std::vector<int>> entries;
    std::vector<bool> single;
};
SampleEditSnapshot UnpackForEdit(PersonRecord& sample, const SingleCountLedger& ledger);
void RepackAfterEdit(PersonRecord& sample, const SampleEditSnapshot& before, ItemList<AlleleSystem>& markers,
                     SingleCountLedger& ledger);

// Names of the markers whose counts sum to 0.
std::vector<std::string> MarkersWithoutCounts(const ItemList<AlleleSystem>& markers);

// The allele systems of a new database: every marker with counts, its alleles counted above 0
// with frequency count / total and database size the total. A marker in `edited` keeps the name
// and mutation values set in the allele-system editor; the others get model 1, rate 0, range 0.1
// and second rate 0 for both sexes.
ItemList<AlleleSystem> DatabaseFromCounts(const ItemList<AlleleSystem>& markers,
                                          const std::unordered_set<const AlleleSystem*>& edited);

// The data check's temporary data set: the data check's systems (alleles counted above 0,
// frequency count / observed-allele number, model 5 extended stepwise with rates 0.001, range 0.1,
// second rate 0.00001) and copies of the samples whose positions name those systems' alleles.
struct CheckDataSet {
    ItemList<AlleleSystem> systems;
    ItemList<PersonRecord> samples;
};
CheckDataSet CheckDataFromCounts(const ItemList<AlleleSystem>& markers, const ItemList<PersonRecord>& samples);
