// CONTROLS: the controls of the editors (masked address and number edits,
// filtered edits, scrolling list boxes, owner-drawn and drag lists, bitmap
// toggle buttons, tool tips) and the command handler through which a router
// plug-in merges its menu and tool bar into the host's and receives the
// host's commands.
#pragma once

#include "controls/addressedit.h"
#include "controls/commandhandler.h"
#include "controls/editfiltered.h"
#include "controls/listctrlex.h"
#include "controls/multiedit.h"
#include "controls/pushbutton.h"
