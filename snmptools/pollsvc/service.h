// pollsvc as a service: the service body (listener, MIB, wait for the stop signal), its event-log entries
// in syslog, and the service-control actions carried out through systemctl on the unit pollsvc.service.
#pragma once

#include <string>
#include <vector>

// The service's name, display name and systemd unit.
constexpr const char* SERVICE_NAME = "SNMPAppletService";
constexpr const char* SERVICE_DISPLAY_NAME = "Quellmark SNMP Applet Service";
constexpr const char* SERVICE_UNIT = "pollsvc.service";

// Runs the service until SIGTERM or SIGINT arrives (blocked in every thread by the caller); in debug mode
// with the console texts and without event-log entries. The process exit status.
int RunService(bool debug);

// "-install", "-remove", "-start", "-stop", "-status" (the word without its "-" or "/", any case). The
// process exit status; -1 when the word is no such action.
int ControlService(const std::string& action);

// Writes an event-log entry (syslog) under the service's name: "<name> error: <errno>" and the message.
void WriteEventLog(int priority, const std::string& message);

// The outcome of one systemctl run: whether it ran, its exit status and what it printed.
struct SystemctlResult
{
    bool ran = false;
    int status = -1;
    std::string output;
};
SystemctlResult RunSystemctl(const std::vector<std::string>& arguments);
