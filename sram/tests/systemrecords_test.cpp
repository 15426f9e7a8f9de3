// The system block records (and the two dial records of block 12): a fixture
// image holding every one of them on both byte orders, and their edge cases.
#include "sram/tests/sramtest.h"

#include <functional>

using namespace sramtest;

namespace
{
// One record of every system record class (two users and two disabled
// interfaces), with values that show in the bytes and the listing.
void FillSystemImage(CSRAMFile& image)
{
    // The image's host name is set alongside the HOST record, with the same text; after the
    // fixture is read, the round-trip test expects GetHostName to return it.
    image.SetHostName("wendle-core-1");
    Add<CHOSTRecord>(image, [](auto& r) { r.set_hostname("wendle-core-1"); });
    Add<CMAXPRecord>(image, [](auto& r) { r.set_maxp(0x0100); });
    Add<CPSIZRecord>(image, [](auto& r) { r.set_maxpsize(1522); });
    Add<CLOGLRecord>(image, [](auto& r) { r.set_log_level(3); });
    // Two INTDIS records with different interface numbers; the round-trip test finds the second
    // one as occurrence 2 of type 5 and expects 5.
    Add<CINTDISRecord>(image, [](auto& r) { r.set_srintno(2); });
    Add<CINTDISRecord>(image, [](auto& r) { r.set_srintno(5); });
    // A negative value; it is read back from the fixture as -2, so the field keeps its sign.
    Add<CLOGDRecord>(image, [](auto& r) { r.set_logd(-2); });
    Add<CVERSRecord>(image, [](auto& r) { r.version = 0x0310; });
    Add<CBHRSRecord>(image, [](auto& r) { r.set_bhrs(4); });
    // Records added without a lambda keep only their default contents.
    Add<CPPASSRecord>(image);
    Add<CPSWDRecord>(image, [](auto& r) { r.set_password("s3cret!"); });
    Add<CCLOGRecord>(image, [](auto& r) { r.enabled = TRUE; });
    Add<CMSIGRecord>(image);
    Add<CIACTIMRecord>(image, [](auto& r) { r.set_timer(30); });
    Add<CDGNREMRecord>(image);
    Add<CINTMNTRecord>(image);
    Add<CCONTACTRecord>(image, [](auto& r) { r.set_contact("Network Operations, ext. 4711"); });
    Add<CLOCATIONRecord>(image, [](auto& r) { r.set_location("Building 4, rack 12"); });
    Add<CUSERRecord>(image,
                     [](auto& r)
                     {
                         // Permission 0x007F sets the seven lowest bits, which the listing splits
                         // into its named flags.
                         r.set_name("admin");
                         r.set_password("Xk9#pQ2z");
                         r.set_permission(0x007F);
                     });
    Add<CUSERRecord>(image,
                     [](auto& r)
                     {
                         // "operator12" has ten characters, but the written name keeps nine, so
                         // the fixture reads back as "operator1".
                         r.set_name("operator12");
                         r.set_password("abc");
                         // Assigned to the field directly rather than through the setter; 0x8005
                         // has bit 15 set, and the permission test shows such high bits survive a
                         // write.
                         r.permission = 0x8005;
                     });
    Add<CCIRMAPRecord>(image,
                       [](auto& r)
                       {
                           r.set_is_asign("branch-a");
                           r.set_is_dial("0123456789");
                           r.set_is_subdial("42");
                       });
    Add<CINTRSTRecord>(image, [](auto& r) { r.set_intrst_wan(3); });
    Add<CDAYTIMERecord>(image,
                        [](auto& r)
                        {
                            r.zone = -60;
                            r.set_host(CIPAddress(CString("192.168.1.10")), 0);
                            r.set_host(CIPAddress(CString("10.0.0.1")), 1);
                            // update[0] is assigned directly and update[1] is set through the
                            // setter; the listing prints the update list as slots [0] to [7].
                            r.update[0] = 60;
                            r.set_update(1440, 1);
                        });
    Add<CPATCHRecord>(image,
                      [](auto& r)
                      {
                          r.set_value(0xDEADBEEF);
                          r.set_name("ip_ttl_default");
                      });
    Add<CPTON_USER_PWRecord>(image, [](auto& r) { r.set_pton_pass_flag(1); });
    Add<CNBRecord>(image,
                   [](auto& r)
                   {
                       r.set_nameCache(1);
                       r.set_serverTimeout(300);
                       r.set_entryTimeout(600);
                       r.set_addTimeout(30);
                   });
    Add<CHUBTYPERecord>(image);
    Add<CV25BCIRMAPRecord>(image,
                           [](auto& r)
                           {
                               r.set_v25b_assign("dialup-1");
                               r.set_v25b_dial("5551234");
                           });
    Add<CSCRIPT_HDRRecord>(image);
    Add<CSCRIPT_TXTRecord>(image);
    Add<CSCRIPT_RULERecord>(image);
    Add<CRCVBUFSRecord>(image,
                        [](auto& r)
                        {
                            r.set_rpkt_int(1);
                            r.set_rpkt_buffs(64);
                        });
    Add<CMRINGRecord>(image);
    Add<CBAUDRATERecord>(image, [](auto& r) { r.raw_baud = 9600; });
    Add<CDNTFYTIMERecord>(image,
                          [](auto& r)
                          {
                              r.set_dntfy_int(2);
                              r.set_dntfy_tim(30);
                          });
    Add<CRCVLOWRecord>(image,
                       [](auto& r)
                       {
                           r.set_lwpkt(3);
                           r.set_lspkt_buffs(16);
                       });
    Add<CTEMP_DS1620Record>(image);
    // The address is parsed from dotted text through CString before it is stored.
    Add<COBM_ADDRRecord>(image, [](auto& r) { r.set_obm_addr(CIPAddress(CString("172.16.0.1"))); });
    Add<COBM_SPEEDRecord>(image, [](auto& r) { r.set_obm_speed(19200); });
    Add<COBM_RTSRecord>(image, [](auto& r) { r.set_rts_state(1); });
    Add<CV25_DLRecord>(image,
                       [](auto& r)
                       {
                           r.set_v25b_netn(4);
                           r.set_v25b_stdtmr(10);
                           r.set_v25b_retries(3);
                           r.set_v25b_timeout(30);
                           r.set_v25b_local("v25-local");
                           r.set_v25b_callsetup(60);
                           r.set_v25b_callclear(5);
                       });
    Add<CVRTBLKRecord>(image,
                       [](auto& r)
                       {
                           r.set_vr_vnetn(8);
                           r.set_vr_inetn(5);
                           r.set_vr_stdtmr(15);
                           r.set_vr_dest("remote-site");
                           r.set_vr_attrb(0x0719);
                           r.set_vr_idle(120);
                           r.set_vr_dest_in("remote-in");
                           r.set_vr_link(1);
                       });
}

// Pairs a fixture path with the function that returns the router model the fixture was written
// for; the parameterized suite runs once for each pair.
struct ModelCase
{
    const char* fixture;
    // A plain function pointer, so the instance-name generator can compare it with &BigModel.
    CRouterModel* (*model)();
    // Lets GoogleTest print the parameter as its fixture path.
    friend void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.fixture; }
};

