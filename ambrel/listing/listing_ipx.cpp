#include "ambrel/listing/configlisting.h"

// The IPX section: not listed yet; the section appends nothing.
void CConfigListing::ListIPX(CSRAMFile* /*image*/) {}
