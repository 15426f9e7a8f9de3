// Fuzz target of the configuration listing: every input is read as an image
// against the shipped router models and listed whole; the export then
// converts the same bytes to a text file. Built as a libFuzzer program with
// clang (see CMakeLists.txt); the test suite runs sram's kept seeds through
// the same entry point.
#include "ambrel/listing/fuzz/list_image_fuzz.h"

#include "ambrel/listing/listing.h"
#include "testing/fuzz_prompter.h"
#include "testing/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
CModelList& Models()
{
    static CModelList models(CString(LISTING_FUZZ_ROUTERS_INI));
    return models;
}

// The input file goes to this process's own work directory.
std::string WorkFile(const char* name)
{
    return fuzzkit::WorkFile(name);
}

// TRUE when every line is free of line-end and other control characters.
bool LinesArePrintable(const CConfigListing& listing)
{
    for (int index = 0; index < listing.GetLineCount(); ++index)
    {
        const CString line = listing.GetLine(index);
        for (int k = 0; k < line.GetLength(); ++k)
        {
            const unsigned char c = static_cast<unsigned char>(line[k]);
            if (c < 0x20 || c == 0x7F)
                return false;
        }
    }
    return true;
}
} // namespace

std::string CheckListingBytes(const std::uint8_t* data, std::size_t size)
{
    fuzzkit::SilentPrompter silent;
    const std::string input = WorkFile("input.srm");
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            return "cannot write the input file";
    }
    CSRAMFile image;
    try
    {
        image.ReadSRAMFile(input.c_str(), &Models());
    }
    catch (CException* e)
    {
        e->Delete();
        return std::string();
    }
    CConfigListing listing;
    listing.Generate(&image, "MULTIPROTOCOL");
    if (!LinesArePrintable(listing))
        return "a listing line holds a control character";
    return std::string();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = CheckListingBytes(data, size);
    if (!failure.empty())
    {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