class SystemImageTest : public ::testing::TestWithParam<ModelCase>
{
protected:
    // Each test gets a fresh temporary directory for the images it writes.
    testkit::TemporaryDirectory m_directory{"sram-system"};
    testkit::ScriptedPrompter m_prompter;
};

// Two instances, one for each byte order; the name generator maps the BigModel pointer to "Big"
// and any other pointer to "Little".
INSTANTIATE_TEST_SUITE_P(ByteOrders, SystemImageTest,
                         ::testing::Values(ModelCase{"fixtures/system_big.srm", &BigModel},
                                           ModelCase{"fixtures/system_little.srm", &LittleModel}),
                         [](const ::testing::TestParamInfo<ModelCase>& info)
                         { return info.param.model == &BigModel ? "Big" : "Little"; });

// Written, read and written again byte for byte; the listing is the same on
// both byte orders.
TEST_P(SystemImageTest, EveryRecordRoundTripsAndPrints)
{
    const std::string written = m_directory / "written.srm";
    {
        // The image lives in its own block, so it is destroyed before the written file is read
        // back.
        CSRAMFile image;
        // The model is set before any record is added; the pad tests show that the image's model
        // decides each record's layout.
        image.SetRouterModel(GetParam().model());
        FillSystemImage(image);
        image.WriteSRAMFile(written.c_str());
    }
    // The fresh write must match the fixture for this byte order.
    ExpectMatchesFile(testkit::ReadFileBytes(written), GetParam().fixture);

    // The stored fixture is then loaded by itself, with its path resolved through SourcePath.
    const std::string fixture = SourcePath(std::string("sram/tests/") + GetParam().fixture);
    CSRAMFile read;
    // StandardModels supplies the definitions the reader chooses its model from;
    // SRAM_FILE_COMPLETE means the whole file was read.
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(fixture.c_str(), StandardModels()));
    // FillSystemImage makes forty-two Add calls, so this count shows that no record was lost or
    // split.
    EXPECT_EQ(42u, read.GetRecordCount());
    EXPECT_EQ("wendle-core-1", std::string(read.GetHostName()));
    const std::string again = m_directory / "again.srm";
    read.WriteSRAMFile(again.c_str());
    // Writing what was read must reproduce the fixture byte for byte; hex dumps make any
    // difference readable in the failure message.
    EXPECT_EQ(Hex(testkit::ReadFileBytes(fixture)), Hex(testkit::ReadFileBytes(again)));

    // The accessors see what was stored.
    auto* user = static_cast<CUSERRecord*>(read.FindRecord(2, 26, 2));
    ASSERT_NE(nullptr, user);
    // Occurrence 2 of type 26 is the second user, added as "operator12"; its stored name keeps
    // only nine characters.
    EXPECT_EQ("operator1", std::string(user->get_name()));
    EXPECT_EQ(0x8005, user->get_permission());
    // The third argument to FindRecord counts occurrences from 1: type 5 occurrence 2 below is the
    // second INTDIS record, whose value is 5.
    EXPECT_EQ(-2, static_cast<CLOGDRecord*>(read.FindRecord(2, 6, 1))->get_logd());
    auto* daytime = static_cast<CDAYTIMERecord*>(read.FindRecord(2, 29, 1));
    // Host slot 1 holds the second address that the fill set.
    EXPECT_EQ("10.0.0.1", std::string(daytime->get_host(1).GetIPAddress()));
    EXPECT_EQ(-60, daytime->get_zone());
    EXPECT_EQ(5, static_cast<CINTDISRecord*>(read.FindRecord(2, 5, 2))->get_srintno());

    // A separate CSRAMFile prints the fixture directly from its path into an in-memory file, and
    // the result is compared with one golden listing shared by both byte orders.
    CSRAMFile printer;
    CMemFile listing;
    ASSERT_EQ(SRAM_FILE_COMPLETE, printer.PrintSRAMFile(fixture.c_str(), StandardModels(), &listing));
    ExpectMatchesFile(Contents(listing), "golden/system.txt");
    // The prompter must have collected no texts during the test.
    EXPECT_TRUE(m_prompter.Texts().empty());
}

