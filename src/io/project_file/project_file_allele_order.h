#pragma once
// The order of a system's alleles in a project file. The reader places each allele it reads at its
// sorted place; lists that the imports built by other rules (a frequency table puts "OL" before the
// numbers) would come back in another order, and a user mutation matrix, stored by position, would then
// belong to other alleles. Such a list is marked on its count line and read back in the order written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/project_file/project_file_content.h"

namespace project_file {

// The mark after a count line's text.
inline constexpr std::string_view kOrderAsWritten = " (as written)";

// The place of a new allele among sorted ones: text order when either name is no number or zero, numeric
// order otherwise. Returns the 0-based index to insert before, or the list size to append.
std::size_t SortedPlace(const std::vector<Allele>& alleles, const std::string& name);

// True when reading the list in its order, each allele at its sorted place, gives the list back.
bool SortedReadingKeepsOrder(const std::vector<Allele>& alleles);

}  // namespace project_file
