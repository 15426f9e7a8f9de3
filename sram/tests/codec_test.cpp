// The field codecs and value printers of the record base: widths, byte
// orders, signs, alignment, value types and texts.
#include "sram/tests/sramtest.h"

using namespace sramtest;

namespace
{
constexpr DWORD kCodecBig = 101;
constexpr DWORD kCodecLittle = 102;
constexpr DWORD kWideBig = 103;
constexpr DWORD kWideLittle = 104;
constexpr DWORD kZeroAlign = 105;

// Byte-wide types, except: unss 2 bytes aligned to 2, ints 4 aligned to 4,
// intl 2 aligned to 2, unsl 4 aligned to 4, structures aligned to 4.
ModelSpec CodecModel(const std::string& section, DWORD magic, bool littleEndian)
{
    ModelSpec model = ByteModel(section, magic, littleEndian);
    model.With(SRAM_UNSS, 2, 2).With(SRAM_INTS, 4, 4).With(SRAM_INTL, 2, 2).With(SRAM_UNSL, 4, 4);
    model.With(SRAM_STRUCT, 0, 4);
    return model;
}

// As the codec model, with byte and unsb 2 bytes wide.
ModelSpec WideModel(const std::string& section, DWORD magic, bool littleEndian)
{
    ModelSpec model = CodecModel(section, magic, littleEndian);
    model.With(SRAM_BYTE, 2, 2).With(SRAM_UNSB, 2, 2);
    return model;
}

class CodecTest : public ::testing::TestWithParam<bool>
{
protected:
    static void SetUpTestSuite()
    {
        ModelSpec zeroAlign = CodecModel("ZERO", kZeroAlign, false);
        zeroAlign.With(SRAM_UNSS, 2, 0);
        s_models =
            LoadModels({CodecModel("CODEC_B", kCodecBig, false), CodecModel("CODEC_L", kCodecLittle, true),
                        WideModel("WIDE_B", kWideBig, false), WideModel("WIDE_L", kWideLittle, true),
                        zeroAlign})
                .release();
    }
    static void TearDownTestSuite()
    {
        delete s_models;
        s_models = nullptr;
    }

    bool Little() const { return GetParam(); }
    // The image of a model, in the byte order of the test's parameter.
    CSRAMFile& Image(DWORD bigMagic = kCodecBig, DWORD littleMagic = kCodecLittle)
    {
        m_image = std::make_unique<CSRAMFile>();
        m_image->SetRouterModel(s_models->GetRouterDefinitionFromMagic(Little() ? littleMagic : bigMagic));
        return *m_image;
    }
    std::string Pick(const std::string& big, const std::string& little) const
    {
        return Little() ? little : big;
    }

    // The body of a record holding one field.
    template <class T, class Codec> std::string EncodeField(CSRAMFile& image, Codec codec, T value)
    {
        ProbeRecord record(201, 1,
                           [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w) { codec(r, a, o, w, value); });
        record.SetFile(&image);
        return Encode(record).substr(6);
    }
    // The field decoded from a body; the record's length error, if any.
    template <class T, class Codec>
    T DecodeField(CSRAMFile& image, Codec codec, const std::string& body, std::string* lengthError = nullptr)
    {
        T value{};
        ProbeRecord record(201, 1,
                           [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w) { codec(r, a, o, w, value); });
        record.SetFile(&image);
        RawBytes raw(RawRecord(201, 1, body));
        record.ReadRecord(raw);
        if (lengthError != nullptr)
            *lengthError = static_cast<LPCTSTR>(record.GetLengthError());
        return value;
    }

    static CModelList* s_models;
    std::unique_ptr<CSRAMFile> m_image;
};

CModelList* CodecTest::s_models = nullptr;

INSTANTIATE_TEST_SUITE_P(ByteOrders, CodecTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Little" : "Big"; });

const auto kUnssInt = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, int& v)
{ r.process_unss(a, w, o, v); };
const auto kIntsShort = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, short& v)
{ r.process_ints(a, w, o, v); };
const auto kIntlInt = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, int& v)
{ r.process_intl(a, w, o, v); };
const auto kUnslDword = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, DWORD& v)
{ r.process_unsl(a, w, o, v); };

