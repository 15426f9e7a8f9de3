/*
 * Encodes and decodes SNMP messages in two wrapper forms. One is an SNMPv1 SEQUENCE holding the
 * version and community; the other is a party-based SNMPv2 wrapper whose authMsg may carry an MD5
 * digest and two party clocks. Each SEQUENCE is first written with a 4-byte placeholder header,
 * and fill_length sets its length once the element's end is known. Party messages take two passes:
 * build_party_header records header positions in party_header_marks, and complete_party_header
 * runs after the PDU is written to fill those lengths and overwrite the key placeholder with the
 * digest. Parsing walks the same layout, narrowing the remaining count as it enters each element,
 * and appends one var_bind per binding.
 */
#include "netmgmt/message.h"

#include "netmgmt/md5.h"
#include "netmgmt/partytables.h"
#include "netmgmt/session.h"
#include "netmgmt/snmpexception.h"

#include <algorithm>
#include <cstring>

namespace
{

// Context tags of the party-based wrapper.
constexpr BYTE TAG_PRIV_MSG = 0xA1;
constexpr BYTE TAG_PRIV_DATA = 0x81;
// Shares 0xA1 with TAG_PRIV_MSG, just as TAG_MGMT_COM shares 0xA2 with TAG_AUTH_INFO. Only an
// element's position in the wrapper tells them apart, so parsing must enter the elements in order.
constexpr BYTE TAG_AUTH_MSG = 0xA1;
constexpr BYTE TAG_AUTH_INFO = 0xA2;
constexpr BYTE TAG_MGMT_COM = 0xA2;

// Communities longer than this are not accepted from the network.
constexpr std::size_t MAX_COMMUNITY_LENGTH = 128;

// Size of the placeholder header that a zero-length ber_build_sequence leaves behind; fill_length
// measures content from just past these four bytes.
constexpr std::size_t HEADER_4_BYTES = 4;

// Passes the text as a %s argument, so a '%' in it is never read as a format directive. Used where
// a failure ends the whole build or parse.
[[noreturn]] void fail(const char* text)
{
    throw_snmp_exception(SNMP_EXCEPTION_CODE, "%s", text);
}

// Fills a 4-byte header with the length of everything between it and `end`.
bool fill_length(BYTE* header, const BYTE* end)
{
    // Example: a header at offset 10 and an end at offset 60 give a content length of 60 - 14 =
    // 46. A false return is turned into NULL, -1 or a throw by the callers.
    return ber_fill_sequence_length(header, static_cast<std::size_t>(end - (header + HEADER_4_BYTES)));
}

// Adapter that passes a std::vector identity to ber_build_objid, with the vector's size as the
// sub-identifier count.
BYTE* build_objid_vector(BYTE* pos, std::size_t& remaining, const std::vector<oid>& identity)
{
    return ber_build_objid(pos, remaining, ASN_OBJECT_ID, identity.data(), identity.size());
}

// Request id, error status and error index (or the SNMPv1 Trap fields), then the binding list.
BYTE* build_pdu_body(BYTE* pos, std::size_t& remaining, const pdu_record& pdu)
{
    // A Trap replaces request id, error status and error index with enterprise, the 4 bytes of
    // sin_addr as the agent address, the generic and specific numbers, and a TimeTicks timestamp.
    // parse_message reads them back in this order.
    if (pdu.command == SNMP_MSG_TRAP)
    {
        pos = build_objid_vector(pos, remaining, pdu.enterprise);
        pos = ber_build_string(pos, remaining, SNMP_IPADDRESS,
                               reinterpret_cast<const BYTE*>(&pdu.agent_address.sin_addr.s_addr), 4);
        pos = ber_build_int(pos, remaining, ASN_INTEGER, pdu.generic_trap);
        pos = ber_build_int(pos, remaining, ASN_INTEGER, pdu.specific_trap);
        pos = ber_build_unsigned(pos, remaining, SNMP_TIMETICKS, pdu.timestamp);
    }
    else
    {
        pos = ber_build_int(pos, remaining, ASN_INTEGER, pdu.request_id);
        pos = ber_build_int(pos, remaining, ASN_INTEGER, pdu.error_status);
        pos = ber_build_int(pos, remaining, ASN_INTEGER, pdu.error_index);
    }
    // Remembered so that the list's placeholder header can be filled once every binding is
    // written.
    BYTE* list = pos;
    pos = ber_build_sequence(pos, remaining, ASN_SEQUENCE, 0);
    for (const var_bind& binding : pdu.variables)
    {
        // A NULL from the list header or from the previous binding ends the body here instead of
        // being passed to build_var_bind.
        if (pos == NULL)
            return NULL;
        pos = build_var_bind(pos, remaining, binding);
    }
    // Also covers an empty binding list, where the loop never tests pos.
    if (pos == NULL || !fill_length(list, pos))
        return NULL;
    return pos;
}

// The size test comes first, so std::equal never reads more than `length` entries of other.
bool same_identity(const std::vector<oid>& identity, const oid* other, std::size_t length)
{
    return identity.size() == length && std::equal(identity.begin(), identity.end(), other);
}

// Parses an identifier into a vector; NULL when it is not an OBJECT IDENTIFIER of at most MAX_OID_LEN.
const BYTE* parse_identity(const BYTE* pos, std::size_t& remaining, std::vector<oid>& identity)
{
    // The fixed buffer limits an identifier to MAX_OID_LEN sub-identifiers. count goes in as the
    // capacity and comes back as the number parsed.
    oid subids[MAX_OID_LEN];
    std::size_t count = MAX_OID_LEN;
    BYTE type = 0;
    pos = ber_parse_objid(pos, remaining, type, subids, count);
    // A well-formed element of another type is also rejected, so callers see NULL in both cases.
    if (pos == NULL || type != ASN_OBJECT_ID)
        return NULL;
    identity.assign(subids, subids + count);
    return pos;
}

// Reads a header of the expected tag and limits `remaining` to its content.
const BYTE* enter(const BYTE* pos, std::size_t& remaining, BYTE expected_tag)
{
    BYTE type = 0;
    std::size_t length = 0;
    // On success, content points at the first content byte and length holds the element's declared
    // content size.
    const BYTE* content = ber_parse_header(pos, remaining, type, length);
    if (content == NULL || type != expected_tag)
        return NULL;
    // From here on, remaining counts only this element's content, so later reads stay inside it
    // and the parent's following bytes are no longer counted.
    remaining = length;
    return content;
}

// Signed 64-bit difference, so a clock that is behind gives a negative value instead of wrapping.
// Example: later 5 and earlier 10 give -5, where DWORD subtraction would give 4294967291.
std::int64_t clock_difference(DWORD later, DWORD earlier)
{
    return std::int64_t{later} - std::int64_t{earlier};
}

} // namespace

