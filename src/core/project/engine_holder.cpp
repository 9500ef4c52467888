/*
 * Makes initialized kinship engines owned by EnginePtr, whose deleter runs engine_clear on each
 * before deleting it.
 */
#include "core/project/project_data.h"

#include "core/engine/engine.h"

void EngineDeleter::operator()(kinship_engine* engine) const {
    if (engine == nullptr) return;
    engine_clear(engine);
    delete engine;
}

EnginePtr MakeEngine() {
    EnginePtr engine(new kinship_engine);
    engine_init(engine.get());
    return engine;
}
