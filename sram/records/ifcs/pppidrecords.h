// PPP identity records of block 3 (SR_PPP): the name and password by which a
// link authenticates itself (local) and those it expects from its peer
// (remote), once for PAP and once for CHAP. Each holds the link's network
// number and two character lists, one element per character; id_len and
// pwd_len announce how many the body carries.
//
// Passwords are written as given (not scrambled) and listed as "********".
#pragma once

#include "sram/recorddecl.h"

// One character of an identity or of a password.
#define PPPID_CHARACTER(X) X(FIELD, character, byte, 1, BYTE, UINT8, "Character")
SRAM_ELEMENT(CIDARRAYDef, PPPID_CHARACTER);
SRAM_ELEMENT(CPWDARRAYDef, PPPID_CHARACTER);

#define CPPPIDENTITY_FIELDS(X)                                                                               \
    X(FIELD, netnum, unsb, 1, BYTE, UINT8, "Network Number")                                                 \
    X(FIELD, id_len, unsb, 1, BYTE, UINT8, "ID Length")                                                      \
    X(FIELD, pwd_len, unsb, 1, BYTE, UINT8, "Password Length")

// What the four records share: members, body and listing. Only their record
// numbers, header texts and side labels differ.
class AFX_EXT_CLASS CPPPIdentityRecord : public CSRAMRecord
{
public:
    // A length is kept in one byte: no more characters than this are held.
    static constexpr WORD MaxCharacters = 255;

    // Setting a length changes neither list.
    SRAM_FIELD_MEMBERS(CPPPIDENTITY_FIELDS)

    // Store the character at the index, making the elements up to it. An
    // index of MaxCharacters or more throws CAppException.
    void set_id_element(WORD index, BYTE value) { GrowID(index).character = value; }
    void set_pwd_element(WORD index, BYTE value) { GrowPWD(index).character = value; }
    // The character at the index; 0 beyond the list.
    BYTE get_id_element(WORD index) const { return m_id.Get(index).character; }
    BYTE get_pwd_element(WORD index) const { return m_pwd.Get(index).character; }
    WORD GetIDCount() const { return m_id.GetCount(); }
    WORD GetPWDCount() const { return m_pwd.GetCount(); }

    // Writing: the three lengths, then id_len identity characters and pwd_len
    // password characters; characters the lists lack are written as 0.
    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    // The listing's header format ("%d" for the block, then the record) and
    // the side its labels name ("Local" or "Remote").
    CPPPIdentityRecord(LPCTSTR headerFormat, LPCTSTR side);

    CIDARRAYDef& GrowID(WORD index);
    CPWDARRAYDef& GrowPWD(WORD index);

    CSRAMElementList<CIDARRAYDef> m_id;
    CSRAMElementList<CPWDARRAYDef> m_pwd;

private:
    LPCTSTR m_headerFormat;
    LPCTSTR m_side;
};

#define SRAM_PPP_IDENTITY_RECORD(Class, Record, Symbol, Side)                                                \
    class AFX_EXT_CLASS Class : public CPPPIdentityRecord                                                    \
    {                                                                                                        \
    public:                                                                                                  \
        static constexpr BYTE BlockNumber = 3;                                                               \
        static constexpr BYTE RecordNumber = Record;                                                         \
        Class() : CPPPIdentityRecord("\nPPP Block = SR_PPP(%d), Record = " #Symbol "(%d)\n", Side)           \
        {                                                                                                    \
            SetBlockNum(BlockNumber);                                                                        \
            SetRecordNum(RecordNumber);                                                                      \
        }                                                                                                    \
    }

SRAM_PPP_IDENTITY_RECORD(CPPP_PAP_LCL_IDRecord, 35, SR_PPP_PAP_LCL_ID, "Local");
SRAM_PPP_IDENTITY_RECORD(CPPP_PAP_RMT_IDRecord, 36, SR_PPP_PAP_RMT_LCL_ID, "Remote");
SRAM_PPP_IDENTITY_RECORD(CPPP_CHAP_LCL_IDRecord, 37, SR_PPP_CHAP_LCL_ID, "Local");
SRAM_PPP_IDENTITY_RECORD(CPPP_CHAP_RMT_IDRecord, 38, SR_PPP_CHAP_RMT_ID, "Remote");
