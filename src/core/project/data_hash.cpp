#include "core/project/data_hash.h"

#include "core/project/allele_system.h"
#include "core/project/person_record.h"
#include "core/project/project_data.h"

namespace {

void HashTyping(DataHasher& hasher, const DnaObservation& obs) {
    const auto& [system, allele1, allele2, allele1_name, allele2_name, dropout, peak_height1, peak_height2, alleles] =
        obs;
    hasher.Int(system);
    hasher.Int(allele1);
    hasher.Int(allele2);
    hasher.Text(allele1_name);
    hasher.Text(allele2_name);
    hasher.Int(dropout ? 1 : 0);
    hasher.Double(peak_height1);
    hasher.Double(peak_height2);
    hasher.Int(static_cast<long long>(alleles.size()));
    for (int allele : alleles) hasher.Int(allele);
}

void HashMatrix(DataHasher& hasher, const SharedMatrix& matrix) {
    if (!matrix) {
        hasher.Int(-1);
        return;
    }
    hasher.Int(matrix->Size());
    for (int r = 0; r < matrix->Size(); ++r)
        for (int c = 0; c < matrix->Size(); ++c) hasher.Double(matrix->At(r, c));
}

}  // namespace

void HashPerson(DataHasher& hasher, const PersonRecord& person, PersonDatabase database_position) {
    // Not read by any result that keeps a stamp: where the person sits in the case engine, the
    // simulation's choice of persons and the typings it drew for them; nor the keys of the name, which
    // the name gives.
    [[maybe_unused]] const auto& [name, category, database, year_of_birth, sex, engine_index, is_child,
                                  include_in_simulation, consider_dropout, mixture, packed, dna, simulated_dna,
                                  known_contributors, packed_entries, name_keys] = person;
    hasher.Text(name);
    hasher.Text(category);
    if (database_position == PersonDatabase::kHashed) hasher.Int(database);
    hasher.Int(sex);
    hasher.Int(year_of_birth);
    hasher.Int((packed ? 1 : 0) | (is_child ? 2 : 0) | (consider_dropout ? 4 : 0) | (mixture ? 8 : 0));
    hasher.Int(dna.GetCount());
    for (const DnaObservation& obs : dna) HashTyping(hasher, obs);
    for (const PackedTypings::Entry entry : packed_entries) {
        hasher.Int(static_cast<long long>(entry.size()));
        for (std::size_t i = 0; i < entry.size(); ++i) hasher.Int(entry[i]);
    }
    hasher.Int(known_contributors.GetCount());
    for (const PersonRecord& contributor : known_contributors) HashPerson(hasher, contributor, database_position);
}

void HashAlleleSystem(DataHasher& hasher, const AlleleSystem& system, SystemInclusion inclusion) {
    // Not read by any likelihood: where the system sits in the engines, the sample size that only
    // proposes frequencies for new alleles, and the cached frequency vector (the alleles are read).
    [[maybe_unused]] const auto& [name, female_rate, male_rate, female_model, male_model, female_range, male_range,
                                  male_second_rate, female_second_rate, male_matrix, female_matrix, engine_index,
                                  dropout_probability, database_size, alleles, silent_frequency, included,
                                  minor_allele_frequency, frequency_vector] = system;
    hasher.Text(name);
    for (double v : {female_rate, male_rate, female_range, male_range, female_second_rate, male_second_rate,
                     dropout_probability, silent_frequency, minor_allele_frequency})
        hasher.Double(v);
    hasher.Int(female_model);
    hasher.Int(male_model);
    if (inclusion == SystemInclusion::kHashed) hasher.Int(included ? 1 : 0);
    HashMatrix(hasher, female_matrix);
    HashMatrix(hasher, male_matrix);
    hasher.Int(alleles.GetCount());
    for (const AlleleRecord& allele : alleles) {
        [[maybe_unused]] const auto& [allele_name, frequency, work_number] = allele;  // work_number: scratch
        hasher.Text(allele_name);
        hasher.Double(frequency);
    }
}

std::uint64_t HashActiveDatabase(const ProjectData& project, SystemInclusion inclusion) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return 0;
    DataHasher hasher;
    hasher.Int(project.force_minor_allele_frequency ? 1 : 0);
    hasher.Int(systems->GetCount());
    for (const AlleleSystem& system : *systems) HashAlleleSystem(hasher, system, inclusion);
    return hasher.h;
}

void HashRelations(DataHasher& hasher, const ItemList<RelationRecord>& relations) {
    hasher.Int(relations.GetCount());
    for (const RelationRecord& r : relations) {
        const auto& [parent, child, direct] = r;
        hasher.Int(parent);
        hasher.Int(child);
        hasher.Int(direct);
    }
}
