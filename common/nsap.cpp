/*
 * Encodes NSAP text into octets and back into hexadecimal text. NsapValidate is the one encoder.
 * It accepts a plain form, which is a marker character followed by hex digits, or a colon form
 * read field by field under the AFI's table entry. It writes nibbles through NibbleWriter and
 * returns the octet count or a negative NsapError. CNSAP keeps only the text, a validity byte and
 * the field count, and every check, length and comparison re-runs the encoder on the stored text.
 * The three presets differ only in the field count they set.
 */
#include "common/nsap.h"

#include "common/appexception.h"
#include "platform/afx/afxtext.h"

#include <cstring>
#include <string_view>

IMPLEMENT_SERIAL(CNSAP, CObject, 1)
IMPLEMENT_SERIAL(CNSAPPREDSP, CNSAP, 1)
IMPLEMENT_SERIAL(CNSAPAREA, CNSAP, 1)
IMPLEMENT_SERIAL(CNSAPNET, CNSAP, 1)

namespace
{
// Writes digits as nibbles, high nibble first, into a bounded buffer.
class NibbleWriter
{
public:
    NibbleWriter(BYTE* out, int size) : m_out(out), m_capacity(size * 2) {}

    bool Put(int nibble)
    {
        // A full buffer makes Put fail, and every caller turns that into NSAP_ERROR_LENGTH.
        if (m_count >= m_capacity)
            return false;
        BYTE& octet = m_out[m_count / 2];
        // An even count starts a new octet and clears its low nibble, so the buffer needs no
        // zeroing first.
        if (m_count % 2 == 0)
            octet = static_cast<BYTE>(nibble << 4);
        else
            octet = static_cast<BYTE>(octet | (nibble & 0x0f));
        ++m_count;
        return true;
    }

    bool PutZeros(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (!Put(0))
                return false;
        }
        return true;
    }

    // A trailing half octet is not counted: after three nibbles this is 1.
    int Octets() const { return m_count / 2; }

private:
    BYTE* m_out;
    int m_capacity;
    int m_count = 0;
};

// Minimum length of a plain-form text by field count.
int PlainFormMinimumLength(int fields)
{
    // With 4 fields, a plain text shorter than 7 characters, marker included, is rejected; counts
    // outside 1 to 6 set no minimum.
    switch (fields)
    {
    case 1:
    case 2:
    case 3:
        return 3;
    case 4:
        return 7;
    case 5:
        return 19;
    case 6:
        return 21;
    default:
        return 0;
    }
}

// Digits of the area, system identifier and selector; of the system
// identifier and selector; of the selector.
constexpr int AreaToSelectorDigits = 18;
constexpr int SystemIdToSelectorDigits = 14;
constexpr int SelectorDigits = 2;
constexpr int SystemIdDigits = 12;
constexpr int AreaDigits = 4;
} // namespace

// CNSAP

CNSAP::CNSAP() = default;

CNSAP::CNSAP(const CNSAP& other)
    : CObject(), m_text(other.m_text), m_status(other.m_status), m_fields(other.m_fields)
{
}

CNSAP::CNSAP(const CString& text)
{
    SetNsapAddress(text, 6);
}

const CNSAP::NsapInfo* CNSAP::f_nsap_info(BYTE afi)
{
    static const NsapInfo table[] = {
        {0x00, 0, 20, false, -1}, {0x49, 0, 20, false, -1}, {0x39, 3, 16, false, -1},
        {0x47, 4, 16, false, -1}, {0x37, 14, 6, false, 0},  {0x53, 14, 6, false, 1},
        {0x41, 8, 12, false, 0},  {0x55, 8, 12, false, 1},  {0x43, 12, 8, false, 0},
        {0x57, 12, 8, false, 1},  {0x45, 15, 4, false, 0},  {0x59, 15, 4, false, 1},
    };
    for (const NsapInfo& info : table)
    {
        if (info.afi == afi)
            return &info;
    }
    return nullptr;
}

bool CNSAP::IsHexDigit(char c)
{
    return HextoBinary(c) >= 0;
}

bool CNSAP::IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

int CNSAP::HextoBinary(char c)
{
    return AfxHexDigitValue(c);
}

