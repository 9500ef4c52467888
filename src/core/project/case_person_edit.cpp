#include "core/project/case_person_edit.h"

#include <vector>

#include "core/engine/engine.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"

namespace {

bool Involves(const RelationRecord& r, int x) { return r.parent == x || r.child == x; }

// Adds the relations of the list that do (or do not) involve x, from the last to the first, with
// add(relation) giving the engine's code; a refused one is removed from the list and noted.
template <class Add, class Note>
void AddRelations(ItemList<RelationRecord>& relations, int x, bool involving, Add add, Note note) {
    for (int i = relations.GetCount(); i >= 1; --i) {
        const RelationRecord& r = *relations.GetAt(i);
        if (Involves(r, x) != involving) continue;
        if (add(r) == 0) continue;
        note(r);
        relations.RemoveAt(i);
    }
}

std::string PersonName(const ProjectData& project, int index) {
    const PersonRecord* person = project.persons.GetAt(index + 1);
    return person ? person->GetName() : "extra person " + std::to_string(index + 1);
}

}  // namespace

int EditCasePerson(ProjectData& project, int n, const std::string& name, int sex, int year_of_birth,
                   bool is_child, DroppedByEdit* dropped) {
    PersonRecord* edited = project.persons.GetAt(n);
    if (edited == nullptr) return 1;
    edited->name = name;
    edited->sex = sex;
    edited->year_of_birth = year_of_birth;
    edited->is_child = is_child;

    DroppedByEdit local;
    DroppedByEdit& out = dropped ? *dropped : local;
    kinship_engine* engine = project.GetEngine(0);
    const int x = n - 1;
    int code = 0;

    // Empty the engine of the case: pedigrees, known relations, persons.
    pedigree_set_keep_first(0, &engine->pedigrees);
    for (const RelationRecord& r : project.known_relations) engine_remove_relation(engine, r.parent, r.child, &code);
    while (engine->person_count > 0) {
        engine_remove_person(engine, 0, &code);
        if (code != 0) break;  // cannot happen for position 0 of a non-empty engine
    }

    // Persons again, in list order, with their typings (a typing with an allele missing is none).
    int position = 0;
    for (PersonRecord& person : project.persons) {
        int engine_position = -1;
        engine_add_person(engine, person.sex != 0 ? 1 : 0, person.year_of_birth, person.is_child ? 1 : 0,
                          &engine_position, &code);
        person.engine_index = code == 0 ? engine_position : position;
        for (const DnaObservation& obs : person.dna) {
            if (obs.allele1 <= 0 || obs.allele2 <= 0) continue;
            engine_set_genotype(engine, position, obs.system - 1, obs.allele1 - 1, obs.allele2 - 1, &code);
        }
        ++position;
    }

    auto add_known = [&](const RelationRecord& r) {
        std::vector<int> refusal(static_cast<std::size_t>(engine->pedigrees.pedigree_count) + 1, 0);
        int c = 1;
        engine_add_relation(engine, r.parent, r.child, refusal.data(), &c);
        return c;
    };
    auto note_known = [&](const RelationRecord& r) { out.known_relations.push_back(r); };

    // Known relations that do not involve x; then each pedigree with its own relations that do not.
    AddRelations(project.known_relations, x, false, add_known, note_known);
    for (PedigreeRecord& pedigree : project.pedigrees) {
        pedigree.index = pedigree_set_add_pedigree(&engine->pedigrees, pedigree.extra_females, pedigree.extra_males);
        AddRelations(
            pedigree.relations, x, false,
            [&](const RelationRecord& r) {
                if (r.direct != 0) return 0;  // identity links live in the record only
                int c = 1;
                engine_add_pedigree_relation(engine, pedigree.index, r.parent, r.child, &c);
                return c;
            },
            [&](const RelationRecord& r) { out.pedigree_relations.push_back({pedigree.name, r}); });
    }

    // Known relations of x: the engine deletes the pedigrees that cannot hold one.
    for (int i = project.known_relations.GetCount(); i >= 1; --i) {
        const RelationRecord r = *project.known_relations.GetAt(i);
        if (!Involves(r, x)) continue;
        std::vector<int> refusal(static_cast<std::size_t>(engine->pedigrees.pedigree_count) + 1, 0);
        int c = 1;
        engine_add_relation(engine, r.parent, r.child, refusal.data(), &c);
        if (c != 0) {
            out.known_relations.push_back(r);
            project.known_relations.RemoveAt(i);
            continue;
        }
        for (int k = project.pedigrees.GetCount(); k >= 1; --k) {
            if (refusal[static_cast<std::size_t>(k - 1)] == 0) continue;
            out.pedigrees.push_back(project.pedigrees.GetAt(k)->name);
            project.pedigrees.RemoveAt(k);
        }
        int index = 0;
        for (PedigreeRecord& pedigree : project.pedigrees) pedigree.index = index++;
    }

    // Pedigree relations of x.
    for (PedigreeRecord& pedigree : project.pedigrees) {
        AddRelations(
            pedigree.relations, x, true,
            [&](const RelationRecord& r) {
                if (r.direct != 0) return 0;
                int c = 1;
                engine_add_pedigree_relation(engine, pedigree.index, r.parent, r.child, &c);
                return c;
            },
            [&](const RelationRecord& r) { out.pedigree_relations.push_back({pedigree.name, r}); });
    }

    // Working frequencies follow the typings, so a forced minimum is handed over again.
    if (project.force_minor_allele_frequency) project.SetForceMinorAlleleFrequency(true);
    project.InvalidateResults();
    return 0;
}

