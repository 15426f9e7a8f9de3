// What the host passes with a command to a plug-in's command handler (the
// OnCmdMsg export): besides the open document or the owning template and the
// data file, "KEY=value" lines separated by "\n". From the catalogue they are
// "VIEW=BROWSER", "MAC_ADDR=" with the row's MAC address, "IP_ADDR=" with its
// IP address and "LOADABLE=" with "TRUE" or "FALSE".
#pragma once

namespace routerplugin
{
inline constexpr char kViewKey[] = "VIEW";
inline constexpr char kCatalogueView[] = "BROWSER";
inline constexpr char kMACAddressKey[] = "MAC_ADDR";
inline constexpr char kIPAddressKey[] = "IP_ADDR";
inline constexpr char kLoadableKey[] = "LOADABLE";
inline constexpr char kLoadableYes[] = "TRUE";
inline constexpr char kLoadableNo[] = "FALSE";
} // namespace routerplugin
