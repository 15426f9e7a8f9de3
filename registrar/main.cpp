/*
 * Entry point of the registrar: it answers --help and --version when either is the only argument;
 * otherwise it joins all arguments into one directory text, passes it to RunRegistrar and maps
 * TRUE to exit status 0 and FALSE to 1.
 */
#include "registrar/registrar.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        std::printf("Usage: registrar [DIRECTORY]\n"
                    "Writes DIRECTORY/RtrConfg.REG, through which the network management platform\n"
                    "offers the router configurator in its Tools menu and Load, Telnet and Edit for\n"
                    "each router model of the catalogue (routers.ini in the configurator's\n"
                    "InstallPath). Without DIRECTORY (or with \"[]\") the environment variable Vantor\n"
                    "names it. The programs named in the file come from the host's registry key:\n"
                    "InstallPath and ImageName (default cfgdesk); cmdlink1 is expected beside it.\n\n"
                    "Exit status: 0 when the file was written, 1 otherwise (the reason on stderr).\n\n"
                    "  --help      shows this text\n"
                    "  --version   shows the program's version\n");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("registrar 1.0\n");
        return 0;
    }
    // The whole text after the program name names the directory.
    CString strArgument;
    // Joining with single spaces lets a directory whose name holds spaces arrive unquoted as
    // several arguments, so a b becomes "a b"; with no arguments the text stays empty and
    // RunRegistrar turns to the Vantor variable.
    for (int index = 1; index < argc; ++index)
    {
        if (index > 1)
            strArgument += ' ';
        strArgument += argv[index];
    }
    return RunRegistrar(strArgument) ? 0 : 1;
}
