// Records of the SNMP, boot, event logging, interface, PPP, frame relay, SDLC
// and serial-line bridge blocks: one fixture image per group holding each
// record (two where lists or instances matter) on both byte orders, written,
// read and written again byte for byte, listed against a reviewed golden
// file; hand-computed bodies of the irregular records; their edge cases.
#include "sram/tests/sramtest.h"

#include "common/appexception.h"

#include <functional>
#include <tuple>

using namespace sramtest;

namespace
{
// Sets the characters of a PPP identity or password, from element 0.
void SetID(CPPPIdentityRecord& record, const char* text)
{
    // Writes each character at its own index from 0 up to the terminating NUL, so "branch" fills
    // elements 0 to 5; it does not touch id_len, so callers set the length field themselves before
    // or after.
    for (WORD i = 0; text[i] != '\0'; ++i)
        record.set_id_element(i, static_cast<BYTE>(text[i]));
}

// Same walk as SetID but into the password list; pwd_len is likewise left to the caller, which is
// how ChapRemoteIdentityPadded gets a length larger than the characters held.
void SetPassword(CPPPIdentityRecord& record, const char* text)
{
    for (WORD i = 0; text[i] != '\0'; ++i)
        record.set_pwd_element(i, static_cast<BYTE>(text[i]));
}

// ---- The fixture images ----

void FillSnmp(CSRAMFile& image)
{
    // Each Add call puts one record of the named type into the image, with the lambda setting its
    // fields; the header announces two of each list, matching the two elements every list record
    // below holds.
    Add<CSNMPHEADERRecord>(image,
                           [](auto& r)
                           {
                               r.set_version(1);
                               r.set_enabled(TRUE);
                               r.set_numCommunity(2);
                               r.set_numAddr(2);
                               r.set_numView(2);
                               r.set_numSubtree(2);
                               r.set_trapUdpPort(162);
                           });
    // Element 1 reads back through the accessors in AccessorsSeeWhatWasStored, which also checks
    // that 0x80000040 carries the bit get_trap_specific reports.
    Add<CSNMPCOMMUNITYRecord>(image,
                              [](auto& r)
                              {
                                  r.set_namelen(6, 0);
                                  r.set_accesstype(2, 0);
                                  r.set_viewindex(1, 0);
                                  r.set_name("public", 0);
                                  // The flag word of element 0 starts at zero so that the three
                                  // trap setters after it each turn on only their own bit, leaving
                                  // the other trap bits, such as the warm-restart one, at 0.
                                  r.set_trapflags(0, 0);
                                  r.set_trap_rescold(1, 0);
                                  r.set_trap_lnkdown(1, 0);
                                  r.set_trap_authfail(1, 0);
                                  r.set_namelen(7, 1);
                                  r.set_accesstype(3, 1);
                                  r.set_viewindex(2, 1);
                                  r.set_name("private", 1);
                                  r.set_trapflags(0x80000040, 1);
                              });
    // The two pad values are set once for the record; the address edge case shows they are written
    // into every element and read back from the last one.
    Add<CSNMPAddressRecord>(image,
                            [](auto& r)
                            {
                                r.set_ip_addr(0, IP("10.0.0.0"));
                                r.set_ip_mask(0, IP("255.0.0.0"));
                                r.set_community_index(0, 1);
                                r.set_ip_addr(1, IP("192.168.17.5"));
                                r.set_ip_mask(1, IP("255.255.255.255"));
                                r.set_community_index(1, 2);
                                // Non-zero pads make the fixture show where each pad byte lands in
                                // both byte orders.
                                r.set_padding1(0x5A);
                                r.set_padding2(0xA55A);
                            });
    Add<CSNMPVIEWRecord>(image,
                         [](auto& r)
                         {
                             r.set_name(0, "everything");
                             r.set_name(1, "system-only");
                         });
    Add<CSNMPSubTreeRecord>(image,
                            [](auto& r)
                            {
                                // 1.3.6.1 and 1.3.6.1.2.1.1 in their encoded forms.
                                BYTE internet[48] = {0x2B, 6, 1};
                                // Both arrays have the full 48 bytes that set_oid takes, so every
                                // byte past the encoded identifier is zero and the stored length
                                // alone says how many count.
                                BYTE system[48] = {0x2B, 6, 1, 2, 1, 1};
                                r.set_viewIndex(0, 1);
                                r.set_oid(0, internet);
                                // The length 3 matches the three encoded bytes of the first
                                // identifier; the second below stores 6 for its six bytes.
                                r.set_oidLen(0, 3);
                                r.set_viewIndex(1, 2);
                                r.set_oid(1, system);
                                r.set_oidLen(1, 6);
                            });
}

void FillBoot(CSRAMFile& image)
{
    // Two address records of one type, the second with add_no -1, so the fixture covers a list of
    // instances and a negative stored number.
    Add<CBTADDRRecord>(image,
                       [](auto& r)
                       {
                           r.set_add_no(1);
                           r.set_add_ip(IP("10.1.2.3"));
                           r.set_add_msk(IP("255.255.0.0"));
                       });
    Add<CBTADDRRecord>(image,
                       [](auto& r)
                       {
                           r.set_add_no(-1);
                           r.set_add_ip(IP("172.16.4.1"));
                           r.set_add_msk(IP("255.255.255.0"));
                       });
    // The first file record sets the gateway; the second below leaves it zero and sets the pads
    // instead, and its timeout is negative.
    Add<CBTFILERecord>(image,
                       [](auto& r)
                       {
                           r.set_fil_hst(IP("10.1.0.9"));
                           r.set_fil_gw(IP("10.1.2.254"));
                           r.set_fil_tmo(30);
                           // The file name has no fixed width: BootFileBig shows it written as its
                           // text and one NUL, so the two records differ in body length.
                           r.set_filename("w4300.img");
                       });
    Add<CBTFILERecord>(image,
                       [](auto& r)
                       {
                           r.set_fil_hst(IP("10.1.0.10"));
                           r.set_fil_tmo(-5);
                           r.set_filename("boot/backup.img");
                           r.set_pad1(0x11);
                           r.set_pad2(0x22);
                       });
    // 255 is the largest byte value; DumpSwitchValuePrintsAsTwoHexDigits lists it as FF.
    Add<CBTDUMPRecord>(image, [](auto& r) { r.set_bol_val(255); });
    Add<CBTDFILERecord>(image,
                        [](auto& r)
                        {
                            r.set_fil_hst(IP("10.1.0.9"));
                            r.set_fil_gw(IP("10.1.2.254"));
                            r.set_fil_tmo(60);
                            r.set_filename("dumps/w4300.dmp");
                        });
    // Added with no lambda, so the record goes in with its default contents.
    Add<CBTUNIQRecord>(image);
    Add<CBTBPDEVRecord>(image, [](auto& r) { r.set_ino(3); });
}

void FillEventLogging(CSRAMFile& image)
{
    // A tlevel of -1 and a dlevel of 0x00FF put a negative value and a high low byte into the same
    // record.
    Add<CELS_SUBRecord>(image,
                        [](auto& r)
                        {
                            r.set_subsys(12);
                            r.set_dlevel(0x00FF);
                            r.set_tlevel(-1);
                            r.set_plevel(3);
                        });
    Add<CELS_GRPRecord>(image,
                        [](auto& r)
                        {
                            r.set_flag(0x03);
                            r.set_group(7);
                        });
    Add<CELS_EVNRecord>(image,
                        [](auto& r)
                        {
                            r.set_flag(0x01);
                            r.set_subsys(12);
                            r.set_event(301);
                        });
    // The count field 3 matches the three subsystem and event pairs set after it; the second
    // definition stores a count of 0 and no pairs.
    Add<CELSDEFRecord>(image,
                       [](auto& r)
                       {
                           r.set_name("links");
                           r.set_group(7);
                           r.set_count(3);
                           r.set_subsys(0, 12);
                           r.set_event(0, 301);
                           r.set_subsys(1, 12);
                           r.set_event(1, 302);
                           r.set_subsys(2, 40);
                           r.set_event(2, 1);
                       });
    // A definition without pairs keeps its fixed part.
    Add<CELSDEFRecord>(image,
                       [](auto& r)
                       {
                           // "spare-group-name" is exactly 16 characters, the whole width of the
                           // name field seen in the links16 body, so it fills the field with no
                           // terminating zero and still reads back whole in
                           // AccessorsSeeWhatWasStored.
                           r.set_name("spare-group-name");
                           r.set_group(8);
                           r.set_count(0);
                       });
    Add<CELS_SVDRecord>(image,
                        [](auto& r)
                        {
                            // Element 1 is set to zero explicitly, so the vector holds two
                            // elements even though the second is empty.
                            r.set_dvec(0x81, 0);
                            r.set_dvec(0x00, 1);
                        });
    // Only element 1 is set; whether element 0 is filled is left to the record, as
    // ListsGrowWithoutEmptyPositions shows for views.
    Add<CELS_SVTRecord>(image, [](auto& r) { r.set_tvec(0x40, 1); });
    Add<CELS_SVPRecord>(image, [](auto& r) { r.set_pvec(0xFF, 0); });
    Add<CELS_PINRecord>(image, [](auto& r) { r.set_maxtrap(20); });
    Add<CELS_TIMERecord>(image, [](auto& r) { r.set_timestamp(0x35A4E900); });
}

// Many FDDI records carry only an interface number and one byte value, so one template adds each
// of them; every caller uses interface 7, the same number the FDDI interface record below stores
// in ifnum.
template <class Record> void AddFddiByte(CSRAMFile& image, BYTE ino, BYTE value)
{
    Add<Record>(image,
                [&](Record& r)
                {
                    r.set_ino(ino);
                    r.set_val(value);
                });
}

void FillInterfaces(CSRAMFile& image)
{
    Add<CIFRECRecord>(image,
                      [](auto& r)
                      {
                          // The first interface sets every hardware field; the three after it set
                          // only the type, plus the data link on the serial one, so defaults are
                          // covered too.
                          r.set_hdw_type(56);
                          r.set_hdw_csr(0xFFF00000);
                          r.set_hdw_csr2(0xFFF00100);
                          r.set_hdw_int(4);
                          r.set_hdw_int2(5);
                          r.set_hdw_dlink(0);
                      });
    // Interfaces 2 to 4 as the catalogue writes them: a high-speed serial
    // line running PPP, a token ring and an FDDI ring.
    Add<CIFRECRecord>(image,
                      [](auto& r)
                      {
                          r.set_hdw_type(60);
                          r.set_hdw_dlink(2);
                      });
    Add<CIFRECRecord>(image, [](auto& r) { r.set_hdw_type(57); });
    Add<CIFRECRecord>(image, [](auto& r) { r.set_hdw_type(67); });
    // Starting from 0xF000, the two flag setters add their own bits and leave the high nibble
    // alone, as FlagBits shows for this word.
    Add<CIFTKRRecord>(image,
                      [](auto& r)
                      {
                          r.set_tkr_ifc(2);
                          r.set_tkr_size(4464);
                          r.set_tkr_flags(0xF000);
                          r.set_tkrf_16m(1);
                          r.set_tkrf_front(1);
                      });
    Add<CIFETHRecord>(image,
                      [](auto& r)
                      {
                          r.set_eth_ifc(0);
                          r.set_media(3);
                          r.set_version(2);
                      });
    // Slots 1 to 15 each map to their own number and slot 31 to 0xFF; slot 0 and slots 16 to 30
    // stay zero.
    Add<CIFPRIRecord>(image,
                      [](auto& r)
                      {
                          r.set_netno(6);
                          r.set_attrb(0x01);
                          r.set_linetype(1);
                          r.set_framing(2);
                          r.set_encoding(3);
                          r.set_clock(1);
                          r.set_slotspeed(64);
                          r.set_framesize(2048);
                          for (WORD slot = 1; slot <= 15; ++slot)
                              r.set_slotmap(static_cast<BYTE>(slot), slot);
                          r.set_slotmap(0xFF, 31);
                      });
    AddFddiByte<CIFFDQTRecord>(image, 7, 0x01);
    AddFddiByte<CIFFDXTRecord>(image, 7, 0x02);
    AddFddiByte<CIFFDCORecord>(image, 7, 0x03);
    // Unlike the byte-valued FDDI records, this one carries a signed value, here -300, and an
    // explicit pad.
    Add<CIFFDPORecord>(image,
                       [](auto& r)
                       {
                           r.set_ino(7);
                           r.set_pad4(0);
                           r.set_val(-300);
                       });
    AddFddiByte<CIFFDSTRecord>(image, 7, 0x05);
    AddFddiByte<CIFFDTTRecord>(image, 7, 0x06);
    AddFddiByte<CIFFDLCARecord>(image, 7, 0x07);
    AddFddiByte<CIFFDLCBRecord>(image, 7, 0x08);
    AddFddiByte<CIFFDLAARecord>(image, 7, 0x09);
    AddFddiByte<CIFFDLABRecord>(image, 7, 0x0A);
    // The three timer records are added with default contents.
    Add<CIFFDTOBRecord>(image);
    Add<CIFFDTBARecord>(image);
    Add<CIFFDTBBRecord>(image);
    Add<CIFFDTNRecord>(image,
                       [](auto& r)
                       {
                           r.set_ino(7);
                           r.set_val(1000);
                       });
    AddFddiByte<CIFFDAPLRecord>(image, 7, 0x0F);
    // ler_cutoff and ler_alarm are two-element arrays; both indices get different values so a
    // swapped element would show in the fixture.
    Add<CZLT_FDDI_IFCRecord>(image,
                             [](auto& r)
                             {
                                 r.set_ifnum(7);
                                 r.set_ligo(1);
                                 r.set_apple_i(2);
                                 r.set_t_req(165000);
                                 r.set_tvx(2500);
                                 r.set_tmax_lower(165000);
                                 r.set_ring_purger(1);
                                 r.set_status_rep_pol(0);
                                 r.set_ler_cutoff(7, 0);
                                 r.set_ler_cutoff(8, 1);
                                 r.set_ler_alarm(8, 0);
                                 r.set_ler_alarm(9, 1);
                             });
}

void FillPpp(CSRAMFile& image)
{
    // Fields ending in 1 follow local_will and those ending in 2 follow remote_will;
    // StructurePadsFollowTheModel shows the second set's offset changing with the model's
    // structure alignment.
    Add<CPPP_LCP_BLKRecord>(image,
                            [](auto& r)
                            {
                                r.set_netnum(1);
                                r.set_enabled(1);
                                r.set_try_req(10);
                                r.set_try_nak(5);
                                r.set_try_terminate(2);
                                r.set_timeout(3000);
                                r.set_local_will(0x01FF);
                                // All bits of negotiate1 set, so the fixture shows the field's
                                // whole width.
                                r.set_negotiate1(-1);
                                r.set_mru1(1500);
                                r.set_accm1(0x000A0000);
                                r.set_authentication1(0xC223);
                                r.set_chap_algorithm1(5);
                                r.set_magic_number1(0x12345678);
                                r.set_quality_protocol1(0xC025);
                                r.set_reporting_period1(1000);
                                r.set_mrru1(1524);
                                r.set_epdiscr_class1(3);
                                r.set_epdiscr_len1(6);
                                // Six discriminator bytes 0xA0 to 0xA5, matching epdiscr_len1 of
                                // 6.
                                for (WORD i = 0; i < 6; ++i)
                                    r.set_epdiscr1(static_cast<BYTE>(0xA0 + i), i);
                                r.set_remote_will(0x00F0);
                                r.set_negotiate2(0x11);
                                r.set_mru2(1492);
                                r.set_accm2(0xFFFFFFFF);
                                // Only element 19 of the remote discriminator is set; the elements
                                // below it stay zero.
                                r.set_epdiscr2(0x42, 19);
                            });
    Add<CPPP_IPCP_BLKRecord>(image,
                             [](auto& r)
                             {
                                 r.set_netnum(1);
                                 // enabled is 0x05 before set_on(1); the on bit is 0x80, so the
                                 // stored value becomes 0x05 | 0x80 = 0x85, the value
                                 // AccessorsSeeWhatWasStored reads back.
                                 r.set_enabled(0x05);
                                 r.set_on(1);
                                 r.set_try_req(10);
                                 r.set_try_nak(5);
                                 r.set_try_terminate(2);
                                 // A negative timeout, read back as -3000 by the accessor test.
                                 r.set_timeout(-3000);
                                 r.set_local_will(0x0003);
                                 r.set_negotiate1(0x0002);
                                 r.set_address1(IP("192.168.9.1"));
                                 r.set_other1(IP("192.168.9.2"));
                                 r.set_compression1(0x002D);
                                 r.set_slots1(15);
                                 r.set_slot_compress1(1);
                                 r.set_remote_will(0x0001);
                                 r.set_negotiate2(0x0001);
                                 r.set_address2(IP("192.168.9.2"));
                                 // The remote addresses are the local ones swapped, so each of the
                                 // four address fields has a distinct place to land in the
                                 // fixture.
                                 r.set_other2(IP("192.168.9.1"));
                             });
    Add<CPPP_PARAM_BLKRecord>(image,
                              [](auto& r)
                              {
                                  r.set_try_req(10);
                                  r.set_try_nak(10);
                                  r.set_try_terminate(2);
                                  r.set_timeout(3000);
                              });
    Add<CPPP_PAP_PARAMRecord>(image,
                              [](auto& r)
                              {
                                  r.set_netnum(1);
                                  r.set_try_req(3);
                                  r.set_rtrytmo(3000);
                                  r.set_reqtmo(30000);
                              });
    Add<CPPP_CHAP_PARAMRecord>(image,
                               [](auto& r)
                               {
                                   r.set_netnum(1);
                                   r.set_try_req(3);
                                   r.set_rtrytmo(3000);
                                   r.set_reqtmo(30000);
                                   r.set_chap_rpt(15);
                               });
    Add<CPPP_CCP_BLKRecord>(image,
                            [](auto& r)
                            {
                                r.set_netnum(1);
                                // Both the top and bottom bits of the flag word are set, so a
                                // byte-order slip in this field shows up in the fixture.
                                r.set_flags(0x80000001);
                                r.set_lnknum(2);
                                r.set_preferences0(0x00000321);
                                r.set_preferences1(0);
                                r.set_local_bsd_nbits(12);
                                r.set_remote_bsd_nbits(15);
                                r.set_local_stac_histories(1);
                                r.set_local_stac_check_mode(3);
                                r.set_remote_stac_histories(2);
                                r.set_remote_stac_check_mode(4);
                                r.set_local_defl_window(15);
                                r.set_local_defl_zeroblkstrip(1);
                                r.set_local_defl_check(1);
                                r.set_remote_defl_window(12);
                                r.set_remote_defl_check(1);
                            });
    // Two authentication records, one per network number, so the fixture holds two instances of
    // the same key.
    Add<CPPP_AUTH_BLKRecord>(image,
                             [](auto& r)
                             {
                                 r.set_netnum(1);
                                 r.set_auth_protocol(2);
                             });
    Add<CPPP_AUTH_BLKRecord>(image,
                             [](auto& r)
                             {
                                 r.set_netnum(2);
                                 r.set_auth_protocol(1);
                             });
    // netnum 9 is the bundle that the bundle record below names for links 1 and 2.
    Add<CPPP_MP_BLKRecord>(image,
                           [](auto& r)
                           {
                               r.set_netnum(9);
                               r.set_aggregate(1);
                               r.set_base_link(1);
                               r.set_max_link(-1);
                               // The name has 25 characters; AccessorsSeeWhatWasStored reads back
                               // only its first 24, so the fixture covers a name that overruns its
                               // field.
                               r.set_is_name("bundle-to-head-office-x25");
                               r.set_bod_bw_threshold(75);
                               r.set_bod_sample_period(30);
                               r.set_bod_line_speed(64000);
                               r.set_bod_add_persist(3);
                               r.set_bod_del_persist(5);
                           });
    Add<CPPP_MP_BUNDLE_BLKRecord>(image,
                                  [](auto& r)
                                  {
                                      // Links 1 and 2 join bundle 9, and element 31 is 0xFF; the
                                      // elements between stay zero.
                                      r.set_bundle(9, 1);
                                      r.set_bundle(9, 2);
                                      r.set_bundle(0xFF, 31);
                                  });
}

void FillPppIdentities(CSRAMFile& image)
{
    // Each record's id_len and pwd_len equal the number of characters SetID and SetPassword write,
    // e.g. 6 for "branch" and 7 for "Pa55w0r".
    Add<CPPP_PAP_LCL_IDRecord>(image,
                               [](auto& r)
                               {
                                   r.set_netnum(1);
                                   r.set_id_len(6);
                                   SetID(r, "branch");
                                   r.set_pwd_len(7);
                                   SetPassword(r, "Pa55w0r");
                               });
    Add<CPPP_PAP_RMT_IDRecord>(image,
                               [](auto& r)
                               {
                                   r.set_netnum(1);
                                   r.set_id_len(2);
                                   SetID(r, "hq");
                                   r.set_pwd_len(3);
                                   SetPassword(r, "x!y");
                               });
    // No identity and no password.
    Add<CPPP_CHAP_LCL_IDRecord>(image, [](auto& r) { r.set_netnum(2); });
    // Twelve password characters, so the last is element 11, which AccessorsSeeWhatWasStored reads
    // as '1'.
    Add<CPPP_CHAP_RMT_IDRecord>(image,
                                [](auto& r)
                                {
                                    r.set_netnum(2);
                                    r.set_id_len(4);
                                    SetID(r, "peer");
                                    r.set_pwd_len(12);
                                    SetPassword(r, "chap-secret1");
                                });
}

void FillFrameRelay(CSRAMFile& image)
{
    // Every frame relay record in this group uses network 3, so the fixture describes one
    // consistent frame relay interface.
    Add<CFRL3SVCRecord>(image,
                        [](auto& r)
                        {
                            r.set_lapf_reserved(0);
                            r.set_lapf_T303(4);
                            r.set_lapf_T305(30);
                            r.set_lapf_T308(4);
                            r.set_lapf_T310(10);
                            r.set_fr_local_addr("4930123456");
                            r.set_fr_max_defaults(2);
                            r.set_fr_maint_mode(1);
                            r.set_fr_svc_netn(3);
                        });
    Add<CL2LAPFRecord>(image,
                       [](auto& r)
                       {
                           r.set_lapf_T200(15);
                           r.set_lapf_N200(3);
                           r.set_lapf_T203(300);
                           r.set_lapf_N201(260);
                           r.set_lapf_K(7);
                           r.set_lapf_netn(3);
                           r.set_fr_RecordPadding(0xBEEF);
                       });
    // The four flag setters add their bits to 0xA000; AccessorsSeeWhatWasStored reads the word
    // back as 0xA885, so together they contribute 0x0885.
    Add<CFRBLKRecord>(image,
                      [](auto& r)
                      {
                          r.set_fr_opts(0xA000);
                          r.set_lmiansi(1);
                          r.set_lmipres(1);
                          r.set_protbrd(1);
                          r.set_svcenab(1);
                          r.set_fr_netn(3);
                          r.set_fr_fmtu(1600);
                          r.set_fr_lmid(0);
                          r.set_fr_P1(64);
                          r.set_fr_P1t(2);
                          r.set_fr_T1(10);
                          r.set_fr_N1(6);
                          r.set_fr_N2(3);
                          r.set_fr_N3(4);
                          r.set_fr_ciradj(100);
                          r.set_fr_lrate(2048000);
                      });
    Add<CFRPVCRecord>(image,
                      [](auto& r)
                      {
                          r.set_fr_netn(3);
                          r.set_fr_atrb(0x0001);
                          r.set_fr_dlci(16);
                          r.set_fr_cir(64000);
                          r.set_fr_burst(128000);
                      });
    // The second circuit sets only the network, a high DLCI of 1007 and a zero committed rate;
    // every other field keeps its default.
    Add<CFRPVCRecord>(image,
                      [](auto& r)
                      {
                          r.set_fr_netn(3);
                          r.set_fr_dlci(1007);
                          r.set_fr_cir(0);
                      });
    Add<CFRADDRecord>(image,
                      [](auto& r)
                      {
                          r.set_fr_netn(3);
                          r.set_fr_prot(0);
                          r.set_fr_dlci(16);
                          // The protocol address is written one byte at a time into positions 0 to
                          // 3.
                          const BYTE address[] = {10, 20, 30, 40};
                          for (WORD i = 0; i < 4; ++i)
                              r.set_fr_padd(address[i], i);
                      });
    Add<CFRNAMRecord>(image,
                      [](auto& r)
                      {
                          r.set_fr_netn(3);
                          r.set_fr_atrb(0x0001);
                          r.set_fr_dlci(16);
                          r.set_fr_name("to-head-office");
                      });
    Add<CFR_PPP_IFCRecord>(image,
                           [](auto& r)
                           {
                               r.set_netnum(12);
                               r.set_frppp_netnum(3);
                               r.set_frppp_dlci(17);
                           });
    // The SDLC group and port records share group number 1.
    Add<CSDLC_GCNFGRecord>(image,
                           [](auto& r)
                           {
                               r.set_group_state(0x8001);
                               r.set_group_num(1);
                           });
    Add<CSDLC_PCNFGRecord>(image,
                           [](auto& r)
                           {
                               r.set_port_opts(0x0004);
                               r.set_group_num(1);
                               r.set_sdlc_addr(0xC1);
                               r.set_inet_num(4);
                               r.set_dst_ip_addr(IP("10.9.8.7"));
                           });
    // sl_opts 0x8000 plus four flag setters; the MAC address goes in as twelve hex digits, the
    // form GetMACAddress gives back.
    Add<CSLBRGRecord>(image,
                      [](auto& r)
                      {
                          r.set_sl_netn(5);
                          r.set_sl_opts(0x8000);
                          r.set_slpseth(1);
                          r.set_slipxsnap(1);
                          r.set_sl_slfcn1(1);
                          r.set_sl_slfcn2(2);
                          r.set_sl_idl(1);
                          r.set_sl_enc(0);
                          r.set_sl_mtu(1600);
                          r.set_sl_mac(CMACAddress(CString("0000A2012345")));
                          r.set_sl_clk(1);
                          r.set_sl_cable(3);
                          r.set_sl_spd(64000);
                      });
}

// Builds a heap entry whose address digits fill positions 0, 1, 2 … in order, each cut to a byte;
// callers pass it straight to AddPEsr and do not delete it themselves.
CProtocolEntrySubRecord* MakeEntry(DWORD protocol, std::initializer_list<int> digits)
{
    auto* entry = new CProtocolEntrySubRecord;
    entry->SetProtocol(protocol);
    int position = 0;
    for (int digit : digits)
        entry->SetAddressDigit(static_cast<BYTE>(digit), position++);
    return entry;
}

void FillSwitchedCircuits(CSRAMFile& image)
{
    // Four protocol entries with protocols 0, 7, 14 and 9 and address lengths 4, 6, 5 and 1, so
    // entries of different shapes follow each other in one body.
    Add<CSVC1490Record>(image,
                        [](auto& r)
                        {
                            r.Set_fr_address("4930998877");
                            r.Set_idle_time(300);
                            r.Set_frsvc_flags(0x0003);
                            r.Set_netnum(3);
                            r.Set_recall_timer(10);
                            r.Set_max_recalls(5);
                            r.Set_fr_cir(64000);
                            r.Set_fr_bc(64000);
                            r.Set_fr_be(16000);
                            r.Set_fr_name("svc-to-branch-b");
                            r.AddPEsr(MakeEntry(0, {10, 1, 2, 3}));
                            r.AddPEsr(MakeEntry(7, {0, 0, 0x12, 0x34, 0xAB, 0xCD}));
                            r.AddPEsr(MakeEntry(14, {'6', '5', '2', '8', '0'}));
                            r.AddPEsr(MakeEntry(9, {255}));
                        });
    // A circuit without protocol entries.
    Add<CSVC1490Record>(image,
                        [](auto& r)
                        {
                            r.Set_fr_address("4930112233");
                            r.Set_netnum(3);
                            r.Set_fr_name("svc-idle");
                        });
}

// One fixture group: stem names both the fixture images and the golden listing, fill builds the
// group's records, and records is the count expected after reading the fixture back.
struct ImageCase
{
    const char* stem;
    void (*fill)(CSRAMFile&);
    std::size_t records;
};

// Each count equals the number of Add calls in its fill function, e.g. 8 for FillBoot and 23 for
// FillInterfaces.
const ImageCase kImages[] = {
    {"snmp", &FillSnmp, 5},
    {"boot", &FillBoot, 8},
    {"eventlogging", &FillEventLogging, 10},
    {"interfaces", &FillInterfaces, 23},
    {"ppp", &FillPpp, 10},
    {"pppidentities", &FillPppIdentities, 4},
    {"framerelay", &FillFrameRelay, 11},
    {"switchedcircuits", &FillSwitchedCircuits, 2},
};

struct ModelCase
{
    const char* suffix;
    CRouterModel* (*model)();
};

// The two byte orders; the suffix ends each fixture's file name.
const ModelCase kModels[] = {{"big", &BigModel}, {"little", &LittleModel}};

const std::string kDataDirectory = "data/snmpbootlink/";

// Parameterised over every group crossed with both models, sixteen cases in all.
class RecordImageTest : public ::testing::TestWithParam<std::tuple<ImageCase, ModelCase>>
{
};

INSTANTIATE_TEST_SUITE_P(Groups, RecordImageTest,
                         ::testing::Combine(::testing::ValuesIn(kImages), ::testing::ValuesIn(kModels)),
                         [](const auto& info) {
                             // Names each case as stem_suffix, such as snmp_big.
                             return std::string(std::get<0>(info.param).stem) + "_" +
                                    std::get<1>(info.param).suffix;
                         });

// Written and compared with the fixture; the fixture read, written again byte
// for byte and listed; the listing is the same on both byte orders.
TEST_P(RecordImageTest, RoundTripsAndPrints)
{
    // Builds the group fresh and compares the written bytes with the fixture, then reads the
    // fixture, writes it again and compares byte for byte, then lists it.
    const auto& [group, model] = GetParam();
    const testkit::TemporaryDirectory directory("sram-snmpbootlink");
    const testkit::ScriptedPrompter prompter;
    const std::string fixtureName = kDataDirectory + group.stem + "_" + model.suffix + ".srm";

    const std::string written = directory / "written.srm";
    {
        CSRAMFile image;
        image.SetRouterModel(model.model());
        image.SetHostName("wendle-branch-3");
        group.fill(image);
        image.WriteSRAMFile(written.c_str());
    }
    // The image built in code must equal the stored fixture for this group and byte order.
    ExpectMatchesFile(testkit::ReadFileBytes(written), fixtureName);

    const std::string fixture = SourcePath("sram/tests/" + fixtureName);
    CSRAMFile read;
    // Reading checks the fixture against the standard models; the record count catches records
    // lost or merged on reading.
    ASSERT_EQ(SRAM_FILE_COMPLETE, read.ReadSRAMFile(fixture.c_str(), StandardModels()));
    EXPECT_EQ(group.records, read.GetRecordCount());
    const std::string again = directory / "again.srm";
    read.WriteSRAMFile(again.c_str());
    // Compared as hex so that a mismatch shows the differing bytes.
    EXPECT_EQ(Hex(testkit::ReadFileBytes(fixture)), Hex(testkit::ReadFileBytes(again)));

    CSRAMFile printer;
    CMemFile listing;
    // The listing is written into a memory file rather than printed.
    ASSERT_EQ(SRAM_FILE_COMPLETE, printer.PrintSRAMFile(fixture.c_str(), StandardModels(), &listing));
    const std::string text = Contents(listing);
    // A record whose body length did not match would put this text into the listing.
    EXPECT_EQ(std::string::npos, text.find("Length Error"));
    // The golden listing has no model suffix: both byte orders must give the same text.
    ExpectMatchesFile(text, kDataDirectory + group.stem + ".txt");
    // Nothing in writing, reading or listing may have prompted.
    EXPECT_TRUE(prompter.Texts().empty());
}

// What the accessors of records read back from an image give.
TEST(SnmpBootLinkImageTest, AccessorsSeeWhatWasStored)
{
    // Loads six little-endian fixtures into one image so that records of different groups are
    // found side by side.
    const std::string path = SourcePath("sram/tests/" + kDataDirectory);
    CSRAMFile image;
    for (const char* stem :
         {"snmp", "eventlogging", "ppp", "pppidentities", "framerelay", "switchedcircuits"})
        ASSERT_EQ(SRAM_FILE_COMPLETE,
                  image.ReadSRAMFile((path + stem + "_little.srm").c_str(), StandardModels()));

    // FindRecord takes block, record number and the 1-based instance; 14/5 is the community
    // record, and instance 2 of 2/18 below finds the second definition.
    auto* community = dynamic_cast<CSNMPCOMMUNITYRecord*>(image.FindRecord(14, 5, 1));
    ASSERT_NE(nullptr, community);
    EXPECT_EQ(2, community->GetCommunityCount());
    EXPECT_EQ("private", std::string(community->get_name(1)));
    EXPECT_EQ(0x80000040u, community->get_trapflags(1));
    EXPECT_EQ(1, community->get_trap_specific(1));
    EXPECT_EQ(1, community->get_trap_authfail(0));
    EXPECT_EQ(0, community->get_trap_reswarm(0));
    auto* subtree = dynamic_cast<CSNMPSubTreeRecord*>(image.FindRecord(14, 8, 1));
    ASSERT_NE(nullptr, subtree);
    EXPECT_EQ(0x2B, subtree->get_oid(1, 0));
    EXPECT_EQ(1, subtree->get_oid(1, 5));
    // Index 48 is past the 48 identifier bytes and subtree 2 is past the two held; both read as 0.
    EXPECT_EQ(0, subtree->get_oid(1, 48));
    EXPECT_EQ(0, subtree->get_oid(2, 0));

    auto* definition = dynamic_cast<CELSDEFRecord*>(image.FindRecord(2, 18, 1));
    ASSERT_NE(nullptr, definition);
    EXPECT_EQ(3, definition->get_count());
    EXPECT_EQ(302, definition->get_event(1));
    auto* spare = dynamic_cast<CELSDEFRecord*>(image.FindRecord(2, 18, 2));
    ASSERT_NE(nullptr, spare);
    EXPECT_EQ(0, spare->get_count());
    EXPECT_EQ(8, spare->get_group());
    EXPECT_EQ("spare-group-name", std::string(spare->get_name()));

    auto* ipcp = dynamic_cast<CPPP_IPCP_BLKRecord*>(image.FindRecord(3, 31, 1));
    ASSERT_NE(nullptr, ipcp);
    // 0x85 is the 0x05 stored plus the on bit added by set_on in FillPpp.
    EXPECT_EQ(0x85, ipcp->get_enabled());
    EXPECT_EQ(-3000, ipcp->get_timeout());
    EXPECT_EQ("192.168.9.2", std::string(ipcp->get_other1().GetIPAddress()));
    auto* bundle = dynamic_cast<CPPP_MP_BLKRecord*>(image.FindRecord(3, 57, 1));
    ASSERT_NE(nullptr, bundle);
    // The 25-character name written in FillPpp reads back as its first 24 characters.
    EXPECT_EQ("bundle-to-head-office-x2", std::string(bundle->get_is_name()));

    auto* identity = dynamic_cast<CPPP_CHAP_RMT_IDRecord*>(image.FindRecord(3, 38, 1));
    ASSERT_NE(nullptr, identity);
    EXPECT_EQ(12, identity->GetPWDCount());
    EXPECT_EQ('1', identity->get_pwd_element(11));

    auto* options = dynamic_cast<CFRBLKRecord*>(image.FindRecord(12, 38, 1));
    ASSERT_NE(nullptr, options);
    EXPECT_EQ(0xA885, options->get_fr_opts());
    auto* bridge = dynamic_cast<CSLBRGRecord*>(image.FindRecord(12, 45, 1));
    ASSERT_NE(nullptr, bridge);
    EXPECT_EQ("0000A2012345", std::string(bridge->get_sl_mac().GetMACAddress()));

    auto* circuit = dynamic_cast<CSVC1490Record*>(image.FindRecord(12, 37, 1));
    ASSERT_NE(nullptr, circuit);
    // Four entries were added, so index 4 is past the end and gives null rather than throwing.
    EXPECT_EQ(4, circuit->Get_prot_cnt());
    ASSERT_NE(nullptr, circuit->GetPEsr(1));
    EXPECT_EQ(7u, circuit->GetPEsr(1)->GetProtocol());
    EXPECT_EQ(0xCD, circuit->GetPEsr(1)->GetAddressDigit(5));
    EXPECT_EQ(nullptr, circuit->GetPEsr(4));
    EXPECT_EQ("10.1.2.3", std::string(circuit->GetPEsr(0)->GetAddress()));
    EXPECT_EQ("65280", std::string(circuit->GetPEsr(2)->GetAddress()));
}

// ---- Hand-computed bodies of the irregular records ----

struct BodyCase
{
    const char* name;
    CRouterModel* (*model)();
    std::function<CSRAMRecord*()> make;
    std::string body;
};

// Bodies worked out byte by byte: each pairs a model with a factory for the record and the exact
// body expected, without the framing that RawRecord adds.
std::vector<BodyCase> BodyCases()
{
    // Fixed-width fields padded with zeros: the community names to 32, the definition name to 16,
    // the circuit address and name to 24.
    const std::string public32 = std::string("public") + std::string(26, '\0');
    const std::string private32 = std::string("private") + std::string(25, '\0');
    const std::string links16 = std::string("links") + std::string(11, '\0');
    const std::string address24 = std::string("fr-svc") + std::string(18, '\0');
    const std::string name24 = std::string("to-hq") + std::string(19, '\0');
    return {
        {"SnmpHeaderAllZero", &BigModel, [] { return new CSNMPHEADERRecord; }, std::string(8, '\0')},
        // Each element: community index, the record's two pads, address, mask.
        {"SnmpAddressesLittle", &LittleModel,
         []
         {
             auto* r = new CSNMPAddressRecord;
             r->set_community_index(0, 1);
             r->set_ip_addr(0, IP("10.0.0.0"));
             r->set_ip_mask(0, IP("255.0.0.0"));
             r->set_community_index(1, 2);
             r->set_ip_addr(1, IP("192.168.1.0"));
             r->set_ip_mask(1, IP("255.255.255.0"));
             r->set_padding1(0x11);
             r->set_padding2(0x2233);
             return r;
         },
         Bytes({1, 0x11, 0x33, 0x22, 10,  0,   0, 0, 255, 0,   0,   0,
                2, 0x11, 0x33, 0x22, 192, 168, 1, 0, 255, 255, 255, 0})},
        // 35 bytes, one pad byte, the flags aligned to 4: 40 bytes each.
        {"SnmpCommunitiesLittle", &LittleModel,
         []
         {
             auto* r = new CSNMPCOMMUNITYRecord;
             r->set_namelen(6, 0);
             r->set_accesstype(2, 0);
             r->set_viewindex(1, 0);
             r->set_name("public", 0);
             r->set_trapflags(0x15, 0);
             r->set_namelen(7, 1);
             r->set_accesstype(1, 1);
             r->set_name("private", 1);
             r->set_trap_specific(1, 1);
             return r;
         },
         Bytes({6, 2, 1}) + public32 + Bytes({0, 0x15, 0, 0, 0}) + Bytes({7, 1, 0}) + private32 +
             Bytes({0, 0x40, 0, 0, 0})},
        // A name longer than 32 characters is cut to 32.
        {"SnmpCommunityNameCut", &LittleModel,
         []
         {
             auto* r = new CSNMPCOMMUNITYRecord;
             r->set_namelen(32, 0);
             r->set_name(CString((std::string(32, 'c') + "-beyond").c_str()), 0);
             return r;
         },
         Bytes({32, 0, 0}) + std::string(32, 'c') + Bytes({0, 0, 0, 0, 0})},
        {"SnmpSubtreeBig", &BigModel,
         []
         {
             auto* r = new CSNMPSubTreeRecord;
             const BYTE oid[48] = {0x2B, 6, 1};
             r->set_viewIndex(0, 4);
             r->set_oid(0, oid);
             r->set_oidLen(0, 3);
             return r;
         },
         Bytes({4, 0x2B, 6, 1}) + std::string(45, '\0') + Bytes({3})},
        // The fixed part once, then the pairs; count as stored.
        {"EventGroupDefinitionBig", &BigModel,
         []
         {
             auto* r = new CELSDEFRecord;
             r->set_name("links");
             r->set_group(3);
             r->set_count(7);
             r->set_subsys(0, 1);
             r->set_event(0, 2);
             r->set_subsys(1, 0x0102);
             r->set_event(1, 0x0304);
             r->set_subsys(2, 5);
             r->set_event(2, 6);
             return r;
         },
         links16 + Bytes({0, 3, 0, 7, 0, 1, 0, 2, 1, 2, 3, 4, 0, 5, 0, 6})},
        {"EventGroupDefinitionEmpty", &BigModel, [] { return new CELSDEFRecord; }, ""},
        {"PapLocalIdentity", &BigModel,
         []
         {
             auto* r = new CPPP_PAP_LCL_IDRecord;
             r->set_netnum(4);
             r->set_id_len(3);
             SetID(*r, "bob");
             r->set_pwd_len(2);
             SetPassword(*r, "pw");
             return r;
         },
         Bytes({4, 3, 2, 'b', 'o', 'b', 'p', 'w'})},
        // Lengths beyond the characters held are filled with zero characters.
        {"ChapRemoteIdentityPadded", &LittleModel,
         []
         {
             auto* r = new CPPP_CHAP_RMT_IDRecord;
             r->set_netnum(2);
             r->set_id_len(4);
             SetID(*r, "ab");
             r->set_pwd_len(1);
             return r;
         },
         Bytes({2, 4, 1, 'a', 'b', 0, 0, 0})},
        {"SwitchedCircuitLittle", &LittleModel,
         []
         {
             auto* r = new CSVC1490Record;
             r->Set_fr_address("fr-svc");
             r->Set_idle_time(300);
             r->Set_frsvc_flags(0x0102);
             r->Set_netnum(5);
             r->Set_recall_timer(3);
             r->Set_max_recalls(2);
             r->Set_fr_cir(64000);
             r->Set_fr_bc(8000);
             r->Set_fr_be(0);
             r->Set_fr_name("to-hq");
             r->AddPEsr(MakeEntry(0, {10, 1, 2, 3}));
             return r;
         },
         address24 +
             Bytes({0x2C, 0x01, 0x02, 0x01, 5, 1, 3, 2, 0x00, 0xFA, 0, 0, 0x40, 0x1F, 0, 0, 0, 0, 0, 0}) +
             name24 + Bytes({0, 0, 0, 0, 10, 1, 2, 3}) + std::string(28, '\0')},
        // A circuit name of 30 characters is written as its first 24.
        {"FrameRelayNameCut", &BigModel,
         []
         {
             auto* r = new CFRNAMRecord;
             r->set_fr_netn(3);
             r->set_fr_atrb(0x0102);
             r->set_fr_dlci(16);
             r->set_fr_name(CString(std::string(30, 'n').c_str()));
             return r;
         },
         Bytes({3, 0, 1, 2, 0, 16}) + std::string(24, 'n')},
        {"FrameRelayNameShort", &LittleModel,
         []
         {
             auto* r = new CFRNAMRecord;
             r->set_fr_dlci(17);
             r->set_fr_name("to-hq");
             return r;
         },
         Bytes({0, 0, 0, 0, 17, 0}) + name24},
        // The file name is its text and one NUL; the pads follow it.
        {"BootFileBig", &BigModel,
         []
         {
             auto* r = new CBTFILERecord;
             r->set_fil_hst(IP("10.1.1.1"));
             r->set_fil_tmo(5);
             r->set_filename("boot.x");
             r->set_pad1(0xAA);
             r->set_pad2(0xBB);
             return r;
         },
         Bytes({10, 1, 1, 1, 0, 0, 0, 0, 0, 5, 'b', 'o', 'o', 't', '.', 'x', 0, 0xAA, 0xBB})},
        {"BootFileNameCut", &BigModel,
         []
         {
             auto* r = new CBTDFILERecord;
             r->set_filename(CString(std::string(100, 'n').c_str()));
             return r;
         },
         std::string(10, '\0') + std::string(79, 'n') + Bytes({0, 0, 0})},
    };
}

class IrregularBodyTest : public ::testing::TestWithParam<BodyCase>
{
};

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Records, IrregularBodyTest, ::testing::ValuesIn(BodyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Encoded as computed by hand; decoded from those bytes without a length
// error and encoded again to the same bytes.
TEST_P(IrregularBodyTest, EncodesAndDecodes)
{
    CSRAMFile image;
    // The record needs the image and its model before encoding, since byte order and alignment
    // come from the model.
    image.SetRouterModel(GetParam().model());
    std::unique_ptr<CSRAMRecord> record(GetParam().make());
    record->SetFile(&image);
    // RawRecord puts the record's own block and record numbers around the hand-computed body.
    const std::string expected = RawRecord(record->GetBlockNum(), record->GetRecordNum(), GetParam().body);
    EXPECT_EQ(Hex(expected), Hex(Encode(*record)));

    RawBytes raw(expected);
    // Decoding the expected bytes must give the same class, no length error and, written again,
    // the same bytes.
    std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &image));
    EXPECT_EQ(typeid(*record), typeid(*decoded));
    EXPECT_EQ("", std::string(decoded->GetLengthError()));
    EXPECT_EQ(Hex(expected), Hex(Encode(*decoded)));
}

