#include "ambrel/listing/configlisting.h"

// The serial-line and SDLC relay section: not listed yet; the section appends nothing.
void CConfigListing::ListSerialLines(CSRAMFile* /*image*/) {}
