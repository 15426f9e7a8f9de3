#include "ambrel/listing/configlisting.h"

// The phase-IV routing section: not listed yet; the section appends nothing.
void CConfigListing::ListCorvane(CSRAMFile* /*image*/) {}
