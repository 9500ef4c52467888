#include "dvi/dvi_record_stamp.h"

#include <map>
#include <vector>

#include "core/project/data_hash.h"
#include "core/project/project_data.h"
#include "search/blind_scan.h"

namespace {

void HashMatrix(DataHasher& hasher, const SharedMatrix& matrix) {
    if (!matrix) {
        hasher.Int(-1);
        return;
    }
    hasher.Int(matrix->Size());
    for (int r = 0; r < matrix->Size(); ++r)
        for (int c = 0; c < matrix->Size(); ++c) hasher.Double(matrix->At(r, c));
}

// The database (alleles, frequencies, mutation models and rates) as the searches stamp it, plus
// what only the DVI module reads: per-system dropout, user mutation matrices, the calculation
// parameters and the logistic dropout model.
void HashModel(DataHasher& hasher, const ProjectData& project) {
    hasher.Int(static_cast<long long>(HashActiveDatabase(project)));
    if (const ItemList<AlleleSystem>* systems = project.GetActiveSystems())
        for (const AlleleSystem& system : *systems) {
            hasher.Double(system.dropout_probability);
            HashMatrix(hasher, system.female_matrix);
            HashMatrix(hasher, system.male_matrix);
        }
    if (const CalculationParameters* p = project.GetParameters())
        for (double v : {p->theta, p->theta_d12_vwa, p->typing_error, p->dropout, p->drop_in}) hasher.Double(v);
    hasher.Int(project.logistic_dropout ? 1 : 0);
    hasher.Double(project.beta0);
    hasher.Double(project.beta1);
}

void HashFamily(DataHasher& hasher, const ReferenceFamily& family) {
    hasher.Text(family.name);
    hasher.Int(family.persons.GetCount());
    for (const PersonRecord& member : family.persons) HashPerson(hasher, member);
    hasher.Int(family.pedigrees.GetCount());
    for (const PedigreeRecord& pedigree : family.pedigrees) {
        hasher.Text(pedigree.name);
        hasher.Int(pedigree.extra_females);
        hasher.Int(pedigree.extra_males);
        hasher.Int(pedigree.confirmed_template ? 1 : 0);
        for (const RelationRecord& r : pedigree.relations) {
            hasher.Int(r.parent);
            hasher.Int(r.child);
            hasher.Int(r.direct);
        }
    }
}

}  // namespace

DviStamper::DviStamper(const ProjectData& project) : project_(project) {
    DataHasher model;
    HashModel(model, project);
    model_ = model.h;
    const DataSetStamp persons = StampDataSet(project.unidentified_persons);
    persons_count_ = persons.count;
    persons_hash_ = persons.hash;
}

std::uint64_t DviStamper::Search(const DviSearchSettings& settings, int family) const {
    DataHasher hasher;
    hasher.Int(1);  // a search record
    hasher.Int(static_cast<long long>(model_));
    hasher.Int(settings.quick ? 1 : 0);
    hasher.Int(settings.allowed_mismatches);
    hasher.Int(settings.case_size);
    hasher.Double(settings.theta);
    hasher.Int(persons_count_);
    hasher.Int(static_cast<long long>(persons_hash_));
    if (const ReferenceFamily* f = project_.reference_families.GetAt(family))
        HashFamily(hasher, *f);
    else
        hasher.Int(-1);
    return hasher.h;
}

std::uint64_t DviStamper::QuickScan(int family, int member, int unidentified) const {
    const ReferenceFamily* f = project_.reference_families.GetAt(family);
    return QuickScan(f, f ? f->persons.GetAt(member) : nullptr, project_.unidentified_persons.GetAt(unidentified));
}

std::uint64_t DviStamper::QuickScan(const ReferenceFamily* f, const PersonRecord* m, const PersonRecord* u) const {
    DataHasher hasher;
    hasher.Int(2);  // a quick-scan record
    hasher.Int(static_cast<long long>(model_));
    hasher.Int(project_.versus_code);
    hasher.Int(persons_count_);
    if (f == nullptr || m == nullptr || u == nullptr) return hasher.h ^ 1;
    hasher.Text(f->name);
    HashPerson(hasher, *m);
    HashPerson(hasher, *u);
    return hasher.h;
}

std::uint64_t DviSearchStamp(const ProjectData& project, const DviSearchSettings& settings, int family) {
    return DviStamper(project).Search(settings, family);
}

std::uint64_t DviQuickScanStamp(const ProjectData& project, int family, int member, int unidentified) {
    return DviStamper(project).QuickScan(family, member, unidentified);
}

