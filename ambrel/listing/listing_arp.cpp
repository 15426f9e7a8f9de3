#include "ambrel/listing/configlisting.h"

// The ARP section: not listed yet; the section appends nothing.
void CConfigListing::ListARP(CSRAMFile* /*image*/) {}
