#include "ambrel/core/interfaceimages.h"

#include <array>
#include <string>
#include <vector>

namespace
{
constexpr int kSize = InterfaceImageSize;

// Palette characters: '.' is the transparent background, 'k' the outline,
// 'w' white highlights, 'y' the folder yellow, 'g' grey; '0' to '8' the nine
// family colours of the plughole images.
const char* const kPalette[] = {
    ". c #FFFFFF", "k c #202020", "w c #F8F8F8", "y c #E8C040", "g c #909090", "0 c #2060C0", "1 c #20A040",
    "2 c #C03030", "3 c #8040B0", "4 c #D08020", "5 c #208890", "6 c #806040", "7 c #B02080", "8 c #607080",
};

using Image = std::array<std::string, kSize>;

Image Blank()
{
    Image image;
    image.fill(std::string(kSize, '.'));
    return image;
}

void Fill(Image& image, int left, int top, int right, int bottom, char colour)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            image[static_cast<size_t>(y)][static_cast<size_t>(x)] = colour;
}

void Box(Image& image, int left, int top, int right, int bottom, char colour)
{
    Fill(image, left, top, right, bottom, 'k');
    Fill(image, left + 1, top + 1, right - 1, bottom - 1, colour);
}

// A plughole: six shapes (LAN card, serial line, ISDN, dial, Frame Relay,
// multilink) in nine colours.
Image PlugHoleImage(int index)
{
    Image image = Blank();
    char colour = static_cast<char>('0' + (index / 6) % 9);
    switch (index % 6)
    {
    case 0: // a LAN card with its connector pins
        Box(image, 1, 3, 14, 10, colour);
        for (int x = 3; x <= 12; x += 3)
            Fill(image, x, 11, x + 1, 13, 'g');
        Fill(image, 3, 5, 6, 7, 'w');
        break;
    case 1: // a serial connector
        Box(image, 1, 4, 14, 11, colour);
        for (int x = 3; x <= 12; x += 2)
            image[6][static_cast<size_t>(x)] = 'w';
        for (int x = 4; x <= 11; x += 2)
            image[9][static_cast<size_t>(x)] = 'w';
        break;
    case 2: // ISDN: a line with two channels
        Box(image, 1, 2, 14, 13, colour);
        Fill(image, 3, 5, 12, 6, 'w');
        Fill(image, 3, 9, 12, 10, 'w');
        break;
    case 3: // a dial interface: a handset
        Box(image, 1, 2, 5, 13, colour);
        Box(image, 10, 2, 14, 13, colour);
        Fill(image, 5, 3, 10, 5, 'k');
        break;
    case 4: // Frame Relay: a zigzag over a cloud base
        Box(image, 1, 8, 14, 13, colour);
        for (int i = 0; i < 7; ++i)
            image[static_cast<size_t>(1 + (i % 2 == 0 ? i : 6 - i))][static_cast<size_t>(2 + 2 * i)] = 'k';
        break;
    default: // multilink: two linked lines
        Box(image, 1, 2, 9, 7, colour);
        Box(image, 6, 8, 14, 13, colour);
        Fill(image, 7, 6, 8, 9, 'k');
        break;
    }
    return image;
}

// The "Interfaces" heading: a folder.
Image FolderImage()
{
    Image image = Blank();
    Box(image, 1, 3, 7, 6, 'y');
    Box(image, 1, 5, 14, 13, 'y');
    Fill(image, 2, 6, 13, 6, 'w');
    return image;
}

// The "Multilink Bundles" heading: three chain links.
Image ChainImage()
{
    Image image = Blank();
    for (int i = 0; i < 3; ++i)
    {
        int left = 1 + 4 * i, top = 2 + 4 * i;
        Fill(image, left, top, left + 5, top + 5, 'k');
        Fill(image, left + 1, top + 1, left + 4, top + 4, 'g');
        Fill(image, left + 2, top + 2, left + 3, top + 3, '.');
    }
    return image;
}

struct Strip
{
    std::vector<std::string> lines;
    std::vector<const char*> pointers;

    Strip()
    {
        constexpr int paletteSize = sizeof kPalette / sizeof kPalette[0];
        lines.push_back(std::to_string(kSize * InterfaceImageCount) + " " + std::to_string(kSize) + " " +
                        std::to_string(paletteSize) + " 1");
        for (const char* colour : kPalette)
            lines.emplace_back(colour);
        std::vector<Image> images;
        for (int i = 0; i < InterfaceImageCount; ++i)
        {
            if (i == InterfacesHeadingImage)
                images.push_back(FolderImage());
            else if (i == MultilinkBundlesHeadingImage)
                images.push_back(ChainImage());
            else
                images.push_back(PlugHoleImage(i));
        }
        for (int y = 0; y < kSize; ++y)
        {
            std::string row;
            for (const Image& image : images)
                row += image[static_cast<size_t>(y)];
            lines.push_back(row);
        }
        for (const std::string& line : lines)
            pointers.push_back(line.c_str());
    }
};
} // namespace

const char* const* InterfaceImageStrip()
{
    static const Strip strip;
    return strip.pointers.data();
}
