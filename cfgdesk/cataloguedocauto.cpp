// What the automation objects ask of the catalogue document.
#include "cfgdesk/cataloguedoc.h"

BOOL CUip_cfgdeskDoc::FillCurrentConfigRecord(const CString&, CCurrentConfigRecord*)
{
    return FALSE;
}
