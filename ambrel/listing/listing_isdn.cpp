#include "ambrel/listing/configlisting.h"

// The ISDN section: not listed yet; the section appends nothing.
void CConfigListing::ListISDN(CSRAMFile* /*image*/) {}
