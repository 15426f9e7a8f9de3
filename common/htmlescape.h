// Text made safe to place in an HTML page, inside an element or a quoted
// attribute.
#pragma once

#include "platform/afx/afxtypes.h"

#include <string>

// The text with &, <, >, " and ' replaced by their character references;
// every other byte, those above 0x7F included, as it is. NULL gives the
// empty text.
AFX_EXT_API std::string HtmlEscape(const char* text);
