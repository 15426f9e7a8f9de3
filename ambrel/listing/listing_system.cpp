#include "ambrel/listing/configlisting.h"

// The SYSTEM CONFIGURATION section: not listed yet; the section appends nothing.
void CConfigListing::ListSystem(CSRAMFile* /*image*/) {}
