// Shared set-up of winoxet's tests: the engine reads the trace tables of the
// source tree.
#pragma once

#include "oxet/winoxet/winoxetdoc.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace winoxet_test
{
inline void UseSourceTraceTables()
{
    const std::string data = WINOXET_DATA_DIR;
    setenv("OXET_TRACEPOINTS", (data + "/OXET_TRACEPOINTS.DAT").c_str(), 1);
    setenv("OXET_EVENTS", (data + "/OXET_EVENTS.DAT").c_str(), 1);
    setenv("OXET_NAMES", (data + "/OXET_NAMES.DAT").c_str(), 1);
}

// A member placed before the document, so that its constructor reads them.
struct SourceTraceTables
{
    SourceTraceTables() { UseSourceTraceTables(); }
};
} // namespace winoxet_test