int CNSAP::Nsap_idi_bcd(const BYTE* octets, int nibbles)
{
    for (int i = 0; i < nibbles; ++i)
    {
        int nibble = i % 2 == 0 ? octets[i / 2] >> 4 : octets[i / 2] & 0x0f;
        if (nibble >= 10)
            return 0;
    }
    return 1;
}

int CNSAP::NsapValidate(const CString& source, BYTE* out, int outSize, int fields, bool pad)
{
    if (outSize <= 0)
        return NSAP_ERROR_LENGTH;
    std::string_view text(static_cast<const char*>(source), static_cast<std::size_t>(source.GetLength()));
    NibbleWriter writer(out, outSize);

    // Plain form: a marker character, then hexadecimal digits only.
    if (text.find_first_of(":-") == std::string_view::npos)
    {
        // This check runs before the character check, so a short text reports NSAP_ERROR_LENGTH
        // even when its characters are wrong.
        if (static_cast<int>(text.size()) < PlainFormMinimumLength(fields))
            return NSAP_ERROR_LENGTH;
        if (text.size() < 2)
            return NSAP_ERROR_CHARACTER;
        // Index 0 is the marker and is never checked: "N0102" writes nibbles 0, 1, 0, 2 and
        // returns 2 octets.
        for (std::size_t i = 1; i < text.size(); ++i)
        {
            if (!IsHexDigit(text[i]))
                return NSAP_ERROR_CHARACTER;
            if (!writer.Put(HextoBinary(text[i])))
                return NSAP_ERROR_LENGTH;
        }
        // The nibbles are already written when this check fails: "N012" fills out with 0, 1, 2 and
        // returns NSAP_ERROR_ODD_DIGITS.
        if ((text.size() - 1) % 2 != 0)
            return NSAP_ERROR_ODD_DIGITS;
        return writer.Octets();
    }

    // Colon form: fields separated by ":", "-" inside a field only for reading.
    std::size_t position = 0;
    // Collects the digits of one field up to ":" or the end; any other
    // character than an accepted digit or "-" is out of place.
    auto readField = [&](bool decimalOnly, std::string& digits) -> bool
    {
        digits.clear();
        while (position < text.size() && text[position] != ':')
        {
            char c = text[position++];
            if (c == '-')
                continue;
            if (decimalOnly ? !IsDecimalDigit(c) : !IsHexDigit(c))
                return false;
            digits += c;
        }
        return true;
    };
    auto putDigits = [&](const std::string& digits) -> bool
    {
        for (char c : digits)
        {
            if (!writer.Put(HextoBinary(c)))
                return false;
        }
        return true;
    };
    // Text left after the last field asked for is an error. With pad set, zeros stand in for the
    // unwritten fields, so for example 4 fields pads 14 digits (7 octets) after the area.
    auto finish = [&](int paddingDigits) -> int
    {
        if (position != text.size())
            return NSAP_ERROR_EXTRA_TEXT;
        if (pad && !writer.PutZeros(paddingDigits))
            return NSAP_ERROR_LENGTH;
        return writer.Octets();
    };

    // AFI.
    if (text.size() < 2 || !IsHexDigit(text[0]) || !IsHexDigit(text[1]))
        return NSAP_ERROR_CHARACTER;
    BYTE afi = static_cast<BYTE>((HextoBinary(text[0]) << 4) | HextoBinary(text[1]));
    const NsapInfo* info = f_nsap_info(afi);
    if (info == nullptr)
        return NSAP_ERROR_UNKNOWN_AFI;
    if (info->refused)
        return NSAP_ERROR_REFUSED_AFI;
    if (!writer.Put(afi >> 4) || !writer.Put(afi & 0x0f))
        return NSAP_ERROR_LENGTH;
    position = 2;
    if (position < text.size() && text[position] == ':')
        ++position;
    // An odd IDI digit count leaves a half octet, which is closed below with a 0xF nibble. With 3
    // IDI digits this is 1, and fields 1 pads 3 + 1 + 18 = 22 digits, which keeps the octets
    // whole.
    int idiOddNibble = info->idiDigits % 2;
    if (fields <= 1)
        return finish(info->idiDigits + idiOddNibble + AreaToSelectorDigits);

    // IDI: decimal digits closed by ":".
    std::string digits;
    // The IDI must be followed by ":", so a 2-field text has to end in ":" after the IDI.
    if (!readField(true, digits) || position == text.size())
        return NSAP_ERROR_CHARACTER;
    ++position;
    int count = static_cast<int>(digits.size());
    // A shorter IDI is accepted only when the entry has a pad digit. The pad nibbles go before the
    // typed digits, so with 4 IDI digits "12" is written as pad, pad, 1, 2.
    if (count > info->idiDigits || (info->idiPadDigit < 0 && count != info->idiDigits))
        return NSAP_ERROR_IDI_LENGTH;
    for (int i = count; i < info->idiDigits; ++i)
    {
        if (!writer.Put(info->idiPadDigit))
            return NSAP_ERROR_LENGTH;
    }
    if (!putDigits(digits) || (idiOddNibble && !writer.Put(0x0f)))
        return NSAP_ERROR_LENGTH;
    if (fields == 2)
        return finish(AreaToSelectorDigits);

    // DSP prefix, with the area when more fields follow.
    if (!readField(false, digits))
        return NSAP_ERROR_CHARACTER;
    count = static_cast<int>(digits.size());
    // With 3 fields this is the DSP prefix alone; with more it is the prefix plus the four area
    // digits, so its length must lie between 4 and dspPrefixMax + 4.
    if (fields == 3 && count > info->dspPrefixMax)
        return NSAP_ERROR_PREFIX_LENGTH;
    if (fields > 3 && count < AreaDigits)
        return NSAP_ERROR_LENGTH;
    if (fields > 3 && count > info->dspPrefixMax + AreaDigits)
        return NSAP_ERROR_AREA_LENGTH;
    // An odd digit count gets a leading 0 nibble so the field ends on an octet boundary.
    if ((count % 2 != 0 && !writer.Put(0)) || !putDigits(digits))
        return NSAP_ERROR_LENGTH;
    // Stepping past the ":" means a further field in a 3- or 4-field text is caught by finish as
    // NSAP_ERROR_EXTRA_TEXT.
    if (position < text.size())
        ++position;
    if (fields == 3)
        return finish(AreaToSelectorDigits);
    if (fields == 4)
        return finish(SystemIdToSelectorDigits);

    // System identifier, zero-filled on the left to 12 digits.
    if (!readField(false, digits))
        return NSAP_ERROR_CHARACTER;
    count = static_cast<int>(digits.size());
    // "1234" becomes eight zero nibbles and then 1, 2, 3, 4.
    if (count > SystemIdDigits || !writer.PutZeros(SystemIdDigits - count) || !putDigits(digits))
        return NSAP_ERROR_LENGTH;
    if (position < text.size())
        ++position;
    if (fields == 5)
        return finish(SelectorDigits);

    // Selector, zero-filled on the left to 2 digits; nothing may follow.
    if (!readField(false, digits))
        return NSAP_ERROR_CHARACTER;
    if (position < text.size())
        return NSAP_ERROR_EXTRA_TEXT;
    count = static_cast<int>(digits.size());
    if (count > SelectorDigits || !writer.PutZeros(SelectorDigits - count) || !putDigits(digits))
        return NSAP_ERROR_LENGTH;
    return writer.Octets();
}

