// The start-up checks every program of the suite makes before anything else:
// the standard options --help and --version, refusal of other "--" options,
// and whether there is a window system to show windows on. The checks read
// the command line and the environment only, so a program can make them
// before it loads Qt (imagelister and oidbuild load their windows later).
#pragma once

#include "platform/afx/afxtypes.h"

namespace startup
{
struct ProgramOptions
{
    const char* name = "";       // the installed program's name, the first word of its messages
    const char* usage = "";      // the text of --help, on standard output
    const char* version = "1.0"; // --version prints "<name> <version>"
    // Options precede the program's own arguments: scanning stops at the first
    // argument that does not start with "--" (the program's arguments may then
    // hold "--"). Otherwise every argument is an option when it starts with "--".
    bool optionsFirst = false;
};

// The program's exit status when --help or --version was answered (0) or an
// unknown "--" option was refused (2, with a line on standard error);
// kContinue when the program goes on. "--" alone ends the options.
inline constexpr int kContinue = -1;
AFX_EXT_API int AnswerStandardOptions(const ProgramOptions& options, int argc, char** argv);

// Whether a window system can be started: DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM is set (the off-screen platform counts: tests use it).
AFX_EXT_API bool HasDisplay();

// Whether windows reach a user: a display, and no platform without a screen
// (QT_QPA_PLATFORM "offscreen" or "minimal") asked for.
AFX_EXT_API bool ShowsWindowsToUser();

// Prints "<name>: no display to show the window on (DISPLAY is not set)",
// followed by "; <hint>" when a hint is given, and returns 1, the exit status.
AFX_EXT_API int ReportNoDisplay(const char* name, const char* hint = nullptr);

// Lets a run that shows no window start Qt without a display: selects the
// off-screen platform unless a display is there.
AFX_EXT_API void UseOffscreenPlatformWithoutDisplay();
} // namespace startup
