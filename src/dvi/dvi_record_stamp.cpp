#include "dvi/dvi_record_stamp.h"

#include <map>
#include <vector>

#include "core/project/data_hash.h"
#include "core/project/project_data.h"

namespace {

// The calculation parameters the DVI computations read: theta (every engine pass, the pairwise tables
// and the direct-reference factors) and the observation errors (typing error, dropout, drop-in) that a
// direct reference and the quick scan weigh a pair with. Not read: the pedigree prior parameters (the
// search weighs its hypotheses by its own priors), the D12S391/vWA theta (read by no computation), the
// case's switches and extra persons, and what the windows show.
struct ParametersRead {
    double theta = -1.0;
    double errors[3] = {-1.0, -1.0, -1.0};
};

ParametersRead ReadParameters(const ProjectData& project) {
    ParametersRead read;
    if (const CalculationParameters* p = project.GetParameters()) {
        [[maybe_unused]] const auto& [theta, promiscuity, generation_parameter, max_generations, inbreeding,
                                      use_case_dna, typing_error, dropout, drop_in, theta_d12_vwa, extra_females,
                                      extra_males, display_likelihood, display_prior, display_posterior, display_lr,
                                      show_median, show_mean, show_max, show_min, show_5, show_1, show_99, show_95,
                                      show_stdev] = *p;
        read.theta = theta;
        read.errors[0] = typing_error;
        read.errors[1] = dropout;
        read.errors[2] = drop_in;
    }
    return read;
}

// Whether the search weighs u's typings under dropout, and so reads the logistic model: only for an
// unidentified person marked for dropout while some system of the active database has a dropout
// probability. Both are in the stamp already, so the model is taken exactly when it can be read.
bool SearchReadsDropoutModel(const ProjectData& project) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return false;
    bool marked = false;
    for (const PersonRecord& person : project.unidentified_persons) marked = marked || person.consider_dropout;
    if (!marked) return false;
    for (const AlleleSystem& system : *systems)
        if (system.dropout_probability != 0.0) return true;
    return false;
}

// Whether a template of the family marks a member as a direct reference of the missing person: the
// search then multiplies in direct-reference factors, which read the observation errors. Checked on
// every template, confirmed ones too: taking the errors once too often only costs a search.
bool HasDirectReference(const ReferenceFamily& family) {
    int p = 0;
    for (const PedigreeRecord& pedigree : family.pedigrees) {
        if (++p == 1) continue;  // the reference pedigree only gathers the templates' links
        for (const RelationRecord& r : pedigree.relations)
            if (r.direct && (r.parent == -1 || r.child == -1)) return true;
    }
    return false;
}

// A pedigree of a family as the search reads it: its name, its persons and links and whether it
// is a confirmed template (which the search skips).
void HashFamilyPedigree(DataHasher& hasher, const PedigreeRecord& pedigree) {
    // The rest of the record holds results (of a search, a case or a simulation), not inputs.
    [[maybe_unused]] const auto& [name, profile_position, candidate_position, match_name, hypothesis_name,
                                  relationship, direct_match_count, family_position, unidentified_position,
                                  template_position, confirmed_template, quick_scan_match, extra_males, extra_females,
                                  ln_likelihood, prior, prior_set, posterior, lr, ln_lr, system_likelihoods,
                                  system_lrs, reference_likelihoods, direct_factors,
                                  ln_other_posterior, excluding_systems, used_systems, relations,
                                  match_sex, extra_male_persons, extra_female_persons, simulation, index, systems_used,
                                  system_count, reference, data_stamp] = pedigree;
    hasher.Text(name);
    hasher.Int(extra_females);
    hasher.Int(extra_males);
    hasher.Int(confirmed_template ? 1 : 0);
    HashRelations(hasher, relations);
}

void HashFamily(DataHasher& hasher, const ReferenceFamily& family) {
    // The state is read by no computation. The name is: records name their family (NamesStillHold).
    [[maybe_unused]] const auto& [name, state, persons, pedigrees] = family;
    hasher.Text(name);
    hasher.Int(persons.GetCount());
    for (const PersonRecord& member : persons) HashPerson(hasher, member);
    hasher.Int(pedigrees.GetCount());
    for (const PedigreeRecord& pedigree : pedigrees) HashFamilyPedigree(hasher, pedigree);
}

}  // namespace

DviStamper::DviStamper(const ProjectData& project) : project_(project) {
    database_ = HashActiveDatabase(project);
    DataHasher dropout_model;
    if (SearchReadsDropoutModel(project)) {
        dropout_model.Int(project.logistic_dropout ? 1 : 0);
        dropout_model.Double(project.beta0);
        dropout_model.Double(project.beta1);
    } else {
        dropout_model.Int(-1);
    }
    dropout_model_ = dropout_model.h;
    const ParametersRead parameters = ReadParameters(project);
    theta_ = parameters.theta;
    DataHasher errors;
    for (double v : parameters.errors) errors.Double(v);
    errors_ = errors.h;
    const DataSetStamp persons = StampDataSet(project.unidentified_persons);
    persons_count_ = persons.count;
    persons_hash_ = persons.hash;
}

std::uint64_t DviStamper::Search(const DviSearchSettings& settings, int family) const {
    DataHasher hasher;
    hasher.Int(1);  // a search record
    hasher.Int(static_cast<long long>(database_));
    hasher.Int(static_cast<long long>(dropout_model_));
    // The limit only decides which records are listed; the generation parameter is read only to
    // refuse a negative one. Theta is the calculation parameters' (every engine pass and the
    // direct-reference factors read it).
    [[maybe_unused]] const auto& [limit, case_size, quick, allowed_mismatches, generation, theta] = settings;
    hasher.Int(quick ? 1 : 0);
    hasher.Int(allowed_mismatches);
    hasher.Int(case_size);
    hasher.Double(theta);
    hasher.Int(persons_count_);
    hasher.Int(static_cast<long long>(persons_hash_));
    if (const ReferenceFamily* f = project_.reference_families.GetAt(family)) {
        HashFamily(hasher, *f);
        if (HasDirectReference(*f)) hasher.Int(static_cast<long long>(errors_));
    } else {
        hasher.Int(-1);
    }
    return hasher.h;
}

std::uint64_t DviStamper::QuickScan(int family, int member, int unidentified) const {
    const ReferenceFamily* f = project_.reference_families.GetAt(family);
    return QuickScan(f, f ? f->persons.GetAt(member) : nullptr, project_.unidentified_persons.GetAt(unidentified));
}

std::uint64_t DviStamper::QuickScan(const ReferenceFamily* f, const PersonRecord* m, const PersonRecord* u) const {
    DataHasher hasher;
    hasher.Int(2);  // a quick-scan record
    // The pairwise tables read the database, theta and the observation errors (no dropout model: a
    // pair is compared without peak heights).
    hasher.Int(static_cast<long long>(database_));
    hasher.Double(theta_);
    hasher.Int(static_cast<long long>(errors_));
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
