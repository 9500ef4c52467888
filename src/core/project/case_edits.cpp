#include "core/project/case_edits.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/engine_wrappers.h"
#include "core/project/pedigree_memory.h"
#include "core/project/project_data.h"

namespace {

// Records and the engine's pedigree set stand in the same order: the records from position `from`
// on (1-based) take their engine indices from their positions. Only the records behind a change
// are walked, so that a file of many pedigrees, added one by one, opens in linear time.
void RenumberPedigrees(ProjectData& project, int from = 1) {
    for (int k = std::max(from, 1); k <= project.pedigrees.GetCount(); ++k) project.pedigrees.GetAt(k)->index = k - 1;
}

// After a named person was inserted at engine position `named` (the first extra position until
// then): every extra person of every case pedigree moves up by one, as in the engine.
void ShiftExtraPersons(ProjectData& project, int named) {
    for (PedigreeRecord& pedigree : project.pedigrees) {
        for (RelationRecord& r : pedigree.relations) {
            if (r.parent >= named) ++r.parent;
            if (r.child >= named) ++r.child;
        }
    }
}

// Extra persons of a pedigree record that match the engine's pedigree.
void SetExtraPersons(PedigreeRecord& record, int extra_females, int extra_males) {
    record.SetExtraFemaleCount(extra_females);
    record.SetExtraMaleCount(extra_males);
}

}  // namespace

int AddCasePerson(ProjectData& project, const std::string& name, int sex, int year_of_birth, bool is_child) {
    return AddCasePerson(project, std::make_unique<PersonRecord>(name, sex, is_child, project.active_database, -1,
                                                                 year_of_birth));
}

int AddCasePerson(ProjectData& project, std::unique_ptr<PersonRecord> person) {
    if (person == nullptr) return 1;
    kinship_engine* engine = project.GetEngine(0);
    // Relation ends at or above this position name extra persons of a pedigree.
    const int named = engine->person_count;
    int position = -1;
    int code = 1;
    engine_add_person(engine, person->sex, person->year_of_birth, person->is_child ? 1 : 0, &position, &code);
    if (code != 0) return code;
    person->engine_index = position;
    person->database = project.active_database;
    project.persons.Append(std::move(person));
    ShiftExtraPersons(project, named);
    project.InvalidateResults();
    return 0;
}

int RemoveCasePerson(ProjectData& project, int n) {
    if (project.persons.GetAt(n) == nullptr) return 1;
    int code = 1;
    engine_remove_person(project.GetEngine(0), n - 1, &code);
    if (code != 0) return code;
    project.RemovePersonFromRelations(n);
    project.persons.RemoveAt(n);
    int index = 0;
    for (PersonRecord& person : project.persons) person.engine_index = index++;
    project.InvalidateResults();
    return 0;
}

int AddKnownRelation(ProjectData& project, int parent_pos, int child_pos, std::vector<std::string>* removed) {
    if (removed != nullptr) removed->clear();
    // The engine accepts a known relation twice and holds it once; a second record of it would
    // outlive the link when one of the two is removed. The engine holds the known relations the
    // records hold, and answers without a walk over them.
    kinship_engine* engine = project.GetEngine(0);
    if (pedigree_set_is_known_relation(&engine->pedigrees, parent_pos - 1, child_pos - 1)) return 3;
    std::vector<int> refused(engine->pedigrees.pedigree_count + 1, 0);
    int code = 1;
    engine_add_relation(engine, parent_pos - 1, child_pos - 1, refused.data(), &code);
    if (code != 0) return code;
    // Refusal entries count pedigrees in set order before the deletion; the kept records close up
    // in one pass and the later ones take their new engine indices.
    int at = 0;
    int first_removed = 0;
    project.pedigrees.RemoveIf([&](const PedigreeRecord& pedigree) {
        ++at;
        const bool gone = at - 1 < static_cast<int>(refused.size()) && refused[at - 1] != 0;
        if (!gone) return false;
        if (first_removed == 0) first_removed = at;
        if (removed != nullptr) removed->push_back(pedigree.GetName());
        return true;
    });
    if (first_removed != 0) RenumberPedigrees(project, first_removed);
    // The relation now belongs to every pedigree: a pedigree's own copy (or its reverse) goes, or
    // removing the known relation later would clear the link in the engine but not in the record.
    const int parent = parent_pos - 1;
    const int child = child_pos - 1;
    for (PedigreeRecord& pedigree : project.pedigrees) {
        int position = 1;
        for (const RelationRecord& r : pedigree.relations) {
            if ((r.parent == parent && r.child == child) || (r.parent == child && r.child == parent)) {
                pedigree.relations.RemoveAt(position);
                break;
            }
            ++position;
        }
    }
    project.known_relations.Append(new RelationRecord{parent, child, 0});
    project.InvalidateResults();
    return 0;
}

