#pragma once
// Removing a person from one of the project's person lists, so that nothing that points at the
// list by position comes to name another person. Every window that removes a person of a data set
// goes through here: the case persons leave the engine and the relations (case_edits.h); an
// unidentified person's DVI match records go and later persons' records follow their persons.

#include <memory>

#include "core/project/item_list.h"

class ProjectData;
struct PedigreeRecord;
struct PersonRecord;

// After unidentified person u (1-based) has left the list: removes the DVI match records that named
// it and moves the later persons' numbers down by one.
void ForgetUnidentifiedPerson(ItemList<PedigreeRecord>& matches, int u);

// Takes unidentified person u (1-based) out of the project, its DVI match records with it (see
// above); null when u names no one.
std::unique_ptr<PersonRecord> ReleaseUnidentifiedPerson(ProjectData& project, int u);
// The same, the person destroyed; false when u names no one.
bool RemoveUnidentifiedPerson(ProjectData& project, int u);

// Removes person n (1-based) of `data_set`, one of the project's person lists, by that list's own
// path (case persons, unidentified persons, or a plain removal for lists nothing points into by
// position). 0 on success; otherwise the case edit's code and nothing changed.
int RemoveDataSetPerson(ProjectData& project, ItemList<PersonRecord>& data_set, int n);
