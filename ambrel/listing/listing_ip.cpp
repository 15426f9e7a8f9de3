#include "ambrel/listing/configlisting.h"

// The opening of every listing: the ROUTER CONFIGURATION banner and the
// defaults note (the summary view inserts its general information after the
// banner's 3 empty lines). The IP CONFIGURATION section itself is not listed
// yet.
void CConfigListing::ListIP(CSRAMFile* /*image*/)
{
    AddBanner("ROUTER CONFIGURATION");
    AddBlankLines(3);
    AddDefaultsNote();
    AddBlankLines(3);
}