// Writes a placeholder SEQUENCE header and the name, then the value encoded by binding.type, and
// finally fills in the header's length.
BYTE* build_var_bind(BYTE* pos, std::size_t& remaining, const var_bind& binding)
{
    BYTE* header = pos;
    pos = ber_build_sequence(pos, remaining, ASN_SEQUENCE, 0);
    pos = build_objid_vector(pos, remaining, binding.name);
    if (pos == NULL)
        return NULL;
    const std::size_t size = binding.value.size();
    switch (binding.type)
    {
    // Fixed-size types must hold exactly their accessor's size. A mismatch, such as an integer
    // stored in 2 bytes, becomes NULL, and the message is not built.
    case ASN_INTEGER:
        pos = size == sizeof(LONG) ? ber_build_int(pos, remaining, binding.type, binding.integer_value())
                                   : NULL;
        break;
    case ASN_BIT_STRING:
        pos = ber_build_bitstring(pos, remaining, binding.type, binding.value.data(), size);
        break;
    case ASN_OCTET_STRING:
    case SNMP_IPADDRESS:
    case SNMP_OPAQUE:
    case SNMP_NSAPADDRESS:
        pos = ber_build_string(pos, remaining, binding.type, binding.value.data(), size);
        break;
    case ASN_NULL:
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
        pos = ber_build_null(pos, remaining, binding.type);
        break;
    case ASN_OBJECT_ID:
    {
        // The stored bytes must be whole oid values; for example, 10 bytes with a 4-byte oid
        // cannot form sub-identifiers.
        if (size % sizeof(oid) != 0)
            return NULL;
        std::vector<oid> value = binding.objid_value();
        pos = ber_build_objid(pos, remaining, binding.type, value.data(), value.size());
        break;
    }
    case SNMP_COUNTER:
    case SNMP_GAUGE:
    case SNMP_TIMETICKS:
    case SNMP_UINTEGER32:
        pos = size == sizeof(DWORD)
                  ? ber_build_unsigned(pos, remaining, binding.type, binding.unsigned_value())
                  : NULL;
        break;
    case SNMP_COUNTER64:
        pos = size == sizeof(counter64)
                  ? ber_build_unsigned64(pos, remaining, binding.type, binding.counter64_value())
                  : NULL;
        break;
    // Throws instead of returning NULL, so NULL from this function means only a fit or encoding
    // failure.
    default:
        fail("wrong type");
    }
    if (pos == NULL || !fill_length(header, pos))
        return NULL;
    return pos;
}

