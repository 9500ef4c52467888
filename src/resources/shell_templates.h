#pragma once
// Dialog templates of the About box (100), the case-notes dialog (317) and the progress
// dialog (352).

#include "ui/templates.h"

namespace res {

const ui::DialogTemplate& AboutTemplate();
const ui::DialogTemplate& NotesTemplate();
const ui::DialogTemplate& ProgressTemplate();
const ui::DialogTemplate& ProgressCancelTemplate();

}  // namespace res