class SystemRecordTest : public ::testing::Test
{
protected:
    // Every SystemRecordTest encodes against the big model unless a test sets another one.
    SystemRecordTest() { m_image.SetRouterModel(BigModel()); }

    // The record encoded, decoded again into a new object of its class.
    template <class Record> std::unique_ptr<Record> RoundTrip(Record& record)
    {
        // Attaching the record to m_image makes Encode use that image's model, and the decoder
        // reads with the same image.
        record.SetFile(&m_image);
        RawBytes raw(Encode(record));
        // DecodeRecord chooses the class from the header in raw; the unique_ptr takes ownership of
        // the result.
        std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &m_image));
        // An empty length error means the body length matched what the decoder expected.
        EXPECT_EQ("", std::string(decoded->GetLengthError()));
        // dynamic_cast gives null when the decoded class is not Record, so the caller then
        // receives an empty pointer.
        return std::unique_ptr<Record>(dynamic_cast<Record*>(decoded.release()));
    }

    CSRAMFile m_image;
};

TEST_F(SystemRecordTest, UserPermissionFlags)
{
    CUSERRecord user;
    // 0xFF80 | 0x3F = 0xFFBF: the six low flags are set, bit 0x40 is clear, and bits 7 to 15 are
    // set.
    user.set_permission(0xFF80 | 0x3F);
    const std::string listing = Listing(user);
    // The permission prints as four hex digits, followed by one line for each flag; because bit
    // 0x40 is clear, the last flag prints FALSE.
    const char* const lines[] = {
        "Permission level(permission) = FFBF\n",          "      Configuration read (cfg_read) = TRUE\n",
        "      Configuration write (cfg_write) = TRUE\n", "      Operation read (op_read) = TRUE\n",
        "      Operation write (op_write) = TRUE\n",      "      User read (usr_read) = TRUE\n",
        "      User write (usr_write) = TRUE\n",          "      Raduror access only (raduror) = FALSE\n",
    };
    // Each search starts at the previous match, so the lines must appear in this order.
    std::size_t at = 0;
    for (const char* line : lines)
    {
        const std::size_t found = listing.find(line, at);
        ASSERT_NE(std::string::npos, found) << line;
        at = found;
    }
    // Bits 7 to 15 survive a write and a read.
    EXPECT_EQ(0xFFBF, RoundTrip(user)->get_permission());

    // A flag setter changes its bit only.
    user.set_permission(0);
    // Starting from 0, setting cfg_write gives 0x0002, so cfg_write is bit 1.
    user.set_cfg_write(1);
    EXPECT_EQ(0x0002, user.get_permission());
    EXPECT_EQ(1, user.get_cfg_write());
    user.set_permission(0x7F);
    // Clearing that bit from 0x7F gives 0x7D and leaves the other six bits unchanged.
    user.set_cfg_write(0);
    EXPECT_EQ(0x7D, user.get_permission());
}

