#include "io/imports/system_columns.h"

#include <unordered_map>

#include "io/imports/dna_import_text.h"
#include "io/imports/typed_sample_stage.h"

std::string RepeatedSystemColumns(const std::vector<SystemColumn>& columns, const std::string& file_name) {
    std::unordered_map<std::string, const SystemColumn*> by_name;
    std::unordered_map<int, const SystemColumn*> by_system;
    for (const SystemColumn& column : columns) {
        if (column.name.empty()) continue;
        const SystemColumn* first = nullptr;
        if (const auto [it, added] = by_name.try_emplace(TypedMarkerKey(column.name), &column); !added) first = it->second;
        if (column.system > 0) {
            if (const auto [it, added] = by_system.try_emplace(column.system, &column); !added && first == nullptr)
                first = it->second;
        }
        if (first == nullptr) continue;
        return file_name + ", line 1: columns " + std::to_string(first->column) + " " + QuoteForMessage(first->name) +
               " and " + std::to_string(column.column) + " " + QuoteForMessage(column.name) +
               " name one system. The file is malformed; nothing was imported.";
    }
    return {};
}
