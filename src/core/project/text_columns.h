#pragma once
// How much room a text takes in a fixed-width font, for the tables of plain-text reports: what
// shows as one character is a grapheme cluster (a letter with its marks, a syllable written with a
// joiner, an emoji sequence), and a wide (East Asian) one takes two columns.

#include <cstddef>
#include <string_view>
#include <vector>

// One grapheme cluster of a text: where it starts, how many bytes it holds and the columns it takes.
struct TextCluster {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::size_t columns = 1;
};

// The grapheme clusters of a UTF-8 text, in order; a byte that is not UTF-8 is one cluster of one
// column by itself.
std::vector<TextCluster> TextClusters(std::string_view text);

// The columns of the whole text: the sum over its clusters.
std::size_t TextColumns(std::string_view text);