// ---- Edge cases ----

class SnmpBootLinkRecordTest : public ::testing::Test
{
protected:
    // Every edge case works on the big-endian model unless it builds its own image.
    SnmpBootLinkRecordTest() { m_image.SetRouterModel(BigModel()); }

    // The record decoded from a raw record of its key with the body given.
    template <class Record> std::unique_ptr<Record> Decode(const std::string& body)
    {
        // Uses the record class's own key, so the factory picks the class from the bytes.
        RawBytes raw(RawRecord(Record::BlockNumber, Record::RecordNumber, body));
        std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &m_image));
        // The decoded record is handed back as the requested class, or as null when the factory
        // made another class.
        return std::unique_ptr<Record>(dynamic_cast<Record*>(decoded.release()));
    }
    template <class Record> std::string Body(Record& record)
    {
        record.SetFile(&m_image);
        // Drops the first six bytes of the encoded record, leaving just the body in the form
        // RawRecord and Decode take.
        return Encode(record).substr(6);
    }

    CSRAMFile m_image;
};

TEST_F(SnmpBootLinkRecordTest, AddressPadsTakeTheLastElementsValues)
{
    // The two elements carry different pads, 1/2 and 3/4, while the record holds one pair.
    auto addresses = Decode<CSNMPAddressRecord>(Bytes({1, 1, 0, 2, 10, 0, 0, 1, 255, 0, 0, 0}) +
                                                Bytes({2, 3, 0, 4, 10, 0, 0, 2, 255, 0, 0, 0}));
    ASSERT_NE(nullptr, addresses);
    EXPECT_EQ(2, addresses->get_address_count());
    // The pads read are those of the last element, 3 and 4, and writing puts them into both
    // elements.
    EXPECT_EQ(3, addresses->get_padding1());
    EXPECT_EQ(4, addresses->get_padding2());
    EXPECT_EQ(Hex(Bytes({1, 3, 0, 4, 10, 0, 0, 1, 255, 0, 0, 0, 2, 3, 0, 4, 10, 0, 0, 2, 255, 0, 0, 0})),
              Hex(Body(*addresses)));
}

