// The engine's data segment.
#include "engine_state.h"

namespace ftpd {

EngineData g_engine;

}  // namespace ftpd
