// platform/ui: windows, message maps and command routing, dialogs and their
// data exchange, property sheets, controls, menus, resources, the clipboard
// and the GUI prompter, on Qt 6 Widgets. The code of dialogs and pages talks
// to controls only through these classes.
#pragma once

#include "platform/ui/uitypes.h"
#include "platform/ui/cmdtarget.h"
#include "platform/ui/wnd.h"
#include "platform/ui/gdi.h"
#include "platform/ui/uiresources.h"
#include "platform/ui/menu.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dataexchange.h"
#include "platform/ui/controls.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/richedit.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/guiprompter.h"
#include "platform/ui/commandids.h"
#include "platform/ui/dc.h"
#include "platform/ui/document.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/view.h"
#include "platform/ui/richeditview.h"
#include "platform/ui/mdi.h"
#include "platform/ui/bars.h"
#include "platform/ui/printing.h"
#include "platform/ui/winapp.h"
#include "platform/ui/uidriver.h"
