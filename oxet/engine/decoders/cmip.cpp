// A management PDU of the router family's CMIP variant walked along its PDU
// syntax (CMIP), with the CMIP names of context and application elements. The
// BER walk itself is the ASN.1 decoder's (asn1.cpp).
#include "oxet/engine/decoders/asn1.h"
#include "oxet/engine/decoders/asn1_syntax.h"
#include "oxet/engine/decoders/decoder.h"

#include <cstdint>
#include <iterator>

namespace asn1
{
namespace
{
// Level of every CMIP entry.
constexpr std::uint16_t LEVEL_CMIP = 7005;

// ---- Naming syntax ------------------------------------------------------------------------------

constexpr asn1_context_name_t CMIP_RESULT_NAMES[] = {
    {"Attribute", 0, asn1_print_integer, 0, nullptr},
    {"Common Group", 1, asn1_print_integer, 0, nullptr},
    {"Entity Group", 2, asn1_print_integer, 0, nullptr},
};
// Nested under "event arguments" [7] in the invoke names, by context tags 0-2.
constexpr asn1_context_name_t CMIP_EVENT_ARGUMENT_NAMES[] = {
    {"event UID", 0, asn1_print_constructed, 0, nullptr},
    {"stream UID", 1, asn1_print_constructed, 0, nullptr},
    {"event argument", 2, asn1_print_constructed, 0, nullptr},
};
// Names inside an invoke-PDU, by context tag: entity class [0] through event arguments [7], whose
// own elements take the names above.
constexpr asn1_context_name_t CMIP_INVOKE_NAMES[] = {
    {"entity class", 0, asn1_print_entity_class, 0, nullptr},
    {"entity instance", 3, asn1_print_constructed, 0, nullptr},
    {"event type", 6, asn1_print_constructed, 0, nullptr},
    {"event arguments", 7, asn1_print_constructed, std::size(CMIP_EVENT_ARGUMENT_NAMES),
     CMIP_EVENT_ARGUMENT_NAMES},
};
// The same for a result-PDU. Here entity class goes through asn1_print_oid_from_root, not
// asn1_print_entity_class, and result [6] uses the result names.
constexpr asn1_context_name_t CMIP_RESULT_PDU_NAMES[] = {
    {"entity class", 0, asn1_print_oid_from_root, 0, nullptr},
    {"entity instance", 3, asn1_print_constructed, 0, nullptr},
    {"result", 6, asn1_print_constructed, std::size(CMIP_RESULT_NAMES), CMIP_RESULT_NAMES},
};
// An error-PDU reuses the result names for its error argument [6].
constexpr asn1_context_name_t CMIP_ERROR_PDU_NAMES[] = {
    {"entity class", 0, asn1_print_oid_from_root, 0, nullptr},
    {"entity instance", 3, asn1_print_constructed, 0, nullptr},
    {"error argument", 6, asn1_print_constructed, std::size(CMIP_RESULT_NAMES), CMIP_RESULT_NAMES},
};
// Top level: PDU tags 1-4, the same numbers cmip_pdu_chain chooses on.
constexpr asn1_context_name_t CMIP_CONTEXT_NAMES[] = {
    {"invoke-PDU", 1, asn1_print_constructed, std::size(CMIP_INVOKE_NAMES), CMIP_INVOKE_NAMES},
    {"result-PDU", 2, asn1_print_constructed, std::size(CMIP_RESULT_PDU_NAMES), CMIP_RESULT_PDU_NAMES},
    {"error-PDU", 3, asn1_print_constructed, std::size(CMIP_ERROR_PDU_NAMES), CMIP_ERROR_PDU_NAMES},
    {"reject-PDU", 4, asn1_print_constructed, 0, nullptr},
};
// Maps application-class tags to names and printers. The chains below use tag 17 for Time and 28
// for UID, printed by asn1_print_time64 and asn1_print_uid.
constexpr asn1_application_name_t CMIP_APPLICATION_NAMES[] = {
    {"Octet", 4, asn1_print_integer},
    {"CharacterAbsoluteTime", 16, asn1_print_octets},
    {"BinaryAbsoluteTime", 17, asn1_print_time64},
    {"CharacterRelativeTime", 18, asn1_print_octets},
    {"BinaryRelativeTime", 19, asn1_print_octets},
    {"Latin1String", 20, asn1_print_octets},
    {"SimpleName", 26, asn1_print_simple_name},
    {"FullName", 27, asn1_print_octets},
    {"UID", 28, asn1_print_uid},
    {"Known", 29, asn1_print_nothing},
    {"EntityName", 30, asn1_print_oid_from_root},
    {"LocalEntityName", 31, asn1_print_entity_class},
    {"Default", 32, asn1_print_nothing},
    {"VersionNumber", 33, asn1_print_octets},
    {"ID", 34, asn1_print_id6},
    {"DTEAddress", 35, asn1_print_octets},
    {"FileSpec", 36, asn1_print_octets},
    {"NSAPAddress", 37, asn1_print_octets},
    {"NetworkEntityTitle", 38, asn1_print_octets},
    {"AreaAddress", 39, asn1_print_octets},
    {"Counter16", 40, asn1_print_integer},
    {"Counter32", 41, asn1_print_integer},
    {"Counter64", 42, asn1_print_integer},
    {"AddressPrefix", 43, asn1_print_bit_string},
    {"TowerSet", 44, asn1_print_constructed},
    {"EndUserSpecification", 45, asn1_print_octets},
    {"TransportSelector", 46, asn1_print_octets},
    {"Phase4Name", 47, asn1_print_octets},
    {"Phase4Address", 48, asn1_print_integer},
    {"Implementation", 49, asn1_print_constructed},
    {"VersionEditNumber", 50, asn1_print_constructed},
    {"ComponentName", 51, asn1_print_octets},
    {"DNSTimestamp", 52, asn1_print_octets},
    {"EntityClass", 53, asn1_print_oid_from_root},
    {"HexString", 54, asn1_print_bit_string},
    {"RangeOfBaseType", 60, asn1_print_constructed},
    {"ClassEvent", 61, asn1_print_constructed},
    {"InstanceEvent", 62, asn1_print_constructed},
    {"EnetProtocol", 66, asn1_print_id2},
    {"ieee802Snap", 67, asn1_print_id5},
    {"IpAddress", 81, asn1_print_ip_address},
};
} // namespace

// Pairs the two name tables, each with a count taken from its array.
constexpr asn1_syntax_t cmip_syntax = {std::size(CMIP_CONTEXT_NAMES), CMIP_CONTEXT_NAMES,
                                       std::size(CMIP_APPLICATION_NAMES), CMIP_APPLICATION_NAMES};

namespace
{
// ---- CMIP PDU chains ----------------------------------------------------------------------------

// Filter: an operator holding an attribute choice and the values that follow it.
constexpr syntax_node_t FILTER_VALUE = Item(KIND_CMIP_ELEMENT, "Value", ANY, ANY, nullptr, true);
// Each attribute choice holds an INTEGER; the value after it is any CMIP element and may be
// absent.
constexpr syntax_choice_t FILTER_ATTRIBUTES[] = {
    {0, "Single", VALUE_INTEGER, &FILTER_VALUE},
    {1, "Group", VALUE_INTEGER, &FILTER_VALUE},
    {2, "Entity group", VALUE_INTEGER, &FILTER_VALUE},
};
// Context-specific primitive (0x80) of any tag number, matched against 0-2 for Single, Group or
// Entity group.
constexpr syntax_node_t FILTER_ATTRIBUTE = Choice("Attribute", 0x80, ANY, FILTER_ATTRIBUTES, nullptr);
constexpr syntax_choice_t FILTER_OPERATORS[] = {
    {0, "EQL", VALUE_CONSTRUCTED, &FILTER_ATTRIBUTE},
    {1, "GEQ", VALUE_CONSTRUCTED, &FILTER_ATTRIBUTE},
    {2, "LEQ", VALUE_CONSTRUCTED, &FILTER_ATTRIBUTE},
};
// Entry point of every filter: a context-specific constructed element (0xA0) whose entries 0, 1
// and 2 are EQL, GEQ and LEQ, each wrapping one attribute.
constexpr syntax_node_t FILTER_CHAIN = Choice("Operator", 0xA0, ANY, FILTER_OPERATORS, nullptr);

// The 27 error codes, by name only and with what follows each in an error PDU.
#define CMIP_ERROR_CODES(X)                                                                                  \
    X(1, "NoSuchEntity")                                                                                     \
    X(2, "AccessDenied")                                                                                     \
    X(3, "syncNotSupported")                                                                                 \
    X(4, "InvalidEntityFilter")                                                                              \
    X(5, "nosuchAttributeId")                                                                                \
    X(6, "invalidAttributeValue")                                                                            \
    X(7, "GetListError")                                                                                     \
    X(8, "ModifyListError")                                                                                  \
    X(9, "NoSuchAction")                                                                                     \
    X(10, "ProcessingFailure")                                                                               \
    X(11, "duplicateManagedObjInst")                                                                         \
    X(12, "nosuchReferenceObject")                                                                           \
    X(13, "InsufficientResources")                                                                           \
    X(14, "noSuchEventType")                                                                                 \
    X(15, "InvalidArgumentValue")                                                                            \
    X(32, "DirectiveNotSupported")                                                                           \
    X(33, "EntityClassNotSupported")                                                                         \
    X(34, "InvalidUseOfWildcard")                                                                            \
    X(35, "NoSuchArgument")                                                                                  \
    X(36, "ConstraintViolation")                                                                             \
    X(37, "writeOnlyAttribute")                                                                              \
    X(38, "readOnlyAttribute")                                                                               \
    X(39, "duplicateAttribute")                                                                              \
    X(40, "DuplicateArgument")                                                                               \
    X(41, "invalidOperator")                                                                                 \
    X(42, "RequiredArgumentOmitted")                                                                         \
    X(43, "FilterInvalidForAction")

// First use of the list: the codes alone, with nothing after them.
#define CODE_ONLY(value, name) {value, name, VALUE_NOTHING, nullptr},
constexpr syntax_choice_t CODE_NAMES[] = {CMIP_ERROR_CODES(CODE_ONLY)};
#undef CODE_ONLY
// Universal INTEGER (class 0x00, tag 2) whose value picks the name. It is used where the code ends
// the chain.
constexpr syntax_node_t CODE_WITHOUT_PARAMETERS = Choice("Code", 0x00, 2, CODE_NAMES, nullptr);

// A negated filter: the filter, then what the node that holds it continues with.
constexpr syntax_node_t NEGATED_FILTER_CODE =
    Sequence("Filter", 0xA0, 7, &FILTER_CHAIN, &CODE_WITHOUT_PARAMETERS);

// Error parameters.
constexpr syntax_node_t ACTION_RESPONSE_CODE = Item(KIND_INTEGER, "Code", 0x80, 0, nullptr, true);
// Action response [6] wraps an optional context [0] INTEGER code.
constexpr syntax_node_t ACTION_RESPONSE =
    Sequence("Action response", 0xA0, 6, &ACTION_RESPONSE_CODE, nullptr, true);
// Optional filter [7], followed by the optional action response.
constexpr syntax_node_t ERROR_FILTER = Sequence("Filter", 0xA0, 7, &FILTER_CHAIN, &ACTION_RESPONSE, true);
// Optional Negate [10] holds a filter and then a code; the error filter comes after it.
constexpr syntax_node_t ERROR_NEGATE =
    Sequence("Negate", 0xA0, 10, &NEGATED_FILTER_CODE, &ERROR_FILTER, true);
// Application tag 17, the BinaryAbsoluteTime tag, after the UID; both may be absent.
constexpr syntax_node_t ERROR_TIME = Item(KIND_TIME, "Time", 0x40, 17, &ERROR_NEGATE, true);
constexpr syntax_node_t ERROR_UID = Item(KIND_UID, "UID", 0x40, 28, &ERROR_TIME, true);
// Entity instance [3] is constructed and has no trailing true, like entity class [0] before it.
constexpr syntax_node_t ERROR_INSTANCE = Item(KIND_VALUES, "Entity Instance", 0xA0, 3, &ERROR_UID);
constexpr syntax_node_t ERROR_CLASS = Item(KIND_ENTITY_CLASS, "Entity Class", 0x80, 0, &ERROR_INSTANCE);
// Error parameters: a universal SEQUENCE (constructed 0x20, tag 16) of class, instance, UID, time,
// negate, filter and action response, in that order.
constexpr syntax_node_t ERROR_PARAMETERS = Sequence("Error parameters", 0x20, 16, &ERROR_CLASS, nullptr);

// Filter error parameters: the filter is required and the code follows it.
constexpr syntax_node_t FILTER_ERROR_FILTER =
    Sequence("Filter", 0xA0, 7, &FILTER_CHAIN, &CODE_WITHOUT_PARAMETERS);
// Same as the general error chain up to Negate, then the required filter in place of filter and
// action response.
constexpr syntax_node_t FILTER_ERROR_NEGATE =
    Sequence("Negate", 0xA0, 10, &NEGATED_FILTER_CODE, &FILTER_ERROR_FILTER, true);
constexpr syntax_node_t FILTER_ERROR_TIME = Item(KIND_TIME, "Time", 0x40, 17, &FILTER_ERROR_NEGATE, true);
constexpr syntax_node_t FILTER_ERROR_UID = Item(KIND_UID, "UID", 0x40, 28, &FILTER_ERROR_TIME, true);
constexpr syntax_node_t FILTER_ERROR_INSTANCE =
    Item(KIND_VALUES, "Entity Instance", 0xA0, 3, &FILTER_ERROR_UID);
constexpr syntax_node_t FILTER_ERROR_CLASS =
    Item(KIND_ENTITY_CLASS, "Entity Class", 0x80, 0, &FILTER_ERROR_INSTANCE);
constexpr syntax_node_t FILTER_ERROR_PARAMETERS =
    Sequence("Error parameters", 0x20, 16, &FILTER_ERROR_CLASS, nullptr);

// The error code chain.
constexpr syntax_node_t ACCESS_PARAMETER = Item(KIND_LABEL, "Parameter", 0x00, 5, nullptr);
// Picks what follows each error code. Code 2 (AccessDenied) gets a universal NULL (tag 5), code 4
// (InvalidEntityFilter) gets the filter error parameters, and every other code, such as 7
// (GetListError), gets the general error parameters.
constexpr const syntax_node_t* ErrorContinuation(std::int32_t code)
{
    return code == 2 ? &ACCESS_PARAMETER : code == 4 ? &FILTER_ERROR_PARAMETERS : &ERROR_PARAMETERS;
}
// Second use of the list: each code paired with the continuation ErrorContinuation gives it,
// worked out at compile time.
#define CODE_AND_PARAMETERS(value, name) {value, name, VALUE_NOTHING, ErrorContinuation(value)},
constexpr syntax_choice_t ERROR_CODES[] = {CMIP_ERROR_CODES(CODE_AND_PARAMETERS)};
#undef CODE_AND_PARAMETERS
#undef CMIP_ERROR_CODES
// The INTEGER code's value selects one of the 27 entries.
constexpr syntax_node_t ERROR_CODE_CHAIN = Choice("Code", 0x00, 2, ERROR_CODES, nullptr);

// The linked result chain.
constexpr syntax_node_t LINKED_ACTION_RESULT =
    Item(KIND_CMIP_ELEMENT, "Action result", 0x80, 6, nullptr, true);
// Entity class [11] and action result [6] close the chain; both may be absent.
constexpr syntax_node_t LINKED_RESULT_CLASS =
    Item(KIND_CMIP_ELEMENT, "Entity Class", 0x80, 11, &LINKED_ACTION_RESULT, true);
constexpr syntax_node_t LINKED_TIME = Item(KIND_TIME, "Time", 0x40, 17, &LINKED_RESULT_CLASS, true);
constexpr syntax_node_t LINKED_UID = Item(KIND_UID, "UID", 0x40, 28, &LINKED_TIME, true);
constexpr syntax_node_t LINKED_INSTANCE = Item(KIND_VALUES, "Entity Instance", 0xA0, 3, &LINKED_UID);
// Linked result: class [0], instance [3], optional UID and time, then the two elements above. The
// result-PDU's Response reuses it.
constexpr syntax_node_t LINKED_RESULT_CHAIN =
    Item(KIND_ENTITY_CLASS, "Entity Class", 0x80, 0, &LINKED_INSTANCE);

// Reply type.
constexpr syntax_choice_t REPLY_TYPES[] = {
    {0, "error", VALUE_CONSTRUCTED, &ERROR_CODE_CHAIN},
    {3, "linked get result", VALUE_CONSTRUCTED, &LINKED_RESULT_CHAIN},
    {5, "linked set result", VALUE_CONSTRUCTED, nullptr},
    {7, "linked action result", VALUE_CONSTRUCTED, nullptr},
    {16, "linked action result", VALUE_CONSTRUCTED, nullptr},
    {17, "linked remove result", VALUE_CONSTRUCTED, nullptr},
};
// Only error and linked get result go further; the other reply types end the chain.
constexpr syntax_node_t REPLY_TYPE = Choice("Reply type", 0xA0, ANY, REPLY_TYPES, nullptr);

// Event data.
constexpr syntax_node_t EVENT_ARGS = Item(KIND_CMIP_ELEMENT, "Args", ANY, ANY, nullptr);
// Optional [2] constructed element holding any CMIP element.
constexpr syntax_node_t EVENT_ARGS_SEQUENCE = Sequence("Args sequence", 0xA0, 2, &EVENT_ARGS, nullptr, true);
constexpr syntax_node_t STREAM_UID = Item(KIND_UID, "StreamUID", 0x40, 28, nullptr);
// [1] holds the stream UID and is followed by the args sequence.
constexpr syntax_node_t STREAM_UID_SEQUENCE =
    Sequence("StreamUID sequence", 0xA0, 1, &STREAM_UID, &EVENT_ARGS_SEQUENCE);
constexpr syntax_node_t EVENT_UID = Item(KIND_UID, "EventUID", 0x40, 28, nullptr);
// [0] holds the event UID; this chain is the content of the info sequence.
constexpr syntax_node_t EVENT_UID_SEQUENCE =
    Sequence("EventUID sequence", 0xA0, 0, &EVENT_UID, &STREAM_UID_SEQUENCE);
// Universal SEQUENCE inside Info [7].
constexpr syntax_node_t INFO_SEQUENCE = Sequence("Info sequence", 0x20, 16, &EVENT_UID_SEQUENCE, nullptr);
constexpr syntax_node_t EVENT_INFO = Sequence("Info", 0xA0, 7, &INFO_SEQUENCE, nullptr, true);
constexpr syntax_node_t EVENT_TYPE_VALUE = Item(KIND_INTEGER, "Type value", 0x00, 2, nullptr);
// Type [6] holds a universal INTEGER and is followed by the optional Info.
constexpr syntax_node_t EVENT_TYPE = Sequence("Type", 0xA0, 6, &EVENT_TYPE_VALUE, &EVENT_INFO);
constexpr syntax_node_t EVENT_TIME = Item(KIND_TIME, "Time", 0x40, 17, &EVENT_TYPE, true);
constexpr syntax_node_t EVENT_UID_ITEM = Item(KIND_UID, "UID", 0x40, 28, &EVENT_TIME, true);
constexpr syntax_node_t EVENT_INSTANCE = Item(KIND_VALUES, "Entity Instance", 0xA0, 3, &EVENT_UID_ITEM);
constexpr syntax_node_t EVENT_CLASS = Item(KIND_ENTITY_CLASS, "Entity Class", 0x80, 0, &EVENT_INSTANCE);
// Event report data: a SEQUENCE of class, instance, optional UID and time, type, and optional
// info.
constexpr syntax_node_t EVENT_DATA = Sequence("Event data", 0x20, 16, &EVENT_CLASS, nullptr);

// Get parameters.
constexpr syntax_node_t REQUESTED_ENTITY_GROUP = Item(KIND_INTEGER, "Entity group", 0x80, 2, nullptr, true);
// Values of the attribute-group INTEGER [1], from 0 All to 4 Characteristics.
constexpr syntax_choice_t ATTRIBUTE_GROUPS[] = {
    {0, "All", VALUE_NOTHING, nullptr},
    {1, "Identifiers", VALUE_NOTHING, nullptr},
    {2, "Status", VALUE_NOTHING, nullptr},
    {3, "Counters", VALUE_NOTHING, nullptr},
    {4, "Characteristics", VALUE_NOTHING, nullptr},
};
constexpr syntax_node_t REQUESTED_GROUP =
    Choice("Attribute group", 0x80, 1, ATTRIBUTE_GROUPS, &REQUESTED_ENTITY_GROUP, true);
constexpr syntax_node_t REQUESTED_SINGLE =
    Item(KIND_INTEGER, "Single attribute", 0x80, 0, &REQUESTED_GROUP, true);
// Optional Requested attributes [11], holding optional single [0], group [1] and entity group [2],
// in that order.
constexpr syntax_node_t REQUESTED_ATTRIBUTES =
    Sequence("Requested attributes", 0xA0, 11, &REQUESTED_SINGLE, nullptr, true);
// Plain filter, followed by the requested attributes.
constexpr syntax_node_t GET_FILTER = Sequence("Filter", 0xA0, 7, &FILTER_CHAIN, &REQUESTED_ATTRIBUTES, true);
// The filter inside Negate also continues with the requested attributes, inside the Negate
// element.
constexpr syntax_node_t GET_NEGATED_FILTER =
    Sequence("Filter", 0xA0, 7, &FILTER_CHAIN, &REQUESTED_ATTRIBUTES);
constexpr syntax_node_t GET_NEGATE = Sequence("Negate", 0xA0, 10, &GET_NEGATED_FILTER, &GET_FILTER, true);
constexpr syntax_node_t GET_UID = Item(KIND_UID, "UID", 0x40, 28, &GET_NEGATE, true);
constexpr syntax_node_t GET_INSTANCE = Item(KIND_VALUES, "Entity Instance", 0xA0, 3, &GET_UID);
constexpr syntax_node_t GET_CLASS = Item(KIND_ENTITY_CLASS, "Entity Class", 0x80, 0, &GET_INSTANCE);
// Get parameters: a SEQUENCE of class, instance, optional UID, negate and filter, then requested
// attributes. It has no time element.
constexpr syntax_node_t GET_PARAMETERS = Sequence("Get parameters", 0x20, 16, &GET_CLASS, nullptr);

// Action data.
constexpr syntax_node_t ACTION_PARAMETERS_ELEMENT =
    Item(KIND_CMIP_ELEMENT, "Action parameters", 0x20, 16, nullptr);
// Action parameters [12] wraps a universal SEQUENCE element; the required action type [11] comes
// before it.
constexpr syntax_node_t ACTION_PARAMETERS =
    Sequence("Action parameters", 0xA0, 12, &ACTION_PARAMETERS_ELEMENT, nullptr);
constexpr syntax_node_t ACTION_TYPE = Item(KIND_INTEGER, "Action type", 0x80, 11, &ACTION_PARAMETERS);
constexpr syntax_node_t ACTION_FILTER = Sequence("Filter", 0xA0, 7, &FILTER_CHAIN, &ACTION_TYPE, true);
constexpr syntax_node_t ACTION_NEGATED_FILTER = Sequence("Filter", 0xA0, 7, &FILTER_CHAIN, &ACTION_TYPE);
constexpr syntax_node_t ACTION_NEGATE =
    Sequence("Negate", 0xA0, 10, &ACTION_NEGATED_FILTER, &ACTION_FILTER, true);
constexpr syntax_node_t ACTION_INSTANCE = Item(KIND_VALUES, "Entity Instance", 0xA0, 3, &ACTION_NEGATE);
constexpr syntax_node_t ACTION_CLASS = Item(KIND_ENTITY_CLASS, "Entity Class", 0x80, 0, &ACTION_INSTANCE);
// Action data: class, instance, optional negate and filter, then type and parameters. It has no
// UID or time.
constexpr syntax_node_t ACTION_DATA = Sequence("Action data", 0x20, 16, &ACTION_CLASS, nullptr);

// Invoke chain.
constexpr syntax_choice_t INVOKE_OPERATIONS[] = {
    {0, "Event Report", VALUE_NOTHING, &EVENT_DATA}, {2, "Linked Reply", VALUE_NOTHING, &REPLY_TYPE},
    {3, "Get", VALUE_NOTHING, &GET_PARAMETERS},      {5, "Set", VALUE_NOTHING, nullptr},
    {7, "Action", VALUE_NOTHING, &ACTION_DATA},      {16, "Add", VALUE_NOTHING, nullptr},
    {17, "Remove", VALUE_NOTHING, nullptr},
};
// Operation code, a universal INTEGER. Values 0, 2, 3 and 7 continue with their data; Set, Add and
// Remove end the chain.
constexpr syntax_node_t INVOKE_OPERATION = Choice("Operation", 0x00, 2, INVOKE_OPERATIONS, nullptr);
constexpr syntax_node_t LINKED_INVOKE_ID =
    Item(KIND_INTEGER, "Linked Invoke ID", 0x80, 0, &INVOKE_OPERATION, true);
// Invoke-PDU: Invoke ID (universal INTEGER), optional linked invoke ID [0], then the operation.
constexpr syntax_node_t INVOKE_CHAIN = Item(KIND_UNIVERSAL, "Invoke ID", 0x00, 2, &LINKED_INVOKE_ID);

// Result chain.
constexpr syntax_node_t RESPONSE = Sequence("Response", 0x20, 16, &LINKED_RESULT_CHAIN, nullptr);
// Optional universal NULL (tag 5) before the response SEQUENCE.
constexpr syntax_node_t RESPONSE_DATA = Item(KIND_LABEL, "Response data", 0x00, 5, &RESPONSE, true);
// Only Get and Action results continue, to the response data.
constexpr syntax_choice_t RESULT_OPERATIONS[] = {
    {0, "Event Report", VALUE_NOTHING, nullptr},  {2, "Linked Reply", VALUE_NOTHING, nullptr},
    {3, "Get", VALUE_NOTHING, &RESPONSE_DATA},    {5, "Set", VALUE_NOTHING, nullptr},
    {7, "Action", VALUE_NOTHING, &RESPONSE_DATA}, {16, "Add", VALUE_NOTHING, nullptr},
    {17, "Remove", VALUE_NOTHING, nullptr},
};
constexpr syntax_node_t RESULT_OPERATION = Choice("Operation", 0x00, 2, RESULT_OPERATIONS, nullptr);
// Result-PDU: Invoke ID, then a SEQUENCE holding the operation code.
constexpr syntax_node_t RESULTS = Sequence("results", 0x20, 16, &RESULT_OPERATION, nullptr);
constexpr syntax_node_t RESULT_CHAIN = Item(KIND_UNIVERSAL, "Invoke ID", 0x00, 2, &RESULTS);

// Error chain.
constexpr syntax_node_t ERROR_CHAIN = Item(KIND_UNIVERSAL, "Invoke ID", 0x00, 2, &ERROR_CODE_CHAIN);

// Values 1-4 of the PDU's outer element; reject-PDU is named but not walked further.
constexpr syntax_choice_t CMIP_PDU_TYPES[] = {
    {1, "invoke-PDU", VALUE_CONSTRUCTED, &INVOKE_CHAIN},
    {2, "result-PDU", VALUE_CONSTRUCTED, &RESULT_CHAIN},
    {3, "error-PDU", VALUE_CONSTRUCTED, &ERROR_CHAIN},
    {4, "reject-PDU", VALUE_CONSTRUCTED, nullptr},
};
// Root of every walk: a context-specific constructed element (0xA0) of any tag, matched to the PDU
// types.
constexpr syntax_node_t cmip_pdu_chain = Choice("PDU Type", 0xA0, ANY, CMIP_PDU_TYPES, nullptr);

// ---- Field formatter ----------------------------------------------------------------------------

DECODE_FORMATTER(fmt_cmip_pdu)
{
    (void)arg;
    // Hands the field's param and offset to the ASN.1 walker, with the PDU chain as its root; it
    // always returns 0.
    asn1_syntax_field(context, static_cast<int>(param), &cmip_pdu_chain, offset);
    return 0;
}

// One field covering the PDU from offset 0; its param 0 goes on to asn1_syntax_field.
constexpr decode_field_t CMIP_FIELDS[] = {
    {0, fmt_cmip_pdu, 0, nullptr, DETAIL_VERBOSE},
};
// Keyed by the class bits of the first identifier byte: 0, 64, 128 and 192 are 0x00, 0x40, 0x80
// and 0xC0. Every class gets the same field, with the element's BER length as the entry length.
constexpr decode_entry_t CMIP_ENTRIES[] = {
    {0, "Universal", CMIP_FIELDS, {asn1_element_length, 0}, nullptr, LEVEL_CMIP},
    {64, "Application", CMIP_FIELDS, {asn1_element_length, 0}, nullptr, LEVEL_CMIP},
    {128, "Context Specific", CMIP_FIELDS, {asn1_element_length, 0}, nullptr, LEVEL_CMIP},
    {192, "Private", CMIP_FIELDS, {asn1_element_length, 0}, nullptr, LEVEL_CMIP},
};
} // namespace
} // namespace asn1

// Selects by asn1::asn1_class with param 0.
constexpr decode_table_t cmip_table = {0, asn1::asn1_class, asn1::CMIP_ENTRIES, "CMIP - ASN.1 encoding"};
