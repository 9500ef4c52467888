#include "io/project_file/project_file_bridge.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/message_name.h"
#include "core/project/packed_dna.h"
#include "core/project/pedigree_refusal.h"
#include "core/project/project_data.h"
#include "core/project/system_registration.h"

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

// A familial-search database element as the file holds it: its packed entries as they stand.
void AddProfile(const PersonRecord& r, PackedProfiles& out) {
    if (!r.packed) {
        out.Add(PersonFrom(r));
        return;
    }
    out.Add(r.name, r.sex, r.mixture);
    ForEachPackedTyping(r.packed_entries,
                        [&out](int system, std::span<const int> alleles) { out.AddTyping(system, alleles); });
}

// A familial-search database element from the file: packed straight away, as the database keeps it.
// Null when a typing holds a position the packed form cannot store.
std::unique_ptr<PersonRecord> PackedRecordFrom(const PackedProfiles& profiles, std::size_t i) {
    const PackedProfiles::Profile& p = profiles[i];
    auto r = std::make_unique<PersonRecord>(p.name, p.sex, false, 1, -1, -1);
    r->mixture = p.mixture;
    r->packed = true;
    r->packed_entries.reserve(profiles.TypingCount(i));
    bool stored = true;
    profiles.ForEachTyping(i, [&r, &stored](int system, std::span<const int> alleles) {
        stored = r->packed_entries.Append(system, alleles) && stored;
    });
    if (!stored) return nullptr;
    return r;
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
    p.confirmed = r.confirmed_template;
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
    r->confirmed_template = p.confirmed;
    return r;
}

// Whether the known relations (or, given a pedigree, that pedigree's relations) hold parent -> child:
// a file that gives a link twice holds it once. The case engine holds the known relations the
// records hold and answers without a walk over them, which would make reading a case of many
// relations quadratic.
bool HoldsRelation(const ProjectData& project, const PedigreeRecord* pedigree, int parent, int child) {
    if (pedigree_set_is_known_relation(&project.GetEngine(0)->pedigrees, parent, child)) return true;
    if (pedigree != nullptr)
        for (const RelationRecord& r : pedigree->relations)
            if (r.parent == parent && r.child == child) return true;
    return false;
}

ApplyResult Failed(std::string message) {
    ApplyResult result;
    result.code = -1;
    result.message = std::move(message);
    return result;
}

std::string Quote(const std::string& s) { return QuotedMessageName(s); }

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
// Walks both in step (positional access would make this quadratic in the number of persons).
void TakeTypings(std::vector<Person>& people, const ItemList<PersonRecord>& list) {
    auto record = list.begin();
    for (Person& p : people) {
        if (record == list.end()) {
            p.dna.clear();
            continue;
        }
        p.dna = PersonFrom(*record).dna;
        ++record;
    }
}

}  // namespace

ProfileSource FamilialDatabaseSource(const ProjectData& project) {
    ProfileSource source;
    source.count = static_cast<std::size_t>(project.fs_database.GetCount());
    source.walk = [&project](const std::function<void(const Person&)>& visit) {
        // One profile at a time through the same packed form the content holds, so that the text is
        // exactly what the content would give.
        PackedProfiles one;
        for (const PersonRecord& r : project.fs_database) {
            AddProfile(r, one);
            visit(one.PersonAt(0));
            one.clear();
        }
    };
    return source;
}

void TakeSettings(const ProjectData& project, Content& content) {
    content.version = project.version;
    content.mode = project.mode;
    content.notes = project.notes;
    content.peak_heights = project.logistic_dropout;
    if (const CalculationParameters* params = project.GetParameters()) content.theta = params->theta;
    content.dvi_use_list = project.dvi_use_list;
    content.dvi_case_size = project.dvi_case_size;
}

const ItemList<PersonRecord>& PersonBlock(const ProjectData& project) {
    return project.mode == kModeDvi ? project.unidentified_persons : project.persons;
}

Content ContentFromProject(const ProjectData& project, bool familial_database) {
    Content c;
    TakeSettings(project, c);
    c.persons = PersonsFrom(PersonBlock(project));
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
    for (const ReferenceFamily& f : project.reference_families) {
        Family family;
        family.name = f.name;
        family.persons = PersonsFrom(f.persons);
        for (const PedigreeRecord& p : f.pedigrees) family.pedigrees.push_back(PedigreeFrom(p));
        c.families.push_back(std::move(family));
    }
    if (familial_database)
        for (const PersonRecord& r : project.fs_database) AddProfile(r, c.familial_database);
    c.familial_profiles = PersonsFrom(project.fs_profiles);
    return c;
}

