// The MIB text parser: MIB modules in the SMI of RFC 1155/1212 and the SNMPv2 SMI of RFCs 1442-1444, in
// the subset it needs to learn each node's name, parent, sub-identifier, syntax and enumerated values.
//
// The text is outside input: every error ends the parse with a `CSNMPException` (code 5) whose message
// names the line ("...: On or around line %d"); nothing is kept of a failed parse. Words and labels hold
// at most 63 characters and object identifier values at most 32 elements; longer ones are errors too.
#pragma once

#include "netmgmt/mib.h"

#include <string_view>

// Parses the text and returns the root "iso" of its node tree (chained with "ccitt" and
// "joint-iso-ccitt"); free it with `CMIB::DeleteTree`. Line numbers count from 1 for each parse.
AFX_EXT_API tree* read_mib_text(std::string_view text);
