#include "loaderpanel/loaderpanel.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index)
    {
        if (std::strcmp(argv[index], "--help") == 0)
        {
            std::printf("Usage: loaderpanel [/nobootp] [/notftp] [/subprocess]\n"
                        "Runs the BOOTP and TFTP servers with BOOTP.INI and shows their log.\n"
                        "  /nobootp     do not serve BOOTP\n"
                        "  /notftp      do not serve TFTP\n"
                        "  /subprocess  end when the last attached user detaches\n");
            return 0;
        }
        if (std::strcmp(argv[index], "--version") == 0)
        {
            std::printf("loaderpanel 1.0\n");
            return 0;
        }
    }
    return AfxWinMain(argc, argv);
}
