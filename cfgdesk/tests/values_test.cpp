// The host's value types: text rules, comparisons, archive bytes, the
// timestamp's tick count and record, and the hexadecimal conversions.
#include "cfgdesk/appexception.h"
#include "cfgdesk/filename.h"
#include "cfgdesk/ipaddress.h"
#include "cfgdesk/macaddress.h"
#include "cfgdesk/timestamp.h"
#include "testing/archivebytes.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using cfgdesk::CAppException;
using cfgdesk::CClassVersion;
using cfgdesk::CFileName;
using cfgdesk::CIPAddress;
using cfgdesk::CMACAddress;
using cfgdesk::CTimeStamp;

// Lays out a DWORD as an archive stores it, low byte first: Dword(1) is {1, 0, 0, 0} and
// Dword(0x01020304) is {4, 3, 2, 1}.
std::vector<BYTE> Dword(DWORD value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

// The stored text is the typed text with every '-' and ':' dropped and its case kept, so "--::"
// stores as empty. For validity the cases show that one hex digit is already enough and twelve are
// fine. Thirteen digits, an inner blank, a non-hex letter or no digit at all give 0.
TEST(HostMACAddress, TextsAndValidity)
{
    struct Case
    {
        const char* typed;
        const char* stored;
        BYTE valid;
    };
    const Case cases[] = {
        {"02-00-00-0A-0B-0C", "0200000A0B0C", 1},
        {"02:00:00:0a:0b:0c", "0200000a0b0c", 1},
        {"0200000A0B0C0", "0200000A0B0C0", 0}, // thirteen digits
        {"A", "A", 1},
        {"", "", 0},
        {" 0A0B ", " 0A0B ", 1}, // blanks at the ends are ignored for validity only
        {"0A 0B", "0A 0B", 0},
        {"0G", "0G", 0},
        {"--::", "", 0},
    };
    for (const Case& c : cases)
    {
        CMACAddress address{CString(c.typed)};
        EXPECT_STREQ(address.GetMACAddress(), c.stored) << c.typed;
        EXPECT_EQ(address.GetMACAddressStatus(), c.valid) << c.typed;
    }
    // A default address holds twelve zeros yet reports status 0, so the zeros are not treated as a
    // checked address.
    CMACAddress defaults;
    EXPECT_STREQ(defaults.GetMACAddress(), "000000000000");
    EXPECT_EQ(defaults.GetMACAddressStatus(), 0);
}

// Equality looks at the stored text case-sensitively, so lower and upper hex of the same bytes
// differ. A CString operand has its separators dropped first, which is why the dashed form equals
// upper.
TEST(HostMACAddress, EqualityComparesTheExactText)
{
    CMACAddress lower{CString("0200000a0b0c")};
    CMACAddress upper{CString("0200000A0B0C")};
    EXPECT_FALSE(lower == upper);
    EXPECT_TRUE(lower != upper);
    EXPECT_TRUE(upper == CString("02-00-00-0A-0B-0C"));
    // Validity is not compared: two invalid texts that are the same are equal.
    EXPECT_TRUE(CMACAddress(CString("0G")) == CString("0G"));
    CMACAddress copy;
    // Assignment carries the status along with the text.
    copy = upper;
    EXPECT_TRUE(copy == upper);
    EXPECT_EQ(copy.GetMACAddressStatus(), 1);
}

// An address must be exactly four dot-separated decimal fields of 0 to 255, with no sign, blank or
// empty field. Leading zeros are allowed in any number, while a field too large for a DWORD, as in
// the last case, is refused.
TEST(HostIPAddress, Validation)
{
    struct Case
    {
        const char* text;
        BOOL valid;
    };
    const Case cases[] = {
        {"10.1.1.1", TRUE},
        {"010.001.001.001", TRUE},
        {"0.0.0.0", TRUE},
        {"255.255.255.255", TRUE},
        {"0000000001.2.3.4", TRUE},
        {"1.2.3", FALSE},
        {"1.2.3.4.5", FALSE},
        {"1.2.3.256", FALSE},
        {" 1.2.3.4", FALSE},
        {"1.2.3.4 ", FALSE},
        {"+1.2.3.4", FALSE},
        {"1.-2.3.4", FALSE},
        {"1..2.3", FALSE},
        {"1.2.3.", FALSE},
        {"", FALSE},
        {"a.b.c.d", FALSE},
        {"99999999999.1.1.1", FALSE},
    };
    for (const Case& c : cases)
    {
        CIPAddress address{CString(c.text)};
        EXPECT_EQ(CIPAddress::ValidateIPAddress(CString(c.text)), c.valid) << c.text;
        EXPECT_EQ(address.GetIPAddressStatus(), c.valid ? 1 : 0) << c.text;
        EXPECT_STREQ(address.GetIPAddress(), c.text) << "kept as given";
    }
    CIPAddress defaults;
    EXPECT_STREQ(defaults.GetIPAddress(), "0.0.0.0");
    EXPECT_EQ(defaults.GetIPAddressStatus(), 0);
    EXPECT_FALSE(defaults.ValidateIPAddress());
}

TEST(HostIPAddress, ValuesAndComparisons)
{
    CIPAddress address{DWORD(0xC0A80101)};
    EXPECT_STREQ(address.GetIPAddress(), "192.168.1.1");
    EXPECT_EQ(address.GetIPAddressStatus(), 1);
    EXPECT_EQ(CIPAddress(CString("010.001.001.001")).GetIPAddressInt(), 0x0A010101u);
    // Missing fields count as zero, so the invalid "1.2" still yields 0x01020000.
    EXPECT_EQ(CIPAddress(CString("1.2")).GetIPAddressInt(), 0x01020000u);

    EXPECT_TRUE(address == DWORD(0xC0A80101));
    EXPECT_TRUE(address == CString("192.168.001.001"));
    EXPECT_TRUE(address != CString("192.168.1.2"));

    // Invalid addresses never compare equal, even to themselves, but still
    // order by value.
    CIPAddress first{CString("1.2.3.256")};
    CIPAddress second{CString("1.2.3.256")};
    // An invalid side makes equality false even against an identical address. Ordering by value
    // still treats the two as the same and reports neither as less.
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first != second);
    EXPECT_TRUE(CIPAddress(CString("1.2.3")) < CIPAddress(CString("1.2.4")));
    EXPECT_TRUE(CIPAddress(CString("200.0.0.0")) > DWORD(0x10000000)); // unsigned
    EXPECT_TRUE(CIPAddress(CString("200.0.0.0")) > CString("100.0.0.0"));
    EXPECT_FALSE(first < second);
}

