// WAN link option records of block 12 (LLC, MAC filters, bandwidth
// reservation, WAN restoral, ISDN): a fixture image holding every one of them
// on both byte orders, and the records with a fixed number of entries.
#include "sram/tests/linkrecordtest.h"

using namespace linktest;

namespace
{
// Every class; the ISDN interface with three of its eight accounts, the
// protocol elements filled in part.
void FillWanOptionImage(CSRAMFile& image)
{
    // LLC settings for interface 2; every field is set, so each one shows in the fixture bytes.
    Add<CLLC_CONFRecord>(image,
                         [](auto& r)
                         {
                             r.set_intno(2);
                             r.set_t1(1000);
                             r.set_t2(200);
                             r.set_ti(30000);
                             r.set_n1(2052);
                             r.set_n2(8);
                             r.set_n3(3);
                             r.set_tw(7);
                             r.set_rw(7);
                             r.set_nw(1);
                             r.set_acc(0);
                             r.set_resr(0xA5A5A5A5, 7);
                         });
    Add<CBWRecord>(image,
                   [](auto& r)
                   {
                       r.set_interfaceno(3);
                       r.set_enabled(1);
                       r.set_total_bw(75);
                       r.set_num_classes(2);
                       r.set_circ(-1);
                       r.set_type(1);
                       r.set_class_name("default");
                   });
    Add<CCLASSRecord>(image,
                      [](auto& r)
                      {
                          r.set_interfaceno(3);
                          r.set_bw_percent(40);
                          r.set_name("interactive-class"); // cut to 10
                          r.set_local_class(1);
                          r.set_protocols(0x0011);
                          r.set_filters(0x0002);
                          r.set_circ(0);
                          r.set_type(2);
                      });
    // Only elements 0 and 4 are set, so the list grows to five elements here; after reading it
    // holds 25.
    Add<CSRAM_PROT_ELEMENTRecord>(image,
                                  [](auto& r)
                                  {
                                      r.set_interfaceno(3);
                                      r.set_class(0, 1);
                                      r.set_prio(0, 2);
                                      r.set_class(4, 2);
                                      r.set_prio(4, 3);
                                      r.set_filter(4, 1);
                                      r.set_circ(0);
                                      r.set_type(3);
                                  });
    // All fifteen slots of the filter list are filled, with class i+1 in slot i, so slot 14 reads
    // back as 15.
    Add<CSRAM_FILT_ELEMENTRecord>(image,
                                  [](auto& r)
                                  {
                                      r.set_interfaceno(3);
                                      for (WORD i = 0; i < 15; ++i)
                                          r.set_class(i, static_cast<BYTE>(i + 1));
                                      r.set_pad6(0);
                                      r.set_circ(7);
                                      r.set_type(4);
                                  });
    // Three of the eight accounts are set; after reading, all eight exist and the unset ones are
    // empty.
    Add<CISDNBLKRecord>(image,
                        [](auto& r)
                        {
                            r.set_is_netn(5);
                            r.set_is_nratries(3);
                            r.set_is_myname("central-isdn");
                            r.set_is_framesize(2048);
                            r.set_is_acct(0, "branch-north");
                            r.set_is_acct(1, "branch-south");
                            r.set_is_acct(2, "an-account-name-over-24-chars"); // cut to 24
                            r.set_is_nratmo(60);
                        });
    Add<CISDNBLK1Record>(image,
                         [](auto& r)
                         {
                             r.set_is_netn(5);
                             r.set_swv_model(2);
                             // Each digit is stored as its character code, one index at a time,
                             // and the loop stops at the array's terminating zero.
                             const char digits[] = "5551234";
                             for (WORD i = 0; digits[i] != 0; ++i)
                                 r.set_dn0(static_cast<BYTE>(digits[i]), i);
                             r.set_dn1('9', 0);
                             r.set_sigtei(0x7F, 0);
                             r.set_sigtei(0x40, 1);
                             r.set_is_ps1(1);
                             const char spid[] = "01555123400";
                             for (WORD i = 0; spid[i] != 0; ++i)
                                 r.set_spid_1(static_cast<BYTE>(spid[i]), i);
                             r.set_multipt(1);
                         });
    Add<CWRSBLKRecord>(image,
                       [](auto& r)
                       {
                           r.set_wr_opts(0x8001);
                           r.set_wr_deprecated(1);
                           r.set_wr_def_stab(30);
                           r.set_wr_def_up(60);
                       });
    // The first of two WRSMAP records; the second, with snetno 6, is found as occurrence 2 of type
    // 76.
    Add<CWRSMAPRecord>(image,
                       [](auto& r)
                       {
                           r.set_wr_opts(0x0001);
                           r.set_wr_pnetno(1);
                           r.set_wr_snetno(5);
                           r.set_wr_retry(3);
                           r.set_wr_scall(10);
                           r.set_wr_stab(31);
                           r.set_wr_up(61);
                       });
    Add<CWRSMAPRecord>(image,
                       [](auto& r)
                       {
                           r.set_wr_pnetno(2);
                           r.set_wr_snetno(6);
                       });
    // MCF_ENAB has no body, so its presence is all it records.
    Add<CMCF_ENABRecord>(image);
    Add<CMCF_FILTRecord>(image,
                         [](auto& r)
                         {
                             r.set_def_action(1);
                             r.set_ena(1);
                             r.set_io_dir(0);
                             r.set_def_tag(9);
                             r.set_ifc(2);
                             // set_flids takes a value and then an index; entries 0, 1 and 32 are
                             // set here.
                             r.set_flids(1, 0);
                             r.set_flids(4, 1);
                             r.set_flids(0xFF, 32);
                             r.set_cache(64);
                         });
    Add<CMCF_FLSTRecord>(image,
                         [](auto& r)
                         {
                             r.set_flid(1);
                             r.set_action(2);
                             r.set_tag(9);
                             r.set_name("block-netbios-broadcasts"); // cut to 17
                         });
    Add<CMCF_FITMRecord>(image,
                         [](auto& r)
                         {
                             r.set_flid(1);
                             r.set_length(6);
                             r.set_ctype(2);
                             r.set_cop(1);
                             r.set_opp(0);
                             r.set_op(3);
                             r.set_offset(12);
                             // Each of the six value bytes is paired with an all-ones mask byte at
                             // the same index.
                             const BYTE value[] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
                             for (WORD i = 0; i < 6; ++i)
                             {
                                 r.set_val(value[i], i);
                                 r.set_msk(0xFF, i);
                             }
                         });
}

class WanOptionImageTest : public ::testing::TestWithParam<ModelCase>
{
};

// One instance for each byte order, named by ModelName.
INSTANTIATE_TEST_SUITE_P(ByteOrders, WanOptionImageTest, ::testing::Values(kBigModel, kLittleModel),
                         ModelName);

TEST_P(WanOptionImageTest, EveryRecordRoundTripsAndPrints)
{
    CSRAMFile read;
    // Receives the fill function and 14, the number of records FillWanOptionImage adds, and leaves
    // the loaded image in read; ASSERT_NO_FATAL_FAILURE stops the test here if that step failed.
    ASSERT_NO_FATAL_FAILURE(CheckFixtureImage(GetParam(), "wanoptions", FillWanOptionImage, 14, read));

    auto* isdn = dynamic_cast<CISDNBLKRecord*>(read.FindRecord(12, 70, 1));
    ASSERT_NE(nullptr, isdn);
    // Only three accounts were set, but the record that was read holds all eight that were
    // written.
    EXPECT_EQ(8, isdn->GetAccountCount());
    // The third account was cut to its first 24 characters.
    EXPECT_EQ("an-account-name-over-24-", std::string(isdn->get_is_acct(2)));
    EXPECT_EQ("", std::string(isdn->get_is_acct(7)));
    auto* protocols = dynamic_cast<CSRAM_PROT_ELEMENTRecord*>(read.FindRecord(12, 63, 1));
    ASSERT_NE(nullptr, protocols);
    // After reading, the protocol list has all 25 elements that the body always carries.
    EXPECT_EQ(25, protocols->GetElementCount());
    EXPECT_EQ(3, protocols->get_prio(4));
    EXPECT_EQ(3, protocols->get_type());
    auto* filters = dynamic_cast<CSRAM_FILT_ELEMENTRecord*>(read.FindRecord(12, 64, 1));
    ASSERT_NE(nullptr, filters);
    EXPECT_EQ(15, filters->GetElementCount());
    EXPECT_EQ(15, filters->get_class(14));
    EXPECT_EQ(7, filters->get_circ());
    // Occurrence 2 of WRSMAP is the second map, whose snetno is 6.
    EXPECT_EQ(6, dynamic_cast<CWRSMAPRecord*>(read.FindRecord(12, 76, 2))->get_wr_snetno());
    // Only the first seventeen characters of the filter list name are kept.
    EXPECT_EQ("block-netbios-bro",
              std::string(dynamic_cast<CMCF_FLSTRecord*>(read.FindRecord(12, 83, 1))->get_name()));
}

// ---- Single records ----

class WanOptionRecordTest : public LinkRecordTest
{
};

TEST_F(WanOptionRecordTest, MacFilteringSwitchHasNoBody)
{
    CMCF_ENABRecord record;
    // The body is empty, yet decoding an empty body must still build the record.
    EXPECT_EQ("", Body(record));
    auto read = DecodeAs<CMCF_ENABRecord>("");
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("", std::string(read->GetLengthError()));
    // The listing is the header followed by a blank line.
    EXPECT_EQ("\nMCF_ENAB Record: Block = SR_MCF(12), Type = SR_MCF_ENAB(81)\n\n", Listing(*read));
}

TEST_F(WanOptionRecordTest, BandwidthHeadersNameTheirTypesWithoutPrefix)
{
    CBWRecord bw;
    CCLASSRecord bwClass;
    // Both headers start at position 0 of their listings.
    EXPECT_EQ(0u, Listing(bw).find("\nBW Record: Block = SR_BRS(12), Type = BW_BW(61)\n"));
    EXPECT_EQ(0u, Listing(bwClass).find("\nCLASS Record: Block = SR_BRS(12), Type = BW_CLASS(62)\n"));
}

TEST_F(WanOptionRecordTest, DirectoryNumberDigitsPrintAsCharacterCodes)
{
    CISDNBLK1Record record;
    record.set_dn0('5', 0);
    record.set_dn0('1', 1);
    const std::string listing = Listing(record);
    EXPECT_NE(std::string::npos,
              listing.find("   Directory Number 0 (dn0) = \n   [0]  = 35\n   [1]  = 31\n   [2]  = 00\n"));
    // dn0 ends at index 19, so it has twenty entries before dn1 begins.
    EXPECT_NE(std::string::npos, listing.find("   [19]  = 00\n   Directory Number 1 (dn1) = \n"));
    // Field widths on the big-endian model: 1 + 1 + 20 + 20 + 2 + 1 + 21 + 21 + 1.
    EXPECT_EQ(88u, Body(record).size());
}

// ISDNBLK on the big-endian model: is_netn, is_nratries, is_myname (24),
// is_framesize, eight accounts of 24 bytes, is_nratmo, is_rsv1. Accounts that
// were never set are written as empty names.
TEST_F(WanOptionRecordTest, IsdnInterfaceAlwaysWritesEightAccounts)
{
    CISDNBLKRecord record;
    record.set_is_netn(5);
    record.set_is_nratries(3);
    record.set_is_myname("me");
    record.set_is_framesize(0x0800);
    record.set_is_acct(0, "acct0");
    record.set_is_nratmo(0x003C);
    record.set_is_rsv1(0);
    // Trace: 5 and 3, then "me" padded to 24 bytes, then framesize 0x0800 with its high byte
    // first. Next comes "acct0" padded to 24 bytes, then seven empty 24-byte accounts. is_nratmo
    // 0x003C and is_rsv1 0 end the body, for 2 + 24 + 2 + 192 + 4 = 224 bytes.
    const std::string expected = Bytes({5, 3}) + "me" + std::string(22, '\0') + Bytes({0x08, 0x00}) +
                                 "acct0" + std::string(19, '\0') + std::string(7 * 24, '\0') +
                                 Bytes({0x00, 0x3C, 0x00, 0x00});
    EXPECT_EQ(Hex(expected), Hex(Body(record)));
    // Before the write only account 0 exists; the eight accounts come from the write, not from the
    // setters.
    EXPECT_EQ(1, record.GetAccountCount());

    auto read = DecodeAs<CISDNBLKRecord>(expected);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("", std::string(read->GetLengthError()));
    // Decoding always creates all eight accounts.
    EXPECT_EQ(8, read->GetAccountCount());
    const std::string listing = Listing(*read);
    // Each account line is followed by a blank line.
    EXPECT_EQ(0u, listing.find("\nISDN Block = SR_ISDN(12), Record = SR_ISDNBLK(70)\n"
                               "Network Interface(is_netn) = 05\n"
                               "Maximum Retries to Non-Responding Address(is_nratries) = 03\n"
                               "Local Address(is_myname) = me\n"
                               "Maximum Frame Size in Bytes(is_framesize) = 0800\n"
                               "Account(is_acct) = acct0\n\n"
                               "Account(is_acct) = \n\n"));
    // Counts the matches, restarting one past each one; all eight accounts must be listed,
    // including the seven empty ones.
    std::size_t accounts = 0;
    for (std::size_t at = listing.find("Account(is_acct) = "); at != std::string::npos;
         at = listing.find("Account(is_acct) = ", at + 1))
        ++accounts;
    EXPECT_EQ(8u, accounts);
    // No closing blank line after the last field.
    const std::string tail = "Non-Responding Address Time-out(is_nratmo) = 003C\n"
                             "Reserved and Assigned Zero(is_rsv1) = 0000\n";
    // rfind returning size minus the tail size shows that the listing ends with exactly these two
    // lines.
    EXPECT_EQ(listing.size() - tail.size(), listing.rfind(tail));
}

// BW_PROT and BW_FILT: the interface, 25 or 15 four-byte elements, then pad6,
// circ and type; elements never set are written zeroed.
TEST_F(WanOptionRecordTest, BandwidthElementsHaveAFixedCount)
{
    struct Case
    {
        // Both element classes are made through their shared CBRSElementRecord base, so the same
        // setters apply to each.
        std::function<CBRSElementRecord*()> make;
        // The fixed number of elements the body always carries.
        WORD slots;
    };
    const Case cases[] = {
        {[] { return new CSRAM_PROT_ELEMENTRecord; }, 25},
        {[] { return new CSRAM_FILT_ELEMENTRecord; }, 15},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CBRSElementRecord> record(c.make());
        // The trace carries the record number, so a failure shows which class failed.
        SCOPED_TRACE(static_cast<int>(record->GetRecordNum()));
        record->set_interfaceno(2);
        record->set_class(1, 0x11);
        record->set_pad(1, 0x44);
        record->set_type(-1);
        // Trace on the big model: interfaceno takes four bytes and element 0 is zeroed. Element 1
        // is class 0x11, prio 0, filter 0 and pad 0x44. The remaining slots minus 2 elements are
        // zeroed, then pad6 and circ are zero and type -1 is FF FF FF FF. For 25 slots that makes
        // 4 + 100 + 12 = 116 bytes.
        const std::string expected = Bytes({0, 0, 0, 2, 0, 0, 0, 0, 0x11, 0, 0, 0x44}) +
                                     std::string((c.slots - 2) * 4, '\0') +
                                     Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
        EXPECT_EQ(Hex(expected), Hex(Body(*record)));
        // Before the write, the count goes only up to the highest index set.
        EXPECT_EQ(2, record->GetElementCount());

        std::unique_ptr<CSRAMRecord> read = Decode(12, record->GetRecordNum(), expected);
        auto* elements = dynamic_cast<CBRSElementRecord*>(read.get());
        ASSERT_NE(nullptr, elements);
        EXPECT_EQ("", std::string(elements->GetLengthError()));
        // Decoding yields every slot.
        EXPECT_EQ(c.slots, elements->GetElementCount());
        EXPECT_EQ(0x44, elements->get_pad(1));
        EXPECT_EQ(-1, elements->get_type());
    }
}

TEST_F(WanOptionRecordTest, BandwidthElementListing)
{
    CSRAM_FILT_ELEMENTRecord record;
    record.set_interfaceno(2);
    record.set_class(0, 1);
    record.set_prio(0, 2);
    record.set_filter(0, 3);
    const std::string listing = Listing(record);
    // The interface prints as eight hex digits; each element lists class, prio, filter and pad in
    // that order, and element 1 follows, unset.
    EXPECT_EQ(0u, listing.find("\nBRS Block = SR_BRS(12), Record = BW_FILT(64)\n"
                               "Interface Number(interface) = 00000002\n"
                               "Class(class) = 01\n"
                               "Prio(prio) = 02\n"
                               "Filter(filter) = 03\n"
                               "Dummy Padding Field(pad) = 00\n"
                               "Class(class) = 00\n"));
    const std::string tail = "Dummy Padding Field(pad) = 00\n"
                             "Dummy Padding Field(pad6) = 00000000\n"
                             "Circuit(circ) = 00000000\n"
                             "Type(type) = 00000000\n";
    // The listing ends with the last element's pad, then pad6, circ and type, with no closing
    // blank line.
    EXPECT_EQ(listing.size() - tail.size(), listing.rfind(tail));

    CSRAM_PROT_ELEMENTRecord protocols;
    // BW_PROT uses the same header form, with its own record number.
    EXPECT_EQ(0u, Listing(protocols).find("\nBRS Block = SR_BRS(12), Record = BW_PROT(63)\n"));
}

TEST_F(WanOptionRecordTest, ElementSettersGrowInIndexOrder)
{
    CSRAM_PROT_ELEMENTRecord record;
    EXPECT_EQ(0, record.GetElementCount());
    record.set_class(0, 4);
    EXPECT_EQ(1, record.GetElementCount());
    EXPECT_EQ(0, record.get_prio(0));
    // An index past the end makes the elements before it too.
    record.set_filter(5, 1);
    EXPECT_EQ(6, record.GetElementCount());
    EXPECT_EQ(0, record.get_class(3));
    // Reading beyond the list gives zero.
    EXPECT_EQ(0, record.get_filter(30));

    CISDNBLKRecord isdn;
    isdn.set_is_acct(2, "third");
    EXPECT_EQ(3, isdn.GetAccountCount());
    EXPECT_EQ("", std::string(isdn.get_is_acct(0)));
    EXPECT_EQ("", std::string(isdn.get_is_acct(9)));
}

} // namespace
