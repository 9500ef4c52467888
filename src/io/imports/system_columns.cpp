#include "io/imports/system_columns.h"

#include <unordered_map>

#include "core/project/message_name.h"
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
        const auto [first_shown, second_shown] = QuotedMessageNames(first->name, column.name);
        return file_name + ", line 1: columns " + std::to_string(first->column) + " " + first_shown + " and " +
               std::to_string(column.column) + " " + second_shown +
               " name one system. The file is malformed; nothing was imported.";
    }
    return {};
}