DroppedByEdit PreviewCasePersonEdit(const ProjectData& project, int n, int sex, int year_of_birth, bool is_child) {
    DroppedByEdit out;
    if (project.persons.GetAt(n) == nullptr) return out;
    const int x = n - 1;
    kinship_engine trial;
    engine_init(&trial);
    int code = 0;
    // The same steps as the rebuild, in the same order: only persons and relations decide what
    // the engine refuses, so typings are left out.
    int position = 0;
    for (const PersonRecord& person : project.persons) {
        const bool edited = position == x;
        int engine_position = -1;
        engine_add_person(&trial, (edited ? sex : person.sex) != 0 ? 1 : 0, edited ? year_of_birth : person.year_of_birth,
                          (edited ? is_child : person.is_child) ? 1 : 0, &engine_position, &code);
        ++position;
    }
    auto add_known = [&](const RelationRecord& r, std::vector<int>* refusal) {
        std::vector<int> local(static_cast<std::size_t>(trial.pedigrees.pedigree_count) + 1, 0);
        std::vector<int>& entries = refusal ? *refusal : local;
        entries.assign(static_cast<std::size_t>(trial.pedigrees.pedigree_count) + 1, 0);
        int c = 1;
        engine_add_relation(&trial, r.parent, r.child, entries.data(), &c);
        return c;
    };
    auto add_pedigree_relations = [&](const PedigreeRecord& pedigree, int index, bool involving) {
        for (int i = pedigree.relations.GetCount(); i >= 1; --i) {
            const RelationRecord& r = *pedigree.relations.GetAt(i);
            if (Involves(r, x) != involving || r.direct != 0) continue;
            int c = 1;
            engine_add_pedigree_relation(&trial, index, r.parent, r.child, &c);
            if (c != 0) out.pedigree_relations.push_back({pedigree.name, r});
        }
    };
    for (int i = project.known_relations.GetCount(); i >= 1; --i) {
        const RelationRecord& r = *project.known_relations.GetAt(i);
        if (!Involves(r, x) && add_known(r, nullptr) != 0) out.known_relations.push_back(r);
    }
    std::vector<const PedigreeRecord*> alive;  // the records behind the trial set, in set order
    for (const PedigreeRecord& pedigree : project.pedigrees) {
        const int index = pedigree_set_add_pedigree(&trial.pedigrees, pedigree.extra_females, pedigree.extra_males);
        add_pedigree_relations(pedigree, index, false);
        alive.push_back(&pedigree);
    }
    for (int i = project.known_relations.GetCount(); i >= 1; --i) {
        const RelationRecord& r = *project.known_relations.GetAt(i);
        if (!Involves(r, x)) continue;
        std::vector<int> refusal;
        if (add_known(r, &refusal) != 0) {
            out.known_relations.push_back(r);
            continue;
        }
        for (int k = static_cast<int>(alive.size()); k >= 1; --k) {
            if (refusal[static_cast<std::size_t>(k - 1)] == 0) continue;
            out.pedigrees.push_back(alive[static_cast<std::size_t>(k - 1)]->name);
            alive.erase(alive.begin() + (k - 1));
        }
    }
    int index = 0;
    for (const PedigreeRecord* pedigree : alive) add_pedigree_relations(*pedigree, index++, true);
    engine_clear(&trial);
    return out;
}

namespace {

std::string ListDropped(const ProjectData& project, const DroppedByEdit& dropped, std::string text) {
    auto relation = [&](const RelationRecord& r) {
        const auto [parent, child] = MessageNames(PersonName(project, r.parent), PersonName(project, r.child));
        return parent + " -> " + child;
    };
    for (const RelationRecord& r : dropped.known_relations) text += "\nKnown relation " + relation(r);
    for (const auto& p : dropped.pedigree_relations)
        text += "\nPedigree " + MessageName(p.pedigree) + ": " + relation(p.relation);
    for (const std::string& name : dropped.pedigrees) text += "\nPedigree " + MessageName(name) + " (deleted)";
    return text;
}

}  // namespace

std::string DescribeDropped(const ProjectData& project, const DroppedByEdit& dropped) {
    if (dropped.empty()) return {};
    return ListDropped(project, dropped, "The change made these relations inconsistent; they were removed:");
}

std::string AskBeforeDropping(const ProjectData& project, const DroppedByEdit& dropped) {
    if (dropped.empty()) return {};
    return ListDropped(project, dropped, "The change makes these relations inconsistent; they will be removed:") +
           "\n\nDo you want to make the change?";
}
