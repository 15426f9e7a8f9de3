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
// Connections served at once (REG_DWORD); one more is closed at once. Seconds a connection may stay
// silent before it is closed (REG_DWORD). Both keep idle clients from using up the descriptors.
constexpr const char* APPLET_MAX_CONNECTIONS_VALUE = "SNMP Applet Max Connections";
constexpr const char* APPLET_IDLE_TIMEOUT_VALUE = "SNMP Applet Idle Timeout";
constexpr DWORD APPLET_DEFAULT_MAX_CONNECTIONS = 64;
constexpr DWORD APPLET_DEFAULT_IDLE_TIMEOUT = 60;

// Set by "-debug": the diagnostic console texts are printed only then.
extern bool g_bDebug;
// Prints to the console in debug mode only.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number of connected clients.
int ActiveClients();

// The listening port and address from the registry, with their defaults.
std::uint16_t AppletServerPort();
std::string AppletServerAddress();
// The connection limit and the idle time-out (seconds) from the registry, with their defaults.
int AppletMaxConnections();
int AppletIdleTimeout();

// Starts the listener thread (detached); it runs until the program ends.
void StartAppletServer();

// Serves one connection until the client closes it or stays silent for the idle time-out (0: no
// time-out); closes the socket. The connection was counted by the listener and is uncounted at the end.
void AppletClientThread(int socket, int idleSeconds);