// Parses inside a private count and sets the caller's remaining only after the whole binding has
// been read.
const BYTE* parse_var_bind(const BYTE* pos, std::size_t& remaining, var_bind& binding)
{
    // Working copy, so that remaining stays untouched when the binding fails.
    std::size_t left = remaining;
    const BYTE* content = enter(pos, left, ASN_SEQUENCE);
    if (content == NULL)
        return NULL;
    const BYTE* end = content + left;
    // Bytes of the enclosing list that follow this binding. Example: remaining 40 with a 2-byte
    // header and 12 content bytes leaves 26.
    std::size_t after_binding = remaining - static_cast<std::size_t>(end - pos);

    content = parse_identity(content, left, binding.name);
    // A name with nothing after it leaves no value tag to read.
    if (content == NULL || left < 1)
        return NULL;

    // The tag is only peeked at; the reader chosen by each case parses it again.
    BYTE tag = content[0];
    // The high-tag-number form is malformed here, not an unknown type.
    if ((tag & 0x1F) == 0x1F)
        return NULL;
    BYTE type = 0;
    switch (tag)
    {
    case ASN_INTEGER:
    {
        LONG number = 0;
        content = ber_parse_int(content, left, type, number);
        binding.set_integer(number);
        break;
    }
    case ASN_BIT_STRING:
    case ASN_OCTET_STRING:
    case SNMP_IPADDRESS:
    case SNMP_OPAQUE:
    case SNMP_NSAPADDRESS:
    {
        // The value cannot be longer than what is left of the binding.
        std::size_t length = left;
        // Sized to the largest value that fits. length goes in as that capacity and returns as the
        // bytes read, so the second resize trims the buffer, or empties it on failure.
        binding.value.resize(length);
        content = tag == ASN_BIT_STRING
                      ? ber_parse_bitstring(content, left, type, binding.value.data(), length)
                      : ber_parse_string(content, left, type, binding.value.data(), length);
        binding.value.resize(content != NULL ? length : 0);
        binding.type = tag;
        break;
    }
    case ASN_NULL:
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
        content = ber_parse_null(content, left, type);
        binding.set_null(tag);
        break;
    case ASN_OBJECT_ID:
    {
        oid subids[MAX_OID_LEN];
        std::size_t count = MAX_OID_LEN;
        content = ber_parse_objid(content, left, type, subids, count);
        // On failure a zero count stores an empty identifier; the NULL content below still rejects
        // the binding.
        binding.set_objid(subids, content != NULL ? count : 0);
        break;
    }
    case SNMP_COUNTER:
    case SNMP_GAUGE:
    case SNMP_TIMETICKS:
    case SNMP_UINTEGER32:
    {
        DWORD number = 0;
        content = ber_parse_unsigned(content, left, type, number);
        binding.set_unsigned(tag, number);
        break;
    }
    case SNMP_COUNTER64:
    {
        counter64 number;
        content = ber_parse_unsigned64(content, left, type, number);
        binding.set_counter64(number);
        break;
    }
    default:
        // An unknown tag throws, so parse_message abandons the whole message instead of returning
        // 1.
        throw_snmp_exception(SNMP_EXCEPTION_CODE, "bad type returned (%x)\n", tag);
    }
    // Nothing may follow the value inside the binding.
    if (content == NULL || left != 0)
        return NULL;
    // Only now does the caller's count move past the binding. end is the binding's last byte plus
    // one, as given by its header.
    remaining = after_binding;
    return end;
}

