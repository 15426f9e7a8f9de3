// Fuzz target of the configuration image reader: every input is read as an
// image (against the shipped router models), listed, written back, and read
// and written once more; the second writing must give the bytes of the first.
// Built as a libFuzzer program with clang (scripts/fuzz); the
// regression test of the normal suite runs the kept seeds through the same
// entry point.
#include "sram/fuzz/read_image_fuzz.h"

#include "sram/sram.h"
#include "testing/fuzz_prompter.h"
#include "testing/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
// The shipped router models, read once.
CModelList& Models()
{
    static CModelList models(CString(SRAM_FUZZ_ROUTERS_INI));
    return models;
}

// The input and its written images go to this process's own work directory
// (writing an image syncs it to disk, so it is in memory where possible).
std::string WorkFile(const char* name)
{
    return fuzzkit::WorkFile(name);
}

bool WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Reads the image at the path and writes what it holds to the output path;
// false when nothing could be read (no model for the magic number).
bool ReadAndWrite(const std::string& input, const std::string& output)
{
    CSRAMFile image;
    const SRAM_FILE_STATUS status = image.ReadSRAMFile(input.c_str(), &Models());
    if (status == SRAM_FILE_NOT_OPENED || status == SRAM_FILE_UNKNOWN_MAGIC || image.GetRouterModel() == NULL)
        return false;
    image.WriteSRAMFile(output.c_str());
    return true;
}
} // namespace

std::string CheckImageBytes(const std::uint8_t* data, std::size_t size)
{
    fuzzkit::SilentPrompter silent;
    const std::string input = WorkFile("input.srm");
    if (!WriteBytes(input, data, size))
        return "cannot write the input file";

    CSRAMFile printer;
    CMemFile listing;
    printer.PrintSRAMFile(input.c_str(), &Models(), &listing);

    const std::string first = WorkFile("first.srm");
    const std::string second = WorkFile("second.srm");
    try
    {
        if (!ReadAndWrite(input, first))
            return std::string();
    }
    catch (CException* e)
    {
        // A record whose body grew beyond what a record can hold is refused
        // by the writer, not written cut.
        e->Delete();
        return std::string();
    }
    try
    {
        if (!ReadAndWrite(first, second))
            return "the written image cannot be read back";
    }
    catch (CException* e)
    {
        e->Delete();
        return "the written image cannot be written again";
    }
    if (ReadBytes(first) != ReadBytes(second))
        return "writing the image read back changes its bytes";
    return std::string();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = CheckImageBytes(data, size);
    if (!failure.empty())
    {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
