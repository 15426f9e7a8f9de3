#include "imagelister/imagelister.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    // A conversion shows no window, so it also runs where there is no
    // display: Qt then draws offscreen and messages go to stderr.
    std::vector<CString> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto isSet = [](const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (ParseImagelisterCommandLine(arguments).IsConversion() && !isSet("DISPLAY") &&
        !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return AfxWinMain(argc, argv);
}
