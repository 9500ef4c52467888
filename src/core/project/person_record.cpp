#include "core/project/person_record.h"

PersonRecord::PersonRecord(std::string person_name) : name(std::move(person_name)) {}

PersonRecord::PersonRecord(std::string person_name, int sex_value, bool child,
                           int database_position, int engine_position, int birth_year)
    : name(std::move(person_name)),
      database(database_position),
      year_of_birth(birth_year),
      sex(sex_value),
      engine_index(engine_position),
      is_child(child) {}

int PersonRecord::GetSex(int flag) const {
    if (flag == 1) return sex != 0 ? 1 : 2;
    return sex;
}

ItemList<DnaObservation>* PersonRecord::GetDnaList(int flag) {
    return flag == 1 ? &simulated_dna : &dna;
}

const ItemList<DnaObservation>* PersonRecord::GetDnaList(int flag) const {
    return flag == 1 ? &simulated_dna : &dna;
}

std::unique_ptr<ItemList<DnaObservation>> PersonRecord::CopyDnaList() const {
    auto list = std::make_unique<ItemList<DnaObservation>>();
    if (packed) {
        for (const PackedTypings::Entry entry : packed_entries) {
            const int a1 = entry.size() > 1 ? entry[1] : 0;
            const int a2 = entry.size() > 2 ? entry[2] : a1;
            auto* obs = new DnaObservation(entry.system(), a1, a2);
            obs->SetAlleles(std::vector<int>(entry.alleles().begin(), entry.alleles().end()));
            list->Append(obs);
        }
    } else {
        for (const DnaObservation& obs : dna) list->Append(new DnaObservation(obs));
    }
    return list;
}

DnaObservation* PersonRecord::FindObservation(int system_position) {
    for (DnaObservation& obs : dna)
        if (obs.system == system_position) return &obs;
    return nullptr;
}
