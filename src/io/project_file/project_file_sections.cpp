// The keyed sections after the case part: "[Databases]", "[DVI]" with "[Prior]", "[Familial searching]",
// and the user mutation matrices.
#include "io/project_file/project_file_output.h"

#include <algorithm>

#include "io/project_file/project_file_allele_order.h"
#include "io/project_file/project_file_text.h"
#include "io/project_file/project_file_writer_text.h"

namespace project_file {
namespace {

constexpr std::string_view kMissingPerson = "Missing person";
constexpr std::string_view kMixtureMark = " (mixture)";

int FileModel(int model) { return std::max(model, 1) - 1; }

const std::string& AlleleName(const System& system, int position) {
    return system.alleles[static_cast<std::size_t>(position - 1)].name;
}

void WriteKeyedSystem(const System& system, TextOutput& out) {
    out.Line(KeyValue("Name=", system.name));
    out.Line("[[[System parameters]]]");
    out.Line("FemaleRate= " + out.Real(system.female_rate));
    out.Line("MaleRate= " + out.Real(system.male_rate));
    out.Line("FemaleModel= " + std::to_string(FileModel(system.female_model)));
    out.Line("MaleModel= " + std::to_string(FileModel(system.male_model)));
    out.Line(system.female_model < 2 ? "FemaleRange= 0.1" : "FemaleRange= " + out.Real(system.female_range));
    out.Line(system.male_model < 2 ? "MaleRange= 0.1" : "MaleRange= " + out.Real(system.male_range));
    out.Line(system.female_model < 4 ? "FemaleRate2= 0.0" : "FemaleRate2= " + out.Real(system.female_rate2));
    out.Line(system.male_model < 4 ? "MaleRate2= 0.0" : "MaleRate2= " + out.Real(system.male_rate2));
    out.FrequenciesStart();
    out.Line("SilentAlleleFreq= " + out.Real(system.silent_frequency));
    out.Line("DatabaseSize= " + std::to_string(system.database_size));
    // A minimum allele frequency the case part would read back (above 0, at most 1) rides on the line
    // before it; none leaves the line as older files have it.
    const bool minimum = system.minor_allele_frequency > 0.0 && system.minor_allele_frequency <= 1.0;
    out.Line("DropoutProbability= " + out.Real(system.dropout_probability) +
             (minimum ? "\t" + std::string(kMinorAlleleFrequencyNote) + out.Real(system.minor_allele_frequency) + " )"
                      : std::string()));
    out.Line("[[[Alleles]]]");
    out.Line("nAlleles= " + std::to_string(system.alleles.size()) +
             (SortedReadingKeepsOrder(system.alleles) ? "" : std::string(kOrderAsWritten)));
    out.Line("Name\tFrequency");
    const std::vector<bool> kept = KeptLookAlikes(system.alleles);
    for (std::size_t k = 0; k < system.alleles.size(); ++k)
        out.Line(AlleleNameText(system.alleles[k].name, true, kept[k]) + "\t" + out.Real(system.alleles[k].frequency));
}

// The observations of a DVI person that name a system and two alleles of the active database.
std::vector<const Observation*> NamedObservations(const Database* db, const Person& person, bool all_alleles) {
    std::vector<const Observation*> list;
    if (db == nullptr) return list;
    for (const Observation& obs : person.dna)
        if (ObservationWritable(*db, obs, all_alleles)) list.push_back(&obs);
    return list;
}

void WriteDviObservations(const Database* db, const std::vector<const Observation*>& list, TextOutput& out) {
    for (const Observation* obs : list) {
        const System& system = *SystemAt(*db, obs->system);
        out.Line(KeyValue("SystemName=", system.name));
        out.Line(KeyValue("Allele1=", AlleleName(system, obs->allele1)));
        out.Line(KeyValue("Allele2=", AlleleName(system, obs->allele2)));
    }
}

// Whether a pedigree of a family names extra persons: it has some, or one of its relations names a
// position after the members (the reference pedigree gathers its templates' links, extra persons
// included). Only such a pedigree gives their numbers, so that every other one is written as before.
bool NamesExtraPersons(const Family& family, const Pedigree& pedigree) {
    if (pedigree.extra_females != 0 || pedigree.extra_males != 0) return true;
    const int members = static_cast<int>(family.persons.size());
    for (const Relation& r : pedigree.relations)
        if (r.parent > members || r.child > members) return true;
    return false;
}

// A family person's name in a relation line: the marker for a missing person, an extra person of the
// pedigree as the template editor shows it ("Extra Female 1", "Extra Male 2"; a position past the
// pedigree's own extra persons counts on as an extra male, as the editor counts it), and a member who is
// really called "Missing person" or like an extra person written so that the name does not read as the
// marker.
std::string RelationName(const Family& family, const Pedigree& pedigree, bool extra_persons, int position) {
    const int members = static_cast<int>(family.persons.size());
    if (extra_persons && position > members) return ExtraPersonName(position - members, pedigree.extra_females);
    if (position < 1 || position > members) return std::string(kMissingPerson);
    const std::string encoded = EncodeText(family.persons[static_cast<std::size_t>(position - 1)].name);
    bool female = false;
    const bool marker = encoded == kMissingPerson || (extra_persons && ExtraPersonMarker(encoded, female) != 0);
    return marker ? ProtectCharacter(encoded, 0) : encoded;
}

bool IsMixture(const Person& person) {
    if (person.mixture) return true;
    for (const Observation& obs : person.dna)
        if (obs.alleles.size() > 2) return true;
    return false;
}

void WriteProfile(const Database* db, const Person& person, std::size_t number, TextOutput& out) {
    out.Line("[[[Person " + std::to_string(number) + " ]]]");
    std::string name = EncodeText(person.name);
    if (IsMixture(person)) {
        name += kMixtureMark;
    } else if (name.size() >= kMixtureMark.size() &&
               name.compare(name.size() - kMixtureMark.size(), kMixtureMark.size(), kMixtureMark) == 0) {
        name = ProtectCharacter(name, name.size() - 1);  // a name that only looks like a mixture mark
    }
    out.Line("Name= " + name);
    out.Line(person.sex != 0 ? "Gender= Male" : "Gender= Female");
    out.Line("[[[[DNA data]]]]");
    const auto list = NamedObservations(db, person, true);
    out.Line("nSystems= " + std::to_string(list.size()));
    for (const Observation* obs : list) {
        const System& system = *SystemAt(*db, obs->system);
        out.Line(KeyValue("SystemName=", system.name));
        out.Line("NumOfAlleles= " + std::to_string(obs->alleles.size()));
        for (std::size_t j = 0; j < obs->alleles.size(); ++j)
            out.Line(KeyValue("Allele" + std::to_string(j + 1) + "=", AlleleName(system, obs->alleles[j])));
    }
}

void WriteMatrix(std::size_t database, std::size_t system, const char* side, const Matrix& m, TextOutput& out) {
    out.Line("Matrix= " + std::to_string(database) + " " + std::to_string(system) + " " + side + " " +
             std::to_string(m.size()));
    for (const auto& row : m) {
        std::string line;
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (j > 0) line += ' ';
            line += FormatGeneral(row[j], 17);
        }
        out.Line(line);
    }
}

// The templates that confirmed matches settled, by family and pedigree number: the search passes them
// by. They follow the prior, where a reader that does not know them stops before reaching them; a file
// without any holds no such section.
void WriteConfirmedTemplates(const Content& content, TextOutput& out) {
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < content.families.size(); ++k)
        for (std::size_t m = 0; m < content.families[k].pedigrees.size(); ++m)
            if (content.families[k].pedigrees[m].confirmed)
                lines.push_back("Template= " + std::to_string(k + 1) + " " + std::to_string(m + 1));
    if (lines.empty()) return;
    out.Line("[Confirmed templates]");
    out.Line("nTemplates= " + std::to_string(lines.size()));
    for (const std::string& line : lines) out.Line(line);
}

}  // namespace

