// unixODBC's headers beside the platform's Windows types. Included by the
// catalogue's ODBC code only. unixODBC declares its own ULONG (64 bits) and
// HWND (void*); both are renamed while its headers are read, and its BOOL
// macro is dropped afterwards, so that the platform's types stay in force.
#pragma once

#include "platform/afx/afx.h"
#include "platform/win/win.h"

#define ULONG odbc_ULONG
#define HWND odbc_HWND
#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>
#undef ULONG
#undef HWND
#undef BOOL
