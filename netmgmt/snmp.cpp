/*
 * Implements the SNMP classes on top of the synchronous session layer. `CSNMP::Open` fills a heap
 * settings record, installs the synchronous receive function and opens a session. Every request
 * method builds one PDU and sends it through the private `Request`, which turns timeouts and
 * failed exchanges into thrown exceptions, then reads the answer's bindings. Names are parsed
 * against the loaded MIB into object identifiers, and an unparsable name makes a method return
 * FALSE before anything is sent. Results reach callers through the two virtual result handlers or
 * a `CSNMPVariant`, and the walk repeats GetNext requests until the agent's answers leave the
 * subtree.
 */
#include "netmgmt/snmp.h"

#include "netmgmt/mibnames.h"
#include "netmgmt/party.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// A variable name as an object identifier; empty when a component of the name is empty.
std::vector<oid> parsed_name(LPCTSTR lpszName)
{
    // `parse_name` takes the buffer's capacity in `length` and leaves the number of components it
    // wrote, so the vector is cut to that count; a zero return gives the empty vector that callers
    // treat as unparsable.
    std::vector<oid> name(MAX_OID_LEN);
    int length = static_cast<int>(name.size());
    if (parse_name(lpszName, name.data(), length) == 0)
        return {};
    name.resize(static_cast<std::size_t>(length));
    return name;
}

// True for the three SNMPv2 exception values an agent returns in place of a value; the walk
// reports such a binding but goes no further from it.
bool is_exception_value(BYTE type)
{
    return type == SNMP_NOSUCHOBJECT || type == SNMP_NOSUCHINSTANCE || type == SNMP_ENDOFMIBVIEW;
}

bool starts_with(const std::vector<oid>& name, const std::vector<oid>& root)
{
    return name.size() >= root.size() && std::equal(root.begin(), root.end(), name.begin());
}

CString value_text(const var_bind& binding)
{
    CString text;
    format_variable(text, binding.name.data(), static_cast<int>(binding.name.size()), binding);
    return text;
}

CString name_text(const std::vector<oid>& name)
{
    CString text;
    format_name(text, name.data(), static_cast<int>(name.size()));
    return text;
}

