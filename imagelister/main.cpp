// The program: a conversion runs here, without the window system; the
// windows come from the viewer's module, loaded only when they are shown.
#include "imagelister/listingconversion.h"
#include "platform/startup/startup.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
// Given to AnswerStandardOptions as the --help text. The tests match the start of --help's output
// against its first line, so that line's wording is relied on.
const char kUsage[] = "Usage: imagelister [IMAGE [LISTING]]\n"
                      "Shows a router configuration image as its record listing.\n"
                      "\n"
                      "  imagelister                 opens the window without a document\n"
                      "  imagelister IMAGE           opens the image in the window\n"
                      "  imagelister IMAGE LISTING   writes the listing of IMAGE to LISTING without a\n"
                      "                              window (LISTING may be /dev/stdout); exit status 1\n"
                      "                              when the image cannot be read completely\n"
                      "\n"
                      "  --help      shows this text\n"
                      "  --version   shows the program's version\n"
                      "\n"
                      "The router catalogue routers.ini is read from the install directory of the\n"
                      "registry, else from $ROUTERCONFIG_DATA_DIR, else from share/routerconfig\n"
                      "beside the program's bin directory.\n";
} // namespace

int main(int argc, char** argv)
{
    // Options are answered before any window system starts.
    const int status = startup::AnswerStandardOptions({"imagelister", kUsage}, argc, argv);
    // Any other status means an option was answered or refused, and it becomes the exit status: 0
    // for --help and --version, 2 for an unknown option.
    if (status != startup::kContinue)
        return status;

    // Skips argv[0] when there is one. With argc 0 both ends are argv and the list is empty.
    std::vector<CString> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ImagelisterCommandLine command = ParseImagelisterCommandLine(arguments);
    if (command.IsConversion())
    {
        // The locale the windowed program runs in, so that both write the
        // same listing.
        std::setlocale(LC_ALL, "");
        // Owned here so the catalogue is deleted once the conversion has returned its status.
        std::unique_ptr<CModelList> models(ReadRouterCatalogue());
        return ConvertImageToText(models.get(), command.strImage, command.strTextFile);
    }

    // Only a run that shows a window needs a display. Without one it reports the problem and exits
    // 1 before any window module is loaded.
    if (!startup::HasDisplay())
        return startup::ReportNoDisplay("imagelister", "to write a listing without a window give two names: "
                                                       "imagelister IMAGE LISTING");
    // The module lies in the program's library directory, ../lib beside bin/.
    std::string module = "libimagelister_gui.so";
    char self[4096];
    // readlink writes no terminating NUL, so the length is kept and the string is built from it.
    // On failure (-1) the bare module name is left for dlopen's own search.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0)
    {
        const std::string program(self, static_cast<size_t>(length));
        // For /opt/rc/bin/imagelister this gives /opt/rc/bin/../lib/libimagelister_gui.so. Without
        // any '/', rfind gives npos, npos + 1 wraps to 0, and the prefix is empty.
        module = program.substr(0, program.rfind('/') + 1) + "../lib/" + module;
    }
    // RTLD_NOW resolves all the module's symbols now, so a missing one fails here and is reported,
    // not later mid-run. RTLD_GLOBAL lets libraries loaded afterwards use them.
    void* viewer = dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    auto* run =
        viewer != nullptr ? reinterpret_cast<int (*)(int, char**)>(dlsym(viewer, "ImagelisterRun")) : nullptr;
    if (run == nullptr)
    {
        std::fprintf(stderr, "imagelister: cannot load the viewer's windows: %s\n", dlerror());
        return 1;
    }
    // The whole command line, argv[0] included, goes to the module, which parses it again.
    return run(argc, argv);
}
