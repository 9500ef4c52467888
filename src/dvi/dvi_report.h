#pragma once
// WriteDviReport: the DVI report, a plain-text file whatever its extension: reference families
// with their members and pedigrees, the unidentified persons, the matches of the DVI match list
// and, with scope 2 (Moderate) or 3 (Complete), the allele systems of the active database; scope 3
// adds every person's typing at each system.

#include <string>

#include "core/project/project_data.h"

// Creates or replaces the file and writes the report; 0 when it was written, -1 when the file
// could not be written (reason, when given, then says why in words; an old file stays as it was).
// Scope: 1 Simple, 2 Moderate, 3 Complete. Without a frequency database the allele systems part is
// left out whatever the scope.
int WriteDviReport(const ProjectData& project, const std::string& path, const ItemList<ReferenceFamily>& families,
                   const ItemList<PersonRecord>& unidentified, const ItemList<FrequencyDatabase>& databases,
                   const ItemList<PedigreeRecord>& matches, const std::string& project_name, int scope,
                   std::string* reason = nullptr);

// The text WriteDviReport writes, with `now` as the date line (NowText form, ending in a line break).
std::string ComposeDviReport(const ProjectData& project, const ItemList<ReferenceFamily>& families,
                             const ItemList<PersonRecord>& unidentified, const ItemList<FrequencyDatabase>& databases,
                             const ItemList<PedigreeRecord>& matches, const std::string& project_name, int scope,
                             const std::string& now);
