// Running a program from a test: its exit status and what it wrote to its standard output and error.
#pragma once

#include "platform/afx/afxtypes.h"

#include <string>
#include <vector>

namespace testkit
{
struct ProgramResult
{
    int exitStatus = -1; // -1: it could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs the program without a shell, in `directory` (empty: the current one), with standard input from
// /dev/null, and waits for it.
AFX_EXT_API ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& directory = "");
} // namespace testkit