TEST(HostIPAddress, StatusTextAndLeadingZeros)
{
    CString text = "start:";
    // GetStatusText appends to the text it is given: the caller's name, a CRLF, the address line
    // and the status line, then a blank line. A valid status reads "TRUE" and an invalid one
    // "FALSE." with a full stop.
    CIPAddress{CString("10.0.0.1")}.GetStatusText(text, "Router");
    CIPAddress{CString("10.0.0")}.GetStatusText(text, "Other");
    EXPECT_STREQ(text, "start:Router\r\nIP Address Field : 10.0.0.1\r\nIP Address Status Field : TRUE\r\n\r\n"
                       "Other\r\nIP Address Field : 10.0.0\r\nIP Address Status Field : FALSE.\r\n\r\n");

    CIPAddress zeros{CString("010.001.000.009")};
    // Leading zeros go from each field, leaving "0" for an all-zero field.
    zeros.RemoveLeadingZeros();
    EXPECT_STREQ(zeros.GetIPAddress(), "10.1.0.9");
    CIPAddress three{CString("010.001.000")};
    // An address without four fields is left as it is.
    three.RemoveLeadingZeros();
    EXPECT_STREQ(three.GetIPAddress(), "010.001.000");

    // InitDefaults brings back the default text and status 0.
    zeros.InitDefaults();
    EXPECT_STREQ(zeros.GetIPAddress(), "0.0.0.0");
    EXPECT_EQ(zeros.GetIPAddressStatus(), 0);
}

