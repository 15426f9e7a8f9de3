#include "ambrel/listing/configlisting.h"

// The PPP section: not listed yet; the section appends nothing.
void CConfigListing::ListPPP(CSRAMFile* /*image*/) {}
