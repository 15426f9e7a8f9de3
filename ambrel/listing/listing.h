// ambrel_listing: the configuration listing of a configuration image and its
// text-file export.
#pragma once

#include "ambrel/listing/configlisting.h"
#include "ambrel/listing/listingstrings.h"