CString CNSAP::NsapToText(const BYTE* octets, int count, int characterBudget)
{
    CString text;
    // The loop stops once another octet would pass the character budget; with 60 characters all
    // MaxOctets octets fit.
    for (int i = 0; i < count && (i + 1) * 2 <= characterBudget; ++i)
    {
        CString octet;
        octet.Format("%02X", octets[i]);
        text += octet;
    }
    return text;
}

int CNSAP::ValidateNSAP(CString& out) const
{
    BYTE octets[MaxOctets] = {};
    int result = NsapValidate(m_text, octets, MaxOctets, m_fields, true);
    if (result < 0)
        return result;
    out = NsapToText(octets, result, 2 * MaxOctets);
    return 0;
}

int CNSAP::ValidateNSAPAndConvert(BYTE* out) const
{
    return NsapValidate(m_text, out, MaxOctets, m_fields, false);
}

int CNSAP::GetNsapLength() const
{
    BYTE octets[MaxOctets] = {};
    int result = ValidateNSAPAndConvert(octets);
    // Errors are folded to 0, so callers cannot tell them apart.
    return result > 0 ? result : 0;
}

BYTE CNSAP::CheckNsap()
{
    SetNsapAddressStatus(GetNsapLength() > 0);
    return m_status;
}

void CNSAP::SetNsapAddress(const CString& text, BYTE fields)
{
    m_text = text;
    // The validity byte keeps its old value until CheckNsap runs.
    m_fields = fields;
}

