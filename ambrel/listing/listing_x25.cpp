#include "ambrel/listing/configlisting.h"

// The X.25 section: not listed yet; the section appends nothing.
void CConfigListing::ListX25(CSRAMFile* /*image*/) {}
