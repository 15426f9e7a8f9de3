// Fuzz target of the trace definition files: the tracepoint definitions, a
// router type's events and the names file, read as the program reads them for
// its lists of tracepoints and events and for a run's name tables. Built as a
// libFuzzer program with FUZZERS on (scripts/fuzz); the engine tests replay
// the kept seeds through the same function.
#include "oxet/engine/fuzz/definitions_fuzz.h"

#include "oxet/engine/oxet_internal.h"
#include "testing/fuzz_support.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const char GOOD_TRACEPOINTS[] = "1, PIPE = 0\n"
                                "1, IP = 2, IPCLASS = 1\n"
                                "2, INTERFACE = 3\n"
                                "1, ARP = 10\n"
                                "1, PPP = 1010, PPPCLASS = 5\n"
                                "2, LINE = 1011\n";
const char GOOD_ROUTER_TYPES[] = "0 Halvorn\n1 Wendle\n";
const char GOOD_EVENTS[] = "[ common ]\n0\tRECEIVE\t\t0=UNKNOWN\n1\tTRANSMIT\t0=UNKNOWN\n"
                           "[ IPCLASS ]\n0\tIP-RECEIVE\t0=IP\n3\tICMP\t\t0=ICMP\n"
                           "[ ARP ]\n0\tARP-REQUEST\t0=ARP\n";
const char GOOD_NAMES[] = "[ IpProtocols ]\n0x59\tOSPF-site\n132\tSCTP\nEND\n"
                          "[ EthernetAddresses ]\n00-00-0C-01-02-03\t\"lab router\"\nEND\n";

struct Files
{
    std::string tracepoints = fuzzkit::WorkFile("tracepoints.dat");
    std::string routerTypes = fuzzkit::WorkFile("events.dat");
    std::string events = fuzzkit::WorkFile("events.000");
    std::string names = fuzzkit::WorkFile("names.dat");

    // The program finds them through its environment variables.
    void Use() const
    {
        ::setenv("OXET_TRACEPOINTS", tracepoints.c_str(), 1);
        ::setenv("OXET_EVENTS", routerTypes.c_str(), 1);
        ::setenv("OXET_EVENTS_000", events.c_str(), 1);
        ::setenv("OXET_NAMES", names.c_str(), 1);
        ::unsetenv("OXET_LOCAL_NAMES");
    }
};

void Write(const std::string& path, const char* text)
{
    fuzzkit::WriteBytes(path, reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
}
} // namespace

int FuzzDefinitionFiles(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const Files files;
    files.Use();
    Write(files.tracepoints, GOOD_TRACEPOINTS);
    Write(files.routerTypes, GOOD_ROUTER_TYPES);
    Write(files.events, GOOD_EVENTS);
    Write(files.names, GOOD_NAMES);
    const std::string* chosen[] = {&files.tracepoints, &files.events, &files.names, &files.routerTypes};
    fuzzkit::WriteBytes(*chosen[data[0] % 4], data + 1, size - 1);

    char list[4096];
    for (int routerType : {0, 1})
        oxet_tracepoint_list(list, sizeof list, routerType);
    for (const char* tracepoint : {"IP", "IP INTERFACE *", "ARP", "PPP LINE *"})
        oxet_event_list(tracepoint, 0, list, sizeof list, nullptr);

    oxet_context_t* context = oxet_new_context(nullptr);
    if (context == nullptr)
        std::abort();
    names_read_file(context, files.names.c_str());
    oxet_load_name_tables(context);
    oxet_cleanup(context);
    std::free(context);
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzDefinitionFiles(data, size);
}
#endif
