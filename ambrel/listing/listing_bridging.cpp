#include "ambrel/listing/configlisting.h"

// The bridging section: not listed yet; the section appends nothing.
void CConfigListing::ListBridging(CSRAMFile* /*image*/) {}