// Both '\\' and '/' separate. The directory is everything before the last separator, and a name
// with none reports itself as directory, file name and title. The title drops only the last
// extension, a dot in a directory name is not an extension, and a trailing separator leaves an
// empty file name.
TEST(HostFileName, Parts)
{
    struct Case
    {
        const char* name;
        const char* directory;
        const char* fileName;
        const char* title;
        const char* withoutExtension;
    };
    const Case cases[] = {
        {"C:\\Routers\\rf000001.wdl", "C:\\Routers", "rf000001.wdl", "rf000001", "C:\\Routers\\rf000001"},
        {"/srv/rtr.d/config", "/srv/rtr.d", "config", "config", "/srv/rtr.d/config"},
        {"/srv/rtr.d\\rf1.a.wdl", "/srv/rtr.d", "rf1.a.wdl", "rf1.a", "/srv/rtr.d\\rf1.a"},
        {"plain", "plain", "plain", "plain", "plain"},
        {"dir/", "dir", "", "", "dir/"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        CFileName name{CString(c.name)};
        EXPECT_STREQ(name.GetDirectory(), c.directory) << c.name;
        EXPECT_STREQ(name.GetFileName(), c.fileName) << c.name;
        EXPECT_STREQ(name.GetTitle(), c.title) << c.name;
        EXPECT_STREQ(name.GetPathWithoutExtension(), c.withoutExtension) << c.name;
    }
    // GetQuoted wraps the name in double quotes.
    EXPECT_STREQ(CFileName(CString("a b.wdl")).GetQuoted(), "\"a b.wdl\"");
    EXPECT_STREQ(CFileName().GetName(), "");
}

// The directories on the path are listed from the top down, each one but the last keeping its
// trailing separator. The first entry is a UNC share or the first directory below the root, so a
// drive root or a lone "/" adds nothing. A doubled separator stays inside the entry it belongs to.
TEST(HostFileName, DirectoriesLookedAtTopDown)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> directories;
    };
    const Case cases[] = {
        {"\\\\server\\share\\one\\two\\rf1.wdl",
         {"\\\\server\\share\\", "\\\\server\\share\\one\\", "\\\\server\\share\\one\\two"}},
        {"C:\\one\\rf1.wdl", {"C:\\one"}},
        {"/tmp/one/two/rf1.wdl", {"/tmp/", "/tmp/one/", "/tmp/one/two"}},
        {"one//two/rf1.wdl", {"one/", "one//two"}},
        {"rf1.wdl", {}},
        {"/rf1.wdl", {}},
    };
    for (const Case& c : cases)
    {
        CStringArray directories;
        CFileName::GetDirectoriesOnPath(c.name, directories);
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < directories.GetSize(); ++i)
            got.emplace_back(directories[i]);
        EXPECT_EQ(got, c.directories) << c.name;
    }
}

TEST(HostFileName, CreateDirectoriesMakesOnlyWhatIsMissing)
{
    testkit::TemporaryDirectory root;
    CFileName name{CString((root / "one\\two/three/rf1.wdl").c_str())};
    // Mixed separators are accepted and only the directories are made, never the file. A second
    // call, or a name with no directory, still succeeds, but a plain file standing where a
    // directory is needed makes it fail.
    EXPECT_TRUE(name.CreateDirectories());
    EXPECT_TRUE(testkit::FileExists(root / "one/two/three"));
    EXPECT_FALSE(testkit::FileExists(root / "one/two/three/rf1.wdl"));
    EXPECT_TRUE(name.DirectoryExists());
    EXPECT_FALSE(name.Exists());
    EXPECT_TRUE(name.CreateDirectories()); // all there already

    EXPECT_TRUE(CFileName(CString("no-directory.wdl")).CreateDirectories());

    testkit::WriteFileBytes(root / "file", "x");
    EXPECT_FALSE(CFileName(CString((root / "file/below/rf1.wdl").c_str())).CreateDirectories());
}