TEST_P(CodecTest, NarrowFieldTakesTheLowOrderBytes)
{
    CSRAMFile& image = Image();
    EXPECT_EQ(Hex(Pick(Bytes({0x56, 0x78}), Bytes({0x78, 0x56}))),
              Hex(EncodeField(image, kUnssInt, 0x12345678)));
    EXPECT_EQ(0x00005678, DecodeField<int>(image, kUnssInt, Pick(Bytes({0x56, 0x78}), Bytes({0x78, 0x56}))));
}

TEST_P(CodecTest, WideSignedFieldIsSignExtended)
{
    CSRAMFile& image = Image();
    const std::string bytes = Pick(Bytes({0xFF, 0xFF, 0xFF, 0xFE}), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Hex(bytes), Hex(EncodeField(image, kIntsShort, short(-2))));
    EXPECT_EQ(-2, DecodeField<short>(image, kIntsShort, bytes));
}

// Signed fields narrower than their member read back signed in both byte
// orders (a big-endian read does not fill with zeros).
TEST_P(CodecTest, NarrowSignedFieldReadsBackSigned)
{
    CSRAMFile& image = Image();
    const std::string bytes = Pick(Bytes({0xFF, 0xFE}), Bytes({0xFE, 0xFF}));
    EXPECT_EQ(Hex(bytes), Hex(EncodeField(image, kIntlInt, -2)));
    EXPECT_EQ(-2, DecodeField<int>(image, kIntlInt, bytes));
    EXPECT_EQ(0x7FFE, DecodeField<int>(image, kIntlInt, Pick(Bytes({0x7F, 0xFE}), Bytes({0xFE, 0x7F}))));
}

TEST_P(CodecTest, FieldsAreAlignedFromTheStartOfTheBody)
{
    CSRAMFile& image = Image();
    struct Pair
    {
        BYTE first;
        WORD second;
    };
    const auto codec = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, Pair& v)
    {
        r.process_unsb(a, w, o, v.first);
        r.process_unss(a, w, o, v.second);
    };
    const std::string bytes = Pick(Bytes({0x12, 0x00, 0x34, 0x56}), Bytes({0x12, 0x00, 0x56, 0x34}));
    EXPECT_EQ(Hex(bytes), Hex(EncodeField(image, codec, Pair{0x12, 0x3456})));
    std::string error;
    const Pair read = DecodeField<Pair>(image, codec, bytes, &error);
    EXPECT_EQ(0x12, read.first);
    EXPECT_EQ(0x3456, read.second);
    EXPECT_EQ("", error);
}

TEST(CodecAlignment, AnAlignmentOfZeroCountsAsOne)
{
    ModelSpec model = ByteModel("ZERO", kZeroAlign, false);
    model.With(SRAM_UNSS, 2, 0);
    auto models = LoadModels({model});
    CSRAMFile image;
    image.SetRouterModel(models->GetRouterDefinitionFromMagic(kZeroAlign));
    ProbeRecord record(201, 1,
                       [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
                       {
                           BYTE first = 1;
                           WORD second = 0x0203;
                           r.process_unsb(a, w, o, first);
                           r.process_unss(a, w, o, second);
                       });
    record.SetFile(&image);
    EXPECT_EQ(Hex(Bytes({1, 2, 3})), Hex(Encode(record).substr(6)));
}

// Decoding never reads beyond the record: missing bytes read as 0 and the
// record reports the mismatch.
TEST_P(CodecTest, MissingBytesReadAsZero)
{
    CSRAMFile& image = Image();
    std::string error;
    EXPECT_EQ(Little() ? 0x00003412u : 0x12340000u,
              DecodeField<DWORD>(image, kUnslDword, Bytes({0x12, 0x34}), &error));
    EXPECT_NE(std::string::npos, error.find("Length Error reading Block 201/C9"));
}

TEST_P(CodecTest, MACAddressBytesTakeTheTypesWidth)
{
    const auto byteCodec = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, CMACAddress& v)
    { r.process_byte(a, w, o, v, 6); };
    CMACAddress address(CString("0102030405A6"));
    CSRAMFile& narrow = Image();
    EXPECT_EQ(Hex(Bytes({1, 2, 3, 4, 5, 0xA6})), Hex(EncodeField(narrow, byteCodec, address)));

    CSRAMFile& wide = Image(kWideBig, kWideLittle);
    const std::string bytes =
        Pick(Bytes({0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0xA6}), Bytes({1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0xA6, 0}));
    EXPECT_EQ(Hex(bytes), Hex(EncodeField(wide, byteCodec, address)));
    EXPECT_EQ("0102030405A6", std::string(DecodeField<CMACAddress>(wide, byteCodec, bytes).GetMACAddress()));
}

