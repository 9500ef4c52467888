#include "core/engine/computation_stop.h"

// Out of line, so that a look costs the loops it sits in no more than a load and a branch.
void computation_stop::stopped() { throw computation_stopped{}; }