TEST(HostFileName, FullPathsAndComparisonsCreateNothing)
{
    testkit::TemporaryDirectory root;
    // The current directory is the temporary root, so relative names resolve below it.
    testkit::ScopedCurrentDirectory current(root.Path());
    testkit::WriteFileBytes(root / "Routers/rf1.wdl", "x");

    CFileName missing{CString("missing\\rf2.wdl")};
    // A missing name is made absolute with '/' separators, and its short path is the same text;
    // neither call creates the missing directory.
    EXPECT_STREQ(missing.GetFullPath(), (root.Path() + "/missing/rf2.wdl").c_str());
    EXPECT_STREQ(missing.GetShortPath(), missing.GetFullPath());
    EXPECT_FALSE(testkit::FileExists(root / "missing"));

    // The existing file is found in any case and with either separator.
    CFileName existing{CString("routers\\RF1.WDL")};
    // An existing file resolves to its case on disk, and IsEqual also sees through "." and ".."
    // segments.
    EXPECT_STREQ(existing.GetFullPath(), (root.Path() + "/Routers/rf1.wdl").c_str());
    EXPECT_TRUE(existing == CString((root / "Routers/rf1.wdl").c_str()));
    EXPECT_TRUE(existing.IsEqual(CFileName(CString("./Routers/../Routers/rf1.wdl"))));
    EXPECT_TRUE(existing != CString("Routers/rf2.wdl"));
    // Names that do not exist compare ignoring case.
    EXPECT_TRUE(missing == CString("MISSING/RF2.wdl"));
    EXPECT_FALSE(testkit::FileExists(root / "MISSING"));

    CFileName assigned;
    assigned = "x.wdl";
    // Self-assignment keeps the name.
    assigned = assigned;
    EXPECT_STREQ(assigned.GetName(), "x.wdl");
}

TEST(HostTimeStamp, TicksFromTheBaseDate)
{
    struct Case
    {
        int year, month, day, hour, minute, second;
        ULONGLONG ticks;
    };
    // Ticks are 100-nanosecond units, so a day is 86400 seconds times ten million ticks.
    constexpr ULONGLONG day = 86400ULL * 10000000ULL;
    // From 15 October 1582, the day of tick 0, to the end of that year is 17 + 30 + 31 = 78 days.
    // The year 1583 adds 365 days, and 1 January 1601 comes after eighteen years holding five leap
    // days (1584, 1588, 1592, 1596, 1600).
    const Case cases[] = {
        {1582, 10, 15, 0, 0, 0, 0},
        {1582, 10, 16, 0, 0, 1, day + 10000000ULL},
        {1582, 12, 31, 23, 59, 59, 78 * day - 10000000ULL},
        {1583, 1, 1, 0, 0, 0, 78 * day},
        {1584, 3, 1, 0, 0, 0, (78 + 365 + 31 + 29) * day}, // 1584 is a leap year
        {1601, 1, 1, 0, 0, 0, (78 + 18 * 365 + 5) * day},
        {1970, 1, 1, 0, 0, 0, 0x01B21DD213814000ULL},
    };
    for (const Case& c : cases)
    {
        CTimeStamp stamp(c.second, c.minute, c.hour, c.day, c.month, c.year);
        EXPECT_EQ(stamp.GetTicks(), c.ticks) << c.year << "-" << c.month << "-" << c.day;

        // And back from the record.
        CTimeStamp back(0, 0, 0, 15, 10, 1582);
        // The stamp is rebuilt from the 16-byte record alone, so the record must carry the whole
        // date and time.
        back.SetFromRecord(stamp.GetRecord());
        EXPECT_EQ(back.GetYear(), c.year);
        EXPECT_EQ(back.GetMonth(), c.month);
        EXPECT_EQ(back.GetDay(), c.day);
        EXPECT_EQ(back.GetHour(), c.hour);
        EXPECT_EQ(back.GetMinute(), c.minute);
        EXPECT_EQ(back.GetSecond(), c.second);
    }
}

