#include "core/project/person_copy.h"

#include "core/project/dna_observation.h"

std::unique_ptr<PersonRecord> CopyPerson(const PersonRecord& person) {
    auto copy = std::make_unique<PersonRecord>(person.name, person.sex, person.is_child, person.database,
                                               person.engine_index, person.year_of_birth);
    copy->category = person.category;
    copy->include_in_simulation = person.include_in_simulation;
    copy->consider_dropout = person.consider_dropout;
    copy->mixture = person.mixture;
    copy->packed = person.packed;
    copy->packed_entries = person.packed_entries;
    for (const DnaObservation& obs : person.dna) copy->dna.Append(new DnaObservation(obs));
    for (const DnaObservation& obs : person.simulated_dna) copy->simulated_dna.Append(new DnaObservation(obs));
    for (const PersonRecord& contributor : person.known_contributors)
        copy->known_contributors.Append(CopyPerson(contributor).release());
    return copy;
}
