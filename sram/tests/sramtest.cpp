/*
 * Builds fixture router catalogues by rendering ModelSpec values into a definition text, writing
 * it to a temporary file and loading that file as a CModelList. It also turns records, byte arrays
 * and memory files into std::string and compares them with golden files. ByteModel sets every type
 * to width 1 and alignment 1, and BigEndianModel and LittleEndianModel override selected types on
 * top of that. The standard catalogue is built on the first StandardModels call and shared by
 * BigModel and LittleModel.
 */
#include "sram/tests/sramtest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sramtest
{
namespace
{
// Indexed by SRAM_TYPE value, so the order must follow the enum; RouterSection prefixes each key
// with "Size" and "Align".
const char* const kTypeKeys[SRAM_TYPE_COUNT] = {
    "Byte", "Swrd", "Lwrd", "Bitb", "Bits", "Bitl", "Unsb", "Unss", "Unsl", "Intb", "Ints", "Intl",  "Word",
    "Bitw", "Unsw", "Intw", "Fwrd", "Bitf", "Unsf", "Intf", "Twrd", "Bitt", "Unst", "Intt", "Struct"};

// Emits one model section with fixed hardware values plus the model's byte order, magic, packing
// and per-type width and alignment. The trailing blank line separates it from the next section.
std::string RouterSection(const ModelSpec& model)
{
    std::ostringstream text;
    text << "[" << model.section << "]\n"
         << "Name=" << model.section << "\n"
         << "LittleEndian=" << (model.littleEndian ? "TRUE" : "FALSE") << "\n"
         << "CPU_Type=68360\nRAM_Size=4194304\nFirmwareFlashSize=1048576\nNonVolatileRamSize=65536\n"
         << "NumReservedCircuits=8\n"
         << "MagicNumber=" << model.magic << "\n"
         << "RouterBitmap=none.bmp\nRouterIcon=502\n"
         << "SRAMPacking=" << model.packing << "\n"
         << "MTU_Size=1500\n";
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        text << "Size" << kTypeKeys[type] << "=" << model.sizes[type] << "\n";
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        text << "Align" << kTypeKeys[type] << "=" << model.alignments[type] << "\n";
    text << "SupportedinSolobay=FALSE\nSupportedinWexbay=FALSE\nSupportedinWexlet=FALSE\n"
         << "SupportedinStackableHub=FALSE\nSupportedStandalone=TRUE\nLan_Only=FALSE\n"
         << "MaxDevFRPVC=32\nMaxDevFRPPP=8\nMaxDevX25=16\nMaxDevDIALCCT=4\n"
         << "RedirectPortinSolobay=-1\nRedirectPortinWexbay=-1\nRedirectPortinWexlet=-1\n"
         << "RedirectPortinStackableHub=-1\nRedirectPortinStandalone=-1\n"
         << "NumPorts=0\n\n";
    return text.str();
}

void SetType(ModelSpec& model, SRAM_TYPE type, WORD size, WORD alignment)
{
    model.sizes[type] = size;
    model.alignments[type] = alignment;
}

// Function-local static, built once on first use and kept until program exit, so every caller gets
// the same catalogue.
std::unique_ptr<CModelList>& StandardCatalogue()
{
    static std::unique_ptr<CModelList> catalogue = LoadModels({BigEndianModel(), LittleEndianModel()});
    return catalogue;
}
} // namespace

ModelSpec ByteModel(const std::string& section, DWORD magic, bool littleEndian)
{
    ModelSpec model;
    model.section = section;
    model.magic = magic;
    model.littleEndian = littleEndian;
    // Starts every type at width 1 and alignment 1, so callers only override the types they
    // change.
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        SetType(model, static_cast<SRAM_TYPE>(type), 1, 1);
    return model;
}

ModelSpec BigEndianModel()
{
    ModelSpec model = ByteModel("BIG", kBigMagic, false);
    for (SRAM_TYPE type :
         {SRAM_SWRD, SRAM_BITS, SRAM_UNSS, SRAM_INTS, SRAM_FWRD, SRAM_BITF, SRAM_UNSF, SRAM_INTF})
        SetType(model, type, 2, 2);
    for (SRAM_TYPE type :
         {SRAM_LWRD, SRAM_BITL, SRAM_UNSL, SRAM_INTL, SRAM_WORD, SRAM_BITW, SRAM_UNSW, SRAM_INTW})
        SetType(model, type, 4, 2);
    // SRAM_STRUCT gets width 0 and only its alignment matters here.
    SetType(model, SRAM_STRUCT, 0, 2);
    return model;
}

ModelSpec LittleEndianModel()
{
    ModelSpec model = ByteModel("LITTLE", kLittleMagic, true);
    for (SRAM_TYPE type : {SRAM_SWRD, SRAM_BITS, SRAM_UNSS, SRAM_INTS})
        SetType(model, type, 2, 2);
    for (SRAM_TYPE type : {SRAM_LWRD, SRAM_BITL, SRAM_UNSL, SRAM_INTL, SRAM_WORD, SRAM_BITW, SRAM_UNSW,
                           SRAM_INTW, SRAM_FWRD, SRAM_BITF, SRAM_UNSF, SRAM_INTF})
        SetType(model, type, 4, 4);
    SetType(model, SRAM_STRUCT, 0, 4);
    return model;
}

std::unique_ptr<CModelList> LoadModels(const std::vector<ModelSpec>& models)
{
    std::ostringstream text;
    // Entries are numbered from 1. With the standard pair the text lists Router1=BIG and
    // Router2=LITTLE, then their sections in that order.
    text << "[Routers]\nNumRouters=" << models.size() << "\n";
    for (std::size_t i = 0; i < models.size(); ++i)
        text << "Router" << i + 1 << "=" << models[i].section << "\n";
    text << "\n";
    for (const ModelSpec& model : models)
        text << RouterSection(model);
    text << "[Software]\nNumImages=0\n\n"
         << "[DATALINK_NUMBERS]\nPPP=4\nRADUROR_SERIAL=1\nFRAME_RELAY=2\nV25_BIS=6\nX25=7\nNO_DATALINK=0\n"
         << "SDLC=3\nSDLC_RELAY=5\nMULTILINK_PROTOCOL=8\nISDN_BASIC=9\nISDN_E1_PRIMARY=10\n"
         << "ISDN_T1_PRIMARY=11\n\n"
         << "[ISDN_SWITCHES]\nNumSwitches=0\n";
    // The CModelList is constructed inside the return statement, so the file is read while this
    // directory object is still in scope.
    const testkit::TemporaryDirectory directory("sram-models");
    const std::string path = directory / "routers.ini";
    testkit::WriteFileBytes(path, text.str());
    return std::make_unique<CModelList>(CString(path.c_str()));
}

CModelList* StandardModels()
{
    return StandardCatalogue().get();
}

CRouterModel* BigModel()
{
    return StandardModels()->GetRouterDefinitionFromMagic(kBigMagic);
}

CRouterModel* LittleModel()
{
    return StandardModels()->GetRouterDefinitionFromMagic(kLittleMagic);
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    // Four bytes hold two hex digits and the terminator. For example, 0x0A becomes "0A".
    char buffer[4];
    for (unsigned char c : bytes)
    {
        std::snprintf(buffer, sizeof(buffer), "%02X", c);
        // A space goes only between bytes, so a single byte 0xFF gives "FF" with no trailing
        // space.
        if (!text.empty())
            text += ' ';
        text += buffer;
    }
    return text;
}

std::string ToString(const CByteArray& array)
{
    // Returns early on an empty array, so GetData is only used when there is data.
    if (array.GetSize() == 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(array.GetData()),
                       static_cast<std::size_t>(array.GetSize()));
}

RawBytes::RawBytes(const std::string& bytes)
{
    // Sizes the array once, then stores each byte. The cast through BYTE keeps values above 0x7F
    // unchanged.
    SetSize(static_cast<INT_PTR>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        SetAt(static_cast<INT_PTR>(i), static_cast<BYTE>(bytes[i]));
}

std::string Encode(CSRAMRecord& record)
{
    CByteArray array;
    record.FormatRecord(array);
    return ToString(array);
}

std::string Contents(CMemFile& file)
{
    const UINT length = static_cast<UINT>(file.GetLength());
    std::string text(length, '\0');
    // Rewinds before reading, since writes leave the position past the data.
    file.SeekToBegin();
    if (length > 0)
        file.Read(text.data(), length);
    return text;
}

std::string Listing(CSRAMRecord& record)
{
    CMemFile output;
    record.PrintRecord(&output);
    return Contents(output);
}

std::string SourcePath(const std::string& relativePath)
{
    const char* root = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    // The environment variable, when set, overrides the compile-time SRAM_TESTS_SOURCE_DIR.
    return std::string(root != nullptr ? root : SRAM_TESTS_SOURCE_DIR) + "/" + relativePath;
}

void ExpectMatchesFile(const std::string& actual, const std::string& relativePath)
{
    const std::string path = SourcePath("sram/tests/" + relativePath);
    const char* update = std::getenv("SRAM_UPDATE_GOLDEN");
    // Only the exact value "1" switches to update mode. The file is written and no comparison
    // runs.
    if (update != nullptr && std::string(update) == "1")
    {
        testkit::WriteFileBytes(path, actual);
        return;
    }
    if (!testkit::FileExists(path))
    {
        // A missing golden file is a non-fatal failure, and the comparison is skipped.
        ADD_FAILURE() << relativePath << " does not exist (SRAM_UPDATE_GOLDEN=1 writes it)";
        return;
    }
    const std::string expected = testkit::ReadFileBytes(path);
    EXPECT_EQ(expected, actual) << "differs from " << relativePath;
}

} // namespace sramtest