TEST_P(CodecTest, IPAddressIsInNetworkOrderAtTheLongAlignment)
{
    struct Entry
    {
        BYTE index;
        CIPAddress address;
    };
    const auto codec = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, Entry& v)
    {
        r.process_unsb(a, w, o, v.index);
        r.process_unsl(a, w, o, v.address);
    };
    CSRAMFile& image = Image();
    const std::string bytes = Bytes({7, 0, 0, 0, 10, 1, 2, 3});
    ProbeRecord record(201, 1,
                       [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
                       {
                           BYTE index = 7;
                           CIPAddress address(CString("10.1.2.3"));
                           r.process_unsb(a, w, o, index);
                           r.process_unsl(a, w, o, address);
                       });
    record.SetFile(&image);
    EXPECT_EQ(Hex(bytes), Hex(Encode(record).substr(6)));
    const Entry read = [&]
    {
        Entry entry;
        ProbeRecord decoder(
            201, 1, [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w) { codec(r, a, o, w, entry); });
        decoder.SetFile(&image);
        RawBytes raw(RawRecord(201, 1, bytes));
        decoder.ReadRecord(raw);
        return Entry{entry.index, entry.address};
    }();
    EXPECT_EQ(7, read.index);
    EXPECT_EQ("10.1.2.3", std::string(read.address.GetIPAddress()));
}

TEST_P(CodecTest, IPV6AddressIsStructAlignedWithItsPrefix)
{
    CSRAMFile& image = Image();
    BYTE bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<BYTE>(0xF0 + i);
    CIPV6AddressVal value;
    value.Set(bytes);
    CIPV6Address address(value, CIPV6AddressType::IPV6_INTERFACE_ADDRESS);
    address.SetIPPrefixVal(64);

    ProbeRecord record(201, 1,
                       [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
                       {
                           BYTE first = 9;
                           r.process_unsb(a, w, o, first);
                           r.process_unsb(a, w, o, address, 17);
                           r.process_unsb(a, w, o, value, 16);
                       });
    record.SetFile(&image);
    const std::string body = Encode(record).substr(6);
    std::string address16(reinterpret_cast<const char*>(bytes), 16);
    EXPECT_EQ(Hex(Bytes({9, 0, 0, 0}) + address16 + Bytes({64, 0, 0, 0}) + address16), Hex(body));

    CIPV6Address read;
    CIPV6AddressVal readValue;
    ProbeRecord decoder(201, 1,
                        [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
                        {
                            BYTE first = 0;
                            r.process_unsb(a, w, o, first);
                            r.process_unsb(a, w, o, read, 17);
                            r.process_unsb(a, w, o, readValue, 16);
                        });
    decoder.SetFile(&image);
    RawBytes raw(RawRecord(201, 1, body));
    decoder.ReadRecord(raw);
    EXPECT_EQ("", std::string(decoder.GetLengthError()));
    EXPECT_TRUE(read.GetIPAddressVal() == value);
    EXPECT_EQ(64, read.GetIPPrefixVal());
    EXPECT_EQ(1, read.GetValidAddress());
    EXPECT_TRUE(readValue == value);
}

TEST_P(CodecTest, TextCodecs)
{
    CSRAMFile& image = Image();
    const auto char8 = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, CString& v)
    { r.process_char(a, w, o, v, 8); };
    const auto string80 = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, CString& v)
    { r.process_string(a, w, o, v, 80); };
    const auto string4 = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, CString& v)
    { r.process_string(a, w, o, v, 4); };

    // char: exactly max bytes, cut without a NUL, read up to the first NUL.
    EXPECT_EQ("ABCDEFGH", EncodeField(image, char8, CString("ABCDEFGHIJ")));
    EXPECT_EQ(Hex(Bytes({'A', 'B', 0, 0, 0, 0, 0, 0})), Hex(EncodeField(image, char8, CString("AB"))));
    std::string error;
    EXPECT_EQ("AB", std::string(DecodeField<CString>(image, char8, Bytes({0x41, 0x42, 0, 0x44, 0, 0, 0, 0}),
                                                     &error)));
    EXPECT_EQ("", error);
    EXPECT_EQ("ABCDEFGH", std::string(DecodeField<CString>(image, char8, "ABCDEFGH", &error)));
    EXPECT_EQ("", error);

    // string: the characters and one NUL, at most max bytes.
    EXPECT_EQ(Hex(Bytes({0})), Hex(EncodeField(image, string80, CString())));
    EXPECT_EQ(Hex(Bytes({'A', 'B', 'C', 0})), Hex(EncodeField(image, string4, CString("ABCDEF"))));
    EXPECT_EQ("ABC", std::string(DecodeField<CString>(image, string80, Bytes({'A', 'B', 'C', 0}), &error)));
    EXPECT_EQ("", error);
    // A text that runs to the end of the record without its NUL.
    EXPECT_EQ("ABC", std::string(DecodeField<CString>(image, string80, "ABC", &error)));
    EXPECT_EQ("", error);
}

