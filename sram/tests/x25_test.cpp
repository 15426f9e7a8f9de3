// X.25 records of block 15: a fixture image holding all 45 of them on both
// byte orders, the element-by-element arrays and the alignment gaps.
#include "sram/tests/linkrecordtest.h"

using namespace linktest;

namespace
{
// Wraps Add with a fill that sets sr_iface before running the given fill, so the given fill runs
// second and can still change the interface.
template <class Record>
void AddParameter(CSRAMFile& image, BYTE iface, const std::function<void(Record&)>& fill)
{
    Add<Record>(image,
                [&](Record& r)
                {
                    r.set_sr_iface(iface);
                    fill(r);
                });
}

// Calls set with each character and its index, stopping before the terminating NUL, which is never
// passed; "311" gives set('3', 0), set('1', 1), set('1', 2).
void SetBytes(const std::function<void(BYTE, WORD)>& set, const char* text)
{
    for (WORD i = 0; text[i] != 0; ++i)
        set(static_cast<BYTE>(text[i]), i);
}

// All 45 records, each with values of its own; two address translations of
// one interface.
void FillX25Image(CSRAMFile& image)
{
    // The first of two address translations on interface 3, with protocol 0, a four-byte protocol
    // address, an 11-character X.121 address and flags 1.
    Add<CXADTRRecord>(image,
                      [](auto& r)
                      {
                          r.set_sr_iface(3);
                          r.set_sr_proto(0);
                          const BYTE address[] = {10, 1, 2, 3};
                          for (WORD i = 0; i < 4; ++i)
                              r.set_sr_paddr(address[i], i);
                          SetBytes([&](BYTE b, WORD i) { r.set_sr_xaddr(b, i); }, "31102080001");
                          r.set_sr_adtrs_flags(1);
                      });
    // The second translation on the same interface, so record type 1 appears twice.
    Add<CXADTRRecord>(image,
                      [](auto& r)
                      {
                          r.set_sr_iface(3);
                          r.set_sr_proto(7);
                          // Only element 17 of the protocol address is set. The 18-character
                          // string fills xaddr elements 0 to 17, so element 17 is '7', which the
                          // round-trip test reads back.
                          r.set_sr_paddr(0xFF, 17);
                          SetBytes([&](BYTE b, WORD i) { r.set_sr_xaddr(b, i); }, "311020800021234567");
                      });
    // XPROT is keyed by protocol and has no interface setter call, so it goes through Add rather
    // than AddParameter.
    Add<CXPROTRecord>(image,
                      [](auto& r)
                      {
                          r.set_sr_proto(0);
                          r.set_sr_wsize(7);
                          r.set_sr_dpsize(128);
                          r.set_sr_mpsize(1024);
                          r.set_sr_idle(300);
                      });
    Add<CXPVCRecord>(image,
                     [](auto& r)
                     {
                         r.set_sr_iface(3);
                         r.set_sr_proto(0);
                         r.set_sr_wsize(2);
                         r.set_sr_psize(256);
                         r.set_sr_chann(1);
                         SetBytes([&](BYTE b, WORD i) { r.set_sr_daddr(b, i); }, "31102080009");
                     });
    AddParameter<CXNPBITSRecord>(image, 3,
                                 [](auto& r)
                                 {
                                     // High and low bits set in different masks, so a swapped byte
                                     // order changes the values read back.
                                     r.set_sr_disab(0xFFFFFFF0);
                                     r.set_sr_enab(0x00000005);
                                 });
    AddParameter<CXNPCALRRecord>(image, 3, [](auto& r) { r.set_sr_timer(200); });
    AddParameter<CXNPCLRRRecord>(image, 3, [](auto& r) { r.set_sr_retry(1); });
    AddParameter<CXNPCLRTRecord>(image, 3, [](auto& r) { r.set_sr_timer(180); });
    AddParameter<CXNPDISCRecord>(image, 3, [](auto& r) { r.set_sr_dproc(2); });
    // 0x0102 has two distinct bytes, so a codec that swaps them fails the round trip on one of the
    // two models.
    AddParameter<CXNPDPTRecord>(image, 3, [](auto& r) { r.set_sr_timer(0x0102); });
    AddParameter<CXNPFWSRecord>(image, 3, [](auto& r) { r.set_sr_wsize(7); });
    AddParameter<CXNPIFDRecord>(image, 3, [](auto& r) { r.set_sr_delay(9); });
    AddParameter<CXNPNETTRecord>(image, 3, [](auto& r) { r.set_sr_ntype(4); });
    AddParameter<CXNPN2TORecord>(image, 3, [](auto& r) { r.set_sr_tout(10); });
    AddParameter<CXNPPDSRecord>(image, 3, [](auto& r) { r.set_sr_psize(128); });
    AddParameter<CXNPPMSRecord>(image, 3, [](auto& r) { r.set_sr_psize(4096); });
    AddParameter<CXNPPWSRecord>(image, 3, [](auto& r) { r.set_sr_wsize(2); });
    AddParameter<CXNPRSTRRecord>(image, 3, [](auto& r) { r.set_sr_retry(1); });
    AddParameter<CXNPRSTTRecord>(image, 3, [](auto& r) { r.set_sr_timer(180); });
    AddParameter<CXNPRESRRecord>(image, 3, [](auto& r) { r.set_sr_retry(1); });
    AddParameter<CXNPRESTRecord>(image, 3, [](auto& r) { r.set_sr_timer(200); });
    AddParameter<CXNPSTDVRecord>(image, 3, [](auto& r) { r.set_sr_ver(1988); });
    AddParameter<CXNPT1TRecord>(image, 3,
                                [](auto& r)
                                {
                                    r.set_sr_timer(3);
                                    r.set_sr_timerf(50);
                                });
    AddParameter<CXNPT2TRecord>(image, 3,
                                [](auto& r)
                                {
                                    r.set_sr_timer(1);
                                    r.set_sr_timerf(5);
                                });
    AddParameter<CXADDRRecord>(
        image, 3, [](auto& r) { SetBytes([&](BYTE b, WORD i) { r.set_sr_addr(b, i); }, "31102080001"); });
    AddParameter<CXCALLSORecord>(image, 3, [](auto& r) { r.set_sr_ocall(32); });
    AddParameter<CXDTEDCERecord>(image, 3, [](auto& r) { r.set_sr_dtdc(1); });
    AddParameter<CXDEFWSRecord>(image, 3, [](auto& r) { r.set_sr_defws(2); });
    AddParameter<CXMAXRETRecord>(image, 3, [](auto& r) { r.set_sr_maxrt(10); });
    AddParameter<CXNATPERRecord>(image, 3, [](auto& r) { r.set_sr_type(5); });
    AddParameter<CXPVCLRecord>(image, 3, [](auto& r) { r.set_sr_chann(1); });
    AddParameter<CXPVCHRecord>(image, 3, [](auto& r) { r.set_sr_chann(15); });
    AddParameter<CXSVCLRecord>(image, 3, [](auto& r) { r.set_sr_chann(16); });
    AddParameter<CXSVCHRecord>(image, 3, [](auto& r) { r.set_sr_chann(4095); });
    AddParameter<CXVCIDLERecord>(image, 3, [](auto& r) { r.set_sr_vcidl(60); });
    AddParameter<CXIVCLRecord>(image, 3, [](auto& r) { r.set_sr_chann(16); });
    AddParameter<CXIVCHRecord>(image, 3, [](auto& r) { r.set_sr_chann(31); });
    AddParameter<CXOVCLRecord>(image, 3, [](auto& r) { r.set_sr_chann(32); });
    AddParameter<CXOVCHRecord>(image, 3, [](auto& r) { r.set_sr_chann(63); });
    AddParameter<CXITCNRecord>(image, 3, [](auto& r) { r.set_sr_itcn(0x0A0A); });
    AddParameter<CXOTCNRecord>(image, 3, [](auto& r) { r.set_sr_otcn(0x0B0B); });
    AddParameter<CXVCIDLRecord>(image, 3, [](auto& r) { r.set_sr_vcidl(600); });
    // Top and bottom bits both set, so any byte reordering of the 32-bit field shows up.
    AddParameter<CXHSBITSRecord>(image, 3, [](auto& r) { r.set_sr_set(0x80000001); });
    // Keyed by protocol 7, the protocol of the second translation, and set without an interface.
    Add<CXPMAXVCRecord>(image,
                        [](auto& r)
                        {
                            r.set_sr_proto(7);
                            r.set_sr_maxvcs(512);
                        });
    Add<CXCLKRecord>(image,
                     [](auto& r)
                     {
                         r.set_sl_netn(3);
                         // 0x0012 sets the Novell and SNAP IPX flags, as the listing test below
                         // shows; the round-trip test checks slipxeii.
                         r.set_sl_opts(0x0012);
                         r.set_sl_slfcn1(1);
                         r.set_sl_slfcn2(2);
                         r.set_sl_idl(1);
                         r.set_sl_enc(0);
                         r.set_sl_mtu(2048);
                         // The MAC is built from a 12-hex-digit string and compared in that same
                         // text form after reading.
                         r.set_sl_mac(CMACAddress(CString("0000C0ABCDEF")));
                         r.set_sl_clk(1);
                         r.set_sl_cable(2);
                         r.set_sl_spd(64000);
                     });
    Add<CXSPDRecord>(image,
                     [](auto& r)
                     {
                         r.set_sl_netn(3);
                         // 0x8001 differs from the XCLK options, so the two line records cannot be
                         // mistaken for each other after reading.
                         r.set_sl_opts(0x8001);
                         r.set_sl_spd(2048000);
                     });
}

// Parameterised on the model case, so each test body runs once per byte order.
class X25ImageTest : public ::testing::TestWithParam<ModelCase>
{
};

// Instantiates the suite for the big- and little-endian models, with ModelName naming each
// instance.
INSTANTIATE_TEST_SUITE_P(ByteOrders, X25ImageTest, ::testing::Values(kBigModel, kLittleModel), ModelName);

TEST_P(X25ImageTest, EveryRecordRoundTripsAndPrints)
{
    CSRAMFile read;
    // 46 matches the records FillX25Image adds: one of each of the 45 types plus the second
    // address translation.
    ASSERT_NO_FATAL_FAILURE(CheckFixtureImage(GetParam(), "x25", FillX25Image, 46, read));

    // Every record number from 1 to 45 is there, the translations of one
    // interface numbered in file order.
    for (WORD record = 1; record <= 45; ++record)
        EXPECT_EQ(record == 1 ? 2 : 1, read.GetInstanceCount(15, record)) << record;
    // Block 15, type 1, instance 2 is the second translation added, so its protocol is 7 and its
    // xaddr ends in '7'.
    auto* second = dynamic_cast<CXADTRRecord*>(read.FindRecord(15, 1, 2));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(7, second->get_sr_proto());
    EXPECT_EQ('7', second->get_sr_xaddr(17));
    // Type 44 is XCLK, as the listing header below also prints.
    auto* clock = dynamic_cast<CXCLKRecord*>(read.FindRecord(15, 44, 1));
    ASSERT_NE(nullptr, clock);
    EXPECT_EQ("0000C0ABCDEF", std::string(clock->get_sl_mac().GetMACAddress()));
    EXPECT_EQ(1, clock->get_slipxeii());
    EXPECT_EQ(0x8001, dynamic_cast<CXSPDRecord*>(read.FindRecord(15, 45, 1))->get_sl_opts());
}

// ---- Layout on single-byte models ----

class X25LayoutTest : public ::testing::Test
{
protected:
    // Encodes the record against a one-model image and drops the first six bytes, so the result
    // starts at the first field; the tests below rely on byte 0 being sr_iface or sr_proto.
    std::string Body(CSRAMRecord& record, const ModelSpec& model)
    {
        std::unique_ptr<CModelList> models = LoadModels({model});
        CSRAMFile image;
        image.SetRouterModel(models->GetRouterDefinition(WORD(0)));
        record.SetFile(&image);
        return Encode(record).substr(6);
    }
};

// Each array element goes through the scalar codec: a wider byte type widens
// every element.
TEST_F(X25LayoutTest, ArraysAreCodedElementByElement)
{
    // Only paddr element 0 is set, so 0xAB marks where the array starts in the encoding.
    CXADTRRecord translation;
    translation.set_sr_iface(1);
    translation.set_sr_paddr(0xAB, 0);
    CXADDRRecord address;
    address.set_sr_addr(0xCD, 17);

    const ModelSpec bytes = ByteModel("BYTES", 0x57440011, false);
    // 39 bytes = iface 1 + proto 1 + 36 address bytes + flags 1, each one byte wide on this model.
    EXPECT_EQ(39u, Body(translation, bytes).size());
    // 19 bytes = iface 1 + 18 address bytes; element 17 sits at offset 1 + 17 = 18, which the next
    // check reads.
    EXPECT_EQ(19u, Body(address, bytes).size());
    EXPECT_EQ(0xCD, static_cast<BYTE>(Body(address, bytes)[18]));

    ModelSpec wide = ByteModel("WIDE", 0x57440012, false);
    wide.With(SRAM_BYTE, 2, 1);
    // sr_iface (unsb) stays one byte; sr_proto, 36 address bytes and the flags take two each.
    const std::string body = Body(translation, wide);
    // 77 bytes: one byte for sr_iface plus two each for proto, the 36 address elements and the
    // flags (38 fields).
    EXPECT_EQ(1u + 2 * 38, body.size());
    // Byte 0 is iface 01, bytes 1 and 2 are proto 0 widened, and bytes 3 and 4 are paddr[0]
    // widened to 00 AB with the zero byte first on this model.
    EXPECT_EQ(Hex(Bytes({0x01, 0x00, 0x00, 0x00, 0xAB})), Hex(body.substr(0, 5)));
}

// XVCIDL and XPMAXVC have no pad member: the gap is the unss alignment.
TEST_F(X25LayoutTest, IdleTimeGapFollowsTheWordAlignment)
{
    CXVCIDLRecord idle;
    idle.set_sr_iface(2);
    idle.set_sr_vcidl(0x0102);
    CXPMAXVCRecord maxvc;
    maxvc.set_sr_proto(7);
    maxvc.set_sr_maxvcs(0x0304);

    // With a two-byte unss aligned to 2, the one-byte interface at offset 0 leaves a gap byte 00
    // before the value at offset 2.
    ModelSpec aligned = ByteModel("ALIGNED", 0x57440013, false);
    aligned.With(SRAM_UNSS, 2, 2);
    EXPECT_EQ(Hex(Bytes({0x02, 0x00, 0x01, 0x02})), Hex(Body(idle, aligned)));
    EXPECT_EQ(Hex(Bytes({0x07, 0x00, 0x03, 0x04})), Hex(Body(maxvc, aligned)));

    // With alignment 1 there is no gap, and on this model 0x0102 is written low byte first, as 02
    // 01.
    ModelSpec packed = ByteModel("PACKED", 0x57440014, true);
    packed.With(SRAM_UNSS, 2, 1);
    EXPECT_EQ(Hex(Bytes({0x02, 0x02, 0x01})), Hex(Body(idle, packed)));
    EXPECT_EQ(Hex(Bytes({0x07, 0x04, 0x03})), Hex(Body(maxvc, packed)));
}

// Both line records decode sl_opts into the same five flag lines.
TEST(X25Listing, LineRecordsFlagsAndPadLabel)
{
    CXSPDRecord speed;
    speed.set_sl_opts(0x0012);
    const std::string listing = Listing(speed);
    // The listing starts with a newline and a header naming block 15 and the record type.
    EXPECT_EQ(0u, listing.find("\nXSPD Record: Block = SR_X25(15), Type = SR_XSPD(45)\n"));
    // 0x0012 = 0x0010 | 0x0002, and the listing shows exactly the Novell and SNAP flags TRUE.
    EXPECT_NE(std::string::npos, listing.find("Interface options(sl_opts) = 0012\n"
                                              "      Pseudo ethernet (slpseth) = FALSE\n"
                                              "      IPX encapsulation is Novell (slipxeii) = TRUE\n"
                                              "      IPX encapsulation is 802.3 (slipxraw) = FALSE\n"
                                              "      IPX encapsulation is 802 (slipx802) = FALSE\n"
                                              "      IPX encapsulation is SNAP (slipxsnap) = TRUE\n"));
    // Setting the 802 flag adds bit 0x0008 without touching the others: 0x0012 | 0x0008 = 0x001A.
    speed.set_slipx802(1);
    EXPECT_EQ(0x001A, speed.get_sl_opts());

    CXCLKRecord clock;
    clock.set_sl_opts(0x0012);
    const std::string clockListing = Listing(clock);
    EXPECT_EQ(0u, clockListing.find("\nXCLK Record: Block = SR_X25(15), Type = SR_XCLK(44)\n"));
    EXPECT_NE(std::string::npos, clockListing.find("Interface options(sl_opts) = 0012\n"
                                                   "      Pseudo ethernet (slpseth) = FALSE\n"
                                                   "      IPX encapsulation is Novell (slipxeii) = TRUE\n"
                                                   "      IPX encapsulation is 802.3 (slipxraw) = FALSE\n"
                                                   "      IPX encapsulation is 802 (slipx802) = FALSE\n"
                                                   "      IPX encapsulation is SNAP (slipxsnap) = TRUE\n"));

    // XNPIFD carries its value in the 8-bit field and prints the pad last.
    CXNPIFDRecord delay;
    delay.set_sr_delay(9);
    // The interface, never set, prints as 00, and the padding field comes after the delay value as
    // four hex digits.
    EXPECT_EQ("\nXNPIFD Record: Block = SR_X25(15), Type = SR_XNPIFD(11)\n"
              "Interface Number(sr_iface) = 00\n"
              "Delay Value(sr_delay) = 09\n"
              "Dummy Padding Field(sr_pad) = 0000\n\n",
              Listing(delay));
}

} // namespace
