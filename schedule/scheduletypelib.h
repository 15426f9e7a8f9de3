// The type library of the schedule control: the dispatch interface
// _DSchedule and the event interface _DScheduleEvents with their members'
// dispatch ids, types and help strings.
#pragma once

#include "platform/ipc/automation.h"

#include <span>

namespace schedule
{
struct TypeLibraryParameter
{
    const char* type; // "BSTR", "short", "long", "BOOL", "BSTR*", "short*"
    const char* name;
};

struct TypeLibraryMember
{
    DISPID id;
    const char* name;
    bool property;    // a property, else a method or event
    const char* type; // property type or result ("void" for none)
    std::span<const TypeLibraryParameter> parameters;
};

struct TypeLibraryInterface
{
    const char* name;
    IID iid;
    const char* helpString;
    std::span<const TypeLibraryMember> members;
};

struct TypeLibrary
{
    const char* name;
    CLSID libid;
    WORD major;
    WORD minor;
    DWORD language;
    const char* helpString;
    const char* coclassName;
    const char* coclassHelpString;
    std::span<const TypeLibraryInterface> interfaces;
};

AFX_EXT_API const TypeLibrary& GetTypeLibrary();
} // namespace schedule
