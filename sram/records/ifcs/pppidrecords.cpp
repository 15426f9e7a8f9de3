// The PPP identity records: body and listing.
#include "sram/records/ifcs/pppidrecords.h"

#include "common/appexception.h"

namespace
{
template <class List> auto& GrowCharacters(List& list, WORD index)
{
    if (index >= CPPPIdentityRecord::MaxCharacters)
    {
        CString message;
        message.Format("A PPP identity or password holds at most %d characters.",
                       CPPPIdentityRecord::MaxCharacters);
        throw new CAppException(message);
    }
    return list.Grow(index);
}
} // namespace

CPPPIdentityRecord::CPPPIdentityRecord(LPCTSTR headerFormat, LPCTSTR side)
    : m_headerFormat(headerFormat), m_side(side)
{
}

CIDARRAYDef& CPPPIdentityRecord::GrowID(WORD index)
{
    return GrowCharacters(m_id, index);
}

CPWDARRAYDef& CPPPIdentityRecord::GrowPWD(WORD index)
{
    return GrowCharacters(m_pwd, index);
}

void CPPPIdentityRecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    SRAM_PROCESS_FIELDS(CPPPIDENTITY_FIELDS, *this, array, offset, write);
    // The router reads the characters as unsb and they are written as byte.
    auto processCharacter = [&](auto& element)
    {
        if (write)
            process_byte(array, write, offset, element.character);
        else
            process_unsb(array, write, offset, element.character);
    };
    ProcessElementCount(m_id, id_len, array, offset, write, processCharacter);
    ProcessElementCount(m_pwd, pwd_len, array, offset, write, processCharacter);
}

void CPPPIdentityRecord::PrintRecord(CFile* file)
{
    const CString side(m_side);
    PrintHeaderLine(file, m_headerFormat, GetBlockNum(), GetRecordNum());
    PrintUINT8(file, "Network Number", "netnum", netnum, 1);
    PrintUINT8(file, side + " ID Length", "id_len", id_len, 1);
    PrintUINT8(file, side + " Password Length", "pwd_len", pwd_len, 1);

    // The lists go by the characters held, not by the lengths.
    WriteCString(side + " ID =", file);
    for (WORD i = 0; i < m_id.GetCount(); ++i)
    {
        CString line;
        line.Format("\n %s ID Element m_id[%d] = ", m_side, i);
        // A NUL character ends the formatted text, as with "%c".
        if (const BYTE character = m_id.Get(i).character; character != 0)
            line += static_cast<TCHAR>(character);
        WriteCString(line, file);
    }
    // The password is never shown, not even character by character.
    WriteCString("\n" + side + " Password = ", file);
    if (m_pwd.GetCount() > 0)
        WriteCString("********", file);
    WriteCString("\r\n\r\n", file);
}
