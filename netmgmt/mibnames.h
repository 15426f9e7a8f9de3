// Variable names and value printers against the current MIB tree: dotted names to object identifiers and
// back, values rendered by their node's declared type, and the texts of SNMP error statuses.
//
// The current tree, the name prefix (environment variable PREFIX, default ".1.3.6.1.2.1.") and the suffix
// mode (SUFFIX set) are process-wide; they are fixed by `mib_finish_setup` before requests start and only
// read afterwards. Every text is written into a growing string.
#pragma once

#include "netmgmt/mib.h"

// The current tree root (NULL until a tree is made current).
AFX_EXT_API tree* mib_current_tree();
// Makes the tree current and completes the set-up: PREFIX, SUFFIX and each node's printer by its type.
AFX_EXT_API void mib_finish_setup(tree* root);
// Forgets the current tree when it is this one (its owner is freeing it).
AFX_EXT_API void mib_release_tree(const tree* root);

// Turns a dotted name of labels and numbers into an object identifier. `count` holds the capacity of
// `subids` on entry and the number of sub-identifiers on return. 0 when a component is empty; throws
// `CSNMPException` without a current tree, for a label that no sibling carries and for too many components.
AFX_EXT_API int parse_name(LPCSTR name, oid* subids, int& count);

// The deepest node matching a prefix of the identifier (NULL when even the first sub-identifier matches
// none of `list`); its label path, and the unmatched rest in decimal, are appended to `out`.
AFX_EXT_API tree* find_node(const oid* name, int length, tree* list, CString& out);

// The display text of a name: ".iso.org..." shortened by the usual prefixes, or its final labelled part
// in suffix mode.
AFX_EXT_API void format_name(CString& out, const oid* name, int length);

// The display text of a variable's value, by its MIB node's printer (never the name).
AFX_EXT_API void format_variable(CString& out, const oid* name, int length, const var_bind& variable);

// The value by its own ASN.1 type, with the enumeration for INTEGER and UInteger32.
AFX_EXT_API void print_by_type(CString& out, const var_bind& variable, const enum_list* enums);

// The printers a node's type selects.
AFX_EXT_API void print_object_identifier(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_octet_string(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_integer(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_uinteger32(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_counter(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_gauge(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_timeticks(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_ip_address(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_network_address(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_opaque(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_null(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_nsap_address(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_counter64(CString& out, const var_bind& variable, const enum_list* enums);
AFX_EXT_API void print_bit_string(CString& out, const var_bind& variable, const enum_list* enums);

// The printer of a MIB type code (the by-type printer for codes without one of their own).
AFX_EXT_API value_printer printer_for_type(int type);

// Hundredths of seconds as "%d:%02d:%02d", "%d day, ..." or "%d days, ...".
AFX_EXT_API void format_uptime(CString& out, DWORD hundredths);
// Groups of 16 bytes as two rows of 8 and a line end; the rest as "%02X " each.
AFX_EXT_API void print_hex_bytes(CString& out, const BYTE* bytes, std::size_t length);
// The bytes as text, each byte that is not printable replaced by '.'.
AFX_EXT_API CString copy_printable(const BYTE* bytes, std::size_t length);
// Compares two labels without regard to ASCII case (as strcmp does otherwise).
AFX_EXT_API int label_compare(const char* first, const char* second);

// The text of an SNMP error status (0 to 17; "Unknown Error" otherwise).
AFX_EXT_API const char* error_status_text(int status);
