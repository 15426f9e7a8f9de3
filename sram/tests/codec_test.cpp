// The field codecs and value printers of the record base: widths, byte
// orders, signs, alignment, value types and texts.
#include "sram/tests/sramtest.h"

#include <type_traits>

using namespace sramtest;

namespace
{
// Each constant is the magic that GetRouterDefinitionFromMagic uses to pick one of the models
// loaded in SetUpTestSuite. Each _B and _L pair differs only in byte order.
constexpr DWORD kCodecBig = 101;
constexpr DWORD kCodecLittle = 102;
constexpr DWORD kWideBig = 103;
constexpr DWORD kWideLittle = 104;
constexpr DWORD kZeroAlign = 105;
constexpr DWORD kOnesBig = 106;
constexpr DWORD kOnesLittle = 107;
constexpr DWORD kEightsBig = 108;
constexpr DWORD kEightsLittle = 109;
constexpr DWORD kSizesBig = 110;
constexpr DWORD kSizesLittle = 111;
constexpr DWORD kAlignsBig = 112;
constexpr DWORD kAlignsLittle = 113;

// Byte-wide types, except: unss 2 bytes aligned to 2, ints 4 aligned to 4,
// intl 2 aligned to 2, unsl 4 aligned to 4, structures aligned to 4.
ModelSpec CodecModel(const std::string& section, DWORD magic, bool littleEndian)
{
    // ByteModel makes every type one byte wide. The calls below widen four of them and give
    // structures alignment 4.
    ModelSpec model = ByteModel(section, magic, littleEndian);
    model.With(SRAM_UNSS, 2, 2).With(SRAM_INTS, 4, 4).With(SRAM_INTL, 2, 2).With(SRAM_UNSL, 4, 4);
    model.With(SRAM_STRUCT, 0, 4);
    return model;
}

// As the codec model, with byte and unsb 2 bytes wide.
ModelSpec WideModel(const std::string& section, DWORD magic, bool littleEndian)
{
    ModelSpec model = CodecModel(section, magic, littleEndian);
    // Byte and unsb become 2 bytes wide, so each octet of a MAC or IP address takes 2 bytes in
    // this model.
    model.With(SRAM_BYTE, 2, 2).With(SRAM_UNSB, 2, 2);
    return model;
}

// Every type 8 bytes wide, aligned to 1.
ModelSpec EightsModel(const std::string& section, DWORD magic, bool littleEndian)
{
    ModelSpec model = ByteModel(section, magic, littleEndian);
    // Every field is 8 bytes, so any member is narrower than its field. This shows whether the
    // codec fills the extra bytes by sign or by zeros.
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        model.With(static_cast<SRAM_TYPE>(type), 8, 1);
    return model;
}

// Each type its own width: type t is t + 1 bytes wide, aligned to 1.
ModelSpec SizesModel(const std::string& section, DWORD magic, bool littleEndian)
{
    ModelSpec model = ByteModel(section, magic, littleEndian);
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        model.With(static_cast<SRAM_TYPE>(type), static_cast<WORD>(type + 1), 1);
    return model;
}

// Each type its own alignment: type t is 1 byte wide, aligned to t + 2.
ModelSpec AlignsModel(const std::string& section, DWORD magic, bool littleEndian)
{
    ModelSpec model = ByteModel(section, magic, littleEndian);
    // No type is aligned to 1, so a field after one character byte is preceded by exactly t + 1
    // pad bytes. For example, type 0 is aligned to 2 and gets one pad byte.
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        model.With(static_cast<SRAM_TYPE>(type), 1, static_cast<WORD>(type + 2));
    return model;
}

class CodecTest : public ::testing::TestWithParam<bool>
{
protected:
    // Loads every model once for the whole suite. release hands the list to s_models, which
    // TearDownTestSuite deletes.
    static void SetUpTestSuite()
    {
        ModelSpec zeroAlign = CodecModel("ZERO", kZeroAlign, false);
        // An alignment of 0 for unss; AnAlignmentOfZeroCountsAsOne builds its own copy of this
        // model.
        zeroAlign.With(SRAM_UNSS, 2, 0);
        s_models =
            LoadModels({CodecModel("CODEC_B", kCodecBig, false), CodecModel("CODEC_L", kCodecLittle, true),
                        WideModel("WIDE_B", kWideBig, false), WideModel("WIDE_L", kWideLittle, true),
                        zeroAlign, ByteModel("ONES_B", kOnesBig, false),
                        ByteModel("ONES_L", kOnesLittle, true), EightsModel("EIGHTS_B", kEightsBig, false),
                        EightsModel("EIGHTS_L", kEightsLittle, true), SizesModel("SIZES_B", kSizesBig, false),
                        SizesModel("SIZES_L", kSizesLittle, true), AlignsModel("ALIGNS_B", kAlignsBig, false),
                        AlignsModel("ALIGNS_L", kAlignsLittle, true)})
                .release();
    }
    static void TearDownTestSuite()
    {
        delete s_models;
        s_models = nullptr;
    }

