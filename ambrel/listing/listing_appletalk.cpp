#include "ambrel/listing/configlisting.h"

// The AppleTalk section: not listed yet; the section appends nothing.
void CConfigListing::ListAppleTalk(CSRAMFile* /*image*/) {}
