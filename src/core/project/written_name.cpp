#include "core/project/written_name.h"

#include <algorithm>

#include "core/project/shown_name.h"

namespace {

constexpr std::size_t kMinimumColumns = 8;
constexpr std::size_t kCutMarks = 2 * 3;  // the two "..." around the stretch where a name differs

// A column: where names alike in it differ past its cut, each shows a quarter of the column from its
// start, then, of what is left once both "..." are written, a third before the difference.
NameRoom ColumnRoom(std::size_t columns) {
    columns = std::max(columns, kMinimumColumns);
    const std::size_t head = columns / 4;
    const std::size_t around = columns - head - kCutMarks;
    return NameRoom{columns, NameWidthUnit::kColumns, true, head, around / 3, around - around / 3};
}

}  // namespace

std::string WrittenName(std::string_view name) { return ShownName(name, NameRoom{}); }

std::vector<std::string> WrittenNameList(const std::vector<std::string>& names) {
    return ShownNameList(names, NameRoom{}).texts;
}

std::vector<std::string> ColumnNameList(const std::vector<std::string>& names, std::size_t columns) {
    return ShownNameList(names, ColumnRoom(columns)).texts;
}
