// The entry of the viewer's windows, which the program loads when it shows
// them.
#include "imagelister/imagelister.h"

extern "C" __attribute__((visibility("default"))) int ImagelisterRun(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
