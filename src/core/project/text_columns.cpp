#include "core/project/text_columns.h"

#include <algorithm>

#include <utf8proc.h>

#include "core/project/utf8_sequence.h"

std::vector<TextCluster> TextClusters(std::string_view text) {
    std::vector<TextCluster> clusters;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;  // none: the next character starts a cluster
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        std::size_t length = Utf8SequenceAt(text, i, &code);
        if (length == 0) {
            clusters.push_back({i, 1, 1});
            previous = -1;
            state = 0;
            ++i;
            continue;
        }
        const auto character = static_cast<utf8proc_int32_t>(code);
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, character, &state)) {
            clusters.push_back({i, 0, 0});
        }
        TextCluster& cluster = clusters.back();
        cluster.length += length;
        // A cluster shows as wide as its widest character: a mark or a joiner adds nothing, and an
        // emoji sequence shows as one emoji.
        cluster.columns = std::max<std::size_t>(cluster.columns, static_cast<std::size_t>(
                                                                     std::max(0, utf8proc_charwidth(character))));
        previous = character;
        i += length;
    }
    for (TextCluster& cluster : clusters) cluster.columns = std::max<std::size_t>(cluster.columns, 1);
    return clusters;
}

std::size_t TextColumns(std::string_view text) {
    std::size_t columns = 0;
    for (const TextCluster& cluster : TextClusters(text)) columns += cluster.columns;
    return columns;
}
