// platform/win: our stand-in for the parts of the Windows API the system
// uses (no GUI): registry, private-profile files, file names and file
// operations, the prompter behind message boxes and file dialogs, time,
// version, exit, handles and named mutexes, starting programs.
#pragma once

#include "platform/win/wintypes.h"
#include "platform/win/registry.h"
#include "platform/win/profile.h"
#include "platform/win/files.h"
#include "platform/win/prompter.h"
#include "platform/win/system.h"
#include "platform/win/sync.h"
#include "platform/win/process.h"
