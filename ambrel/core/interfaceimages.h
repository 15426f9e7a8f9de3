// The common 16-pixel image strip of the interface tree (bitmap 5412): one
// image per kind of plughole, shared by the Interfaces editor and the
// protocol tree pages, with the two heading images.
#pragma once

#define IDB_INTERFACE_IMAGES 5412

// Number and size of the images of the strip.
constexpr int InterfaceImageCount = 54;
constexpr int InterfaceImageSize = 16;
// The "Interfaces" and "Multilink Bundles" headings.
constexpr int InterfacesHeadingImage = 30;
constexpr int MultilinkBundlesHeadingImage = 32;

// The strip as the lines of an XPM image, white where it is transparent.
const char* const* InterfaceImageStrip();
