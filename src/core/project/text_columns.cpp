#include "core/project/text_columns.h"

#include <algorithm>

#include <utf8proc.h>

#include "core/project/utf8_sequence.h"

namespace {

// Calls `take` with each grapheme cluster of the text, in order.
template <class Take>
void ForEachCluster(std::string_view text, Take take) {
    TextCluster cluster;
    bool open = false;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;  // none: the next character starts a cluster
    auto close = [&] {
        if (!open) return;
        cluster.columns = std::max<std::size_t>(cluster.columns, 1);
        take(cluster);
        open = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceAt(text, i, &code);
        if (length == 0) {
            close();
            take(TextCluster{i, 1, 1});
            previous = -1;
            state = 0;
            ++i;
            continue;
        }
        const auto character = static_cast<utf8proc_int32_t>(code);
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, character, &state)) {
            close();
            cluster = TextCluster{i, 0, 0};
            open = true;
        }
        cluster.length += length;
        // A cluster shows as wide as its widest character: a mark or a joiner adds nothing, and an
        // emoji sequence shows as one emoji.
        cluster.columns = std::max<std::size_t>(cluster.columns,
                                                static_cast<std::size_t>(std::max(0, utf8proc_charwidth(character))));
        previous = character;
        i += length;
    }
    close();
}

}  // namespace

std::vector<TextCluster> TextClusters(std::string_view text) {
    std::vector<TextCluster> clusters;
    ForEachCluster(text, [&clusters](const TextCluster& cluster) { clusters.push_back(cluster); });
    return clusters;
}

std::size_t TextColumns(std::string_view text) {
    // Printable ASCII: a column a character (the escapes a name is written with are such text).
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) return text.size();
    std::size_t columns = 0;
    ForEachCluster(text, [&columns](const TextCluster& cluster) { columns += cluster.columns; });
    return columns;
}
