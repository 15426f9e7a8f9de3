// The BER walk of the ASN.1 decoder as its CMIP part (cmip.cpp) uses it: the
// naming syntaxes, the syntax chains a PDU is walked along, and the value
// printers a syntax names. Inside the decoder only.
#pragma once

#include "oxet/engine/decoders/decoder.h"

#include <cstddef>
#include <cstdint>

namespace asn1
{
// ---- Naming syntaxes --------------------------------------------------------------------------

struct asn1_syntax_t;
// A value printer: (context, contents offset, length, depth, syntax).
using asn1_printer_t = void (*)(decode_ctx_t* context, int offset, int length, int depth,
                                const asn1_syntax_t* syntax);

struct asn1_context_name_t
{
    const char* name;
    std::uint32_t tag;
    asn1_printer_t printer;
    std::uint32_t nested_count;
    const asn1_context_name_t* nested;
};

struct asn1_application_name_t
{
    const char* name;
    std::uint32_t tag;
    asn1_printer_t printer;
};

struct asn1_syntax_t
{
    std::uint32_t context_count;
    const asn1_context_name_t* context_names;
    std::uint32_t application_count;
    const asn1_application_name_t* application_names;
};

// Value printers of the naming syntaxes (asn1.cpp).
void asn1_print_nothing(decode_ctx_t* context, int offset, int length, int depth,
                        const asn1_syntax_t* syntax);
void asn1_print_octets(decode_ctx_t* context, int offset, int length, int depth, const asn1_syntax_t* syntax);
void asn1_print_integer(decode_ctx_t* context, int offset, int length, int depth,
                        const asn1_syntax_t* syntax);
void asn1_print_ip_address(decode_ctx_t* context, int offset, int length, int depth,
                           const asn1_syntax_t* syntax);
void asn1_print_id6(decode_ctx_t* context, int offset, int length, int depth, const asn1_syntax_t* syntax);
void asn1_print_id2(decode_ctx_t* context, int offset, int length, int depth, const asn1_syntax_t* syntax);
void asn1_print_id5(decode_ctx_t* context, int offset, int length, int depth, const asn1_syntax_t* syntax);
void asn1_print_uid(decode_ctx_t* context, int offset, int length, int depth, const asn1_syntax_t* syntax);
void asn1_print_bit_string(decode_ctx_t* context, int offset, int length, int depth,
                           const asn1_syntax_t* syntax);
void asn1_print_time64(decode_ctx_t* context, int offset, int length, int depth, const asn1_syntax_t* syntax);
void asn1_print_simple_name(decode_ctx_t* context, int offset, int length, int depth,
                            const asn1_syntax_t* syntax);
void asn1_print_oid_from_root(decode_ctx_t* context, int offset, int length, int depth,
                              const asn1_syntax_t* syntax);
void asn1_print_entity_class(decode_ctx_t* context, int offset, int length, int depth,
                             const asn1_syntax_t* syntax);
void asn1_print_constructed(decode_ctx_t* context, int offset, int length, int depth,
                            const asn1_syntax_t* syntax);

// The naming syntax of CMIP elements (cmip.cpp).
extern const asn1_syntax_t cmip_syntax;

// ---- Syntax chains ------------------------------------------------------------------------------

constexpr std::uint32_t ANY = 0xFFFFFFFF;

// How a syntax node prints its element.
enum : int
{
    KIND_SEQUENCE = 16,
    KIND_LABEL = 5,
    KIND_OCTETS = 4,
    KIND_INTEGER = 2,
    KIND_UNIVERSAL = 0,
    KIND_CHOICE = -1,
    KIND_ENTITY_CLASS = -2,
    KIND_VALUES = -3,
    KIND_UID = -4,
    KIND_CMIP_CONTENTS = -5,
    KIND_TIME = -6,
    KIND_CMIP_ELEMENT = -7,
    KIND_SNMP_ELEMENT = -8,
    KIND_IP_ADDRESS = -9,
};

// What a choice's primitive element prints after its name.
enum : int
{
    VALUE_UNIVERSAL = 0,
    VALUE_INTEGER = 2,
    VALUE_NOTHING = 5,
    VALUE_CONSTRUCTED = 16,
};

struct syntax_node_t;

struct syntax_choice_t
{
    std::int32_t value;
    const char* name;
    int value_kind;
    // The chain of the element's contents when it is constructed, else the node that follows it.
    const syntax_node_t* continuation;
};

struct syntax_node_t
{
    bool optional;       // a non-matching element is tried against the next node
    std::uint32_t klass; // expected class and constructed bits (carried, not compared)
    std::uint32_t tag;   // ANY matches every tag
    int kind;            // KIND_
    const char* label;
    std::uint32_t choice_count;
    const syntax_choice_t* choices;
    const syntax_node_t* contents; // a sequence's chain
    const syntax_node_t* next;
};

constexpr syntax_node_t Item(int kind, const char* label, std::uint32_t klass, std::uint32_t tag,
                             const syntax_node_t* next, bool optional = false)
{
    return {optional, klass, tag, kind, label, 0, nullptr, nullptr, next};
}

constexpr syntax_node_t Sequence(const char* label, std::uint32_t klass, std::uint32_t tag,
                                 const syntax_node_t* contents, const syntax_node_t* next,
                                 bool optional = false)
{
    return {optional, klass, tag, KIND_SEQUENCE, label, 0, nullptr, contents, next};
}

template <std::size_t N>
constexpr syntax_node_t Choice(const char* label, std::uint32_t klass, std::uint32_t tag,
                               const syntax_choice_t (&choices)[N], const syntax_node_t* next,
                               bool optional = false)
{
    return {optional, klass, tag, KIND_CHOICE, label, static_cast<std::uint32_t>(N), choices, nullptr, next};
}

// The element at offset walked along a chain (the top of a message or PDU).
void asn1_syntax_field(decode_ctx_t* context, int depth, const syntax_node_t* chain, int offset);

// The class bits of the first byte at param: the selector of the decode tables.
std::uint32_t asn1_class(decode_ctx_t* context, std::uint32_t param);
// The offset of the end of the element at param: the length of the layer.
std::uint32_t asn1_element_length(decode_ctx_t* context, std::uint32_t param);
} // namespace asn1
