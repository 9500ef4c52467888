#pragma once
// Letter-case-insensitive comparison of names (systems, alleles), ASCII letters only, so that the
// result does not depend on the locale.

#include <string_view>

bool EqualIgnoringCase(std::string_view a, std::string_view b);
