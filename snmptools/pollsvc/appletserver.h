// The applet service's TCP side: the listener thread that accepts applet connections and one thread per
// connection that serves the line protocol through its own CAppletSession.
#pragma once

#include "platform/afx/afx.h"

#include <cstdint>
#include <string>

// Default TCP port and listening address when the registry names none.
constexpr std::uint16_t APPLET_DEFAULT_PORT = 5701;
constexpr const char* APPLET_DEFAULT_ADDRESS = "127.0.0.1";
// Registry values under the SNMP settings key.
constexpr const char* APPLET_PORT_VALUE = "SNMP Applet Server Port";
constexpr const char* APPLET_ADDRESS_VALUE = "SNMP Applet Server Address";

// Set by "-debug": the diagnostic console texts are printed only then.
extern bool g_bDebug;
// Prints to the console in debug mode only.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number of connected clients.
int ActiveClients();

// The listening port and address from the registry, with their defaults.
std::uint16_t AppletServerPort();
std::string AppletServerAddress();

// Starts the listener thread (detached); it runs until the program ends.
void StartAppletServer();

// Serves one connection until the client closes it; closes the socket.
void AppletClientThread(int socket);