TEST_F(SnmpBootLinkRecordTest, ListsGrowWithoutEmptyPositions)
{
    CSNMPVIEWRecord views;
    // Setting view 2 of an empty record makes views 0 and 1 too, with empty names.
    views.set_name(2, "third");
    EXPECT_EQ(3, views.getViewCount());
    EXPECT_EQ("", std::string(views.get_name(0)));
    // Each view is a 32-byte name: two empty ones (64 zeros) then "third" padded by 27 zeros.
    EXPECT_EQ(Hex(std::string(64, '\0') + "third" + std::string(27, '\0')), Hex(Body(views)));
    // An index beyond the list reads as an empty name instead of growing it.
    EXPECT_EQ("", std::string(views.get_name(7)));

    // An empty body decodes to no communities and writes and lists nothing at all.
    auto empty = Decode<CSNMPCOMMUNITYRecord>("");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->GetCommunityCount());
    EXPECT_EQ("", Body(*empty));
    EXPECT_EQ("", Listing(*empty));
}

TEST_F(SnmpBootLinkRecordTest, SubtreeListsEveryIdentifierByte)
{
    CSNMPSubTreeRecord subtrees;
    // Setting subtree 1 also makes subtree 0, with every field zero.
    subtrees.set_viewIndex(1, 2);
    const std::string listing = Listing(subtrees);
    EXPECT_EQ(0u, listing.find("\nSNMPSUBTREE Record: Block = SR_SNMP(14), Type = SR_SNMPSUBTREE(8)\n"));
    std::size_t lines = 0;
    for (char c : listing)
        lines += c == '\n' ? 1 : 0;
    // Two newlines for the header line and 51 lines for each of the two subtrees.
    EXPECT_EQ(2u + 2 * 51, lines);
    // The zero identifier bytes are each listed as 00.
    EXPECT_NE(std::string::npos, listing.find("MIB OID(oid[]) = 00\n"));
}