// Writes the outer SEQUENCE with a placeholder length, then the version and the community. Each
// writer failure throws here, unlike the PDU writers, which return NULL.
BYTE* build_community_header(BYTE* pos, std::size_t& remaining, const pdu_record& pdu)
{
    pos = ber_build_sequence(pos, remaining, ASN_SEQUENCE, 0);
    if (pos == NULL)
        fail("buildheader");
    pos = ber_build_int(pos, remaining, ASN_INTEGER, pdu.version);
    if (pos == NULL)
        fail("buildint");
    pos = ber_build_string(pos, remaining, ASN_OCTET_STRING, pdu.community.data(), pdu.community.size());
    if (pos == NULL)
        fail("buildstring");
    return pos;
}

// Takes the outer SEQUENCE's declared length as the new remaining and reads the version and
// community inside it. The version is read but not stored; parse_message sets pdu.version itself.
const BYTE* parse_community_header(const BYTE* pos, std::size_t& remaining, pdu_record& pdu)
{
    BYTE type = 0;
    std::size_t length = 0;
    const BYTE* content = ber_parse_header(pos, remaining, type, length);
    if (content == NULL)
        fail("bad header");
    if (type != ASN_SEQUENCE)
        fail("wrong auth header type");
    remaining = length;

    LONG version = 0;
    content = ber_parse_int(content, remaining, type, version);
    if (content == NULL || type != ASN_INTEGER)
        fail("bad parse of version");

    // The stack buffer caps an accepted community at MAX_COMMUNITY_LENGTH bytes. community_length
    // goes in as the capacity and returns the length read.
    BYTE community[MAX_COMMUNITY_LENGTH];
    std::size_t community_length = sizeof community;
    content = ber_parse_string(content, remaining, type, community, community_length);
    if (content == NULL || type != ASN_OCTET_STRING)
        fail("bad parse of community");
    pdu.community.assign(community, community + community_length);
    return content;
}