// The label of the node's enumeration entry with the value, or NULL.
const char* enumeration_label(const std::vector<oid>& name, LONG value)
{
    CString ignored;
    // The text out-argument of `find_node` is not needed. A name outside the current MIB tree
    // gives NULL, so the value stays a plain number.
    const tree* node = find_node(name.data(), static_cast<int>(name.size()), mib_current_tree(), ignored);
    if (node == nullptr)
        return nullptr;
    // If a list holds the value twice, the first entry wins.
    for (const enum_list* entry = node->enums; entry != nullptr; entry = entry->next)
        if (entry->value == value)
            return entry->label;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// CSNMPVariant

CSNMPVariant::CSNMPVariant() : m_nKind(0), m_lNumber(0) {}

CSNMPVariant::CSNMPVariant(LONG lNumber) : m_nKind(1), m_lNumber(lNumber) {}

CSNMPVariant::CSNMPVariant(LPCTSTR lpszText) : m_nKind(2), m_lNumber(0), m_strText(lpszText) {}

CSNMPVariant::CSNMPVariant(const CSNMPVariant& other)
    : m_nKind(other.m_nKind), m_lNumber(other.m_lNumber), m_strText(other.m_strText)
{
}

CSNMPVariant::~CSNMPVariant() = default;

CSNMPVariant& CSNMPVariant::operator=(const CSNMPVariant& other)
{
    m_nKind = other.m_nKind;
    m_lNumber = other.m_lNumber;
    m_strText = other.m_strText;
    return *this;
}

void CSNMPVariant::operator=(LONG lNumber)
{
    m_nKind = 1;
    m_lNumber = lNumber;
}

void CSNMPVariant::operator=(LPCTSTR lpszText)
{
    m_nKind = 2;
    m_strText = lpszText;
}

// This is the only way to reach kind 3. Label and value are set together, so `GetNumber` and
// `GetString` both answer for an enumeration.
void CSNMPVariant::SetEnumeration(LPCTSTR lpszLabel, LONG lValue)
{
    m_nKind = 3;
    m_strText = lpszLabel;
    m_lNumber = lValue;
}

// ---------------------------------------------------------------------------
// CSNMP

CSNMP::CSNMP() : m_pSettings(NULL), m_pSession(NULL) {}

CSNMP::~CSNMP()
{
    // A session left open would keep its socket until the opening thread ends.
    Close();
}

BOOL CSNMP::Open(LPCTSTR lpszHost, LPCTSTR lpszCommunity, int nPort, int bSNMPv2)
{
    Close();
    // NULL host and community become empty texts, so `strlen` and the host lookup always get a
    // string.
    const char* host = lpszHost != NULL ? lpszHost : "";
    const char* community = lpszCommunity != NULL ? lpszCommunity : "";
    auto settings = std::make_unique<session_settings>();

    // The party identities live only until `Open` returns; the settings point into them just long
    // enough for `session_open` to copy them.
    std::vector<oid> source_party, destination_party, context;
    if (bSNMPv2)
    {
        settings->version = SNMP_VERSION_2;
        in_addr address{};
        // Only SNMPv2 resolves the host here, because its parties come from the agent's address;
        // SNMPv1 passes just the name in `peer_name`.
        if (!resolve_host(host, address))
            throw_snmp_exception(SNMP_EXCEPTION_CODE, "Unknown host: %s", host);
        init_manager_parties(address, source_party, destination_party, context);
        settings->destination_party = destination_party.data();
        settings->destination_party_length = static_cast<int>(destination_party.size());
        settings->source_party = source_party.data();
        settings->source_party_length = static_cast<int>(source_party.size());
        settings->context = context.data();
        settings->context_length = static_cast<int>(context.size());
    }
    else
    {
        settings->version = SNMP_VERSION_1;
    }
    settings->community = reinterpret_cast<const BYTE*>(community);
    settings->community_length = static_cast<int>(std::strlen(community));
    settings->peer_name = host;
    settings->retries = -1;
    settings->timeout = -1;
    // Only the low 16 bits of `nPort` are kept, so 65697 becomes 161.
    settings->remote_port = static_cast<std::uint16_t>(nPort & 0xFFFF);
    settings->local_port = 0;
    settings->authenticator = NULL;
    // This must run before `session_open`, which copies the record: the receive function and its
    // wait state reach the session only through that copy.
    sync_setup(*settings);

    // If this throws, `settings` is still owned by the unique pointer and freed, and the object
    // stays closed as the earlier `Close` left it.
    session_settings* session = session_open(*settings);
    // The session keeps its own copies of the texts and identities; the record does not point at the
    // caller's or at this function's.
    settings->community = NULL;
    settings->peer_name = NULL;
    settings->source_party = settings->destination_party = settings->context = NULL;
    m_pSettings = settings.release();
    m_pSession = session;
    return m_pSession != NULL;
}

// Both pointers end up NULL, so a second call, or the destructor after an explicit `Close`, does
// nothing more; the result of `session_close` is not checked.
void CSNMP::Close()
{
    if (m_pSession != NULL)
        session_close(m_pSession);
    delete m_pSettings;
    m_pSettings = NULL;
    m_pSession = NULL;
}

std::unique_ptr<pdu_record> CSNMP::Request(std::unique_ptr<pdu_record> pdu, LPCTSTR lpszTimeout,
                                           LPCTSTR lpszError)
{
    std::unique_ptr<pdu_record> response;
    // The timeout is tested first so it gets its own text. Any other outcome but success, or
    // success without a response, throws the error text, so a returned response is never null.
    const int outcome = sync_request(m_pSession, std::move(pdu), response);
    if (outcome == SYNC_TIMEOUT)
        throw_snmp_exception(SNMP_EXCEPTION_CODE, "%s", lpszTimeout);
    if (outcome != SYNC_SUCCESS || !response)
        throw_snmp_exception(SNMP_EXCEPTION_CODE, "%s", lpszError);
    return response;
}

BOOL CSNMP::SendGetRequest(LPCTSTR lpszName)
{
    // The name is parsed here only to refuse it early; the list overload would skip it and send a
    // request with no variables.
    if (parsed_name(lpszName).empty())
        return FALSE;
    return SendGetRequest(&lpszName, 1);
}

BOOL CSNMP::SendGetRequest(LPCTSTR* lpszNames, int nCount)
{
    auto pdu = pdu_create(SNMP_MSG_GET);
    // Unparsable names are dropped without notice, so the answer may hold fewer bindings than
    // `nCount`; with none left, an empty request is still sent.
    for (int i = 0; i < nCount; ++i)
    {
        std::vector<oid> name = parsed_name(lpszNames[i]);
        if (!name.empty())
            pdu_add_null_var(*pdu, name.data(), name.size());
    }
    auto response = Request(std::move(pdu), "Timeout in Get Request", "Error in Get Request");
    // An error status returns FALSE before any result handler runs; otherwise each binding goes to
    // `SendGetRequestResult` in answer order.
    if (response->error_status != 0)
        return FALSE;
    for (const var_bind& binding : response->variables)
        SendGetRequestResult(value_text(binding));
    return TRUE;
}

BOOL CSNMP::SendGetRequest(LPCTSTR lpszName, CSNMPVariant& value)
{
    std::vector<oid> name = parsed_name(lpszName);
    if (name.empty())
        return FALSE;
    auto pdu = pdu_create(SNMP_MSG_GET);
    pdu_add_null_var(*pdu, name.data(), name.size());
    auto response = Request(std::move(pdu), "Timeout in Get Request", "Error in Get Request");
    if (response->error_status != 0)
        return FALSE;
    // An answer with no binding leaves `value` as it was and still counts as success.
    if (response->variables.empty())
        return TRUE;

    const var_bind& binding = response->variables.front();
    switch (binding.type)
    {
    case ASN_INTEGER:
    case SNMP_UINTEGER32:
    {
        // UInteger32 values above 2147483647 wrap in the cast: 4294967295 becomes -1.
        const LONG number = binding.type == ASN_INTEGER ? binding.integer_value()
                                                        : static_cast<LONG>(binding.unsigned_value());
        value = number;
        // A matching MIB enumeration turns the number into kind 3 with its label; otherwise it
        // stays kind 1.
        if (const char* label = enumeration_label(binding.name, number))
            value.SetEnumeration(label, number);
        break;
    }
    case ASN_OCTET_STRING:
        value = static_cast<LPCTSTR>(copy_printable(binding.value.data(), binding.value.size()));
        break;
    case SNMP_COUNTER:
    case SNMP_GAUGE:
    case SNMP_TIMETICKS:
        // Counter, Gauge and TimeTicks share the same unsigned read and the same wrap above
        // 2147483647.
        value = static_cast<LONG>(binding.unsigned_value());
        break;
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
        // Exception values leave `value` untouched, and the call still returns TRUE.
        break;
    default:
        // Every other type, such as an object identifier, becomes the formatted value text as kind
        // 2.
        value = static_cast<LPCTSTR>(value_text(binding));
        break;
    }
    return TRUE;
}

BOOL CSNMP::SendGetNextRequest(LPCTSTR lpszName)
{
    const std::vector<oid> root = parsed_name(lpszName);
    if (root.empty())
        return FALSE;
    // `current` is the name asked for next. It starts at the root, so the first answer is the
    // first variable after the root itself.
    std::vector<oid> current = root;
    BOOL result = FALSE;
    // Each pass sends one GetNext for `current`. `step` is set again only by a binding that moves
    // the walk forward, so an answer outside the subtree, one not after `current`, or an exception
    // value ends the loop.
    for (bool step = true; step;)
    {
        step = false;
        auto pdu = pdu_create(SNMP_MSG_GETNEXT);
        pdu_add_null_var(*pdu, current.data(), current.size());
        auto response = Request(std::move(pdu), "Timeout in Get Next Request", "Error in Get Next Request");
        // A noSuchName on the first request returns FALSE; on a later request it ends the walk
        // with TRUE.
        if (response->error_status == SNMP_ERR_NOSUCHNAME)
            break; // the end of an SNMPv1 agent's MIB
        if (response->error_status != 0)
            throw_snmp_exception(SNMP_EXCEPTION_CODE, "Error in packet\nReason: %s",
                                 error_status_text(static_cast<int>(response->error_status)));
        result = TRUE;
        for (const var_bind& binding : response->variables)
        {
            // Leaving the subtree is the normal end: with root 1.3.6.1.2.1.1, an answer of
            // 1.3.6.1.2.1.2.1.0 is skipped and no next request follows.
            if (!starts_with(binding.name, root))
                continue;
            // Each variable must come after the one asked for: an agent that repeats a name or goes back
            // would otherwise keep the walk going for ever. An exception value ends the walk anyway.
            const bool exception = is_exception_value(binding.type);
            if (!exception && !std::lexicographical_compare(current.begin(), current.end(),
                                                            binding.name.begin(), binding.name.end()))
                continue;
            SendGetNextRequestResult(name_text(binding.name), value_text(binding));
            if (!exception)
            {
                current = binding.name;
                step = true;
            }
        }
    }
    return result;
}

BOOL CSNMP::SendSetRequest(LPCTSTR lpszName, LONG lValue)
{
    std::vector<oid> name = parsed_name(lpszName);
    if (name.empty())
        return FALSE;
    var_bind binding;
    binding.name = std::move(name);
    binding.set_integer(lValue);
    auto pdu = pdu_create(SNMP_MSG_SET);
    pdu->variables.push_back(std::move(binding));
    // Only error status 0 counts as set; timeouts and failed exchanges throw from `Request`
    // instead of returning FALSE.
    return Request(std::move(pdu), "Timeout in Set Request", "Error in Set Request")->error_status == 0;
}

BOOL CSNMP::SendSetRequest(LPCTSTR lpszName, LPCTSTR lpszValue)
{
    std::vector<oid> name = parsed_name(lpszName);
    if (name.empty())
        return FALSE;
    // A NULL value sets the empty string.
    const char* text = lpszValue != NULL ? lpszValue : "";
    var_bind binding;
    binding.name = std::move(name);
    // Only the text's bytes are sent, without its terminating zero.
    binding.set_string(ASN_OCTET_STRING, reinterpret_cast<const BYTE*>(text), std::strlen(text));
    auto pdu = pdu_create(SNMP_MSG_SET);
    pdu->variables.push_back(std::move(binding));
    return Request(std::move(pdu), "Timeout in Set Request", "Error in Set Request")->error_status == 0;
}

// The default handlers discard the results; a derived class overrides them to see what the get and
// walk requests return.
void CSNMP::SendGetRequestResult(LPCTSTR) {}

void CSNMP::SendGetNextRequestResult(LPCTSTR, LPCTSTR) {}
