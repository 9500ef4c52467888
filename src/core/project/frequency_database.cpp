/*
 * Finds a system by name ignoring letter case, counting positions from 1 as ItemList does, 0 when
 * none matches.
 */
#include "core/project/frequency_database.h"

#include "core/project/text_compare.h"

int FrequencyDatabase::FindSystemIgnoringCase(const std::string& system_name) const {
    int pos = 1;
    for (const AlleleSystem& s : systems) {
        if (EqualIgnoringCase(s.name, system_name)) return pos;
        ++pos;
    }
    return 0;
}
