// Stands in for the load client in the tests: writes its arguments, one a
// line, to the file that LOADERPANEL_RECORD names.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* path = std::getenv("LOADERPANEL_RECORD");
    if (!path)
        return 2;
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        return 2;
    for (int index = 1; index < argc; ++index)
        std::fprintf(file, "%s\n", argv[index]);
    return std::fclose(file) == 0 ? 0 : 2;
}
