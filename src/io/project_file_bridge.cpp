#include "io/project_file_bridge.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/project_data.h"

namespace project_file {
namespace {

Observation ObservationFrom(const DnaObservation& d) {
    Observation o;
    o.system = d.system;
    o.allele1 = d.allele1;
    o.allele2 = d.allele2;
    o.alleles = d.alleles;
    o.peak1 = d.peak_height1;
    o.peak2 = d.peak_height2;
    return o;
}

Person PersonFrom(const PersonRecord& r) {
    Person p;
    p.name = r.name;
    p.year = r.year_of_birth;
    p.consider_dropout = r.consider_dropout;
    p.is_child = r.is_child;
    p.sex = r.sex;
    p.mixture = r.mixture;
    if (r.packed) {
        const std::unique_ptr<ItemList<DnaObservation>> copy = r.CopyDnaList();
        for (const DnaObservation& d : *copy) p.dna.push_back(ObservationFrom(d));
    } else {
        for (const DnaObservation& d : r.dna) p.dna.push_back(ObservationFrom(d));
    }
    return p;
}

std::vector<Person> PersonsFrom(const ItemList<PersonRecord>& list) {
    std::vector<Person> out;
    for (const PersonRecord& r : list) out.push_back(PersonFrom(r));
    return out;
}

Pedigree PedigreeFrom(const PedigreeRecord& r) {
    Pedigree p;
    p.name = r.name;
    p.extra_females = r.extra_females;
    p.extra_males = r.extra_males;
    for (const RelationRecord& rel : r.relations) p.relations.push_back({rel.parent, rel.child, rel.direct != 0});
    return p;
}

Matrix RowsOf(const SharedMatrix& m) { return m ? m->ToRows() : Matrix{}; }

System SystemFrom(const AlleleSystem& s) {
    System out;
    out.name = s.name;
    out.female_rate = s.female_rate;
    out.male_rate = s.male_rate;
    out.female_model = s.female_model;
    out.male_model = s.male_model;
    out.female_range = s.female_range;
    out.male_range = s.male_range;
    out.female_rate2 = s.female_second_rate;
    out.male_rate2 = s.male_second_rate;
    out.silent_frequency = s.silent_frequency;
    out.database_size = s.database_size;
    out.dropout_probability = s.dropout_probability;
    out.minor_allele_frequency = s.minor_allele_frequency;
    for (const AlleleRecord& a : s.alleles) out.alleles.push_back({a.name, a.frequency});
    if (s.female_model == 6) out.female_matrix = RowsOf(s.female_matrix);
    if (s.male_model == 6) out.male_matrix = RowsOf(s.male_matrix);
    return out;
}

SharedMatrix MatrixFrom(const Matrix& rows) {
    if (rows.empty()) return nullptr;
    auto m = std::make_shared<MutationMatrix>(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size() && j < rows.size(); ++j)
            m->At(static_cast<int>(i), static_cast<int>(j)) = rows[i][j];
    return m;
}

std::unique_ptr<AlleleSystem> SystemRecord(const System& s, bool case_part) {
    auto r = std::make_unique<AlleleSystem>(s.name);
    r->female_rate = s.female_rate;
    r->male_rate = s.male_rate;
    r->female_model = s.female_model;
    r->male_model = s.male_model;
    r->female_range = s.female_range;
    r->male_range = s.male_range;
    r->female_second_rate = s.female_rate2;
    r->male_second_rate = s.male_rate2;
    r->silent_frequency = s.silent_frequency;
    r->database_size = s.database_size;
    r->dropout_probability = s.dropout_probability;
    if (s.has_minor_allele_frequency) r->minor_allele_frequency = s.minor_allele_frequency;
    int position = 0;
    for (const Allele& a : s.alleles) {
        auto allele = std::make_unique<AlleleRecord>(a.name, a.frequency);
        if (case_part) allele->work_number = position;
        ++position;
        r->alleles.Append(std::move(allele));
    }
    r->RebuildFrequencyVector();
    if (s.female_model == 6) r->female_matrix = MatrixFrom(s.female_matrix);
    if (s.male_model == 6) r->male_matrix = MatrixFrom(s.male_matrix);
    return r;
}

std::unique_ptr<PersonRecord> PersonRecordFrom(const Person& p) {
    auto r = std::make_unique<PersonRecord>(p.name, p.sex, p.is_child, 1, -1, p.year);
    r->consider_dropout = p.consider_dropout;
    r->mixture = p.mixture;
    for (const Observation& o : p.dna) {
        auto d = std::make_unique<DnaObservation>(o.system, o.allele1, o.allele2);
        d->SetAlleles(o.alleles);
        d->peak_height1 = o.peak1;
        d->peak_height2 = o.peak2;
        r->dna.Append(std::move(d));
    }
    return r;
}

std::unique_ptr<PedigreeRecord> PedigreeRecordFrom(const Pedigree& p, int offset) {
    auto r = std::make_unique<PedigreeRecord>(p.name);
    r->SetExtraMaleCount(p.extra_males);
    r->SetExtraFemaleCount(p.extra_females);
    for (const Relation& rel : p.relations)
        r->relations.Append(new RelationRecord{rel.parent + offset, rel.child + offset, rel.direct ? 1 : 0});
    return r;
}

// Removes the case pedigree record that stands at engine position `index` (the engine deleted that
// pedigree) and moves the later records' engine positions down, so records and set stay aligned.
void DropPedigreeAtEngineIndex(ProjectData& project, int index) {
    for (int n = project.pedigrees.GetCount(); n >= 1; --n) {
        PedigreeRecord* r = project.pedigrees.GetAt(n);
        if (r->index == index) {
            project.pedigrees.RemoveAt(n);
        } else if (r->index > index) {
            --r->index;
        }
    }
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A copy of a database that shares nothing with it (mutation matrices included).
std::unique_ptr<FrequencyDatabase> CopyDatabase(const FrequencyDatabase& source) {
    auto copy = std::make_unique<FrequencyDatabase>(source.name);
    copy->theta = source.theta;
    for (const AlleleSystem& s : source.systems) {
        std::unique_ptr<AlleleSystem> system = SystemRecord(SystemFrom(s), false);
        system->minor_allele_frequency = s.minor_allele_frequency;
        copy->systems.Append(std::move(system));
    }
    return copy;
}

// Replaces the typings of `people` by those of the records of `list`, which stand in the same order.
void TakeTypings(std::vector<Person>& people, const ItemList<PersonRecord>& list) {
    int position = 1;
    for (Person& p : people) {
        const PersonRecord* r = list.GetAt(position++);
        p.dna = r != nullptr ? PersonFrom(*r).dna : std::vector<Observation>{};
    }
}

}  // namespace

Content ContentFromProject(const ProjectData& project) {
    Content c;
    c.version = project.version;
    c.mode = project.mode;
    c.notes = project.notes;
    c.peak_heights = project.logistic_dropout;
    if (const CalculationParameters* params = project.GetParameters()) c.theta = params->theta;
    c.persons = PersonsFrom(project.mode == kModeDvi ? project.unidentified_persons : project.persons);
    for (const RelationRecord& r : project.known_relations) c.known_relations.push_back({r.parent, r.child, false});
    for (const PedigreeRecord& p : project.pedigrees) c.pedigrees.push_back(PedigreeFrom(p));
    for (const FrequencyDatabase& db : project.databases) {
        Database d;
        d.name = db.name;
        d.theta = db.theta;
        for (const AlleleSystem& s : db.systems) d.systems.push_back(SystemFrom(s));
        c.databases.push_back(std::move(d));
    }
    // The file keeps the active database in its case part and reads it back as the active one; with none
    // marked, the first stands there, so that no database is left out.
    const int count = project.databases.GetCount();
    c.active_database = project.active_database >= 1 && project.active_database <= count ? project.active_database : 1;
    c.unidentified = PersonsFrom(project.unidentified_persons);
    for (const ReferenceFamily& f : project.reference_families) {
        Family family;
        family.name = f.name;
        family.persons = PersonsFrom(f.persons);
        for (const PedigreeRecord& p : f.pedigrees) family.pedigrees.push_back(PedigreeFrom(p));
        c.families.push_back(std::move(family));
    }
    c.dvi_use_list = project.dvi_use_list;
    c.dvi_case_size = project.dvi_case_size;
    c.familial_database = PersonsFrom(project.fs_database);
    c.familial_profiles = PersonsFrom(project.fs_profiles);
    return c;
}

bool KeepsActiveDatabase(const ProjectData& project) {
    const FrequencyDatabase* active = project.GetActiveDatabase();
    return active != nullptr && active->systems.GetCount() > 0;
}

ApplyResult CarryContentOver(Content& content, ProjectData& staging, ProjectData& project) {
    FrequencyDatabase* active = project.GetActiveDatabase();
    if (active == nullptr) return {};
    // The staging project holds the file's persons against the file's own database; switching it to a
    // copy of the open project's active database carries every typing over by system and allele name,
    // asking about alleles the active database lacks, exactly as a database switch does.
    staging.databases.Append(CopyDatabase(*active));
    const int copy_position = staging.databases.GetCount();
    const FrequencyDatabase* copy = staging.databases.GetAt(copy_position);
    if (!staging.SwitchDatabase(copy_position)) return {-1, ""};  // the switch showed why

    TakeTypings(content.persons, content.mode == kModeDvi ? staging.unidentified_persons : staging.persons);
    int family_position = 1;
    for (Family& f : content.families) {
        const ReferenceFamily* family = staging.reference_families.GetAt(family_position++);
        if (family != nullptr) TakeTypings(f.persons, family->persons);
    }
    TakeTypings(content.familial_database, staging.fs_database);
    TakeTypings(content.familial_profiles, staging.fs_profiles);

    // Alleles added during the carry-over join the active database; the open project's own typings
    // follow their alleles to the new positions and the engines are rebuilt from the active database.
    int s = 0;
    for (AlleleSystem& real : active->systems) {
        ++s;
        const AlleleSystem* carried = copy->systems.GetAt(s);
        if (carried == nullptr || carried->alleles.GetCount() == real.alleles.GetCount()) continue;
        std::vector<int> map;
        for (const AlleleRecord& a : real.alleles) {
            int position = 0, found = -1;
            for (const AlleleRecord& c : carried->alleles) {
                if (c.name == a.name) {
                    found = position;
                    break;
                }
                ++position;
            }
            map.push_back(found);
        }
        real.alleles.RemoveAll();
        for (const AlleleRecord& c : carried->alleles) real.alleles.Append(new AlleleRecord(c.name, c.frequency));
        real.RebuildFrequencyVector();
        project.RemapAlleleIndices(s, map);
    }
    return {};
}

ApplyResult ApplyContent(const Content& content, ProjectData& project, bool strict) {
    const bool dvi = content.mode == kModeDvi;
    // An active database with allele systems stays active and the engines keep mirroring it; the
    // content's typings were carried over to it beforehand (CarryContentOver). Otherwise the file's
    // case-part database becomes the active one.
    const bool keep_active = KeepsActiveDatabase(project);
    const bool replace_empty_active = !keep_active && project.GetActiveDatabase() != nullptr;
    project.SetMode(content.mode);
    if (content.has_notes) project.SetCaseNotes(content.notes);
    // The file's theta belongs to its case-part database; the calculation takes it only when that
    // database becomes the active one (a kept active database keeps its theta, as after a switch).
    if (content.theta_given && !keep_active && project.GetParameters() != nullptr)
        project.GetParameters()->theta = content.theta;
    if (content.peak_heights) project.logistic_dropout = true;

    const int databases_before = project.databases.GetCount();
    for (std::size_t i = 0; i < content.databases.size(); ++i) {
        const Database& d = content.databases[i];
        auto db = std::make_unique<FrequencyDatabase>(d.name);
        db->theta = d.theta;
        for (const System& s : d.systems) db->systems.Append(SystemRecord(s, i == 0));
        project.databases.Append(std::move(db));
    }
    if (!keep_active && !content.databases.empty()) {
        const int file_database = databases_before + 1;
        if (replace_empty_active) {
            // Nothing of the empty database can be kept; the switch rebuilds the engines from the
            // file's database together with the case the project already holds.
            if (!project.SwitchDatabase(file_database)) {
                while (project.databases.GetCount() > databases_before) project.databases.RemoveAt(databases_before + 1);
                return {-1, ""};
            }
        } else {
            // No active database: the engines hold no system, the file's database enters them.
            project.active_database = file_database;
            for (AlleleSystem& s : project.databases.GetAt(file_database)->systems)
                if (project.RegisterSystemInEngines(s) != 0) return {-1, "Error detected when importing allele system"};
        }
    }
    kinship_engine* engine = project.GetEngine(0);  // after the switch, which makes new engines
    // The engines mirror the active database in order: system position s is engine system s - 1.
    std::vector<int> engine_system;
    if (const ItemList<AlleleSystem>* systems = project.GetActiveSystems())
        for (int i = 0; i < systems->GetCount(); ++i) engine_system.push_back(i);

    // The person block, with its genotypes in the case engine (DVI unidentified persons stay out of it).
    ItemList<PersonRecord>& target = dvi ? project.unidentified_persons : project.persons;
    const int offset = dvi ? 0 : project.persons.GetCount();
    for (const Person& p : content.persons) {
        std::unique_ptr<PersonRecord> r = PersonRecordFrom(p);
        if (!dvi) {
            int position = -1, code = 0;
            engine_add_person(engine, p.sex != 0 ? 1 : 0, p.year, p.is_child ? 1 : 0, &position, &code);
            if (code != 0 && strict)
                return {-1, "Malformed project file: person " + Quote(p.name) + " cannot be entered"};
            r->engine_index = position;
            for (const Observation& o : p.dna) {
                if (o.system < 1 || o.system > static_cast<int>(engine_system.size())) {
                    if (strict)
                        return {-1, "Malformed project file: a genotype of " + Quote(p.name) + " cannot be entered"};
                    continue;
                }
                const int system = engine_system[static_cast<std::size_t>(o.system - 1)];
                engine_set_genotype(engine, position, system, o.allele1 - 1, o.allele2 - 1, &code);
                if (code != 0 && strict)
                    return {-1, "Malformed project file: a genotype of " + Quote(p.name) + " cannot be entered"};
            }
        }
        target.Append(std::move(r));
    }

    // Pedigrees, then the known relations (which every pedigree takes over).
    if (!dvi) {
        for (const Pedigree& p : content.pedigrees) {
            std::unique_ptr<PedigreeRecord> r = PedigreeRecordFrom(p, offset);
            const int index = pedigree_set_add_pedigree(&engine->pedigrees, p.extra_females, p.extra_males);
            if (index < 0) {
                if (strict) return {-1, "Malformed project file: pedigree " + Quote(p.name) + " cannot be entered"};
                continue;
            }
            r->index = index;
            for (const RelationRecord& rel : r->relations) {
                if (rel.direct != 0) continue;  // identity links stay in the record only
                int code = 0;
                engine_add_pedigree_relation(engine, index, rel.parent, rel.child, &code);
                if (code != 0 && strict)
                    return {-1, "Malformed project file: pedigree " + Quote(p.name) + " cannot hold the relation " +
                                    std::to_string(rel.parent - offset) + " -> " + std::to_string(rel.child - offset)};
            }
            project.pedigrees.Append(std::move(r));
        }
        for (const Relation& rel : content.known_relations) {
            std::vector<int> refused(static_cast<std::size_t>(engine->pedigrees.pedigree_count) + 1, 0);
            int code = 0;
            engine_add_relation(engine, rel.parent + offset, rel.child + offset, refused.data(), &code);
            if (code != 0 && !strict) continue;
            if (code != 0)
                return {-1, "Malformed project file: the known relation " + std::to_string(rel.parent) + " -> " +
                                std::to_string(rel.child) + " cannot be entered"};
            for (int i = static_cast<int>(refused.size()) - 1; i >= 0; --i)
                if (refused[static_cast<std::size_t>(i)] != 0) {
                    if (strict)
                        return {-1, "Malformed project file: a pedigree contradicts the known relation " +
                                        std::to_string(rel.parent) + " -> " + std::to_string(rel.child)};
                    DropPedigreeAtEngineIndex(project, i);  // the engine has deleted that pedigree
                }
            project.known_relations.Append(new RelationRecord{rel.parent + offset, rel.child + offset, 0});
        }
    }

    for (const Family& f : content.families) {
        auto family = std::make_unique<ReferenceFamily>(f.name);
        while (family->pedigrees.GetCount() > 0) family->pedigrees.RemoveAt(1);  // the file carries its own
        for (const Person& p : f.persons) family->persons.Append(PersonRecordFrom(p));
        for (const Pedigree& p : f.pedigrees) family->pedigrees.Append(PedigreeRecordFrom(p, 0));
        project.reference_families.Append(std::move(family));
    }
    if (content.prior_read) {
        project.dvi_use_list = content.dvi_use_list;
        project.dvi_case_size = content.dvi_case_size;
    }
    for (const Person& p : content.familial_database) {
        std::unique_ptr<PersonRecord> r = PersonRecordFrom(p);
        r->PackDnaData();
        project.fs_database.Append(std::move(r));
    }
    for (const Person& p : content.familial_profiles) project.fs_profiles.Append(PersonRecordFrom(p));
    return {};
}

}  // namespace project_file