    // True selects the little-endian model of each pair.
    bool Little() const { return GetParam(); }
    // The image of a model, in the byte order of the test's parameter.
    CSRAMFile& Image(DWORD bigMagic = kCodecBig, DWORD littleMagic = kCodecLittle)
    {
        // Each call replaces the previous image, so a reference returned by an earlier call must
        // not be used after the next call.
        m_image = std::make_unique<CSRAMFile>();
        m_image->SetRouterModel(s_models->GetRouterDefinitionFromMagic(Little() ? littleMagic : bigMagic));
        return *m_image;
    }
    std::string Pick(const std::string& big, const std::string& little) const
    {
        // Chooses the expected bytes for the byte order being tested.
        return Little() ? little : big;
    }

    // The body of a record holding one field.
    template <class T, class Codec> std::string EncodeField(CSRAMFile& image, Codec codec, T value)
    {
        // Block 201, record 1 holds just the one field. substr(6) drops the six bytes that Encode
        // puts before the body.
        ProbeRecord record(201, 1,
                           [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w) { codec(r, a, o, w, value); });
        record.SetFile(&image);
        return Encode(record).substr(6);
    }
    // The field decoded from a body; the record's length error, if any.
    template <class T, class Codec>
    T DecodeField(CSRAMFile& image, Codec codec, const std::string& body, std::string* lengthError = nullptr)
    {
        // Value-initialised so that bytes the record lacks show up as zeros.
        T value{};
        ProbeRecord record(201, 1,
                           [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w) { codec(r, a, o, w, value); });
        record.SetFile(&image);
        // Wraps the body as a raw record of block 201, record 1. When the body length differs from
        // what the codec consumes, GetLengthError is no longer empty.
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

// Each lambda binds a codec to a member type. In the codec model, unss and intl are 2 bytes wide,
// and ints and unsl are 4.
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
    // 0x12345678 in a 2-byte field keeps only 0x5678: 56 78 in big-endian order, 78 56 in
    // little-endian.
    EXPECT_EQ(Hex(Pick(Bytes({0x56, 0x78}), Bytes({0x78, 0x56}))),
              Hex(EncodeField(image, kUnssInt, 0x12345678)));
    EXPECT_EQ(0x00005678, DecodeField<int>(image, kUnssInt, Pick(Bytes({0x56, 0x78}), Bytes({0x78, 0x56}))));
    // An unsigned field is extended by zeros, whatever its top bit.
    EXPECT_EQ(0x0000FFFE, DecodeField<int>(image, kUnssInt, Pick(Bytes({0xFF, 0xFE}), Bytes({0xFE, 0xFF}))));
}

TEST_P(CodecTest, WideSignedFieldIsSignExtended)
{
    CSRAMFile& image = Image();
    // A 2-byte short of -2 in a 4-byte ints field is filled with FF bytes in front of it, or
    // behind it in little-endian order.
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
    // With the top bit clear, there is nothing to extend: 0x7FFE reads back as 0x7FFE.
    EXPECT_EQ(0x7FFE, DecodeField<int>(image, kIntlInt, Pick(Bytes({0x7F, 0xFE}), Bytes({0xFE, 0x7F}))));
}

// A record whose every integer codec can be called from a test.
class AllCodecs : public ProbeRecord
{
public:
    // Brings the protected integer codecs into public scope so the bindings table can take their
    // addresses.
    explicit AllCodecs(Fields fields) : ProbeRecord(201, 1, std::move(fields)) {}