TEST(CodecPrinters, ValuePrinters)
{
    ProbeRecord record(201, 1);
    const auto print = [&](auto printOne)
    {
        CMemFile output;
        printOne(&output);
        return Contents(output);
    };
    EXPECT_EQ("FFFFFFFF", print([&](CFile* f) { record.PrintINT8(char(-1), f); }));
    EXPECT_EQ("7F", print([&](CFile* f) { record.PrintINT8(char(127), f); }));
    EXPECT_EQ("FF", print([&](CFile* f) { record.PrintUINT8(255, f); }));
    EXPECT_EQ("FFFFFFFE", print([&](CFile* f) { record.PrintINT16(short(-2), f); }));
    EXPECT_EQ("0012", print([&](CFile* f) { record.PrintINT16(short(0x12), f); }));
    EXPECT_EQ("1234", print([&](CFile* f) { record.PrintUINT16(0x1234, f); }));
    EXPECT_EQ("0000ABCD", print([&](CFile* f) { record.PrintUINT32(0xABCD, f); }));
    EXPECT_EQ("FFFFFFFF", print([&](CFile* f) { record.PrintINT32(-1, f); }));
    EXPECT_EQ("TRUE", print([&](CFile* f) { record.PrintBOOL(5, f); }));
    EXPECT_EQ("FALSE", print([&](CFile* f) { record.PrintBOOL(0, f); }));
    EXPECT_EQ("********", print([&](CFile* f) { record.PrintSecret(CString("pass"), f); }));
    EXPECT_EQ("", print([&](CFile* f) { record.PrintSecret(CString(), f); }));
    EXPECT_EQ("Port(port) = 0017\n",
              print([&](CFile* f) { record.PrintUINT16(f, "Port", "port", 0x17, 1); }));
    EXPECT_EQ("Port(port) = 0017", print([&](CFile* f) { record.PrintUINT16(f, "Port", "port", 0x17, 0); }));

    BYTE bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<BYTE>(i * 17);
    CIPV6AddressVal value;
    value.Set(bytes);
    CIPV6Address address(value, CIPV6AddressType::IPV6_INTERFACE_ADDRESS);
    address.SetIPPrefixVal(48);
    const std::string sixteen = " 0, 11, 22, 33, 44, 55, 66, 77, 88, 99, aa bb, cc, dd, ee, ff";
    EXPECT_EQ(sixteen, print([&](CFile* f) { record.PrintCIPV6AddressVal(value, f); }));
    EXPECT_EQ(sixteen + " / 048", print([&](CFile* f) { record.PrintCIPV6Address(address, f); }));
}
} // namespace
