#include "ambrel/listing/configlisting.h"

// The BGP section: not listed yet; the section appends nothing.
void CConfigListing::ListBGP(CSRAMFile* /*image*/) {}
