#include "search/familial_person_support.h"

#include "case/dna_data_dlg.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"

namespace {

std::string AlleleName(const AlleleSystem* system, int position) {
    const AlleleRecord* allele = system ? system->alleles.GetAt(position) : nullptr;
    return allele ? allele->name : std::to_string(position);
}

// Moves a packed person's typings back into its DNA list.
void Unpack(PersonRecord& person) {
    if (!person.packed) return;
    std::unique_ptr<ItemList<DnaObservation>> typings = person.CopyDnaList();
    person.dna = std::move(*typings);
    person.packed_entries = PackedTypings();
    person.packed = false;
}

}  // namespace

std::string FamilialDnaSummary(const ProjectData& project, const PersonRecord& person, const char* missing_first) {
    const FrequencyDatabase* database = project.databases.GetAt(person.database > 0 ? person.database : 1);
    const ItemList<AlleleSystem>* systems = database ? &database->systems : nullptr;
    std::string text;
    const std::unique_ptr<ItemList<DnaObservation>> typings = person.CopyDnaList();
    for (const DnaObservation& obs : *typings) {
        const AlleleSystem* system = systems ? systems->GetAt(obs.system) : nullptr;
        auto allele = [system](int position) { return MessageName(AlleleName(system, position)); };
        text += (system ? MessageName(system->GetName()) : std::to_string(obs.system)) + ": ";
        text += obs.allele1 == 0 ? std::string(missing_first) : allele(obs.allele1) + ",";
        text += obs.allele2 == 0 ? std::string("0") : allele(obs.allele2);
        for (size_t k = 2; k < obs.alleles.size(); ++k)
            text += obs.alleles[k] == 0 ? std::string(",0") : "," + allele(obs.alleles[k]);
        text += "; ";
    }
    return text;
}

int FamilialDnaColumnWidth(int most_typings) {
    const int m = most_typings < 4 ? 4 : most_typings;
    return m == 4 ? 189 : 80 * m;
}

int TypingCount(const PersonRecord& person) {
    return person.packed ? static_cast<int>(person.packed_entries.size()) : person.dna.GetCount();
}

int EditPersonDna(ItemList<PersonRecord>& persons, int position, ItemList<FrequencyDatabase>* databases,
                  int mixture_entry, bool repack, ui::Window* parent) {
    PersonRecord* person = persons.GetAt(position);
    if (person == nullptr) return -1;
    const bool was_packed = person->packed;
    Unpack(*person);
    CDNADataDlg dialog(parent);
    const int code = CDNADataDlg::RunForPerson(mixture_entry, &persons, &dialog, position, nullptr, databases, nullptr);
    // Packing empties the simulated DNA and known contributors, which a database person never has.
    if (was_packed && repack) person->PackDnaData();
    return code;
}
