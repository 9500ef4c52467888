#include "core/project/project_data.h"

ProjectData::ProjectData()
    : case_engine_(MakeEngine()), second_engine_(MakeEngine()) {
    NewCalculationParameters(5.0, 0.0, 0.0, 0.0, parameters);
    opening_parameters = *parameters.Get();
    opening_parameters.typing_error = DirectMatchDefaults::kTypingError;
    opening_parameters.dropout = DirectMatchDefaults::kDropout;
    opening_parameters.drop_in = DirectMatchDefaults::kDropIn;
}

ProjectData::~ProjectData() = default;

void ProjectData::Reset() {
    case_engine_.reset();
    second_engine_.reset();
    import_target = nullptr;
    persons.RemoveAll();
    pedigrees.RemoveAll();
    known_relations.RemoveAll();
    case_results_stamp = {};
    databases.RemoveAll();
    dvi_reference_persons.RemoveAll();
    unidentified_persons.RemoveAll();
    dvi_pedigrees.RemoveAll();
    dvi_relations.RemoveAll();
    dvi_second_relations.RemoveAll();
    dvi_results.RemoveAll();
    reference_families.RemoveAll();
    blind_search_matches.RemoveAll();
    dvi_matches.RemoveAll();
    fs_database.RemoveAll();
    fs_profiles.RemoveAll();
    fs_matches.RemoveAll();

    relation_names.clear();
    mode = 0;
    saved_under_name = false;
    let_go_at_save.clear();
    file_path.clear();
    quick_search = true;
    allowed_mismatches = 5;

    case_engine_ = MakeEngine();
    second_engine_ = MakeEngine();
    lr_threshold = 1.0;
    versus_code = 1;
    name = "Untitled";
    notes.clear();

    NewCalculationParameters(5.0, 0.0, 0.0, 0.0, parameters);

    simulation_results_valid = false;
    save_genotype_data = false;
    save_complete_data = true;
    logistic_dropout = false;
}

void ProjectData::RecreateEngines() {
    case_engine_ = MakeEngine();
    second_engine_ = MakeEngine();
}

kinship_engine* ProjectData::GetEngine(int flag) const {
    return flag == 1 ? second_engine_.get() : case_engine_.get();
}

ItemList<PedigreeRecord>* ProjectData::GetPedigreeList(int flag) {
    return flag == 1 ? &dvi_pedigrees : &pedigrees;
}

ItemList<PersonRecord>* ProjectData::GetPersonList(int kind) {
    switch (kind) {
        case 1: return &persons;
        case 2: return &unidentified_persons;
        case 4: return &fs_database;
        case 5: return &fs_profiles;
        case 7: return import_target;
        default: return &dvi_reference_persons;
    }
}

const ItemList<PedigreeRecord>* ProjectData::GetPedigreeList(int flag) const {
    return const_cast<ProjectData*>(this)->GetPedigreeList(flag);
}

const ItemList<PersonRecord>* ProjectData::GetPersonList(int kind) const {
    return const_cast<ProjectData*>(this)->GetPersonList(kind);
}

FrequencyDatabase* ProjectData::GetActiveDatabase() const {
    return databases.GetAt(active_database);  // null for 0, negative or beyond the list
}

ItemList<AlleleSystem>* ProjectData::GetActiveSystems() const {
    FrequencyDatabase* db = GetActiveDatabase();
    return db ? &db->systems : nullptr;
}

void ProjectData::SetSearchOptions(double threshold, int versus, const std::vector<std::string>& names) {
    if (threshold != -1.0) lr_threshold = threshold;
    if (versus != -1) versus_code = versus;
    relation_names = names;
}

void ProjectData::ClearExtraPersonSimulatedDna() {
    for (PedigreeRecord& pedigree : pedigrees) {
        for (PersonRecord& p : pedigree.extra_male_persons) p.GetDnaList(1)->RemoveAll();
        for (PersonRecord& p : pedigree.extra_female_persons) p.GetDnaList(1)->RemoveAll();
    }
}

namespace {
void VisitPerson(PersonRecord& person, const std::function<void(PersonRecord&)>& fn) {
    fn(person);
    for (PersonRecord& contributor : person.known_contributors) VisitPerson(contributor, fn);
}
}  // namespace

void ProjectData::ForEachPerson(const std::function<void(PersonRecord&)>& fn) {
    for (PersonRecord& p : persons) VisitPerson(p, fn);
    for (PersonRecord& p : fs_profiles) VisitPerson(p, fn);
    for (PersonRecord& p : fs_database) VisitPerson(p, fn);
    for (PersonRecord& p : dvi_reference_persons) VisitPerson(p, fn);
    for (PersonRecord& p : unidentified_persons) VisitPerson(p, fn);
    for (ReferenceFamily& family : reference_families)
        for (PersonRecord& p : family.persons) VisitPerson(p, fn);
    for (PedigreeRecord& pedigree : pedigrees) {
        for (PersonRecord& p : pedigree.extra_male_persons) VisitPerson(p, fn);
        for (PersonRecord& p : pedigree.extra_female_persons) VisitPerson(p, fn);
    }
}