TEST(HostTimeStamp, RecordText)
{
    CTimeStamp stamp(0, 0, 0, 1, 1, 1970);
    int length = 0;
    // The record is 16 bytes: the tick count low byte first, six node bytes that default to 0xFF,
    // then a version-and-zone word. That word's default 0x1000 prints as "0010" because its low
    // byte comes first.
    const BYTE* record = stamp.GetRecord(&length);
    ASSERT_EQ(length, 16);
    CString text;
    EXPECT_TRUE(cfgdesk::BytesToHex(text, record, length));
    EXPECT_STREQ(text, "00408113D21DB201FFFFFFFFFFFF0010");

    // A record's zone bits are taken, its version bits are not; the node
    // fields come along.
    BYTE other[16] = {0, 0x40, 0x81, 0x13, 0xD2, 0x1D, 0xB2, 0x01, 1, 2, 3, 4, 5, 6, 0x3C, 0x20};
    // This record's last word is 0x203C. Its low twelve bits 0x03C are taken while the top four
    // stay at this stamp's 1, giving 0x103C, written as "3C10".
    stamp.SetFromRecord(other);
    cfgdesk::BytesToHex(text, stamp.GetRecord(), 16);
    EXPECT_STREQ(text, "00408113D21DB201010203040506"
                       "3C10");
    EXPECT_EQ(stamp.GetYear(), 1970);
}

TEST(HostHexText, Conversions)
{
    const BYTE bytes[] = {0x00, 0x9F, 0xA0, 0xFF};
    // BytesToHex replaces the old text and writes uppercase, high digit first.
    CString text = "old";
    EXPECT_TRUE(cfgdesk::BytesToHex(text, bytes, 4));
    EXPECT_STREQ(text, "009FA0FF");

    struct Case
    {
        const char* text;
        BOOL ok;
        int count;
        std::vector<BYTE> buffer; // a 4-byte buffer filled with 0xEE beforehand
    };
    // HexToBytes accepts either case and sets count to the number of bytes the text holds, even
    // past the buffer, though it writes only what fits. Any bad text is refused before a byte is
    // written, so the buffer and count stay as they were.
    const Case cases[] = {
        {"009fA0Ff", TRUE, 4, {0x00, 0x9F, 0xA0, 0xFF}},
        {"0102", TRUE, 2, {0x01, 0x02, 0xEE, 0xEE}},
        {"", TRUE, 0, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"01020304050607", TRUE, 7, {0x01, 0x02, 0x03, 0x04}}, // bytes beyond the buffer are dropped
        {"0102030", FALSE, 4, {0xEE, 0xEE, 0xEE, 0xEE}},       // odd length
        {"01g2", FALSE, 4, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"01 2", FALSE, 4, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const Case& c : cases)
    {
        std::vector<BYTE> buffer(4, 0xEE);
        int count = 4;
        EXPECT_EQ(cfgdesk::HexToBytes(c.text, buffer.data(), &count), c.ok) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(buffer, c.buffer) << c.text;
    }

    // Thirty-one digits of a stamp: refused, the buffer untouched.
    BYTE record[16];
    std::fill(std::begin(record), std::end(record), 0x5A);
    int size = 16;
    EXPECT_FALSE(cfgdesk::HexToBytes("00408113D21DB201FFFFFFFFFFFF001", record, &size));
    EXPECT_EQ(size, 16);
    for (BYTE b : record)
        EXPECT_EQ(b, 0x5A);
}

TEST(HostArchives, GoldenBytes)
{
    CClassVersion version;
    // A CClassVersion archives as its version DWORD, which is 1 by default.
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { version.Serialize(ar); }), Dword(1));
    CClassVersion seven(7);
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { seven.Serialize(ar); }), Dword(7));

    CMACAddress mac{CString("02-00-00-0A-0B-0C")};
    // An address archives as the class version, the text as an archive string, then the status as
    // one byte; a file name has no status byte.
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { mac.Serialize(ar); }),
              Bytes({Dword(1), ArchiveString("0200000A0B0C"), {1}}));
    CIPAddress ip{CString("10.1.1.1")};
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { ip.Serialize(ar); }),
              Bytes({Dword(1), ArchiveString("10.1.1.1"), {1}}));
    CFileName file{CString("C:\\Routers\\rf1.wdl")};
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { file.Serialize(ar); }),
              Bytes({Dword(1), ArchiveString("C:\\Routers\\rf1.wdl")}));

    // As an object: the class record carries the name the system has always
    // written, and reading it back makes the host's own class.
    std::vector<BYTE> tagged = StoreToBytes([&](CArchive& ar) { ar << static_cast<CObject*>(&mac); });
    // The class record is a 0xFFFF new-class tag, the schema WORD 1, the name length WORD 11 and
    // the name. The object's own data follows, and its version DWORD 1 and the text's length byte
    // 12 are checked too.
    std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00};
    for (char c : std::string("CMACAddress"))
        expected.push_back(static_cast<BYTE>(c));
    expected.insert(expected.end(), {0x01, 0x00, 0x00, 0x00, 0x0C});
    EXPECT_EQ(std::vector<BYTE>(tagged.begin(), tagged.begin() + static_cast<long>(expected.size())),
              expected);
    CMACAddress* pRead = nullptr;
    // Reading the pointer form creates a new object, which the test deletes.
    LoadFromBytes(tagged, [&](CArchive& ar) { ar >> pRead; });
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsKindOf(RUNTIME_CLASS(CMACAddress)));
    EXPECT_STREQ(pRead->GetMACAddress(), "0200000A0B0C");
    EXPECT_EQ(pRead->GetMACAddressStatus(), 1);
    delete pRead;
}

