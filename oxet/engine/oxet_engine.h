// OXET_ENGINE: the trace engine's control class and the records it shares
// with a trace program.
#pragma once

#include "oxet/engine/oxet_context.h"
#include "oxet/engine/oxetinterface.h"