bool KeepsActiveDatabase(const ProjectData& project) {
    const FrequencyDatabase* active = project.GetActiveDatabase();
    return active != nullptr && active->systems.GetCount() > 0;
}

ApplyResult CarryContentOver(Content& content, ProjectData& staging, ProjectData& project, const UserMessages& user) {
    FrequencyDatabase* active = project.GetActiveDatabase();
    if (active == nullptr) return {};
    // The staging project holds the file's persons against the file's own database; switching it to a
    // copy of the open project's active database carries every typing over by system and allele name,
    // asking about alleles the active database lacks, exactly as a database switch does.
    staging.databases.Append(CopyDatabase(*active));
    const int copy_position = staging.databases.GetCount();
    const FrequencyDatabase* copy = staging.databases.GetAt(copy_position);
    if (!staging.SwitchDatabase(copy_position, user)) return Failed("");  // the switch told why

    TakeTypings(content.persons, content.mode == kModeDvi ? staging.unidentified_persons : staging.persons);
    auto family = staging.reference_families.begin();
    for (Family& f : content.families) {
        if (family == staging.reference_families.end()) break;
        TakeTypings(f.persons, family->persons);
        ++family;
    }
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
        project.RemapAlleleIndices(s, map, user);
    }
    return {};
}

void TakeFamilialDatabase(ProjectData& staging, ProjectData& project) {
    project.fs_database.AppendAll(std::move(staging.fs_database));
}

namespace {

// Where a refused record stands in the file, "x.gnr, line 12", as far as it is known.
std::string FilePlace(const std::string& file_name, int line) {
    std::string place = file_name;
    if (line > 0) place += (place.empty() ? "line " : ", line ") + std::to_string(line);
    return place;
}

// The refusals of the case edits while a content is applied, each naming the file and the line of
// what was refused where the content knows them. Strict: the first refusal makes the result a
// failure and stops the reading (true); otherwise it is kept and the reading goes on.
struct Refusals {
    ApplyResult& result;
    bool strict;
    const std::string& file_name;
    bool operator()(const std::string& what, int line) {
        const std::string place = FilePlace(file_name, line);
        if (strict) {
            result = Failed("Malformed project file" + (place.empty() ? "" : " " + place) + ": " + what);
            return true;
        }
        result.refusals.push_back(line > 0 ? place + ": " + what : what);
        return false;
    }
};

// Why the case engine refused the relation parent -> child (project positions) in pedigree k, as far
// as can be told: ": the child has another father" and the like, or nothing.
std::string RelationRefusal(const ProjectData& project, int k, int parent, int child) {
    const PedigreeRecord* record = project.pedigrees.GetAt(k);
    if (record == nullptr) return {};
    const std::string why = PedigreeRefusalText(WhyPedigreeRefuses(project.GetEngine(0), record->index, parent, child));
    return why.empty() ? why : ": " + why;
}

// Why the engines refuse a system of the file, as far as can be told.
std::string SystemRefusal(const AlleleSystem& system) {
    const EngineSystemArguments args = MakeEngineSystemArguments(system, false);
    if (!args.error.empty()) return args.error;
    for (const AlleleRecord& allele : system.alleles)
        if (!(allele.frequency > 0.0)) return "allele " + Quote(allele.name) + " has frequency 0";
    return "its mutation rates give negative mutation probabilities with its allele frequencies";
}

// The file's persons as project positions: file person i is project person file_person[i]
// (1-based), 0 when it was refused.
struct FilePersons {
    std::vector<int> file_person;
    int named = 0;  // the project's named persons after the file's were added

