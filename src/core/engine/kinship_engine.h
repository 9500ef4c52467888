#pragma once

// The engine record: everything the engine's operations (engine.h) work on. Kept apart from the
// operations so that the engine's inner passes can read and write it without reaching back up to
// the operations that call them.

#include <memory>
#include <string>
#include <vector>

#include "core/engine/allele_elimination.h"
#include "core/engine/computation_stop.h"
#include "core/engine/engine_code.h"
#include "core/engine/pedigree.h"
#include "core/engine/peeling_structure.h"
#include "core/engine/person_node.h"
#include "core/engine/person_positions.h"
#include "core/engine/system_node.h"

struct kinship_engine {
    person_list persons;  // named persons in the order added; during a pass also the pedigree's extras
    std::unique_ptr<peeling_structure> structure;  // only during a likelihood pass
    std::unique_ptr<peeling_structure> spare_structure;  // the last pass's, released: storage for the next
    std::vector<std::unique_ptr<system_node>> systems;  // in the order added
    int needs_recompute = 1;  // 1 after any change that can alter a likelihood
    double theta = -1.0;      // theta last handed to the systems by engine_compute

    int person_count = 0;
    std::vector<int> person_sex;         // 1 male, 0 female
    std::vector<int> person_is_child;    // 1: can never be a parent or an ancestor
    std::vector<std::string> person_ids;
    int next_id = 0;                     // counter of internal ids shared by persons, systems, alleles
    std::vector<int> person_birth_year;  // -1 when unknown

    int system_count = 0;
    std::vector<std::string> system_ids;
    std::vector<int> allele_counts;  // silent allele included
    std::vector<std::vector<std::string>> allele_ids;

    pedigree_set pedigrees;

    // Stored likelihoods are reused only for the same system selection (-1 all); -2: nothing stored.
    int stored_system = -2;
    // Elimination orders planned so far, reused by every marker and pedigree with the same shape.
    elimination_cache plans;
    // Number of system evaluations run so far (lets a caller see that stored values were reused).
    long evaluation_count = 0;

    // Scratch of a pass: the persons with their links and observations, where each node stands
    // among them, and the values it gives. Kept from pass to pass so that a pass allocates
    // nothing for them.
    std::vector<allele_person> pass_persons;
    person_positions pass_index;
    std::vector<double> pass_values;  // one pedigree's values, one per system

    // The caller's stop, looked at while a likelihood is summed (engine_set_stop); none by default.
    // The caller's link, not the case's: engine_clear keeps it and engine_copy leaves it as it is.
    computation_stop stop;
};