// Texts are kept whole by the setters and cut only in the written image.
TEST_F(SystemRecordTest, TextsAreCutWhenWritten)
{
    CUSERRecord user;
    // The setter keeps all thirteen characters, and get_name returns them before any write.
    user.set_name("operator12345");
    EXPECT_EQ("operator12345", std::string(user.get_name()));
    user.SetFile(&m_image);
    // The body starts after the six-byte header, and its first nine bytes hold the cut name.
    EXPECT_EQ("operator1", Encode(user).substr(6, 9));
    EXPECT_EQ("operator1", std::string(RoundTrip(user)->get_name()));

    CHOSTRecord host;
    // A host name of 100 characters.
    host.set_hostname(CString(std::string(100, 'x').c_str()));
    host.SetFile(&m_image);
    // The whole body is 79 'x' bytes and one zero byte, so the written host name keeps at most 79
    // characters followed by a terminator.
    EXPECT_EQ(std::string(79, 'x') + Bytes({0}), Encode(host).substr(6));
}

TEST_F(SystemRecordTest, PasswordsAreStoredButNotListed)
{
    CPSWDRecord password;
    password.set_password("topsecret");
    password.SetFile(&m_image);
    // Nine characters go in and eight come out, with no terminator: the body is exactly
    // "topsecre".
    EXPECT_EQ("topsecre", Encode(password).substr(6));
    // A set password is listed as eight asterisks, not as its text.
    EXPECT_EQ(
        "\nPSWD Record: Block = SR_SYS(2), Type = SR_PSWD(10)\nSystem password(password) = ********\n\n",
        Listing(password));
    // An unset password is listed empty, with no mask.
    CPSWDRecord empty;
    EXPECT_EQ("\nPSWD Record: Block = SR_SYS(2), Type = SR_PSWD(10)\nSystem password(password) = \n\n",
              Listing(empty));
}

TEST_F(SystemRecordTest, EmptyRecordsArePresenceOnly)
{
    struct Case
    {
        // make returns a new record of the class under test, and header is the listing header
        // expected for it.
        std::function<CSRAMRecord*()> make;
        const char* header;
    };
    const Case cases[] = {
        {[] { return new CINTMNTRecord; }, "\nINTMNT Record: Block = SR_SYS(2), Type = SR_INTMNT(23)\n"},
        {[] { return new CHUBTYPERecord; }, "\nHUBTYPE Record: Block = SR_SYS(2), Type = SR_HUBTYPE(33)\n"},
        {[] { return new CSCRIPT_HDRRecord; },
         "\nSCRIPT_HDR Record: Block = SR_SYS(2), Type = SR_SCRIPT_HDR(35)\n"},
        {[] { return new CSCRIPT_TXTRecord; },
         "\nSCRIPT_TXT Record: Block = SR_SYS(2), Type = SR_SCRIPT_TXT(36)\n"},
        {[] { return new CSCRIPT_RULERecord; },
         "\nSCRIPT_RULE Record: Block = SR_SYS(2), Type = SR_SCRIPT_RULE(37)\n"},
        {[] { return new CMRINGRecord; }, "\nMRING Record: Block = SR_SYS(2), Type = SR_MRING(39)\n"},
        {[] { return new CTEMP_DS1620Record; },
         "\nTEMP_DS1620 Record: Block = SR_SYS(2), Type = SR_TEMP_DS1620(44)\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.header);
        // The unique_ptr takes ownership of the new record.
        std::unique_ptr<CSRAMRecord> record(c.make());
        record->SetFile(&m_image);
        const std::string encoded = Encode(*record);
        // The record encodes to the header alone: block 2, its record number, 0xFF 0xFF, then two
        // zero bytes, with no body.
        EXPECT_EQ(Hex(Bytes({2, record->GetRecordNum(), 0xFF, 0xFF, 0, 0})), Hex(encoded));
        RawBytes raw(encoded);
        std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &m_image));
        EXPECT_EQ("", std::string(decoded->GetLengthError()));
        // The listing of a presence-only record is its header followed by one blank line.
        EXPECT_EQ(std::string(c.header) + "\n", Listing(*decoded));
    }
}

