#include "core/project/person_removal.h"

#include "core/project/case_edits.h"
#include "core/project/project_data.h"

void ForgetUnidentifiedPerson(ItemList<PedigreeRecord>& matches, int u) {
    matches.RemoveIf([u](const PedigreeRecord& r) { return r.unidentified_position == u; });
    for (PedigreeRecord& r : matches)
        if (r.unidentified_position > u) --r.unidentified_position;
}

std::unique_ptr<PersonRecord> ReleaseUnidentifiedPerson(ProjectData& project, int u) {
    if (project.unidentified_persons.GetAt(u) == nullptr) return nullptr;
    std::unique_ptr<PersonRecord> person = project.unidentified_persons.Release(u);
    ForgetUnidentifiedPerson(project.dvi_matches, u);
    return person;
}

bool RemoveUnidentifiedPerson(ProjectData& project, int u) { return ReleaseUnidentifiedPerson(project, u) != nullptr; }

int RemoveDataSetPerson(ProjectData& project, ItemList<PersonRecord>& data_set, int n) {
    if (data_set.GetAt(n) == nullptr) return 1;
    if (&data_set == &project.persons) return RemoveCasePerson(project, n);
    if (&data_set == &project.unidentified_persons) return RemoveUnidentifiedPerson(project, n) ? 0 : 1;
    data_set.RemoveAt(n);
    return 0;
}