std::string QuickScanMemberLabel(const PersonRecord& member, const ReferenceFamily& family) {
    return member.name + (member.IsMixture() ? " (mixture)" : " (" + family.name + ")");
}

std::string QuickScanPersonLabel(const PersonRecord& person, const std::string& relationship) {
    return person.name + (person.IsMixture() ? " (mixture)" : " (" + relationship + ")");
}

void StampDviRecords(const ProjectData& project, const DviSearchSettings& settings,
                     std::vector<std::unique_ptr<PedigreeRecord>>& records) {
    const DviStamper stamper(project);
    std::map<int, std::uint64_t> by_family;
    for (auto& record : records) {
        auto [it, added] = by_family.try_emplace(record->family_position, 0);
        if (added) it->second = stamper.Search(settings, record->family_position);
        record->data_stamp = it->second;
    }
}

namespace {

// The families and unidentified persons by number, looked up once for a whole list of records:
// positional access walks the list, which for every record of a long list would be quadratic.
class ByNumber {
public:
    explicit ByNumber(const ProjectData& project) {
        for (const ReferenceFamily& family : project.reference_families) families_.push_back(&family);
        for (const PersonRecord& person : project.unidentified_persons) persons_.push_back(&person);
    }
    const ReferenceFamily* Family(int n) const { return At(families_, n); }
    const PersonRecord* Person(int n) const { return At(persons_, n); }

private:
    template <class T>
    static const T* At(const std::vector<const T*>& list, int n) {
        return n >= 1 && n <= static_cast<int>(list.size()) ? list[static_cast<size_t>(n - 1)] : nullptr;
    }
    std::vector<const ReferenceFamily*> families_;
    std::vector<const PersonRecord*> persons_;
};

std::uint64_t QuickScanStamp(const DviStamper& stamper, const ByNumber& numbers, const PedigreeRecord& record) {
    const ReferenceFamily* family = numbers.Family(record.family_position);
    return stamper.QuickScan(family, family ? family->persons.GetAt(record.index) : nullptr,
                             numbers.Person(record.unidentified_position));
}

// The numbers and names of the record still name its persons, family and pedigree.
bool NamesStillHold(const ByNumber& numbers, const PedigreeRecord& record) {
    const ReferenceFamily* family = numbers.Family(record.family_position);
    if (family == nullptr) return false;
    if (record.quick_scan_match) {
        const PersonRecord* member = family->persons.GetAt(record.index);
        const PersonRecord* person = numbers.Person(record.unidentified_position);
        return member != nullptr && person != nullptr && record.name == QuickScanMemberLabel(*member, *family) &&
               record.match_name == QuickScanPersonLabel(*person, record.relationship);
    }
    if (record.name != family->name) return false;
    if (record.unidentified_position < 1) return true;  // a family's no-match record
    const PersonRecord* person = numbers.Person(record.unidentified_position);
    const PedigreeRecord* pedigree = family->pedigrees.GetAt(record.template_position);
    return person != nullptr && person->name == record.match_name && pedigree != nullptr &&
           pedigree->name == record.hypothesis_name;
}

}  // namespace

void StampQuickScanRecords(const ProjectData& project, std::vector<std::unique_ptr<PedigreeRecord>>& records) {
    const DviStamper stamper(project);
    const ByNumber numbers(project);
    for (auto& record : records) record->data_stamp = QuickScanStamp(stamper, numbers, *record);
}

bool DviRecordIsCurrent(const ProjectData& project, const PedigreeRecord& record) {
    const ByNumber numbers(project);
    if (!NamesStillHold(numbers, record)) return false;
    const DviStamper stamper(project);
    return record.data_stamp == (record.quick_scan_match
                                     ? QuickScanStamp(stamper, numbers, record)
                                     : stamper.Search(ReadDviSearchSettings(project), record.family_position));
}

bool DviRecordsAreCurrent(const ProjectData& project, const ItemList<PedigreeRecord>& records) {
    const DviStamper stamper(project);
    const ByNumber numbers(project);
    const DviSearchSettings settings = ReadDviSearchSettings(project);
    std::map<int, std::uint64_t> by_family;
    for (const PedigreeRecord& record : records) {
        if (!NamesStillHold(numbers, record)) return false;
        std::uint64_t now = 0;
        if (record.quick_scan_match) {
            now = QuickScanStamp(stamper, numbers, record);
        } else {
            auto [it, added] = by_family.try_emplace(record.family_position, 0);
            if (added) it->second = stamper.Search(settings, record.family_position);
            now = it->second;
        }
        if (record.data_stamp != now) return false;
    }
    return true;
}