// Both parties are looked up with the lock object alive until return, since their entries are used
// throughout. The source's auth protocol decides whether the message is authenticated.
BYTE* build_party_header(BYTE* pos, std::size_t& remaining, const pdu_record& pdu, party_header_marks& marks)
{
    auto lock = lock_party_tables();
    party_entry* source = locked_party_find(pdu.source_party.data(), pdu.source_party.size());
    party_entry* destination = locked_party_find(pdu.destination_party.data(), pdu.destination_party.size());
    if (source == NULL || destination == NULL)
        return NULL;

    // Reset, so that complete_party_header never sees positions left over from an earlier message.
    marks = party_header_marks{};
    marks.authenticated = source->auth_protocol == SNMP_AUTH_MD5;
    // The clock stamped here is sent below as the source timestamp.
    if (marks.authenticated)
        source->clock = party_clock_now(*source);
    else if (destination->priv_protocol == SNMP_PRIV_DES)
        return NULL; // privacy cannot be sent without authentication

    // Every header start is recorded because all four lengths depend on the PDU, which is written
    // after this function returns.
    marks.outer = pos;
    if ((pos = ber_build_sequence(pos, remaining, TAG_PRIV_MSG, 0)) == NULL)
        fail("build_header2");
    if ((pos = build_objid_vector(pos, remaining, destination->identity)) == NULL)
        fail("build_objid");
    marks.private_data = pos;
    if ((pos = ber_build_sequence(pos, remaining, TAG_PRIV_DATA, 0)) == NULL)
        fail("build_header2");
    marks.auth_message = pos;
    if ((pos = ber_build_sequence(pos, remaining, TAG_AUTH_MSG, 0)) == NULL)
        fail("build_header2");

    if (marks.authenticated)
    {
        BYTE* info = pos;
        if ((pos = ber_build_sequence(pos, remaining, TAG_AUTH_INFO, 0)) == NULL)
            fail("build_header2");
        // The private key holds the digest's place until the digest is computed over the message.
        BYTE* digest_element = pos;
        if ((pos = ber_build_string(pos, remaining, ASN_OCTET_STRING, source->auth_private_key.data(),
                                    PARTY_KEY_LENGTH)) == NULL)
            fail("build_string");
        // Skips the OCTET STRING tag and its one-byte short-form length (16 is under 0x80) to
        // reach the 16 key bytes that complete_party_header overwrites.
        marks.digest = digest_element + 2;
        // Destination timestamp first, then source, which is the order parse_party_header reads
        // them.
        if ((pos = ber_build_unsigned(pos, remaining, SNMP_UINTEGER32, destination->clock)) == NULL)
            fail("build_unsigned_int");
        if ((pos = ber_build_unsigned(pos, remaining, SNMP_UINTEGER32, source->clock)) == NULL)
            fail("build_unsigned_int");
        if (!fill_length(info, pos))
            fail("build_header2");
    }
    else if ((pos = ber_build_string(pos, remaining, ASN_OCTET_STRING, NULL, 0)) == NULL)
    {
        fail("build_string");
    }

    // mgmtCom holds the destination, source and context identities, followed by the PDU.
    marks.management = pos;
    if ((pos = ber_build_sequence(pos, remaining, TAG_MGMT_COM, 0)) == NULL)
        fail("build_header2");
    if ((pos = build_objid_vector(pos, remaining, pdu.destination_party)) == NULL ||
        (pos = build_objid_vector(pos, remaining, pdu.source_party)) == NULL ||
        (pos = build_objid_vector(pos, remaining, pdu.context)) == NULL)
        fail("build_objid");
    return pos;
}

// Must run once the PDU ends at end. The digest comes last and covers everything from authMsg's
// header through end, with the key still in the digest field.
void complete_party_header(const party_header_marks& marks, BYTE* end)
{
    if (!fill_length(marks.outer, end) || !fill_length(marks.private_data, end) ||
        !fill_length(marks.auth_message, end) || !fill_length(marks.management, end))
        fail("build_header2");
    if (marks.authenticated)
    {
        if (marks.digest == NULL)
            fail("stuffing digest");
        BYTE digest[MD5_DIGEST_LENGTH];
        md5_digest(marks.auth_message, static_cast<std::size_t>(end - marks.auth_message), digest);
        // Overwrites the key in place, so the key bytes do not stay in the message.
        std::memcpy(marks.digest, digest, MD5_DIGEST_LENGTH);
    }
}

