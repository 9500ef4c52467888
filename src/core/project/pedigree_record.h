#pragma once
// PedigreeRecord: one alternative pedigree of the case, a DVI reference or template pedigree, or
// one result of a search (DVI, blind-search or familial-search match).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/project/item_list.h"
#include "core/project/person_record.h"
#include "core/project/relation_record.h"

// The simulation's log-likelihood table of one true pedigree: row r holds, for the r-th simulated
// data set with this pedigree true, the natural log-likelihood of every case pedigree (in list
// order) summed over the included allele systems. One block of rows x columns doubles, row-major,
// so a table of a million rows costs no allocation per row.
struct PedigreeSimulationState {
    std::vector<double> log_likelihoods;
    int rows = 0;
    int columns = 0;

    double At(int row, int column) const {
        return log_likelihoods[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                               static_cast<std::size_t>(column)];
    }
    void Clear() {
        std::vector<double>().swap(log_likelihoods);  // gives the memory back
        rows = columns = 0;
    }
};

struct PedigreeRecord {
    explicit PedigreeRecord(std::string pedigree_name);
    PedigreeRecord(std::string pedigree_name, int index_value);
    explicit PedigreeRecord(int index_value);  // empty name
    PedigreeRecord(const PedigreeRecord&) = delete;
    PedigreeRecord& operator=(const PedigreeRecord&) = delete;

    std::string GetName() const { return name; }
    std::string GetMatchName() const { return match_name; }
    std::string GetRelationship() const { return relationship; }

    // n entries in each per-system vector: likelihoods -1.0, LRs 1.0, no system used or excluding.
    void ResetSystemResults(int n);
    // Marks system i (0-based); an index beyond the vectors is ignored.
    void MarkSystemUsed(int i);
    void MarkSystemExcluding(int i);
    int CountUsedSystems() const;
    int CountExcludingSystems() const;

    // which 1: the extra females; any other value: the extra males.
    ItemList<PersonRecord>* GetExtraPersons(int which);
    // Sets the count and refills the list with that many persons named "ExtraFemale"/"ExtraMale".
    void SetExtraFemaleCount(int n);
    void SetExtraMaleCount(int n);
    // One extra female more, placed after the last extra female (position named + F - 1 after the
    // call): every relation position at or above it moves up by one, as the engine's pedigree does.
    void AddExtraFemale(int named_count);
    // Removes extra person `row` (0-based among the extra persons, females first) with every
    // relation that involves it; relation positions above it move down by one.
    void RemoveExtraPerson(int row, int named_count);
    // flag set: the family position; else the unidentified position.
    int GetMatchIndex(bool family) const { return family ? family_position : unidentified_position; }

    std::string name;
    int profile_position = 0;       // reference profile of a familial-search match
    int candidate_position = 0;     // candidate of a familial-search match
    std::string match_name;         // person 2, the candidate or the unidentified person
    std::string hypothesis_name;    // template pedigree of a DVI match
    std::string relationship = "None";
    int direct_match_count = 0;     // systems with LR below 1 in a direct-match pedigree
    int family_position = -1;       // reference family of a DVI match
    int unidentified_position = 0;  // unidentified person of a DVI match
    int template_position = 0;      // template pedigree of a DVI match in its family
    bool confirmed_template = false;
    bool quick_scan_match = false;
    int extra_males = 0;
    int extra_females = 0;
    double ln_likelihood = 0.0;
    double prior = 0.0;
    bool prior_set = false;
    double posterior = 0.0;
    double lr = -1.0;               // -1.0: not computed
    // Natural log of the LR where it was computed from logarithms (the case's Calculate, Scale and
    // the included-systems recomputation, the searches): it holds an LR beyond the range of a
    // double, which `lr` can only show as infinity or 0. Not a number where unknown. Lists and
    // reports write the pair through LrText.
    double ln_lr = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> system_likelihoods;  // -1.0: zero or unusable
    std::vector<double> system_lrs;          // 1.0: not used
    std::vector<double> reference_likelihoods;  // DVI match: per system, the family's reference pedigree
    // DVI match against a direct reference: per system, the direct-match factor that its system LR
    // holds besides Lhyp / Lref; empty without a direct reference.
    std::vector<double> direct_factors;
    // DVI match: ln(1 - posterior), the other hypotheses' and no match's share, from the search's
    // logs (1 - posterior itself has lost the digits of a posterior near 1). Not a number where
    // unknown.
    double ln_other_posterior = std::numeric_limits<double>::quiet_NaN();
    std::vector<bool> excluding_systems;
    std::vector<bool> used_systems;
    ItemList<RelationRecord> relations;
    int match_sex = 0;              // familial-search candidate: 1 male, 2 female
    ItemList<PersonRecord> extra_male_persons;
    ItemList<PersonRecord> extra_female_persons;
    PedigreeSimulationState simulation;
    int index = 0;                  // case pedigree: position in the engine's pedigree set; match: person index
    int systems_used = 0;           // DVI match
    int system_count = 0;           // entries of the per-system vectors
    bool reference = false;         // the reference of the LRs
    std::uint64_t data_stamp = 0;   // DVI match: stamp of the data and settings it was computed from
};
