// The object-identifier name tree of the ASN.1 decoder (asn1.cpp): one node
// per named arc. Its parts held in files of their own: the organisation names
// under "enterprises" (asn1_enterprises.cpp, generated) and the names of the
// maker's management subtree under "QMK" (asn1_qmk_names.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

struct oid_node_t
{
    const char* name;
    std::uint32_t arc;
    std::uint32_t count; // children
    const oid_node_t* children;
};

// A named node with its children, and a leaf.
template <std::size_t N>
constexpr oid_node_t oid_node(const char* name, std::uint32_t arc, const oid_node_t (&children)[N])
{
    return {name, arc, static_cast<std::uint32_t>(N), children};
}

constexpr oid_node_t oid_leaf(const char* name, std::uint32_t arc)
{
    return {name, arc, 0, nullptr};
}

// The one child of "private" (1.3.6.1.4): "enterprises" with its organisations.
extern const oid_node_t private_children[1];
// The three subtrees under "QMK" (1.3.12.2.47113): the management
// architecture (2), the distributed-computing identifiers (29) and the
// directory attribute names (30).
extern const oid_node_t qmk_children[3];