// Holds the table lock while party clocks are read and updated. Returns NULL to drop the message
// for an unknown party or context, or for an MD5 source without a digest. Malformed structure,
// late messages and digest mismatches throw.
const BYTE* parse_party_header(const BYTE* pos, std::size_t& remaining, pdu_record& pdu)
{
    auto lock = lock_party_tables();

    BYTE type = 0;
    std::size_t length = 0;
    const BYTE* content = ber_parse_header(pos, remaining, type, length);
    if (content == NULL)
        fail("bad header");
    if (type != TAG_PRIV_MSG)
        fail("wrong auth header type");
    // left tracks privMsg's content; the caller's remaining is set only at the end, on success.
    std::size_t left = length;

    std::vector<oid> private_destination;
    if ((content = parse_identity(content, left, private_destination)) == NULL)
        fail("bad parse of dstParty");
    // The outer destination is looked up first, and must later equal the destination inside
    // mgmtCom.
    party_entry* destination = locked_party_find(private_destination.data(), private_destination.size());
    if (destination == NULL)
        return NULL;

    if ((content = enter(content, left, TAG_PRIV_DATA)) == NULL)
        fail("bad parse of privData");
    // Position of authMsg's header, where the digest range starts; build_message digests from the
    // same point.
    const BYTE* auth_start = content;
    if ((content = enter(content, left, TAG_AUTH_MSG)) == NULL)
        fail("bad parse of snmpAuthMsg (DES decode probably failed!)");
    // End of authMsg's content, which reaches to the end of the PDU, so the digest also covers the
    // PDU.
    const BYTE* auth_end = content + left;

    // Authentication information: an OCTET STRING (none) or the MD5 digest with both timestamps.
    bool has_digest = false;
    const BYTE* digest = NULL;
    std::size_t digest_length = 0;
    DWORD destination_timestamp = 0;
    DWORD source_timestamp = 0;
    // A plain OCTET STRING means no authentication information; its content is skipped unread.
    if (left >= 1 && content[0] == ASN_OCTET_STRING)
    {
        std::size_t info_length = 0;
        content = ber_parse_header(content, left, type, info_length);
        if (content == NULL)
            fail("Bad format for authData");
        content += info_length;
        left -= info_length;
    }
    else if (left >= 1 && content[0] == TAG_AUTH_INFO)
    {
        std::size_t info_left = left;
        const BYTE* info = enter(content, info_left, TAG_AUTH_INFO);
        if (info == NULL)
            fail("Bad format for authData");
        const BYTE* info_end = info + info_left;
        // left moves past the whole authInfo element, whatever the inner reads consume.
        left -= static_cast<std::size_t>(info_end - content);

        std::size_t digest_left = info_left;
        digest = ber_parse_header(info, digest_left, type, digest_length);
        // A digest longer than 16 bytes is rejected here; a shorter one is checked against 16 only
        // when the source uses MD5.
        if (digest == NULL || type != ASN_OCTET_STRING || digest_length > MD5_DIGEST_LENGTH)
            fail("Digest");
        // Skips the digest without copying it; digest still points into the datagram for the
        // comparison below.
        info = digest + digest_length;
        info_left = digest_left - digest_length;
        if ((info = ber_parse_unsigned(info, info_left, type, destination_timestamp)) == NULL ||
            type != SNMP_UINTEGER32)
            fail("DstTimeStamp");
        if ((info = ber_parse_unsigned(info, info_left, type, source_timestamp)) == NULL ||
            type != SNMP_UINTEGER32)
            fail("SrcTimeStamp");
        has_digest = true;
        content = info_end;
    }
    else
    {
        fail("Bad format for authData");
    }

    if ((content = enter(content, left, TAG_MGMT_COM)) == NULL)
        fail("bad parse of snmpMgmtCom");
    if ((content = parse_identity(content, left, pdu.destination_party)) == NULL)
        fail("bad parse of dstParty");
    if ((content = parse_identity(content, left, pdu.source_party)) == NULL)
        fail("bad parse of srcParty");
    if ((content = parse_identity(content, left, pdu.context)) == NULL)
        fail("bad parse of context");

    // Differing outer and inner destinations throw instead of returning NULL.
    if (!same_identity(pdu.destination_party, private_destination.data(), private_destination.size()))
        fail("Mismatch of destination parties\n");

    party_entry* source = locked_party_find(pdu.source_party.data(), pdu.source_party.size());
    if (source == NULL || locked_context_find(pdu.context.data(), pdu.context.size()) == NULL)
        return NULL;
    pdu.version = SNMP_VERSION_2;

    // Both clocks are refreshed first, so the lateness test compares against the current time.
    if (source->auth_protocol == SNMP_AUTH_MD5)
    {
        if (!has_digest)
            return NULL;
        source->clock = party_clock_now(*source);
        destination->clock = party_clock_now(*destination);
        // The 64-bit sum cannot wrap. Example: lifetime 150 and timestamp 1000 against a clock of
        // 1200 give 1150 < 1200, so the message is late.
        if (std::int64_t{source->lifetime} + source_timestamp < std::int64_t{source->clock})
            fail("Late message");
        if (digest_length != MD5_DIGEST_LENGTH)
            fail("unauthentic");

        // The digest covers the authenticated message with the source's private key in the digest field.
        std::vector<BYTE> message(auth_start, auth_end);
        // digest - auth_start is the digest's offset within the copy. The received bytes there are
        // replaced by the key, as the sender's buffer held the key when it was digested.
        std::memcpy(message.data() + (digest - auth_start), source->auth_private_key.data(),
                    PARTY_KEY_LENGTH);
        BYTE computed[MD5_DIGEST_LENGTH];
        md5_digest(message.data(), message.size(), computed);
        if (std::memcmp(computed, digest, MD5_DIGEST_LENGTH) != 0)
            fail("unauthentic");

        // Clocks only move forward: a timestamp ahead of the local clock is adopted, and one
        // behind it is ignored.
        if (clock_difference(source_timestamp, source->clock) > 0)
            party_set_clock(*source, source_timestamp);
        if (clock_difference(destination_timestamp, destination->clock) > 0)
            party_set_clock(*destination, destination_timestamp);
    }
    else if (destination->priv_protocol == SNMP_PRIV_DES)
    {
        fail("noAuth and desPriv");
    }

    // remaining now counts what is left of mgmtCom after the three identities, which is the PDU.
    remaining = left;
    return content;
}

