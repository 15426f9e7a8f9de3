#include "ambrel/listing/configlisting.h"

// The DVMRP section: not listed yet; the section appends nothing.
void CConfigListing::ListDVMRP(CSRAMFile* /*image*/) {}