CNSAP& CNSAP::operator=(const CString& text)
{
    SetNsapAddress(text, 6);
    return *this;
}

CNSAP& CNSAP::operator=(const CNSAP& other)
{
    m_text = other.m_text;
    m_status = other.m_status;
    m_fields = other.m_fields;
    return *this;
}

namespace
{
// 1 when both encode and the encodings are equal, 0 when they differ, -1
// when either does not encode.
int CompareEncodings(const CNSAP& a, const CNSAP& b)
{
    BYTE first[CNSAP::MaxOctets] = {};
    BYTE second[CNSAP::MaxOctets] = {};
    // Both buffers start zeroed and an unpadded encoding leaves the rest zero, so memcmp over the
    // whole buffer compares the written octets plus a zero tail.
    if (a.ValidateNSAPAndConvert(first) <= 0 || b.ValidateNSAPAndConvert(second) <= 0)
        return -1;
    return std::memcmp(first, second, sizeof(first)) == 0;
}
} // namespace

BOOL CNSAP::operator==(const CNSAP& other) const
{
    return CompareEncodings(*this, other) == 1;
}

BOOL CNSAP::operator!=(const CNSAP& other) const
{
    return CompareEncodings(*this, other) == 0;
}

CString CNSAP::GetOSIAddress(const BYTE* octets, int count)
{
    return NsapToText(octets, count, 2 * MaxOctets);
}

CString CNSAP::GetNsapAndParseFields(const BYTE* octets, int count, BYTE /*fields*/)
{
    return NsapToText(octets, count, 2 * MaxOctets);
}

void CNSAP::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // The version record comes before the fields in the archive, both when storing and when
    // loading.
    m_version.Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_text << m_status << m_fields;
        return;
    }
    if (m_version.GetVersionNumber() != 1)
        throw new CAppException("CNSAP Invalid Class Version");
    ar >> m_text >> m_status >> m_fields;
}

// The three presets.

CNSAPPREDSP::CNSAPPREDSP()
{
    // The preset sets only the field count; the text and the validity stay as the base leaves
    // them.
    SetNsapFields(3);
}

CNSAPPREDSP::CNSAPPREDSP(const CNSAP& other) : CNSAP(other)
{
    SetNsapFields(3);
}

// The base constructor sets 6 fields for the text; the preset count replaces that here.
CNSAPPREDSP::CNSAPPREDSP(const CString& text) : CNSAP(text)
{
    SetNsapFields(3);
}

// Copying the same preset keeps the other object's field count even if SetNsapFields changed it.
CNSAPPREDSP::CNSAPPREDSP(const CNSAPPREDSP& other) : CNSAP(other) {}

CNSAPPREDSP& CNSAPPREDSP::operator=(const CNSAPPREDSP& other)
{
    CNSAP::operator=(other);
    return *this;
}

CNSAPAREA::CNSAPAREA()
{
    SetNsapFields(4);
}

CNSAPAREA::CNSAPAREA(const CNSAP& other) : CNSAP(other)
{
    SetNsapFields(4);
}

CNSAPAREA::CNSAPAREA(const CString& text) : CNSAP(text)
{
    SetNsapFields(4);
}

CNSAPAREA::CNSAPAREA(const CNSAPAREA& other) : CNSAP(other) {}

CNSAPAREA& CNSAPAREA::operator=(const CNSAPAREA& other)
{
    CNSAP::operator=(other);
    return *this;
}

CNSAPNET::CNSAPNET()
{
    SetNsapFields(5);
}

CNSAPNET::CNSAPNET(const CNSAP& other) : CNSAP(other)
{
    SetNsapFields(5);
}

CNSAPNET::CNSAPNET(const CString& text) : CNSAP(text)
{
    SetNsapFields(5);
}

CNSAPNET::CNSAPNET(const CNSAPNET& other) : CNSAP(other) {}

CNSAPNET& CNSAPNET::operator=(const CNSAPNET& other)
{
    CNSAP::operator=(other);
    return *this;
}