// Both forms write the PDU as the command tag followed by build_pdu_body; they differ in how the
// PDU header is finished.
int build_message(const session_settings* session, const pdu_record& pdu, BYTE* buffer, std::size_t& length)
{
    (void)session;
    std::size_t remaining = length;
    BYTE* pos = buffer;
    const BYTE command = static_cast<BYTE>(pdu.command);

    if (pdu.version == SNMP_VERSION_1)
    {
        BYTE* wrapper = pos;
        pos = build_community_header(pos, remaining, pdu);
        // The PDU is written after a 4-byte header and moved back once its minimal header is known.
        BYTE* pdu_start = pos;
        pos = ber_build_sequence(pos, remaining, command, 0);
        BYTE* content = pos;
        pos = build_pdu_body(pos, remaining, pdu);
        if (pos == NULL)
            return -1;
        std::size_t content_length = static_cast<std::size_t>(pos - content);
        // Smallest BER header for the content. Example: 100 bytes take 2 (tag, length), 200 take 3
        // (tag, 0x81, 200) and 300 take 4 (tag, 0x82, two length bytes).
        std::size_t header_size = content_length < 0x80 ? 2 : (content_length < 0x100 ? 3 : 4);
        // memmove is needed because the source and destination ranges overlap when the content
        // slides back.
        std::memmove(pdu_start + header_size, content, content_length);
        std::size_t header_room = header_size;
        if (ber_build_header(pdu_start, header_room, command, content_length) == NULL)
            return -1;
        pos = pdu_start + header_size + content_length;
        // Only the outer SEQUENCE keeps its 4-byte header; its length is measured to the new end
        // after the PDU moved.
        if (!fill_length(wrapper, pos))
            return -1;
    }
    else if (pdu.version == SNMP_VERSION_2)
    {
        party_header_marks marks;
        pos = build_party_header(pos, remaining, pdu, marks);
        if (pos == NULL)
            return -1;
        // The SNMPv2 PDU keeps its placeholder header. complete_party_header then fills the
        // wrapper lengths and the digest over the final bytes.
        BYTE* pdu_start = pos;
        pos = ber_build_sequence(pos, remaining, command, 0);
        pos = build_pdu_body(pos, remaining, pdu);
        if (pos == NULL || !fill_length(pdu_start, pos))
            return -1;
        complete_party_header(marks, pos);
    }
    else
    {
        return -1;
    }
    // Reports the bytes written. On any -1 the caller's length is left at the buffer size.
    length = static_cast<std::size_t>(pos - buffer);
    return 0;
}

