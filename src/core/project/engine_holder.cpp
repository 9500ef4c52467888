#include "core/project/project_data.h"

// Until the engine library offers its interface the project holds no engine objects.
void EngineDeleter::operator()(kinship_engine*) const {}

EnginePtr MakeEngine() { return EnginePtr(nullptr); }
