#pragma once
// The UserMessages of the program's windows, for the project core's operations that the windows
// start: message boxes under the application title, and the new-allele dialog unless another
// asker is given. Only user-interface code calls it; the core itself never reaches a window.

#include "core/project/user_messages.h"

UserMessages WindowMessages(NewAlleleAsker ask = {});
