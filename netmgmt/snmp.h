// The SNMP session classes the programs use: `CSNMP`, one manager session with one agent that sends
// GetRequest, GetNextRequest and SetRequest messages and waits for the answer, and `CSNMPVariant`, one
// variable's value as a number, a string or an enumeration.
//
// A `CSNMP` object is used by the thread that opened it: its session lives in that thread's session list,
// and from any other thread requests throw the operation's error text. Every failure throws a
// `CSNMPException` pointer; the results only say whether the agent answered with error status 0 (or
// whether a name could be parsed). The MIB must have been loaded by `CMIB::Initialize` first.
#pragma once

#include "netmgmt/session.h"
#include "netmgmt/snmpexception.h"

class AFX_EXT_CLASS CSNMPVariant
{
public:
    CSNMPVariant();
    CSNMPVariant(LONG lNumber);
    CSNMPVariant(LPCTSTR lpszText);
    CSNMPVariant(const CSNMPVariant& other);
    ~CSNMPVariant();

    CSNMPVariant& operator=(const CSNMPVariant& other);
    // Kind 1 with the number; the text stays as it was.
    void operator=(LONG lNumber);
    // Kind 2 with the text; the number stays as it was.
    void operator=(LPCTSTR lpszText);

    void SetEnumeration(LPCTSTR lpszLabel, LONG lValue);

    BOOL IsNumber() const { return m_nKind == 1; }
    BOOL IsString() const { return m_nKind == 2; }
    BOOL IsEnumeration() const { return m_nKind == 3; }
    LONG GetNumber() const { return m_lNumber; }
    CString GetString() const { return m_strText; }

    int m_nKind;       // 0 empty, 1 number, 2 string, 3 enumeration
    LONG m_lNumber;    // the number; for an enumeration its value
    CString m_strText; // the string; for an enumeration its label
};

class AFX_EXT_CLASS CSNMP : public CObject
{
public:
    CSNMP();
    // Closes a session that is still open.
    virtual ~CSNMP();

    // Opens a session with the agent `lpszHost` (name or dotted address) on UDP port `nPort` (0: the
    // "snmp" service's port, else 161): SNMPv1 with the community (empty: "public"), or with `bSNMPv2`
    // party-based SNMPv2 with the unauthenticated parties of the agent's address. An open object closes its
    // old session first. TRUE when it opened; every failure throws.
    BOOL Open(LPCTSTR lpszHost, LPCTSTR lpszCommunity, int nPort, int bSNMPv2);
    void Close();

    // One variable; its value text goes to `SendGetRequestResult`.
    BOOL SendGetRequest(LPCTSTR lpszName);
    // One variable into the variant.
    BOOL SendGetRequest(LPCTSTR lpszName, CSNMPVariant& value);
    // Several variables in one request; one `SendGetRequestResult` per returned binding.
    BOOL SendGetRequest(LPCTSTR* lpszNames, int nCount);
    // Walks the subtree under the name; each variable goes to `SendGetNextRequestResult`.
    BOOL SendGetNextRequest(LPCTSTR lpszName);
    // Sets an INTEGER variable.
    BOOL SendSetRequest(LPCTSTR lpszName, LONG lValue);
    // Sets an OCTET STRING variable to the text's bytes.
    BOOL SendSetRequest(LPCTSTR lpszName, LPCTSTR lpszValue);

    virtual void SendGetRequestResult(LPCTSTR lpszValue);
    virtual void SendGetNextRequestResult(LPCTSTR lpszName, LPCTSTR lpszValue);

    session_settings* m_pSettings; // the settings the session was opened from; NULL when closed
    session_settings* m_pSession;  // the open session; NULL when closed

private:
    // Sends the PDU and waits; throws the operation's timeout and error texts.
    std::unique_ptr<pdu_record> Request(std::unique_ptr<pdu_record> pdu, LPCTSTR lpszTimeout,
                                        LPCTSTR lpszError);
};
