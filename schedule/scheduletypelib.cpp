/*
 * Describes the type library as constant tables. There is one parameter list for each method
 * signature, one member table for the dispatch interface and one for the event interface, and a
 * library record that joins them with the ids from scheduleids.h. The spans in each record point
 * into these arrays, which have static storage, so they stay valid for as long as the program
 * runs. GetTypeLibrary hands out that single constant record, and the registration and dispatch
 * tests compare against it.
 */
#include "schedule/scheduletypelib.h"

#include "schedule/scheduleids.h"

namespace schedule
{
namespace
{
using P = TypeLibraryParameter;

const P kDeleteProfile[] = {{"BSTR", "Name"}, {"long", "Type"}};
const P kAddIMTProfile[] = {{"BSTR", "Name"}, {"long", "DefaultTimer"}};
const P kAddCallBlockingProfile[] = {{"BSTR", "Name"}, {"short", "Action"}, {"BOOL", "ClearActive"}};
const P kAddCallbackProfile[] = {{"BSTR", "Name"}, {"short", "Action"}, {"long", "Delay"}, {"long", "Wait"}};
// Shared by AddCallBlockingBand and AddCallbackBand (ids 23 and 24), whose parameters are the
// same.
const P kAddActionBand[] = {{"BSTR", "Profile"},    {"short", "FirstDay"},    {"short", "LastDay"},
                            {"short", "StartHour"}, {"short", "StartMinute"}, {"short", "EndHour"},
                            {"short", "EndMinute"}, {"short", "Action"}};
const P kDeleteBand[] = {{"BSTR", "Profile"}, {"long", "Type"}, {"long", "Index"}};
// The pointer types mark the two out parameters that GetProfileType writes back.
const P kGetProfileType[] = {{"short", "Index"}, {"BSTR*", "Name"}, {"short*", "Type"}};
const P kAddIMTBand[] = {{"BSTR", "Profile"},    {"short", "FirstDay"},    {"short", "LastDay"},
                         {"short", "StartHour"}, {"short", "StartMinute"}, {"short", "EndHour"},
                         {"short", "EndMinute"}, {"long", "TimerSeconds"}};
// All three events pass the same pair: the profile name and the band index.
const P kBandEvent[] = {{"BSTR", "Profile"}, {"short", "Index"}};

// Ids 1 to 18 are the control's properties and 19 to 28 its methods. The negative ids are the
// standard stock ids for Font, ForeColor, BackColor and AboutBox. A test resolves each name here
// through the dispatch map and expects exactly this id, so both must change together.
const TypeLibraryMember kDispatchMembers[] = {
    {1, "Profile", true, "BSTR", {}},
    {2, "Band", true, "short", {}},
    {3, "BandFirstDay", true, "short", {}},
    {4, "BandLastDay", true, "short", {}},
    {5, "BandStartHour", true, "short", {}},
    {6, "BandEndHour", true, "short", {}},
    {7, "ProfileCount", true, "short", {}},
    {8, "BandCount", true, "short", {}},
    {9, "ProfileAction", true, "short", {}},
    {10, "ProfileClear", true, "BOOL", {}},
    {11, "ProfileDelay", true, "long", {}},
    {12, "ProfileWait", true, "long", {}},
    {13, "BandTimer", true, "long", {}},
    {14, "ProfileTimer", true, "long", {}},
    {15, "BandStartMinute", true, "short", {}},
    {16, "BandEndMinute", true, "short", {}},
    {17, "BandAction", true, "short", {}},
    {18, "Type", true, "long", {}},
    {-512, "Font", true, "font", {}},
    {-513, "ForeColor", true, "OLE_COLOR", {}},
    {-501, "BackColor", true, "OLE_COLOR", {}},
    {19, "DeleteProfile", false, "BOOL", kDeleteProfile},
    {20, "AddIMTProfile", false, "BOOL", kAddIMTProfile},
    {21, "AddCallBlockingProfile", false, "BOOL", kAddCallBlockingProfile},
    {22, "AddCallbackProfile", false, "BOOL", kAddCallbackProfile},
    {23, "AddCallBlockingBand", false, "BOOL", kAddActionBand},
    {24, "AddCallbackBand", false, "BOOL", kAddActionBand},
    {25, "DeleteBand", false, "BOOL", kDeleteBand},
    {26, "GetProfileType", false, "BOOL", kGetProfileType},
    {27, "AddIMTBand", false, "BOOL", kAddIMTBand},
    {28, "DeleteAllProfiles", false, "void", {}},
    {-552, "AboutBox", false, "void", {}},
};

// These ids are DISPID_CLICKBAND, DISPID_DBLCLICKBAND and DISPID_BANDCHANGED from scheduleids.h.
const TypeLibraryMember kEventMembers[] = {
    {1, "ClickBand", false, "void", kBandEvent},
    {2, "DblClickBand", false, "void", kBandEvent},
    {3, "BandChanged", false, "void", kBandEvent},
};

// The order matters: tests read the dispatch interface at position 0 and the event interface at
// position 1.
const TypeLibraryInterface kInterfaces[] = {
    {"_DSchedule", kDispatchInterfaceId, "Dispatch interface for Schedule Control", kDispatchMembers},
    {"_DScheduleEvents", kEventInterfaceId, "Event interface for Schedule Control", kEventMembers},
};

// Aggregate initialisation in field order: name, library id, major and minor version, language,
// help string, coclass name, coclass help string, interfaces.
const TypeLibrary kTypeLibrary = {"SCHEDULELib",     kTypeLibraryId,       kTypeLibraryMajor,
                                  kTypeLibraryMinor, kTypeLibraryLanguage, "Schedule OLE Control module",
                                  "Schedule",        "Schedule Control",   kInterfaces};
} // namespace

const TypeLibrary& GetTypeLibrary()
{
    // Returns a reference to the one static record. Callers share it and never get a copy.
    return kTypeLibrary;
}
} // namespace schedule
