/*
 * Runs a program with fork and execv, with standard input from /dev/null and standard output and
 * error redirected into files of a temporary directory, then waits for it and reads both files
 * back into the result. The child exits with 127 when it cannot open its streams, change directory
 * or exec, so a missing program shows as exit status 127 rather than -1.
 */
#include "testing/run_program.h"

#include "testing/files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit
{
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory)
{
    // Output goes to files, so that a program writing much to both streams never blocks on a pipe.
    TemporaryDirectory capture("routerconfig-run");
    const std::string outPath = capture / "out";
    const std::string errPath = capture / "err";
    // argv[0] is the program path itself, and every argv entry points into words, which lives
    // until after execv in the child.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    ProgramResult result;
    pid_t child = ::fork();
    if (child < 0)
        return result;
    if (child == 0)
    {
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        if (!directory.empty() && ::chdir(directory.c_str()) != 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
    {
    }
    // A child ended by a signal leaves exitStatus at -1.
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    // Either file may be absent when the child failed before it opened them.
    if (FileExists(outPath))
        result.out = ReadFileBytes(outPath);
    if (FileExists(errPath))
        result.err = ReadFileBytes(errPath);
    return result;
}
} // namespace testkit
