#pragma once
// FrequencyDatabase: a named list of allele systems with its theta (Fst). The database owns its
// systems; code that lends a list to a temporary database takes it back with ReleaseSystems.

#include <string>

#include "core/project/allele_system.h"
#include "core/project/item_list.h"

struct FrequencyDatabase {
    explicit FrequencyDatabase(std::string database_name) : name(std::move(database_name)) {}
    // Takes over the given systems.
    FrequencyDatabase(std::string database_name, ItemList<AlleleSystem>&& system_list)
        : name(std::move(database_name)), systems(std::move(system_list)) {}

    std::string GetName() const { return name; }
    ItemList<AlleleSystem>* GetSystems() { return &systems; }

    // Hands the systems back to the caller and leaves this database without any.
    ItemList<AlleleSystem> ReleaseSystems() { return std::move(systems); }

    // 1-based position of the first system whose name equals the given one ignoring letter case, or 0.
    int FindSystemIgnoringCase(const std::string& system_name) const;

    std::string name;
    double theta = 0.0;  // copied into the calculation parameters when the database becomes active
    ItemList<AlleleSystem> systems;
};