    using CSRAMRecord::process_bitb;
    using CSRAMRecord::process_bitf;
    using CSRAMRecord::process_bitl;
    using CSRAMRecord::process_bits;
    using CSRAMRecord::process_bitt;
    using CSRAMRecord::process_bitw;
    using CSRAMRecord::process_byte;
    using CSRAMRecord::process_char;
    using CSRAMRecord::process_fwrd;
    using CSRAMRecord::process_intb;
    using CSRAMRecord::process_intf;
    using CSRAMRecord::process_intl;
    using CSRAMRecord::process_ints;
    using CSRAMRecord::process_intt;
    using CSRAMRecord::process_intw;
    using CSRAMRecord::process_lwrd;
    using CSRAMRecord::process_swrd;
    using CSRAMRecord::process_twrd;
    using CSRAMRecord::process_unsb;
    using CSRAMRecord::process_unsf;
    using CSRAMRecord::process_unsl;
    using CSRAMRecord::process_unss;
    using CSRAMRecord::process_unst;
    using CSRAMRecord::process_unsw;
    using CSRAMRecord::process_word;
};

// One overload of an integer codec: the field type it is bound to, the width
// of its member and whether it extends by sign.
struct CodecBinding
{
    // The trace label, such as process_swrd(short).
    const char* name;
    SRAM_TYPE type;
    // Set from sizeof of the member, so it is the member's width, not the field's.
    WORD width;
    // Whether the test expects sign extension for this pairing of codec and member type.
    bool isSigned;
    // Moves a member through the codec; the member is the low-order bytes of
    // value when writing and is stored in value (as an unsigned number of
    // the member's width) after reading.
    void (*process)(AllCodecs& record, CByteArray& array, UINT& offset, BOOL write,
                    unsigned long long& value);
};

template <class Member, void (CSRAMRecord::*Codec)(CByteArray&, BOOL, UINT&, Member&)>
void Through(AllCodecs& record, CByteArray& array, UINT& offset, BOOL write, unsigned long long& value)
{
    using Unsigned = std::make_unsigned_t<Member>;
    // The cast through the unsigned type drops any bits of value above the member's width.
    Member member = static_cast<Member>(static_cast<Unsigned>(value));
    (record.*Codec)(array, write, offset, member);
    // Reading back through the unsigned type keeps a sign-extended member from spreading into the
    // upper bits of value. For example, a char of -128 comes back as 0x80.
    value = static_cast<Unsigned>(member);
}

#define CODEC_BINDING(codec, Member, type, isSigned)                                                         \
    CodecBinding                                                                                             \
    {                                                                                                        \
        "process_" #codec "(" #Member ")", type, sizeof(Member), isSigned,                                   \
            &Through<Member, &AllCodecs::process_##codec>                                                    \
    }

// A codec may extend differently depending on the member. swrd extends by sign into WORD or short
// but by zeros into int, and bits extends by zeros into short while bitf extends by sign.
const CodecBinding kCodecBindings[] = {
    CODEC_BINDING(byte, BYTE, SRAM_BYTE, false),  CODEC_BINDING(byte, int, SRAM_BYTE, false),
    CODEC_BINDING(swrd, WORD, SRAM_SWRD, true),   CODEC_BINDING(swrd, short, SRAM_SWRD, true),
    CODEC_BINDING(swrd, int, SRAM_SWRD, false),   CODEC_BINDING(lwrd, DWORD, SRAM_LWRD, false),
    CODEC_BINDING(bitb, BYTE, SRAM_BITB, false),  CODEC_BINDING(bits, WORD, SRAM_BITS, false),
    CODEC_BINDING(bits, short, SRAM_BITS, false), CODEC_BINDING(bitl, DWORD, SRAM_BITL, false),
    CODEC_BINDING(unsb, BYTE, SRAM_UNSB, false),  CODEC_BINDING(unsb, int, SRAM_UNSB, false),
    CODEC_BINDING(unss, WORD, SRAM_UNSS, false),  CODEC_BINDING(unss, short, SRAM_UNSS, false),
    CODEC_BINDING(unss, int, SRAM_UNSS, false),   CODEC_BINDING(unsl, DWORD, SRAM_UNSL, false),
    CODEC_BINDING(intb, char, SRAM_INTB, true),   CODEC_BINDING(ints, short, SRAM_INTS, true),
    CODEC_BINDING(intl, int, SRAM_INTL, true),    CODEC_BINDING(word, DWORD, SRAM_WORD, false),
    CODEC_BINDING(bitw, WORD, SRAM_BITW, false),  CODEC_BINDING(unsw, DWORD, SRAM_UNSW, false),
    CODEC_BINDING(intw, int, SRAM_INTW, true),    CODEC_BINDING(fwrd, short, SRAM_FWRD, true),
    CODEC_BINDING(bitf, short, SRAM_BITF, true),  CODEC_BINDING(unsf, WORD, SRAM_UNSF, false),
    CODEC_BINDING(intf, int, SRAM_INTF, true),    CODEC_BINDING(twrd, BYTE, SRAM_TWRD, false),
    CODEC_BINDING(bitt, BYTE, SRAM_BITT, false),  CODEC_BINDING(unst, BYTE, SRAM_UNST, false),
    CODEC_BINDING(intt, char, SRAM_INTT, true),
};

#undef CODEC_BINDING

// The body of a record holding the field, after a one-byte character when
// asked (which leaves the offset unaligned).
std::string EncodeBinding(CSRAMFile& image, const CodecBinding& binding, unsigned long long value,
                          bool characterFirst = false)
{
    AllCodecs record(
        [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
        {
            auto& all = static_cast<AllCodecs&>(r);
            // process_char is not aligned and leaves the offset at 1, so the field that follows
            // needs padding under every AlignsModel type.
            BYTE character = 'x';
            if (characterFirst)
                all.process_char(a, w, o, character);
            // The value is captured by reference, so the lambda sees the caller's value when it
            // runs.
            binding.process(all, a, o, w, value);
        });
    record.SetFile(&image);
    return Encode(record).substr(6);
}

// The field read from the body; the record's length error, if any.
unsigned long long DecodeBinding(CSRAMFile& image, const CodecBinding& binding, const std::string& body,
                                 std::string& lengthError, bool characterFirst = false)
{
    unsigned long long value = 0;
    AllCodecs record(
        [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
        {
            auto& all = static_cast<AllCodecs&>(r);
            // The character read back is discarded; it only moves the offset the same way the
            // encoder did.
            BYTE character = 0;
            if (characterFirst)
                all.process_char(a, w, o, character);
            binding.process(all, a, o, w, value);
        });
    record.SetFile(&image);
    RawBytes raw(RawRecord(201, 1, body));
    record.ReadRecord(raw);
    lengthError = static_cast<LPCTSTR>(record.GetLengthError());
    return value;
}

// Every integer codec takes the width and alignment of its own field type,
// and extends by sign or by zeros as its signedness says: a narrower field
// reads back extended, a wider field is written filled.
TEST_P(CodecTest, EachCodecHasItsTypeAndSignedness)
{
    // Runs every binding through four models in turn: widths, alignments, one-byte fields and
    // eight-byte fields.
    for (const CodecBinding& binding : kCodecBindings)
    {
        SCOPED_TRACE(binding.name);
        std::string error;

        // Type t is t + 1 bytes wide.
        CSRAMFile& sizes = Image(kSizesBig, kSizesLittle);
        // 0x5A fits in one byte with its top bit clear, so neither width nor sign can change it.
        const std::string sized = EncodeBinding(sizes, binding, 0x5A);
        EXPECT_EQ(binding.type + 1u, sized.size());
        EXPECT_EQ(0x5Au, DecodeBinding(sizes, binding, sized, error));
        EXPECT_EQ("", error);

        // Type t is aligned to t + 2, counted from the start of the body.
        CSRAMFile& aligns = Image(kAlignsBig, kAlignsLittle);
        // The expected body is the character, then t + 1 zero pad bytes, then the field. For
        // example, a type-2 field is aligned to 4 and gets 3 pads.
        const std::string aligned = Bytes({'x'}) + std::string(binding.type + 1u, '\0') + Bytes({0x5A});
        EXPECT_EQ(Hex(aligned), Hex(EncodeBinding(aligns, binding, 0x5A, true)));
        EXPECT_EQ(0x5Au, DecodeBinding(aligns, binding,
                                       Bytes({'x'}) + std::string(binding.type + 1u, '\xEE') + Bytes({0x5A}),
                                       error, true));
        EXPECT_EQ("", error);

        // A one-byte field read into a wider member.
        CSRAMFile& ones = Image(kOnesBig, kOnesLittle);
        // All ones across the member's width. For example, width 2 gives 0xFFFF.
        const unsigned long long allOnes = ~0ull >> (64 - 8 * binding.width);
        // A signed codec reads 0x80 into a 2-byte member as 0xFF80. Any unsigned codec gives 0x80.
        // For a one-byte member, both give 0x80.
        EXPECT_EQ(binding.isSigned ? allOnes & ~0x7Full : 0x80ull,
                  DecodeBinding(ones, binding, Bytes({0x80}), error));
        EXPECT_EQ(0x7Full, DecodeBinding(ones, binding, Bytes({0x7F}), error));

        // A member with its top bit set written into an eight-byte field.
        CSRAMFile& eights = Image(kEightsBig, kEightsLittle);
        // Only the member's top bit is set. For example, width 2 gives 0x8000.
        const unsigned long long top = 1ull << (8 * binding.width - 1);
        const std::string fill(8u - binding.width, binding.isSigned ? '\xFF' : '\0');
        const std::string memberHighFirst = Bytes({0x80}) + std::string(binding.width - 1u, '\0');
        const std::string memberLowFirst = std::string(binding.width - 1u, '\0') + Bytes({0x80});
        // For a signed 2-byte member in big-endian order, the field is six FF bytes and then 80
        // 00. In little-endian order, it is 00 80 and then the six fill bytes.
        const std::string wide = Pick(fill + memberHighFirst, memberLowFirst + fill);
        EXPECT_EQ(Hex(wide), Hex(EncodeBinding(eights, binding, top)));
        // Decoding the filled field gives back exactly the member, because Through discards the
        // fill above the member's width.
        EXPECT_EQ(top, DecodeBinding(eights, binding, wide, error));
        EXPECT_EQ("", error);
    }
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
    // unss is aligned to 2, so one pad byte follows the unsb at offset 0: 12 00, then the word.
    const std::string bytes = Pick(Bytes({0x12, 0x00, 0x34, 0x56}), Bytes({0x12, 0x00, 0x56, 0x34}));
    EXPECT_EQ(Hex(bytes), Hex(EncodeField(image, codec, Pair{0x12, 0x3456})));
    std::string error;
    const Pair read = DecodeField<Pair>(image, codec, bytes, &error);
    EXPECT_EQ(0x12, read.first);
    EXPECT_EQ(0x3456, read.second);
    EXPECT_EQ("", error);

    // The pad byte is skipped unread.
    const std::string padded = Pick(Bytes({0x12, 0xEE, 0x34, 0x56}), Bytes({0x12, 0xEE, 0x56, 0x34}));
    const Pair again = DecodeField<Pair>(image, codec, padded, &error);
    EXPECT_EQ(0x12, again.first);
    EXPECT_EQ(0x3456, again.second);
    EXPECT_EQ("", error);
}

// A structure pad aligns to the model's structure alignment (4 here): zero
// bytes when writing, skipped unread when reading, inside or at the end of
// the body.
TEST_P(CodecTest, StructurePadsAreZeroWhenWrittenAndSkippedWhenRead)
{
    CSRAMFile& image = Image();
    struct Pair
    {
        BYTE first;
        BYTE second;
    };
    const auto codec = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, Pair& v)
    {
        r.process_unsb(a, w, o, v.first);
        // With structure alignment 4, each of the two pads takes three bytes, so the body is 8
        // bytes including the pad at the end.
        r.ProcessPad(a, w, o, r.GetAlignment(SRAM_STRUCT));
        r.process_unsb(a, w, o, v.second);
        r.ProcessPad(a, w, o, r.GetAlignment(SRAM_STRUCT));
    };
    EXPECT_EQ(Hex(Bytes({1, 0, 0, 0, 2, 0, 0, 0})), Hex(EncodeField(image, codec, Pair{1, 2})));
    std::string error;
    const Pair read =
        DecodeField<Pair>(image, codec, Bytes({1, 0xEE, 0xEE, 0xEE, 2, 0xEE, 0xEE, 0xEE}), &error);
    EXPECT_EQ(1, read.first);
    EXPECT_EQ(2, read.second);
    EXPECT_EQ("", error);
    // A pad at the very start of the body passes no byte.
    const auto leading = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, BYTE& v)
    {
        // The offset is already a multiple of 4 at the start of the body, so this pad adds
        // nothing.
        r.ProcessPad(a, w, o, r.GetAlignment(SRAM_STRUCT));
        r.process_unsb(a, w, o, v);
    };
    EXPECT_EQ(Hex(Bytes({9})), Hex(EncodeField(image, leading, BYTE(9))));
}

TEST(CodecAlignment, AnAlignmentOfZeroCountsAsOne)
{
    // A model built and loaded here, separate from the suite's list.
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
    // The unss follows the byte directly, with no pad: 01 02 03 in big-endian order.
    EXPECT_EQ(Hex(Bytes({1, 2, 3})), Hex(Encode(record).substr(6)));
}

// Decoding never reads beyond the record: missing bytes read as 0 and the
// record reports the mismatch.
TEST_P(CodecTest, MissingBytesReadAsZero)
{
    CSRAMFile& image = Image();
    std::string error;
    // A 4-byte unsl given only 2 bytes. In big-endian order, the bytes present become the high
    // half, 0x12340000. In little-endian order, they become the low half, 0x3412.
    EXPECT_EQ(Little() ? 0x00003412u : 0x12340000u,
              DecodeField<DWORD>(image, kUnslDword, Bytes({0x12, 0x34}), &error));
    // The error names the block in decimal and then hex: 201 is C9.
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

    // The same through the unsb codec.
    const auto unsbCodec = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, CMACAddress& v)
    { r.process_unsb(a, w, o, v, 6); };
    EXPECT_EQ(Hex(bytes), Hex(EncodeField(wide, unsbCodec, address)));
    const CMACAddress read = DecodeField<CMACAddress>(wide, unsbCodec, bytes);
    EXPECT_EQ("0102030405A6", std::string(read.GetMACAddress()));
    // A MAC address read from an image reports status 1.
    EXPECT_EQ(1, read.GetMACAddressStatus());
    CSRAMFile& narrowAgain = Image();
    EXPECT_EQ(Hex(Bytes({1, 2, 3, 4, 5, 0xA6})), Hex(EncodeField(narrowAgain, unsbCodec, address)));
    // Read from an image, the text is twelve upper-case digits.
    EXPECT_EQ("ABCDEF010203",
              std::string(DecodeField<CMACAddress>(narrowAgain, unsbCodec, Bytes({0xAB, 0xCD, 0xEF, 1, 2, 3}))
                              .GetMACAddress()));
}

// Each octet of an IPv4 address takes the width of an unsb field.
TEST_P(CodecTest, IPAddressOctetsTakeTheUnsbWidth)
{
    const auto codec = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, CIPAddress& v)
    { r.process_unsl(a, w, o, v); };
    CSRAMFile& wide = Image(kWideBig, kWideLittle);
    // Only the bytes inside each octet follow the byte order. The octets 10, 1, 2, 3 appear in the
    // same order in both models.
    const std::string bytes = Pick(Bytes({0, 10, 0, 1, 0, 2, 0, 3}), Bytes({10, 0, 1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(Hex(bytes), Hex(EncodeField(wide, codec, CIPAddress(CString("10.1.2.3")))));
    const CIPAddress read = DecodeField<CIPAddress>(wide, codec, bytes);
    EXPECT_EQ("10.1.2.3", std::string(read.GetIPAddress()));
    EXPECT_EQ(1, read.GetIPAddressStatus());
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
    // Three pad bytes bring the address to unsl's alignment of 4, and its octets are the same in
    // both byte orders.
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
        // Copies the decoded fields out before the lambda's local entry goes away.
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
    // The prefix is stored after the 16 address bytes as the seventeenth byte of the 17-byte
    // field.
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
    // Each address value starts at the structure alignment of 4. The body is byte 9 and three
    // pads, 16 address bytes, the prefix 64 and three pads, then 16 value bytes: 40 bytes.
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
    // The decoded address reports 1 from GetValidAddress.
    EXPECT_EQ(1, read.GetValidAddress());
    EXPECT_TRUE(readValue == value);

    // Reading leaves the address's type and text as they were.
    CIPV6Address kept(CIPV6AddressType::IPV6_HOST_ADDRESS);
    kept.SetTempAddressStr(CString("as typed"));
    ProbeRecord keeper(201, 1,
                       [&](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w)
                       {
                           BYTE first = 0;
                           r.process_unsb(a, w, o, first);
                           r.process_unsb(a, w, o, kept, 17);
                       });
    keeper.SetFile(&image);
    // 21 bytes: the first byte, three pads and the 17-byte address field, without the trailing
    // value.
    RawBytes rawAddress(RawRecord(201, 1, body.substr(0, 4 + 17)));
    keeper.ReadRecord(rawAddress);
    EXPECT_EQ("", std::string(keeper.GetLengthError()));
    // Reading replaces the address bytes, prefix and valid flag, but not the type or the typed
    // text.
    EXPECT_TRUE(kept.IsHostAddress());
    EXPECT_EQ("as typed", std::string(kept.GetTempAddressStr()));
    EXPECT_EQ(64, kept.GetIPPrefixVal());
    EXPECT_EQ(1, kept.GetValidAddress());
    EXPECT_TRUE(kept.GetIPAddressVal() == value);
}

TEST_P(CodecTest, TextCodecs)
{
    CSRAMFile& image = Image();
    // process_char with 8 always takes exactly 8 bytes. process_string takes the text plus one
    // NUL, up to max bytes.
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
    // Characters after the first NUL, here 'D', are skipped.
    EXPECT_EQ("AB", std::string(DecodeField<CString>(image, char8, Bytes({0x41, 0x42, 0, 0x44, 0, 0, 0, 0}),
                                                     &error)));
    EXPECT_EQ("", error);
    EXPECT_EQ("ABCDEFGH", std::string(DecodeField<CString>(image, char8, "ABCDEFGH", &error)));
    EXPECT_EQ("", error);

    // string: the characters and one NUL, at most max bytes.
    EXPECT_EQ(Hex(Bytes({0})), Hex(EncodeField(image, string80, CString())));
    // When writing, max counts the NUL: a limit of 4 stores three characters and the terminator.
    EXPECT_EQ(Hex(Bytes({'A', 'B', 'C', 0})), Hex(EncodeField(image, string4, CString("ABCDEF"))));
    EXPECT_EQ("ABC", std::string(DecodeField<CString>(image, string80, Bytes({'A', 'B', 'C', 0}), &error)));
    EXPECT_EQ("", error);
    // A text that runs to the end of the record without its NUL.
    EXPECT_EQ("ABC", std::string(DecodeField<CString>(image, string80, "ABC", &error)));
    EXPECT_EQ("", error);
    // Reading stops after max characters and takes the NUL that follows.
    EXPECT_EQ("ABCD",
              std::string(DecodeField<CString>(image, string4, Bytes({'A', 'B', 'C', 'D', 0}), &error)));
    EXPECT_EQ("", error);
    EXPECT_EQ("ABCD", std::string(DecodeField<CString>(image, string4, "ABCDE", &error)));
    EXPECT_NE("", error); // the fifth character is not the string's
    EXPECT_EQ("", std::string(DecodeField<CString>(image, string80, Bytes({0}), &error)));
    EXPECT_EQ("", error);

    // The string's length varies with its text: the next field follows its NUL.
    struct Entry
    {
        CString name;
        BYTE flag;
    };
    const auto entry = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, Entry& v)
    {
        r.process_string(a, w, o, v.name, 80);
        r.process_unsb(a, w, o, v.flag);
    };
    // No alignment applies after a string, so the flag is the byte right after the NUL.
    EXPECT_EQ(Hex(Bytes({'A', 'B', 0, 7})), Hex(EncodeField(image, entry, Entry{CString("AB"), 7})));
    const Entry read = DecodeField<Entry>(image, entry, Bytes({'A', 'B', 0, 7}), &error);
    EXPECT_EQ("AB", std::string(read.name));
    EXPECT_EQ(7, read.flag);
    EXPECT_EQ("", error);
}

// The text codecs and the one-character codec are not aligned and take one
// byte per character, whatever the model's byte width.
TEST_P(CodecTest, TextsTakeOneBytePerCharacterUnaligned)
{
    // In the wide model, byte and unsb are 2 bytes wide, but the character codecs still take one
    // byte each with no pads.
    CSRAMFile& wide = Image(kWideBig, kWideLittle);
    struct Texts
    {
        BYTE character;
        CString fixed;
        CString terminated;
    };
    const auto codec = [](ProbeRecord& r, CByteArray& a, UINT& o, BOOL w, Texts& v)
    {
        r.process_char(a, w, o, v.character);
        r.process_char(a, w, o, v.fixed, 3);
        r.process_string(a, w, o, v.terminated, 4);
    };
    // 0xE9, then the fixed 3 bytes a b NUL, then the string c NUL: six bytes in all.
    const std::string bytes = Bytes({0xE9, 'a', 'b', 0, 'c', 0});
    EXPECT_EQ(Hex(bytes), Hex(EncodeField(wide, codec, Texts{0xE9, CString("ab"), CString("c")})));
    std::string error;
    const Texts read = DecodeField<Texts>(wide, codec, bytes, &error);
    EXPECT_EQ(0xE9, read.character);
    EXPECT_EQ("ab", std::string(read.fixed));
    EXPECT_EQ("c", std::string(read.terminated));
    EXPECT_EQ("", error);
}

TEST(CodecPrinters, ValuePrinters)
{
    ProbeRecord record(201, 1);
    // Each printer writes into a fresh CMemFile whose contents are returned, so the cases do not
    // affect one another.
    const auto print = [&](auto printOne)
    {
        CMemFile output;
        printOne(&output);
        return Contents(output);
    };
    // Signed 8- and 16-bit printers widen a negative value to 32 bits, so -1 prints as FFFFFFFF. A
    // positive value keeps the type's own width: 7F and 0012.
    EXPECT_EQ("FFFFFFFF", print([&](CFile* f) { record.PrintINT8(char(-1), f); }));
    EXPECT_EQ("7F", print([&](CFile* f) { record.PrintINT8(char(127), f); }));
    EXPECT_EQ("FF", print([&](CFile* f) { record.PrintUINT8(255, f); }));
    EXPECT_EQ("FFFFFFFE", print([&](CFile* f) { record.PrintINT16(short(-2), f); }));
    EXPECT_EQ("0012", print([&](CFile* f) { record.PrintINT16(short(0x12), f); }));
    EXPECT_EQ("1234", print([&](CFile* f) { record.PrintUINT16(0x1234, f); }));
    // Unsigned values are zero-padded to their type's width: 2, 4 or 8 digits.
    EXPECT_EQ("0000ABCD", print([&](CFile* f) { record.PrintUINT32(0xABCD, f); }));
    EXPECT_EQ("FFFFFFFF", print([&](CFile* f) { record.PrintINT32(-1, f); }));
    // Any nonzero value, including 5 or -1, prints TRUE.
    EXPECT_EQ("TRUE", print([&](CFile* f) { record.PrintBOOL(5, f); }));
    EXPECT_EQ("FALSE", print([&](CFile* f) { record.PrintBOOL(0, f); }));
    // A non-empty secret always prints eight stars, whatever its length; an empty one prints
    // nothing.
    EXPECT_EQ("********", print([&](CFile* f) { record.PrintSecret(CString("pass"), f); }));
    EXPECT_EQ("", print([&](CFile* f) { record.PrintSecret(CString(), f); }));
    // The labelled form prints Label(name) = value. The last argument, 1 or 0, decides whether a
    // newline follows.
    EXPECT_EQ("Port(port) = 0017\n",
              print([&](CFile* f) { record.PrintUINT16(f, "Port", "port", 0x17, 1); }));
    EXPECT_EQ("Port(port) = 0017", print([&](CFile* f) { record.PrintUINT16(f, "Port", "port", 0x17, 0); }));
    EXPECT_EQ("SNMP Version Number(version) = 01\n",
              print([&](CFile* f) { record.PrintUINT8(f, "SNMP Version Number", "version", 1, 1); }));
    EXPECT_EQ("Offset(offset) = FFFFFFFF\n",
              print([&](CFile* f) { record.PrintINT8(f, "Offset", "offset", char(-1), 1); }));
    EXPECT_EQ("0F", print([&](CFile* f) { record.PrintUINT8(15, f); }));
    EXPECT_EQ("80", print([&](CFile* f) { record.PrintUINT8(0x80, f); }));
    EXPECT_EQ("FFFFFF80", print([&](CFile* f) { record.PrintINT8(char(-128), f); }));
    EXPECT_EQ("FFFF", print([&](CFile* f) { record.PrintUINT16(0xFFFF, f); }));
    EXPECT_EQ("7FFF", print([&](CFile* f) { record.PrintINT16(short(0x7FFF), f); }));
    EXPECT_EQ("00000005", print([&](CFile* f) { record.PrintINT32(5, f); }));
    EXPECT_EQ("TRUE", print([&](CFile* f) { record.PrintBOOL(-1, f); }));
    EXPECT_EQ("a text", print([&](CFile* f) { record.PrintCString(CString("a text"), f); }));
    EXPECT_EQ("10.1.2.3",
              print([&](CFile* f) { record.PrintCIPAddress(CIPAddress(CString("010.1.2.3")), f); }));
    EXPECT_EQ("0.0.0.0", print([&](CFile* f) { record.PrintCIPAddress(CIPAddress(), f); }));
    EXPECT_EQ("000000000000", print([&](CFile* f) { record.PrintCMACAddress(CMACAddress(), f); }));
    EXPECT_EQ("Gateway(gw) = 10.0.0.1\n",
              print([&](CFile* f)
                    { record.PrintCIPAddress(f, "Gateway", "gw", CIPAddress(CString("10.0.0.1")), 1); }));

    BYTE bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<BYTE>(i * 17);
    CIPV6AddressVal value;
    value.Set(bytes);
    CIPV6Address address(value, CIPV6AddressType::IPV6_INTERFACE_ADDRESS);
    address.SetIPPrefixVal(48);
    // Each byte prints in lower-case hex without a leading zero. The separators are exactly as in
    // this expected text, including the gap between aa and bb.
    const std::string sixteen = " 0, 11, 22, 33, 44, 55, 66, 77, 88, 99, aa bb, cc, dd, ee, ff";
    EXPECT_EQ(sixteen, print([&](CFile* f) { record.PrintCIPV6AddressVal(value, f); }));
    // The address form adds " / " and the prefix as three decimal digits: 48 prints as 048.
    EXPECT_EQ(sixteen + " / 048", print([&](CFile* f) { record.PrintCIPV6Address(address, f); }));
}
} // namespace
