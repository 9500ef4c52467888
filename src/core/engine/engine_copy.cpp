#include "core/engine/engine_copy.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/engine/engine.h"

namespace {

using NodeMap = std::unordered_map<const person_node*, person_node*>;

person_node* Mapped(const NodeMap& map, const person_node* node) {
    if (node == nullptr) return nullptr;
    const auto it = map.find(node);
    return it == map.end() ? nullptr : it->second;
}

// The node list with its links; children keep their order, which the peeling follows.
void CopyPersons(const person_list& from, person_list& to, NodeMap& map) {
    Code ignored = Code::Ok;
    for (const auto& node : from.nodes()) {
        to.add_node(node->id, node->sex, ignored);
        map[node.get()] = &to.at(to.size() - 1);
    }
    for (std::size_t i = 0; i < from.size(); ++i) {
        const person_node& source = from.at(i);
        person_node& copy = to.at(i);
        copy.mother = Mapped(map, source.mother);
        copy.father = Mapped(map, source.father);
        copy.children.reserve(source.children.size());
        for (const person_node* child : source.children) copy.children.push_back(Mapped(map, child));
    }
}

void CopyPedigrees(const pedigree_set& from, pedigree_set& to) {
    to.named_count = from.named_count;
    to.sex = from.sex;
    to.known_parents = from.known_parents;
    to.owned.reserve(from.owned.size());
    for (const auto& pedigree : from.owned) to.owned.push_back(std::make_unique<Pedigree>(*pedigree));
    for (std::size_t i = 0; i + 1 < to.owned.size(); ++i) to.owned[i]->next = to.owned[i + 1].get();
    to.first = to.owned.empty() ? nullptr : to.owned.front().get();
    to.last = to.owned.empty() ? nullptr : to.owned.back().get();
    to.pedigree_count = from.pedigree_count;
}

void Copy(const kinship_engine& from, kinship_engine& to) {
    NodeMap map;
    CopyPersons(from.persons, to.persons, map);
    to.systems.reserve(from.systems.size());
    for (const auto& system : from.systems) {
        auto copy = std::make_unique<system_node>(*system);
        std::vector<genotype_node> genotypes = system->genotypes;
        for (genotype_node& g : genotypes) g.person = Mapped(map, g.person);
        copy->replace_genotypes(std::move(genotypes));  // also forgets the original's lookup by person
        to.systems.push_back(std::move(copy));
    }
    CopyPedigrees(from.pedigrees, to.pedigrees);
    to.needs_recompute = from.needs_recompute;
    to.theta = from.theta;
    to.person_count = from.person_count;
    to.person_sex = from.person_sex;
    to.person_is_child = from.person_is_child;
    to.person_ids = from.person_ids;
    to.next_id = from.next_id;
    to.person_birth_year = from.person_birth_year;
    to.system_count = from.system_count;
    to.system_ids = from.system_ids;
    to.allele_counts = from.allele_counts;
    to.allele_ids = from.allele_ids;
    to.stored_system = from.stored_system;
    // The planned elimination orders are not copied: a plan depends only on what it is looked up
    // by, so the copy plans the same orders again when it meets them.
    to.evaluation_count = from.evaluation_count;
}

}  // namespace

void engine_copy(const kinship_engine* from, kinship_engine* to, int* code) {
    Code result = Code::Ok;
    if (from == nullptr || to == nullptr || from == to || from->structure != nullptr) {
        result = Code::BadArgument;
    } else {
        engine_clear(to);
        try {
            Copy(*from, *to);
        } catch (...) {
            engine_clear(to);
            result = Code::Inconsistent;
        }
    }
    if (code != nullptr) *code = to_int(result);
}