void WriteDatabasesSection(const Content& content, TextOutput& out) {
    if (content.databases.size() <= 1) return;
    out.Line("");
    out.Line("[Databases]");
    out.Line("nDatabases= " + std::to_string(content.databases.size()));
    for (std::size_t i = 0; i < content.databases.size(); ++i) {
        if (static_cast<int>(i) + 1 == content.active_database) continue;
        const Database& db = content.databases[i];
        out.Line(KeyValue("Name=", db.name));
        out.Line("Theta= " + out.Real(db.theta));
        out.Line("[[Systems]]");
        out.Line("nSystems= " + std::to_string(db.systems.size()));
        for (const System& system : db.systems) WriteKeyedSystem(system, out);
    }
}

void WriteDviSections(const Content& content, TextOutput& out) {
    const Database* db = ActiveDatabase(content);
    out.Line("");
    out.Line("[DVI]");
    out.Line("[[Unidentified persons]]");
    // The unidentified persons are the person block's: named here once more, by their names.
    out.Line("nPersons= " + std::to_string(content.persons.size()));
    for (std::size_t i = 0; i < content.persons.size(); ++i) {
        const Person& person = content.persons[i];
        out.Line("[[[Person " + std::to_string(i + 1) + " ]]]");
        out.Line(KeyValue("Name=", person.name));
        out.Line("[[[[DNA data]]]]");
        WriteDviObservations(db, NamedObservations(db, person, false), out);
    }
    out.Line("[[Reference Families]]");
    out.Line("nFamilies= " + std::to_string(content.families.size()));
    for (std::size_t k = 0; k < content.families.size(); ++k) {
        const Family& family = content.families[k];
        out.Line("[[[Family " + std::to_string(k + 1) + " ]]]");
        out.Line(KeyValue("Name=", family.name));
        out.Line("[[[[Persons]]]]");
        out.Line("nPersons= " + std::to_string(family.persons.size()));
        for (std::size_t j = 0; j < family.persons.size(); ++j) {
            const Person& person = family.persons[j];
            out.Line("[[[[[Person " + std::to_string(j + 1) + "]]]]]");
            out.Line(KeyValue("Name=", person.name));
            out.Line(person.sex != 0 ? "Gender= Male" : "Gender= Female");
            out.Line("[[[[[[DNA data]]]]]]");
            const auto list = NamedObservations(db, person, false);
            out.Line("nSystems= " + std::to_string(list.size()));
            WriteDviObservations(db, list, out);
        }
        out.Line("[[[[Pedigrees]]]]");
        out.Line("nPedigrees= " + std::to_string(family.pedigrees.size()));
        for (std::size_t m = 0; m < family.pedigrees.size(); ++m) {
            const Pedigree& pedigree = family.pedigrees[m];
            out.Line("[[[[[Pedigree " + std::to_string(m + 1) + "]]]]]");
            out.Line(KeyValue("Name=", pedigree.name));
            // The numbers of extra persons stand where a reader that does not know them expects the
            // number of relations, so that it refuses the file rather than read the extra persons as
            // missing persons.
            const bool extra_persons = NamesExtraPersons(family, pedigree);
            if (extra_persons) {
                out.Line(std::string(kExtraFemalesKey) + " " + std::to_string(pedigree.extra_females));
                out.Line(std::string(kExtraMalesKey) + " " + std::to_string(pedigree.extra_males));
            }
            out.Line("nRelations= " + std::to_string(pedigree.relations.size()));
            for (const Relation& r : pedigree.relations) {
                out.Line("Parent= " + RelationName(family, pedigree, extra_persons, r.parent));
                out.Line((r.direct ? "DirectRef= " : "Child= ") +
                         RelationName(family, pedigree, extra_persons, r.child));
            }
        }
    }
    out.Line("[Prior]");
    out.Line(std::string("UseList= ") + (content.dvi_use_list ? "Yes" : "No"));
    out.Line("Size= " + std::to_string(content.dvi_case_size));
    WriteConfirmedTemplates(content, out);
}

