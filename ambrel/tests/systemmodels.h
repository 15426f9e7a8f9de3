// The system settings models of one router document, written in the image
// writer's order, and makers of their list elements; shared by the tests and
// the benchmark.
#pragma once

#include "ambrel/system/system.h"

#include <initializer_list>

namespace ambreltest
{
struct SystemModels
{
    CGeneral general;
    CUsers users;
    CSNMP snmp;
    CBootpForwarding bootp;
    CSystemDayTime dayTime;
    CHubMembership hub;
    CDumpFileDoc dumpFiles;

    void Write(CSRAMFile& image, CSystemSettingsDoc& document) const
    {
        general.WriteToSRAM(&image, &document);
        users.WriteToSRAM(&image, &document);
        snmp.WriteToSRAM(&image, &document);
        bootp.WriteToSRAM(&image, &document);
        dayTime.WriteToSRAM(&image, &document);
        hub.WriteToSRAM(&image, &document);
        dumpFiles.WriteToSRAM(&image, &document);
    }
};

inline CUserData* MakeUser(const char* name, const char* password, int level)
{
    auto* user = new CUserData;
    user->m_strName = name;
    user->m_strPassword = password;
    user->m_nAccessLevel = level;
    return user;
}

// Trap hosts with the mask 255.255.255.0.
inline CSNMPCommunity* MakeCommunity(const char* name, int access,
                                     std::initializer_list<const char*> trapHosts)
{
    auto* community = new CSNMPCommunity;
    community->m_strName = name;
    community->m_nAccess = access;
    for (const char* host : trapHosts)
        community->AddTrapAddress(new CIPAddressMask(host, "255.255.255.0"));
    return community;
}
} // namespace ambreltest
