// The schedule profile library: ISDN time bands and Tollwise profiles.
#pragma once

#include "schedule/profile/schedprofile.h"