int PedigreesContradictingRelation(const ProjectData& project, int parent_pos, int child_pos,
                                   std::vector<std::string>& names) {
    names.clear();
    kinship_engine trial;
    engine_init(&trial);
    int code = 0;
    for (const PersonRecord& person : project.persons) {
        int position = -1;
        engine_add_person(&trial, person.sex != 0 ? 1 : 0, person.year_of_birth, person.is_child ? 1 : 0, &position,
                          &code);
        if (code != 0) return code;
    }
    for (const RelationRecord& r : project.known_relations) engine_add_relation(&trial, r.parent, r.child, nullptr, &code);
    for (const PedigreeRecord& pedigree : project.pedigrees) {
        const int index = pedigree_set_add_pedigree(&trial.pedigrees, pedigree.extra_females, pedigree.extra_males);
        for (const RelationRecord& r : pedigree.relations)
            if (r.direct == 0) engine_add_pedigree_relation(&trial, index, r.parent, r.child, &code);
    }
    std::vector<int> refused(static_cast<std::size_t>(trial.pedigrees.pedigree_count) + 1, 0);
    code = 1;
    engine_add_relation(&trial, parent_pos - 1, child_pos - 1, refused.data(), &code);
    if (code == 0) {
        int k = 0;
        for (const PedigreeRecord& pedigree : project.pedigrees)
            if (refused[static_cast<std::size_t>(k++)] != 0) names.push_back(pedigree.GetName());
    }
    engine_clear(&trial);
    return code;
}

int RemoveKnownRelation(ProjectData& project, int k) {
    RelationRecord* relation = project.known_relations.GetAt(k);
    if (relation == nullptr) return 1;
    int code = 1;
    engine_remove_relation(project.GetEngine(0), relation->parent, relation->child, &code);
    if (code != 0) return code;
    project.known_relations.RemoveAt(k);
    project.InvalidateResults();
    return 0;
}

int SetCaseGenotype(ProjectData& project, int n, int s, int a1, int a2) {
    PersonRecord* person = project.persons.GetAt(n);
    if (person == nullptr) return 1;
    int code = 1;
    engine_set_genotype(project.GetEngine(0), n - 1, s - 1, a1 - 1, a2 - 1, &code);
    if (code != 0) return code;
    if (DnaObservation* obs = person->FindObservation(s)) {
        obs->allele1 = a1;
        obs->allele2 = a2;
        obs->SetAlleles({a1, a2});
    } else {
        person->dna.Append(new DnaObservation(s, a1, a2));
    }
    project.InvalidateResults();
    return 0;
}

int RemoveCaseGenotype(ProjectData& project, int n, int s) {
    PersonRecord* person = project.persons.GetAt(n);
    if (person == nullptr) return 1;
    int code = 1;
    engine_remove_genotype_checked(project.GetEngine(0), n - 1, s - 1, &code);
    if (code != 0) return code;
    person->dna.RemoveIf([s](const DnaObservation& obs) { return obs.system == s; });
    project.InvalidateResults();
    return 0;
}

int AddCasePedigree(ProjectData& project, const std::string& name, int extra_females, int extra_males) {
    const int index = pedigree_set_add_pedigree(&project.GetEngine(0)->pedigrees, extra_females, extra_males);
    if (index < 0) return 1;
    auto* record = new PedigreeRecord(name, index);
    SetExtraPersons(*record, extra_females, extra_males);
    // Appended to both: its index is its position, the others keep theirs.
    project.pedigrees.Append(record);
    project.InvalidateResults();
    return 0;
}

int RemoveCasePedigree(ProjectData& project, int k) {
    return RemoveCasePedigrees(project, {k}) == 1 ? 0 : 1;
}

