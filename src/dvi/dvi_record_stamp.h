#pragma once
// Stamps of DVI records: what a record's LR, prior and posterior were computed from. A record is
// current only while its numbers still name its persons, family and pedigree AND a stamp of that
// data taken now equals the one taken when the record was made; View, Confirm, Report and Export
// check it before they use a record.
//
// A stamp takes what the computation reads and nothing else: a record made stale by an input that no
// computation reads (the D12S391/vWA theta, say) would have View, Confirm, Report and Export refuse a
// valid result until the user searched again for the same numbers.
//
// A search record's posterior weighs it against every hypothesis of its family, so its stamp covers
// every unidentified person, the whole family (members, their typings with their peak heights,
// every pedigree), the frequency database with its mutation settings and user matrices, theta, the
// search settings that shape the values (quick search, allowed mismatches, number of victims), the
// logistic dropout model where the search weighs a person under dropout, and the observation errors
// where a template marks a direct reference of the missing person. A quick-scan record covers its
// unidentified person, its family member, the number of unidentified persons (its prior), the
// database, theta, the observation errors and the relationship it is scaled against. Persons,
// systems and search settings are hashed member by member (data_hash.h), so a member added to them
// must be taken into the stamp or left out on purpose.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/project/item_list.h"
#include "dvi/dvi_search_settings.h"

class ProjectData;
struct PedigreeRecord;
struct PersonRecord;
struct ReferenceFamily;

// Takes the stamps of the parts every record shares (the database and settings, the unidentified
// persons) once, so that a long list is checked in one pass.
class DviStamper {
public:
    explicit DviStamper(const ProjectData& project);
    std::uint64_t Search(const DviSearchSettings& settings, int family) const;
    std::uint64_t QuickScan(int family, int member, int unidentified) const;
    // The same for persons already looked up (null: not there).
    std::uint64_t QuickScan(const ReferenceFamily* family, const PersonRecord* member,
                            const PersonRecord* unidentified) const;

private:
    const ProjectData& project_;
    std::uint64_t database_ = 0;       // the active database as every likelihood reads it
    std::uint64_t dropout_model_ = 0;  // the logistic dropout model, where the search can read it
    std::uint64_t errors_ = 0;         // typing error, dropout and drop-in of direct references
    double theta_ = -1.0;              // the calculation parameters' theta
    int persons_count_ = 0;
    std::uint64_t persons_hash_ = 0;
};

// The stamp of every search record of family `family` (1-based), searched with `settings`.
std::uint64_t DviSearchStamp(const ProjectData& project, const DviSearchSettings& settings, int family);
// The stamp of a quick-scan record of member `member` of family `family` and unidentified person
// `unidentified` (all 1-based).
std::uint64_t DviQuickScanStamp(const ProjectData& project, int family, int member, int unidentified);

// The names a quick-scan record shows: the member with its family (or " (mixture)"), and the
// unidentified person with the relationship (or " (mixture)").
std::string QuickScanMemberLabel(const PersonRecord& member, const ReferenceFamily& family);
std::string QuickScanPersonLabel(const PersonRecord& person, const std::string& relationship);

// Gives every record its stamp as the data stands now (right after the search that made them).
void StampDviRecords(const ProjectData& project, const DviSearchSettings& settings,
                     std::vector<std::unique_ptr<PedigreeRecord>>& records);
void StampQuickScanRecords(const ProjectData& project, std::vector<std::unique_ptr<PedigreeRecord>>& records);

// True when the record's numbers still name the persons, family and pedigree it was made for, and
// the data and settings it was computed from are unchanged.
bool DviRecordIsCurrent(const ProjectData& project, const PedigreeRecord& record);

// True when every record of the list is current (DviRecordIsCurrent), checked in one pass.
bool DviRecordsAreCurrent(const ProjectData& project, const ItemList<PedigreeRecord>& records);
