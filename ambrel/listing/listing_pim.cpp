#include "ambrel/listing/configlisting.h"

// The PIM section: not listed yet; the section appends nothing.
void CConfigListing::ListPIM(CSRAMFile* /*image*/) {}