    int Count() const { return static_cast<int>(file_person.size()); }
    // A relation end in the file: a named person moves to its project position (-1 when it was
    // refused); an extra person of the pedigree (at or beyond the file's named persons) follows the
    // project's named persons.
    int At(int index) const {
        if (index < 0) return index;
        if (index >= Count()) return index - Count() + named;
        return file_person[static_cast<std::size_t>(index)] - 1;
    }
};

// The file's databases appended; the case-part one becomes the active one unless an active
// database with allele systems stays (the content's typings were carried over to it beforehand).
// replace_empty_active: the project has an active database without allele systems.
ApplyResult AddFileDatabases(const Content& content, ProjectData& project, bool keep_active,
                             bool replace_empty_active, const UserMessages& user, const std::string& file_name) {
    const int databases_before = project.databases.GetCount();
    for (std::size_t i = 0; i < content.databases.size(); ++i) {
        const Database& d = content.databases[i];
        auto db = std::make_unique<FrequencyDatabase>(d.name);
        db->theta = d.theta;
        for (const System& s : d.systems) db->systems.Append(SystemRecord(s, i == 0));
        project.databases.Append(std::move(db));
    }
    if (keep_active || content.databases.empty()) return {};
    const int file_database = databases_before + 1;
    if (replace_empty_active) {
        // Nothing of the empty database can be kept; the switch rebuilds the engines from the
        // file's database together with the case the project already holds.
        if (!project.SwitchDatabase(file_database, user)) {
            while (project.databases.GetCount() > databases_before) project.databases.RemoveAt(databases_before + 1);
            return Failed("");
        }
    } else {
        // No active database: the engines hold no system, the file's database enters them.
        project.active_database = file_database;
        std::size_t i = 0;
        for (AlleleSystem& s : project.databases.GetAt(file_database)->systems) {
            const int line = content.databases.front().systems[i++].line;
            if (project.RegisterSystemInEngines(s) != 0)
                return Failed("Error detected when importing allele system " + Quote(s.name) +
                              (line > 0 || !file_name.empty() ? " (" + FilePlace(file_name, line) + ")" : "") + ": " +
                              SystemRefusal(s));
        }
    }
    return {};
}

// The case persons with their genotypes; false when a refusal stops the reading.
bool AddFilePersons(const Content& content, ProjectData& project, Refusals& refuse, FilePersons& persons) {
    const ItemList<AlleleSystem>* active_systems = project.GetActiveSystems();
    const int system_count = active_systems != nullptr ? active_systems->GetCount() : 0;
    for (const Person& p : content.persons) {
        if (AddCasePerson(project, p.name, p.sex != 0 ? 1 : 0, p.year, p.is_child) != 0) {
            persons.file_person.push_back(0);
            if (refuse("person " + Quote(p.name) + " cannot be entered", p.line)) return false;
            continue;
        }
        const int n = project.persons.GetCount();
        persons.file_person.push_back(n);
        PersonRecord& person = *project.persons.GetAt(n);
        person.consider_dropout = p.consider_dropout;
        person.mixture = p.mixture;
        for (const Observation& o : p.dna) {
            const bool known_system = o.system >= 1 && o.system <= system_count;
            if (!known_system || SetCaseGenotype(project, n, o.system, o.allele1, o.allele2) != 0) {
                if (refuse("a genotype of " + Quote(p.name) + " cannot be entered", o.line)) return false;
                continue;
            }
            DnaObservation& stored = *person.FindObservation(o.system);
            if (!o.alleles.empty()) stored.SetAlleles(o.alleles);
            stored.peak_height1 = o.peak1;
            stored.peak_height2 = o.peak2;
        }
    }
    return true;
}

// The pedigrees with their relations; false when a refusal stops the reading.
bool AddFilePedigrees(const Content& content, ProjectData& project, Refusals& refuse, const FilePersons& persons) {
    for (const Pedigree& p : content.pedigrees) {
        if (AddCasePedigree(project, p.name, p.extra_females, p.extra_males) != 0) {
            if (refuse("pedigree " + Quote(p.name) + " cannot be entered", p.line)) return false;
            continue;
        }
        const int k = project.pedigrees.GetCount();
        for (const Relation& rel : p.relations) {
            const int parent = persons.At(rel.parent);
            const int child = persons.At(rel.child);
            if (parent >= 0 && child >= 0 && HoldsRelation(project, project.pedigrees.GetAt(k), parent, child))
                continue;  // held already: merged
            const int code = parent < 0 || child < 0 ? 1 : AddPedigreeRelation(project, k, parent, child, rel.direct);
            if (code == 0) continue;
            if (refuse("pedigree " + Quote(p.name) + " cannot hold the relation " + std::to_string(rel.parent) +
                           " -> " + std::to_string(rel.child) + RelationRefusal(project, k, parent, child),
                       rel.line))
                return false;
        }
    }
    return true;
}

// The known relations, which every pedigree takes over; false when a refusal stops the reading.
bool AddFileKnownRelations(const Content& content, ProjectData& project, Refusals& refuse,
                           const FilePersons& persons) {
    for (const Relation& rel : content.known_relations) {
        const std::string link = std::to_string(rel.parent) + " -> " + std::to_string(rel.child);
        const int parent = rel.parent >= 0 && rel.parent < persons.Count() ? persons.At(rel.parent) : -1;
        const int child = rel.child >= 0 && rel.child < persons.Count() ? persons.At(rel.child) : -1;
        if (parent >= 0 && child >= 0 && HoldsRelation(project, nullptr, parent, child)) continue;  // merged
        // The engine deletes the pedigrees that cannot hold the relation; their records go too.
        std::vector<std::string> removed;
        const int code = parent < 0 || child < 0 ? 1 : AddKnownRelation(project, parent + 1, child + 1, &removed);
        if (code != 0) {
            if (refuse("the known relation " + link + " cannot be entered", rel.line)) return false;
            continue;
        }
        for (const std::string& name : removed)
            if (refuse("pedigree " + Quote(name) + " contradicts the known relation " + link + " and is left out",
                       rel.line))
                return false;
    }
    return true;
}

// The case part goes through the case edits, as the windows' changes do: every rule of theirs holds
// for a loaded case too (a relation held twice is merged, a pedigree the known relations exclude
// goes with its record). In DVI mode the file's persons are unidentified persons.
void AddFileCase(const Content& content, ProjectData& project, Refusals& refuse) {
    if (content.mode == kModeDvi) {
        for (const Person& p : content.persons) project.unidentified_persons.Append(PersonRecordFrom(p));
        return;
    }
    FilePersons persons;
    if (!AddFilePersons(content, project, refuse, persons)) return;
    persons.named = project.persons.GetCount();
    if (!AddFilePedigrees(content, project, refuse, persons)) return;
    AddFileKnownRelations(content, project, refuse, persons);
}

// The familial-search database's record of profile i, appended to the project's.
ApplyResult AddFamilialRecord(const PackedProfiles& profiles, std::size_t i, ProjectData& project) {
    std::unique_ptr<PersonRecord> record = PackedRecordFrom(profiles, i);
    if (record == nullptr)
        return Failed("Malformed project file: the DNA data of the familial-search profile " + Quote(profiles[i].name) +
                      " holds a position above " + std::to_string(PackedTypings::kMaxValue));
    project.fs_database.Append(std::move(record));
    return {};
}

// The reference families, the familial-search database and profiles.
ApplyResult AddFileTools(const Content& content, ProjectData& project) {
    for (const Family& f : content.families) {
        auto family = std::make_unique<ReferenceFamily>(f.name);
        while (family->pedigrees.GetCount() > 0) family->pedigrees.RemoveAt(1);  // the file carries its own
        for (const Person& p : f.persons) family->persons.Append(PersonRecordFrom(p));
        for (const Pedigree& p : f.pedigrees) family->pedigrees.Append(PedigreeRecordFrom(p, 0));
        project.reference_families.Append(std::move(family));
    }
    for (std::size_t i = 0; i < content.familial_database.size(); ++i)
        if (ApplyResult added = AddFamilialRecord(content.familial_database, i, project); added.code != 1) return added;
    for (const Person& p : content.familial_profiles) project.fs_profiles.Append(PersonRecordFrom(p));
    return {};
}

}  // namespace

