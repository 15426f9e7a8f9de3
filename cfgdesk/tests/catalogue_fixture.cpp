#include "cfgdesk/odbcheaders.h"

void ForgetOdbcIni()
{
    // Any write through the installer makes it read the file again.
    SQLWritePrivateProfileString("Catalogue Fixture Start", NULL, NULL, "odbc.ini");
}