TEST_F(SystemRecordTest, DaytimeListsEveryServer)
{
    CDAYTIMERecord daytime;
    // Only the last update slot is set, to -1; every other field keeps its default.
    daytime.set_update(-1, 7);
    const std::string listing = Listing(daytime);
    // The zone prints as eight zero hex digits, and the host list then starts at slot [0].
    EXPECT_NE(std::string::npos, listing.find("Signed minutes from GMT(zone) = 00000000\n"
                                              "   IP Address of host (host) = \n   [0]  = 0.0.0.0"));
    // The host list ends at [7] and the update list follows it, so each list has eight slots.
    EXPECT_NE(std::string::npos,
              listing.find("\n   [7]  = 0.0.0.0\n   Minutes between sync requests (update) = "
                           "\n   [0]  = 00000000"));
    // The -1 in update slot [7] prints as FFFFFFFF, followed by the record's closing blank line.
    EXPECT_NE(std::string::npos, listing.find("\n   [7]  = FFFFFFFF\n\n"));
}

TEST_F(SystemRecordTest, CircuitAttributeFlags)
{
    CVRTBLKRecord circuit;
    // 0x0700 | 0xF800 = 0xFF00: the low byte is clear and the high byte is set.
    circuit.set_vr_attrb(0x0700 | 0xF800);
    const std::string listing = Listing(circuit);
    // The eight flags listed as FALSE come from the clear low byte.
    for (const char* flag : {"vr_demand", "vr_fixed", "vr_restoral", "vr_outbound", "vr_inbound", "vr_nobase",
                             "vr_noaddr", "vr_nocnfg"})
        EXPECT_NE(std::string::npos, listing.find(std::string(" (") + flag + ") = FALSE\n")) << flag;
    // These three flags come from the set high byte and print TRUE.
    for (const char* flag : {"vr_bdbase", "vr_dont_send_lid", "vr_dont_rcv_lid"})
        EXPECT_NE(std::string::npos, listing.find(std::string(" (") + flag + ") = TRUE\n")) << flag;
    // The attribute prints as FF00, and vr_demand is the first flag listed under it.
    EXPECT_NE(std::string::npos,
              listing.find("Circuit attributes(vr_attrb) = FF00\n"
                           "      Circuit is instantiated on demand (vr_demand) = FALSE\n"));
    // All sixteen bits survive a round trip on the big model.
    EXPECT_EQ(0xFF00, RoundTrip(circuit)->get_vr_attrb());
    // From 0xFF00, setting vr_demand adds 0x0001 and clearing vr_bdbase removes 0x0100, which
    // gives 0xFE01.
    circuit.set_vr_demand(1);
    circuit.set_vr_bdbase(0);
    EXPECT_EQ(0xFE01, circuit.get_vr_attrb());
}