void ApplyFileSettings(const Content& content, ProjectData& project, bool keep_active) {
    project.SetMode(content.mode);
    if (content.has_notes) project.SetCaseNotes(content.notes);
    // The file's theta belongs to its case-part database; the calculation takes it only when that
    // database becomes the active one (a kept active database keeps its theta, as after a switch).
    if (content.theta_given && !keep_active && project.GetParameters() != nullptr)
        project.GetParameters()->theta = content.theta;
    if (content.peak_heights) project.logistic_dropout = true;
    if (content.prior_read) {
        project.dvi_use_list = content.dvi_use_list;
        project.dvi_case_size = content.dvi_case_size;
    }
}

ApplyResult ApplyContent(const Content& content, ProjectData& project, bool strict, const UserMessages& user,
                         const std::string& file_name) {
    // An active database with allele systems stays active and the engines keep mirroring it; the
    // content's typings were carried over to it beforehand (CarryContentOver). Otherwise the file's
    // case-part database becomes the active one.
    const bool keep_active = KeepsActiveDatabase(project);
    const bool replace_empty_active = !keep_active && project.GetActiveDatabase() != nullptr;
    ApplyFileSettings(content, project, keep_active);
    if (ApplyResult databases =
            AddFileDatabases(content, project, keep_active, replace_empty_active, user, file_name);
        databases.code != 1)
        return databases;

    // Strict: the first refusal stops the reading; otherwise each refusal skips what was refused
    // and is reported.
    ApplyResult result;
    Refusals refuse{result, strict, file_name};
    const bool was_modified = project.modified;
    AddFileCase(content, project, refuse);
    if (strict && result.code != 1) return result;
    project.modified = was_modified;
    if (ApplyResult tools = AddFileTools(content, project); tools.code != 1) return tools;
    return result;
}

ApplyResult AddFamilialDatabase(PackedProfiles& profiles, ProjectData& project) {
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (ApplyResult added = AddFamilialRecord(profiles, i, project); added.code != 1) return added;
        profiles.ReleaseBefore(i + 1);
    }
    profiles.clear();
    return {};
}

}  // namespace project_file
