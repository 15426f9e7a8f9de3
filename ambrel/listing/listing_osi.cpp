#include "ambrel/listing/configlisting.h"

// The ISO OSI section: not listed yet; the section appends nothing.
void CConfigListing::ListOSI(CSRAMFile* /*image*/) {}