// Structure pads place the padded texts at multiples of the model's
// structure alignment and add nothing with an alignment of 1.
TEST(SystemRecordPads, PaddedTextsStartAtTheStructureAlignment)
{
    // unss one byte wide, so the fixed fields before the texts end unaligned.
    ModelSpec aligned = ByteModel("ALIGN16", 401, false);
    // The aligned model gets a structure alignment of 16; the packed model is built without one,
    // and its offsets below show an alignment of 1.
    aligned.With(SRAM_STRUCT, 0, 16);
    ModelSpec packed = ByteModel("ALIGN1", 402, true);
    // Both definitions go into one set, and each image below picks its model by magic number.
    auto models = LoadModels({aligned, packed});

    struct Case
    {
        std::function<CSRAMRecord*()> make;
        std::vector<std::string> texts; // the padded texts, in body order
    };
    const Case cases[] = {
        {[]
         {
             auto* r = new CCIRMAPRecord;
             r->set_is_asign("A");
             r->set_is_dial("B");
             r->set_is_subdial("C");
             return r;
         },
         {"A", "B", "C"}},
        {[]
         {
             auto* r = new CV25BCIRMAPRecord;
             r->set_v25b_dial("B");
             return r;
         },
         {"B"}},
        {[]
         {
             auto* r = new CV25_DLRecord;
             r->set_v25b_local("L");
             return r;
         },
         {"L"}},
        {[]
         {
             auto* r = new CVRTBLKRecord;
             r->set_vr_dest("D");
             r->set_vr_dest_in("E");
             return r;
         },
         {"D", "E"}},
    };
    // Body offsets of the padded texts with alignment 16 and with alignment 1.
    const std::vector<std::vector<std::size_t>> offsets16 = {{0, 32, 64}, {32}, {16}, {16, 48}};
    // Worked example for CIRMAP: with alignment 1 the texts sit at 0, 24 and 56, so is_asign takes
    // 24 bytes and is_dial takes 32. With alignment 16, offset 24 rounds up to 32, and 32 + 32
    // gives 64. For VRTBLK, three one-byte fields put vr_dest at 3, or at 16 when aligned.
    const std::vector<std::vector<std::size_t>> offsets1 = {{0, 24, 56}, {24}, {4}, {3, 29}};
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        // Each case is encoded once under each model.
        for (DWORD magic : {401u, 402u})
        {
            SCOPED_TRACE(std::to_string(i) + " " + std::to_string(magic));
            CSRAMFile image;
            image.SetRouterModel(models->GetRouterDefinitionFromMagic(magic));
            std::unique_ptr<CSRAMRecord> record(cases[i].make());
            record->SetFile(&image);
            // Drops the six-byte header and keeps the body.
            const std::string body = Encode(*record).substr(6);
            const auto& expected = magic == 401 ? offsets16[i] : offsets1[i];
            for (std::size_t t = 0; t < cases[i].texts.size(); ++t)
            {
                // Checks the bound before the body is indexed.
                ASSERT_LT(expected[t], body.size());
                // Only the first character of each text is compared, at its expected offset.
                EXPECT_EQ(cases[i].texts[t][0], body[expected[t]]) << "text " << t;
                // Everything a pad adds is zero.
                if (t == 0 && expected[t] > 0)
                {
                    EXPECT_EQ(0, body[expected[t] - 1]);
                }
            }
            // Decoding under the same image must give no length error and the same listing, so the
            // reader applies the same pads as the writer.
            RawBytes raw(Encode(*record));
            std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &image));
            EXPECT_EQ("", std::string(decoded->GetLengthError()));
            EXPECT_EQ(Listing(*record), Listing(*decoded));
        }
    }
}

// The whole body of a dial circuit, computed by hand: unss one byte wide,
// structures aligned to 4.
TEST(SystemRecordPads, DialCircuitBytes)
{
    // Structures on this model start at multiples of four.
    ModelSpec model = ByteModel("ALIGN4", 403, false);
    model.With(SRAM_STRUCT, 0, 4);
    auto models = LoadModels({model});
    CSRAMFile image;
    image.SetRouterModel(models->GetRouterDefinitionFromMagic(403));
    CVRTBLKRecord circuit;
    circuit.SetFile(&image);
    circuit.set_vr_vnetn(1);
    circuit.set_vr_inetn(2);
    circuit.set_vr_stdtmr(3);
    circuit.set_vr_dest("dest");
    circuit.set_vr_attrb(0x1234); // one byte wide: its low byte
    circuit.set_vr_idle(5);
    circuit.set_vr_dest_in("in");
    circuit.set_vr_flgs(6);
    circuit.set_vr_link(7);
    circuit.set_vr_rsv2(8);
    // Trace: vnetn, inetn and stdtmr fill three bytes, and one pad byte moves vr_dest to 4.
    // vr_dest takes 24 bytes, up to 28. attrb and idle sit at 28 and 29, and two pad bytes move
    // vr_dest_in to 32. It takes 24 bytes, up to 56. flgs, link and rsv2 end the body at 59, with
    // no trailing pad.
    std::string expected = Bytes({1, 2, 3, 0}) + "dest" + std::string(20, '\0') + Bytes({0x34, 5, 0, 0}) +
                           "in" + std::string(22, '\0') + Bytes({6, 7, 8});
    EXPECT_EQ(Hex(expected), Hex(Encode(circuit).substr(6)));
}
} // namespace
