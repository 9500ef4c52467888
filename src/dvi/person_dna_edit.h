#pragma once
// Edit DNA on the DVI pages that list persons.

#include "core/project/item_list.h"
#include "core/project/person_record.h"

class ProjectData;
namespace ui {
class Window;
}  // namespace ui

// The DNA entry dialog for person `row` (0-based) of `persons`, the systems those of the person's
// own database. Says "Add/Select person first" when there is no list or the row names nobody, and
// "Add Allele System" when the project has no database; else runs the dialog and marks the project
// modified. True when the dialog ran.
bool EditListedPersonDna(ui::Window& owner, ItemList<PersonRecord>* persons, int row, ProjectData& project);
