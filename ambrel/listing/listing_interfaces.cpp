#include "ambrel/listing/configlisting.h"

// The INTERFACE CONFIGURATION section: not listed yet; the section appends nothing.
void CConfigListing::ListInterfaces(CSRAMFile* /*image*/) {}