// Returns 1 to drop the message and 0 when pdu was filled. The first byte alone selects the
// wrapper, and a session, when one is given, must expect that version.
int parse_message(const session_settings* session, pdu_record& pdu, const BYTE* data, std::size_t length)
{
    if (data == NULL || length < 1)
        return 1;
    std::size_t remaining = length;
    const BYTE* pos = data;

    if (data[0] == ASN_SEQUENCE)
    {
        if (session != NULL && session->version != SNMP_VERSION_1)
            return 1;
        pos = parse_community_header(pos, remaining, pdu);
        pdu.version = SNMP_VERSION_1;
        // The authenticator can reject the community by returning NULL; otherwise its returned
        // position and the updated remaining lead to the PDU.
        if (session != NULL && session->authenticator != NULL)
        {
            pos = session->authenticator(pos, remaining, pdu.community.data(), pdu.community.size());
            if (pos == NULL)
                return 1;
        }
    }
    else if (data[0] == TAG_PRIV_MSG)
    {
        if (session != NULL && session->version != SNMP_VERSION_2)
            return 1;
        pos = parse_party_header(pos, remaining, pdu);
        if (pos == NULL)
            return 1;
    }
    else
    {
        fail("unknown auth header type");
    }

    BYTE type = 0;
    std::size_t pdu_length = 0;
    pos = ber_parse_header(pos, remaining, type, pdu_length);
    if (pos == NULL)
        return 1;
    // The tag becomes the command, and the PDU's declared length now bounds its fields and
    // bindings.
    pdu.command = type;
    remaining = pdu_length;

    if (pdu.command == SNMP_MSG_TRAP)
    {
        if ((pos = parse_identity(pos, remaining, pdu.enterprise)) == NULL)
            return 1;
        BYTE address[4];
        std::size_t address_length = sizeof address;
        pos = ber_parse_string(pos, remaining, type, address, address_length);
        // The agent address must be exactly 4 bytes; any other length drops the message.
        if (pos == NULL || address_length != sizeof address)
            return 1;
        pdu.agent_address.sin_family = AF_INET;
        std::memcpy(&pdu.agent_address.sin_addr.s_addr, address, sizeof address);
        LONG generic = 0;
        LONG specific = 0;
        if ((pos = ber_parse_int(pos, remaining, type, generic)) == NULL ||
            (pos = ber_parse_int(pos, remaining, type, specific)) == NULL ||
            (pos = ber_parse_unsigned(pos, remaining, type, pdu.timestamp)) == NULL)
            return 1;
        pdu.generic_trap = generic;
        pdu.specific_trap = specific;
    }
    else
    {
        if ((pos = ber_parse_int(pos, remaining, type, pdu.request_id)) == NULL ||
            (pos = ber_parse_int(pos, remaining, type, pdu.error_status)) == NULL ||
            (pos = ber_parse_int(pos, remaining, type, pdu.error_index)) == NULL)
            return 1;
    }

    // Enters the binding list so that remaining counts only its content; the loop ends once every
    // byte is consumed.
    if ((pos = enter(pos, remaining, ASN_SEQUENCE)) == NULL)
        return 1;
    while (remaining > 0)
    {
        // A binding is moved into the PDU only after it has parsed completely.
        var_bind binding = acquire_var_bind();
        pos = parse_var_bind(pos, remaining, binding);
        if (pos == NULL)
            return 1;
        pdu.variables.push_back(std::move(binding));
    }
    return 0;
}