int RemoveCasePedigrees(ProjectData& project, const std::vector<int>& positions) {
    const int count = project.pedigrees.GetCount();
    std::vector<char> chosen(static_cast<std::size_t>(count) + 1, 0);
    for (int k : positions)
        if (k >= 1 && k <= count) chosen[static_cast<std::size_t>(k)] = 1;
    pedigree_set& set = project.GetEngine(0)->pedigrees;
    // gone[i]: engine pedigree i goes with its record; a record's engine index need not be its
    // position less one, so the engine's pedigrees are named by the records' indices.
    std::vector<char> gone(static_cast<std::size_t>(set.pedigree_count), 0);
    std::vector<int> engine_positions;
    int at = 0;
    for (const PedigreeRecord& record : project.pedigrees) {
        if (!chosen[static_cast<std::size_t>(++at)]) continue;
        if (record.index >= 0 && record.index < set.pedigree_count) {
            gone[static_cast<std::size_t>(record.index)] = 1;
            engine_positions.push_back(record.index);
        }
    }
    // below[i]: the engine pedigrees removed before index i, by which a kept record's index moves down.
    std::vector<int> below(gone.size() + 1, 0);
    for (std::size_t i = 0; i < gone.size(); ++i) below[i + 1] = below[i] + gone[i];
    pedigree_set_remove_pedigrees(&set, engine_positions);
    at = 0;
    const int removed =
        project.pedigrees.RemoveIf([&](const PedigreeRecord&) { return chosen[static_cast<std::size_t>(++at)] != 0; });
    for (PedigreeRecord& record : project.pedigrees)
        if (record.index >= 0 && record.index < static_cast<int>(gone.size()))
            record.index -= below[static_cast<std::size_t>(record.index)];
    if (removed > 0) project.InvalidateResults();
    return removed;
}

GenerationResult GenerateCasePedigrees(ProjectData& project, int extra_females, int extra_males,
                                       const std::function<bool(long, int)>& progress) {
    kinship_engine* engine = project.GetEngine(0);
    // The project's own pedigrees take their share of the memory first.
    const int named = project.persons.GetCount();
    double held = 0.0;
    for (const PedigreeRecord& record : project.pedigrees)
        held += GeneratedPedigreeBytes({named, record.extra_females + record.extra_males,
                                        record.relations.GetCount(), static_cast<int>(record.name.size())});
    const int before = engine->pedigrees.pedigree_count;
    const GenerationResult result =
        GeneratePedigreesInto(engine, extra_females, extra_males, progress, PedigreeMemoryBudget() - held);
    if (result.outcome != GenerationOutcome::kDone) return result;
    std::vector<std::pair<int, int>> links;  // (parent, child)
    for (int i = before; i < engine->pedigrees.pedigree_count; ++i) {
        const Pedigree* pedigree = pedigree_set_at(&engine->pedigrees, i);
        auto record = std::make_unique<PedigreeRecord>("Ped " + std::to_string(i + 1), i);
        SetExtraPersons(*record, pedigree_extra_females(pedigree), pedigree_extra_males(pedigree));
        links.clear();
        for (int child = 0; child < pedigree->total; ++child) {
            for (int parent : {pedigree->father[child], pedigree->mother[child]}) {
                if (parent < 0) continue;
                if (parent < engine->person_count && child < engine->person_count &&
                    pedigree_set_is_known_relation(&engine->pedigrees, parent, child))
                    continue;
                links.emplace_back(parent, child);
            }
        }
        std::sort(links.begin(), links.end());
        for (const auto& [parent, child] : links) record->relations.Append(new RelationRecord{parent, child, 0});
        project.pedigrees.Append(std::move(record));
    }
    project.InvalidateResults();
    return result;
}

int AddPedigreeRelation(ProjectData& project, int k, int parent, int child, bool direct) {
    PedigreeRecord* record = project.pedigrees.GetAt(k);
    if (record == nullptr) return 1;
    // A link the record or the known relations already hold is refused: two copies of one link
    // would leave the record holding it after the engine dropped it with the other copy.
    auto same = [parent, child](const RelationRecord& r) { return r.parent == parent && r.child == child; };
    for (const RelationRecord& r : record->relations)
        if (same(r)) return 3;
    if (pedigree_set_is_known_relation(&project.GetEngine(0)->pedigrees, parent, child)) return 3;
    if (!direct) {
        int code = 1;
        engine_add_pedigree_relation(project.GetEngine(0), record->index, parent, child, &code);
        if (code != 0) return code;
    }
    record->relations.Append(new RelationRecord{parent, child, direct ? 1 : 0});
    project.InvalidateResults();
    return 0;
}

int RemovePedigreeRelation(ProjectData& project, int k, int r) {
    PedigreeRecord* record = project.pedigrees.GetAt(k);
    RelationRecord* relation = record ? record->relations.GetAt(r) : nullptr;
    if (relation == nullptr) return 1;
    if (relation->direct == 0) {
        int code = 1;
        engine_remove_pedigree_relation(project.GetEngine(0), record->index, relation->parent, relation->child,
                                        &code);
        if (code != 0) return code;
    }
    record->relations.RemoveAt(r);
    project.InvalidateResults();
    return 0;
}