void WriteFamilialSection(const Content& content, const ProfileSource* database, TextOutput& out) {
    const Database* db = ActiveDatabase(content);
    out.Line("[Familial searching]");
    out.Line("[[Database]]");
    if (database != nullptr) {
        out.Line("NumberOfElements= " + std::to_string(database->count));
        std::size_t number = 0;
        database->walk([&](const Person& person) { WriteProfile(db, person, ++number, out); });
    } else {
        out.Line("NumberOfElements= " + std::to_string(content.familial_database.size()));
        for (std::size_t i = 0; i < content.familial_database.size(); ++i)
            WriteProfile(db, content.familial_database.PersonAt(i), i + 1, out);
    }
    out.Line("[[Profiles]]");
    out.Line("NumberOfProfiles= " + std::to_string(content.familial_profiles.size()));
    for (std::size_t i = 0; i < content.familial_profiles.size(); ++i)
        WriteProfile(db, content.familial_profiles[i], i + 1, out);
}

// User mutation matrices (model 6) are not part of any other section; they go last, where a reader that
// does not know them stops before reaching them. Databases are numbered in file order: 1 the case part's
// database, then those of "[Databases]".
void WriteMatricesSection(const Content& content, TextOutput& out) {
    std::vector<std::size_t> order;
    if (content.active_database >= 1 && content.active_database <= static_cast<int>(content.databases.size()))
        order.push_back(static_cast<std::size_t>(content.active_database - 1));
    for (std::size_t i = 0; i < content.databases.size(); ++i)
        if (static_cast<int>(i) + 1 != content.active_database) order.push_back(i);

    std::size_t count = 0;
    for (std::size_t d : order)
        for (const System& s : content.databases[d].systems)
            count += (s.female_model == 6 && !s.female_matrix.empty()) + (s.male_model == 6 && !s.male_matrix.empty());
    if (count == 0) return;
    out.Line("");
    out.Line("[User mutation matrices]");
    out.Line("nMatrices= " + std::to_string(count));
    for (std::size_t f = 0; f < order.size(); ++f) {
        const Database& db = content.databases[order[f]];
        for (std::size_t s = 0; s < db.systems.size(); ++s) {
            const System& system = db.systems[s];
            if (system.female_model == 6 && !system.female_matrix.empty())
                WriteMatrix(f + 1, s + 1, "Female", system.female_matrix, out);
            if (system.male_model == 6 && !system.male_matrix.empty())
                WriteMatrix(f + 1, s + 1, "Male", system.male_matrix, out);
        }
    }
}

}  // namespace project_file