// One decoded definition body: entries is what get_count must give and fixedPartListed whether the
// name and group appear in the listing when no pairs were read.
struct DefinitionCase
{
    const char* name;
    std::string body;
    WORD entries;
    bool fixedPartListed;
};

class EventGroupDefinitionTest : public SnmpBootLinkRecordTest,
                                 public ::testing::WithParamInterface<DefinitionCase>
{
};

// FixedPartOnly stores a count of 5 with no pairs and FivePairs a count of 2 with five pairs; the
// count field never decides how many pairs are read.
INSTANTIATE_TEST_SUITE_P(
    Bodies, EventGroupDefinitionTest,
    ::testing::Values(DefinitionCase{"Empty", "", 0, false},
                      DefinitionCase{"FixedPartOnly",
                                     std::string("grp") + std::string(13, '\0') + Bytes({0, 9, 0, 5}), 0,
                                     true},
                      DefinitionCase{"FivePairs",
                                     std::string("grp") + std::string(13, '\0') + Bytes({0, 9, 0, 2}) +
                                         Bytes({0, 1, 0, 1, 0, 1, 0, 2, 0, 1, 0, 3, 0, 2, 0, 1, 0, 2, 0, 2}),
                                     5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs come only from the bytes read; the fixed part is kept and written
// back whenever it was read; get_count gives the pairs held, not the field.
TEST_P(EventGroupDefinitionTest, ReadsWritesAndLists)
{
    // Reading must give no length error whatever the count field says.
    auto definition = Decode<CELSDEFRecord>(GetParam().body);
    ASSERT_NE(nullptr, definition);
    EXPECT_EQ("", std::string(definition->GetLengthError()));
    EXPECT_EQ(GetParam().entries, definition->get_count());
    // Group 9 comes from the fixed part; an empty body leaves it 0.
    EXPECT_EQ(GetParam().body.empty() ? 0 : 9, definition->get_group());
    // The count field goes back out as it was read, so every body is rewritten unchanged.
    EXPECT_EQ(Hex(GetParam().body), Hex(Body(*definition)));

    const std::string listing = Listing(*definition);
    const std::string header = "\nSYS Block = SR_SYS(2), Record = SR_ELS_DEF(18)\n";
    EXPECT_EQ(0u, listing.find(header));
    std::size_t fixedParts = 0;
    for (std::size_t at = listing.find("Group Name(name) = grp\n"); at != std::string::npos;
         at = listing.find("Group Name(name) = grp\n", at + 1))
        ++fixedParts;
    // The fixed part is listed once per pair, or once alone when it was read without pairs, so
    // FivePairs shows the name five times.
    const std::size_t expected =
        GetParam().entries > 0 ? GetParam().entries : (GetParam().fixedPartListed ? 1 : 0);
    EXPECT_EQ(expected, fixedParts);
    if (GetParam().body.empty())
    {
        // An empty definition lists only its header.
        EXPECT_EQ(header, listing);
    }
}

TEST_F(SnmpBootLinkRecordTest, EventGroupDefinitionSetterMakesTheEntry)
{
    CELSDEFRecord definition;
    // Setting the event of pair 0 creates that pair with subsystem 0.
    definition.set_event(0, 7);
    // get_count gives 1, the one pair held, while the stored count field stays 0, as the body and
    // the listing below show.
    EXPECT_EQ(1, definition.get_count());
    EXPECT_EQ(0, definition.get_subsys(0));
    EXPECT_EQ(7, definition.get_event(0));
    // 16-byte name and group and count of zero make 20 zero bytes, then the pair 0000 0007.
    EXPECT_EQ(Hex(std::string(20, '\0') + Bytes({0, 0, 0, 7})), Hex(Body(definition)));
    const std::string listing = Listing(definition);
    EXPECT_NE(std::string::npos, listing.find("Number of Events in Group(count) = 0000\n"
                                              "Subsystem Number(subsys) = 0000\n"
                                              "Event Number(event) = 0007\n\n"));
}

TEST_F(SnmpBootLinkRecordTest, IdentityListingMasksThePassword)
{
    CPPP_PAP_RMT_IDRecord remote;
    remote.set_netnum(1);
    remote.set_id_len(2);
    SetID(remote, "hq");
    remote.set_pwd_len(3);
    SetPassword(remote, "x!y");
    // The password is listed as eight asterisks whatever its length, here 3, while identity
    // characters are listed one per line.
    EXPECT_EQ("\nPPP Block = SR_PPP(3), Record = SR_PPP_PAP_RMT_LCL_ID(36)\n"
              "Network Number(netnum) = 01\n"
              "Remote ID Length(id_len) = 02\n"
              "Remote Password Length(pwd_len) = 03\n"
              "Remote ID =\n Remote ID Element m_id[0] = h\n Remote ID Element m_id[1] = q\n"
              "Remote Password = ********\r\n\r\n",
              Listing(remote));

    CPPP_CHAP_LCL_IDRecord empty;
    EXPECT_EQ("\nPPP Block = SR_PPP(3), Record = SR_PPP_CHAP_LCL_ID(37)\n"
              "Network Number(netnum) = 00\n"
              "Local ID Length(id_len) = 00\n"
              "Local Password Length(pwd_len) = 00\n"
              "Local ID =\nLocal Password = \r\n\r\n",
              Listing(empty));
    // An empty identity record writes just its network number and two zero lengths.
    EXPECT_EQ(Hex(Bytes({0, 0, 0})), Hex(Body(empty)));
}

TEST_F(SnmpBootLinkRecordTest, IdentityListsStayWithinTheirBounds)
{
    // A length beyond the body: the missing characters read as 0, the record
    // reports the length error and nothing is read past the body.
    auto shortBody = Decode<CPPP_PAP_LCL_IDRecord>(Bytes({1, 5, 0, 'a', 'b'}));
    ASSERT_NE(nullptr, shortBody);
    // The count follows the length byte, 5, not the two characters present.
    EXPECT_EQ(5, shortBody->GetIDCount());
    EXPECT_EQ(0, shortBody->get_id_element(4));
    EXPECT_NE("", std::string(shortBody->GetLengthError()));

    // Characters set out of order leave no empty position.
    CPPP_CHAP_LCL_IDRecord gaps;
    // Setting element 3 of an empty password fills elements 0 to 2 with zeros.
    gaps.set_pwd_element(3, 'z');
    EXPECT_EQ(4, gaps.GetPWDCount());
    EXPECT_EQ(0, gaps.get_pwd_element(1));

    // A length is one byte: a 256th character is refused.
    CPPP_PAP_LCL_IDRecord full;
    // Element 254 brings the identity to 255 characters, the most a one-byte length can hold.
    full.set_id_element(254, 'x');
    CException* refused = nullptr;
    try
    {
        // The refusal arrives as a thrown CAppException pointer, which the caller frees with
        // Delete.
        full.set_id_element(255, 'y');
    }
    catch (CAppException* e)
    {
        refused = e;
    }
    ASSERT_NE(nullptr, refused);
    refused->Delete();
    // The refused character is not added; the identity stays at 255.
    EXPECT_EQ(255, full.GetIDCount());
}

TEST_F(SnmpBootLinkRecordTest, SwitchedCircuitListing)
{
    CSVC1490Record circuit;
    circuit.AddPEsr(MakeEntry(0, {10, 1, 2, 3}));
    circuit.AddPEsr(MakeEntry(9, {}));
    // A null entry adds nothing, so the listing shows numPE = 02.
    circuit.AddPEsr(nullptr);
    // Each address position as "%X " and as "%d ".
    std::string hex = "A 1 2 3 ";
    std::string dec = "10 1 2 3 ";
    std::string zeros;
    for (int i = 0; i < 28; ++i)
        zeros += "0 ";
    hex += zeros;
    dec += zeros;
    zeros += "0 0 0 0 ";
    // Protocol 0 is listed as IP and 9 as UNKNOWN[9].
    EXPECT_EQ("\nFRL Block = SR_FRL(12), Record = SR_FRSVC1490BLK(37)\n"
              "    fr_address = \n    idle_time = 0000\n    frsvc_flags = 0000\n    netnum = 00\n"
              "    numPE = 02\n    recall_timer = 00\n    max_recalls = 00\n    fr_cir = 00000000\n"
              "    fr_bc = 00000000\n    fr_be = 00000000\n    fr_name = \n"
              "    Protocol IP     = 00000000\n    " +
                  hex + " [HEX]\n    " + dec + " [Dec]\n\n" + "    Prot UNKNOWN[9]= 00000009\n    " + zeros +
                  " [HEX]\n    " + zeros + " [Dec]\n\n",
              Listing(circuit));
}

TEST_F(SnmpBootLinkRecordTest, SwitchedCircuitBounds)
{
    CSVC1490Record circuit;
    circuit.Set_fr_name(CString(std::string(30, 'n').c_str()));
    // The circuit name setter keeps 23 of 30 characters, unlike the frame relay name record, which
    // keeps all 24 bytes.
    EXPECT_EQ(std::string(23, 'n'), std::string(circuit.Get_fr_name()));
    EXPECT_EQ(nullptr, circuit.GetPEsr(0));
    // An empty list and a negative index both give null.
    EXPECT_EQ(nullptr, circuit.GetPEsr(-1));

    CProtocolEntrySubRecord entry;
    // A new entry's protocol is 255.
    EXPECT_EQ(255u, entry.GetProtocol());
    entry.SetAddressDigit(7, 32);
    // Positions 32 and -1 are outside the 32 digits, so neither write lands and position 31 stays
    // 0.
    entry.SetAddressDigit(7, -1);
    EXPECT_EQ(0, entry.GetAddressDigit(32));
    EXPECT_EQ(0, entry.GetAddressDigit(31));

    // The count of entries is stored in one byte: 256 entries are refused.
    for (int i = 0; i < 256; ++i)
        circuit.AddPEsr(new CProtocolEntrySubRecord);
    circuit.SetFile(&m_image);
    CByteArray array;
    CException* refused = nullptr;
    try
    {
        // 256 entries cannot be counted in one byte, so formatting throws instead of writing.
        circuit.FormatRecord(array);
    }
    catch (CAppException* e)
    {
        refused = e;
    }
    ASSERT_NE(nullptr, refused);
    refused->Delete();

    // A count beyond the body reads zeroed entries and reports the length.
    auto shortBody = Decode<CSVC1490Record>(std::string(29, '\0') + Bytes({3}) + std::string(40, '\0'));
    ASSERT_NE(nullptr, shortBody);
    // All three entries exist, zeroed where the body ran out, and the shortfall is reported as a
    // length error.
    EXPECT_EQ(3, shortBody->Get_prot_cnt());
    EXPECT_NE("", std::string(shortBody->GetLengthError()));
}

// A header of zeros: six bytes and the port; seven field lines.
TEST_F(SnmpBootLinkRecordTest, ZeroHeaderListing)
{
    CSNMPHEADERRecord header;
    EXPECT_EQ("\nSNMPHEADER Record: Block = SR_SNMP(14), Type = SR_SNMPHEADER(4)\n"
              "SNMP Version Number(version) = 00\n"
              "SNMP Enabled(enabled) = FALSE\n"
              "Number of Communities(numCommunity) = 00\n"
              "Number of IP Addresses(numAddr) = 00\n"
              "Number of Views(numView) = 00\n"
              "Number of Communities(numSubtree) = 00\n"
              "UDP Port Number(trapUdpPort) = 0000\n\n",
              Listing(header));
}

TEST_F(SnmpBootLinkRecordTest, DumpSwitchValuePrintsAsTwoHexDigits)
{
    CBTDUMPRecord dump;
    dump.set_bol_val(255);
    // The byte is listed as two hex digits, FF at 255 and 00 at 0.
    EXPECT_NE(std::string::npos, Listing(dump).find("(bol_val) = FF\n"));
    dump.set_bol_val(0);
    EXPECT_NE(std::string::npos, Listing(dump).find("(bol_val) = 00\n"));
}

// A short circuit name reads back as written; a long one set through the
// switched-circuit setter is written as 23 characters and a zero.
TEST_F(SnmpBootLinkRecordTest, CircuitNamesReadBackAndFillTheirField)
{
    // Six bytes of network, attributes and DLCI, then the 24-byte name field.
    auto named =
        Decode<CFRNAMRecord>(Bytes({0, 0, 0, 0, 0, 17}) + std::string("short") + std::string(19, '\0'));
    ASSERT_NE(nullptr, named);
    EXPECT_EQ("short", std::string(named->get_fr_name()));

    CSVC1490Record circuit;
    circuit.Set_fr_name(CString(std::string(30, 'n').c_str()));
    // The name follows the 24-byte address and 20 bytes of fixed fields, at offset 44; 30
    // characters are written as 23 and a zero.
    EXPECT_EQ(Hex(std::string(23, 'n') + Bytes({0})), Hex(Body(circuit).substr(44, 24)));
}

// Flag lines of the ring, frame relay and IPCP flag words; the bits without a
// flag pass through writing and reading.
TEST_F(SnmpBootLinkRecordTest, FlagWordListings)
{
    CIFTKRRecord ring;
    ring.set_tkr_flags(0x0303);
    // 0x0303 sets exactly the four flagged bits, each listed TRUE under the word.
    EXPECT_NE(std::string::npos,
              Listing(ring).find("Media,speed,RIF(tkr_flags) = 0303\n"
                                 "      Media is unshielded (tkrf_unsh) = TRUE\n"
                                 "      16 MBit (tkrf_16m) = TRUE\n"
                                 "      Front panel interface (tkrf_front) = TRUE\n"
                                 "      Front panel ring select (tkrf_ring_select) = TRUE\n"));
    ring.set_tkr_flags(0);
    EXPECT_NE(std::string::npos,
              Listing(ring).find("Media,speed,RIF(tkr_flags) = 0000\n"
                                 "      Media is unshielded (tkrf_unsh) = FALSE\n"
                                 "      16 MBit (tkrf_16m) = FALSE\n"
                                 "      Front panel interface (tkrf_front) = FALSE\n"
                                 "      Front panel ring select (tkrf_ring_select) = FALSE\n"));
    // 0xFCFC holds only the bits with no flag; they survive writing and reading, and the
    // unshielded flag reads 0.
    ring.set_tkr_flags(0xFCFC);
    auto ringRead = Decode<CIFTKRRecord>(Body(ring));
    ASSERT_NE(nullptr, ringRead);
    EXPECT_EQ(0xFCFC, ringRead->get_tkr_flags());
    EXPECT_EQ(0, ringRead->get_tkrf_unsh());

    CFRBLKRecord options;
    options.set_fr_opts(0x0FFF);
    const std::string listing = Listing(options);
    // The flag lines lie between the option word and the network line; with 0x0FFF all twelve read
    // TRUE and none FALSE.
    const std::size_t word = listing.find("Frame relay options(fr_opts) = 0FFF\n");
    ASSERT_NE(std::string::npos, word);
    const std::size_t next = listing.find("Network interface(fr_netn) = ");
    ASSERT_NE(std::string::npos, next);
    const std::string flags = listing.substr(word, next - word);
    std::size_t trues = 0;
    for (std::size_t at = flags.find(") = TRUE\n"); at != std::string::npos;
         at = flags.find(") = TRUE\n", at + 1))
        ++trues;
    EXPECT_EQ(12u, trues);
    EXPECT_EQ(std::string::npos, flags.find("FALSE"));
    // The high nibble has no flags: 0xF000 survives the round trip with svcenab still 0.
    options.set_fr_opts(0xF000);
    auto optionsRead = Decode<CFRBLKRecord>(Body(options));
    ASSERT_NE(nullptr, optionsRead);
    EXPECT_EQ(0xF000, optionsRead->get_fr_opts());
    EXPECT_EQ(0, optionsRead->get_svcenab());

    CPPP_IPCP_BLKRecord ipcp;
    // 0x80 is the on bit, so get_on gives 1.
    ipcp.set_enabled(0x80);
    EXPECT_EQ(1, ipcp.get_on());
    EXPECT_NE(std::string::npos,
              Listing(ipcp).find(
                  "State Flag(enabled) = 80\n      State bit to represent on or off state (on) = TRUE\n"));
}

// Flag accessors change their bit only; the other bits pass through.
TEST_F(SnmpBootLinkRecordTest, FlagBits)
{
    CPPP_IPCP_BLKRecord ipcp;
    // 0x7F is every bit except on, so get_on gives 0.
    ipcp.set_enabled(0x7F);
    EXPECT_EQ(0, ipcp.get_on());
    EXPECT_NE(std::string::npos,
              Listing(ipcp).find(
                  "State Flag(enabled) = 7F\n      State bit to represent on or off state (on) = FALSE\n"));
    ipcp.set_on(1);
    // set_on(1) adds 0x80 to 0x7F, giving 0xFF.
    EXPECT_EQ(0xFF, ipcp.get_enabled());
    EXPECT_NE(std::string::npos,
              Listing(ipcp).find(
                  "State Flag(enabled) = FF\n      State bit to represent on or off state (on) = TRUE\n"));

    CIFTKRRecord ring;
    ring.set_tkr_flags(0x0303);
    EXPECT_EQ(1, ring.get_tkrf_ring_select());
    ring.set_tkrf_front(0);
    // Clearing the front panel flag removes 0x0100 from 0x0303, leaving 0x0203 with ring select
    // still set.
    EXPECT_EQ(0x0203, ring.get_tkr_flags());
    EXPECT_NE(std::string::npos,
              Listing(ring).find("      Front panel interface (tkrf_front) = FALSE\n"
                                 "      Front panel ring select (tkrf_ring_select) = TRUE\n"));

    CFRBLKRecord options;
    options.set_fr_opts(0xFFFF);
    options.set_nocngmtr(0);
    // Clearing nocngmtr removes 0x0200 from 0xFFFF, leaving 0xFDFF.
    EXPECT_EQ(0xFDFF, options.get_fr_opts());
}

// Structure pads follow the model's structure alignment: with an alignment of
// 4 and 4-byte fields aligned to 2, the second option sets move by 2 bytes.
TEST_F(SnmpBootLinkRecordTest, StructurePadsFollowTheModel)
{
    // A big-endian model that differs from the standard one only in structure alignment, loaded
    // under its own section name and magic.
    ModelSpec struct4Model = BigEndianModel();
    struct4Model.section = "BIG_STRUCT4";
    struct4Model.magic = 0x57440777;
    struct4Model.With(SRAM_STRUCT, 0, 4);
    const std::unique_ptr<CModelList> models = LoadModels({struct4Model});

    struct Case
    {
        CRouterModel* model;
        std::size_t lcpSecondSet;
        std::size_t ipcpSecondSet;
    };
    // On the standard big model the second option sets start at 62 and 38; with alignment 4 they
    // start at 64 and 40.
    for (const Case& c :
         {Case{BigModel(), 62, 38}, Case{models->GetRouterDefinitionFromMagic(struct4Model.magic), 64, 40}})
    {
        CSRAMFile image;
        image.SetRouterModel(c.model);
        CPPP_LCP_BLKRecord lcp;
        lcp.set_remote_will(0xFFFF);
        lcp.set_negotiate2(0x01020304);
        lcp.SetFile(&image);
        const std::string lcpBody = Encode(lcp).substr(6);
        EXPECT_EQ(Hex(Bytes({1, 2, 3, 4})), Hex(lcpBody.substr(c.lcpSecondSet, 4)));
        // remote_will sits at 60 in the LCP body and 36 in the IPCP body on both models; only what
        // follows it moves.
        EXPECT_EQ(Hex(Bytes({0xFF, 0xFF})), Hex(lcpBody.substr(60, 2)));

        CPPP_IPCP_BLKRecord ipcp;
        ipcp.set_remote_will(0xFFFF);
        ipcp.set_negotiate2(0x0506);
        ipcp.SetFile(&image);
        const std::string ipcpBody = Encode(ipcp).substr(6);
        EXPECT_EQ(Hex(Bytes({5, 6})), Hex(ipcpBody.substr(c.ipcpSecondSet, 2)));
        EXPECT_EQ(Hex(Bytes({0xFF, 0xFF})), Hex(ipcpBody.substr(36, 2)));
        // The bytes between remote_will and the second IPCP set are zero: none on the standard
        // model, two under alignment 4.
        EXPECT_EQ(std::string(c.ipcpSecondSet - 38, '\0'), ipcpBody.substr(38, c.ipcpSecondSet - 38));

        // Serial-line bridge: sl_mtu ends at 12, already a multiple of 4 and
        // of 1, so the MAC address follows it directly on both models.
        CSLBRGRecord bridge;
        bridge.set_sl_mtu(0x01020304);
        bridge.set_sl_mac(CMACAddress(CString("0000A2012345")));
        bridge.SetFile(&image);
        const std::string bridgeBody = Encode(bridge).substr(6);
        // Bytes 8 to 11 hold sl_mtu and the MAC address starts at 12 on both models.
        EXPECT_EQ(Hex(Bytes({1, 2, 3, 4, 0, 0, 0xA2, 0x01, 0x23, 0x45})), Hex(bridgeBody.substr(8, 10)));
    }

    // With a 2-byte sl_mtu it ends at 10: two zero bytes bring the MAC address
    // to 12 under a structure alignment of 4, none under an alignment of 1.
    ModelSpec shortLong4 = BigEndianModel();
    shortLong4.section = "BIG_SHORTLONG4";
    shortLong4.magic = 0x57440778;
    // Both models make sl_mtu two bytes; they differ only in structure alignment, 4 or 1.
    shortLong4.With(SRAM_UNSL, 2, 2).With(SRAM_STRUCT, 0, 4);
    ModelSpec shortLong1 = BigEndianModel();
    shortLong1.section = "BIG_SHORTLONG1";
    shortLong1.magic = 0x57440779;
    shortLong1.With(SRAM_UNSL, 2, 2).With(SRAM_STRUCT, 0, 1);
    const std::unique_ptr<CModelList> shortLongModels = LoadModels({shortLong4, shortLong1});
    struct BridgeCase
    {
        DWORD magic;
        std::string afterMtu;
    };
    // Under alignment 4, 03 04 is followed by two zero pads before the MAC's 00 00 A2; under
    // alignment 1 the MAC follows at once.
    for (const BridgeCase& c : {BridgeCase{shortLong4.magic, Bytes({3, 4, 0, 0, 0, 0, 0xA2})},
                                BridgeCase{shortLong1.magic, Bytes({3, 4, 0, 0, 0xA2, 0x01, 0x23})}})
    {
        CSRAMFile image;
        image.SetRouterModel(shortLongModels->GetRouterDefinitionFromMagic(c.magic));
        CSLBRGRecord bridge;
        bridge.set_sl_mtu(0x0304);
        bridge.set_sl_mac(CMACAddress(CString("0000A2012345")));
        bridge.SetFile(&image);
        const std::string body = Encode(bridge).substr(6);
        EXPECT_EQ(Hex(c.afterMtu), Hex(body.substr(8, 7)));
        RawBytes raw(Encode(bridge));
        // Decoding under the same model must find the MAC address again wherever the alignment put
        // it.
        std::unique_ptr<CSRAMRecord> decoded(CSRAMRecord::DecodeRecord(raw, &image));
        auto* read = dynamic_cast<CSLBRGRecord*>(decoded.get());
        ASSERT_NE(nullptr, read);
        EXPECT_EQ("0000A2012345", std::string(read->get_sl_mac().GetMACAddress()));
    }
}

// The factory makes each of these records from its key.
TEST(SnmpBootLinkFactoryTest, EveryKeyMakesItsClass)
{
    struct Key
    {
        BYTE block;
        BYTE record;
        const std::type_info& type;
    };
    // Each block and record number pair with the class the factory must make for it.
    const Key keys[] = {
        {14, 4, typeid(CSNMPHEADERRecord)},
        {14, 5, typeid(CSNMPCOMMUNITYRecord)},
        {14, 6, typeid(CSNMPAddressRecord)},
        {14, 7, typeid(CSNMPVIEWRecord)},
        {14, 8, typeid(CSNMPSubTreeRecord)},
        {4, 1, typeid(CBTADDRRecord)},
        {4, 3, typeid(CBTFILERecord)},
        {4, 4, typeid(CBTDUMPRecord)},
        {4, 5, typeid(CBTDFILERecord)},
        {4, 6, typeid(CBTUNIQRecord)},
        {4, 9, typeid(CBTBPDEVRecord)},
        {2, 15, typeid(CELS_SUBRecord)},
        {2, 16, typeid(CELS_GRPRecord)},
        {2, 17, typeid(CELS_EVNRecord)},
        {2, 18, typeid(CELSDEFRecord)},
        {2, 19, typeid(CELS_SVDRecord)},
        {2, 20, typeid(CELS_SVTRecord)},
        {2, 21, typeid(CELS_SVPRecord)},
        {2, 22, typeid(CELS_PINRecord)},
        {2, 41, typeid(CELS_TIMERecord)},
        {3, 1, typeid(CIFRECRecord)},
        {3, 2, typeid(CIFTKRRecord)},
        {3, 4, typeid(CIFETHRecord)},
        {3, 6, typeid(CIFPRIRecord)},
        {3, 13, typeid(CIFFDQTRecord)},
        {3, 14, typeid(CIFFDXTRecord)},
        {3, 16, typeid(CIFFDCORecord)},
        {3, 17, typeid(CIFFDPORecord)},
        {3, 18, typeid(CIFFDSTRecord)},
        {3, 19, typeid(CIFFDTTRecord)},
        {3, 20, typeid(CIFFDLCARecord)},
        {3, 21, typeid(CIFFDLCBRecord)},
        {3, 22, typeid(CIFFDLAARecord)},
        {3, 23, typeid(CIFFDLABRecord)},
        {3, 25, typeid(CIFFDTOBRecord)},
        {3, 26, typeid(CIFFDTBARecord)},
        {3, 27, typeid(CIFFDTBBRecord)},
        {3, 28, typeid(CIFFDTNRecord)},
        {3, 29, typeid(CIFFDAPLRecord)},
        {3, 46, typeid(CZLT_FDDI_IFCRecord)},
        {3, 30, typeid(CPPP_LCP_BLKRecord)},
        {3, 31, typeid(CPPP_IPCP_BLKRecord)},
        {3, 33, typeid(CPPP_PARAM_BLKRecord)},
        {3, 34, typeid(CPPP_PAP_PARAMRecord)},
        {3, 35, typeid(CPPP_PAP_LCL_IDRecord)},
        {3, 36, typeid(CPPP_PAP_RMT_IDRecord)},
        {3, 37, typeid(CPPP_CHAP_LCL_IDRecord)},
        {3, 38, typeid(CPPP_CHAP_RMT_IDRecord)},
        {3, 39, typeid(CPPP_CHAP_PARAMRecord)},
        {3, 55, typeid(CPPP_CCP_BLKRecord)},
        {3, 56, typeid(CPPP_AUTH_BLKRecord)},
        {3, 57, typeid(CPPP_MP_BLKRecord)},
        {3, 59, typeid(CPPP_MP_BUNDLE_BLKRecord)},
        {12, 30, typeid(CSDLC_GCNFGRecord)},
        {12, 31, typeid(CSDLC_PCNFGRecord)},
        {12, 35, typeid(CFRL3SVCRecord)},
        {12, 36, typeid(CL2LAPFRecord)},
        {12, 37, typeid(CSVC1490Record)},
        {12, 38, typeid(CFRBLKRecord)},
        {12, 39, typeid(CFRPVCRecord)},
        {12, 40, typeid(CFRADDRecord)},
        {12, 41, typeid(CFRNAMRecord)},
        {12, 42, typeid(CFR_PPP_IFCRecord)},
        {12, 45, typeid(CSLBRGRecord)},
    };
    for (const Key& key : keys)
    {
        std::unique_ptr<CSRAMRecord> record(CSRAMRecord::CreateRecord(key.block, key.record));
        // The key goes into the failure message so a missing class is easy to find.
        ASSERT_NE(nullptr, record) << int(key.block) << "/" << int(key.record);
        EXPECT_EQ(key.type, typeid(*record)) << int(key.block) << "/" << int(key.record);
        // The made record must report the same block and record numbers it was made from.
        EXPECT_EQ(key.block, record->GetBlockNum());
        EXPECT_EQ(key.record, record->GetRecordNum());
    }
}
} // namespace