TEST(HostArchives, RoundTripsAndReadVersion)
{
    CIPAddress ip{CString("1.2.3")};
    std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ip.Serialize(ar); });
    CIPAddress readIp;
    // An invalid address round-trips with its text and status 0.
    LoadFromBytes(bytes, [&](CArchive& ar) { readIp.Serialize(ar); });
    EXPECT_STREQ(readIp.GetIPAddress(), "1.2.3");
    EXPECT_EQ(readIp.GetIPAddressStatus(), 0);

    CClassVersion version;
    // GetReadVersion gives the version found in the archive while GetVersion stays the class's own
    // 1; assignment carries the read version.
    LoadFromBytes(Dword(0x01020304), [&](CArchive& ar) { version.Serialize(ar); });
    EXPECT_EQ(version.GetReadVersion(), 0x01020304u);
    EXPECT_EQ(version.GetVersion(), 1u);
    CClassVersion copy;
    copy = version;
    EXPECT_EQ(copy.GetReadVersion(), 0x01020304u);
}

TEST(HostArchives, OtherClassVersionsThrow)
{
    struct Case
    {
        std::function<void(CArchive&)> load;
        const char* text;
    };
    CMACAddress mac;
    CIPAddress ip;
    CFileName file;
    const Case cases[] = {
        {[&](CArchive& ar) { mac.Serialize(ar); }, "CMACAddress Invalid Class Version"},
        {[&](CArchive& ar) { ip.Serialize(ar); }, "CIPAddress Invalid Class Version"},
        {[&](CArchive& ar) { file.Serialize(ar); }, "CUniqueObject Invalid Class Version"},
    };
    for (const Case& c : cases)
    {
        // Each version tried here other than 1, including 0 and 0x100, throws CAppException with a
        // message naming the class; for CFileName it names CUniqueObject.
        for (DWORD version : {DWORD(0), DWORD(2), DWORD(0x100)})
        {
            CString message;
            EXPECT_TRUE(ThrowsException<CAppException>(
                [&] {
                    LoadFromBytes(Bytes({Dword(version), ArchiveString("x"), {1}}), c.load);
                },
                &message))
                << c.text;
            EXPECT_STREQ(message, c.text);
        }
    }
}
} // namespace
