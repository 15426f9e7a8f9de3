// Fuzz target of the automation client's command line: the arguments rebuilt
// into one line, the tokenizer, the keyword look-up, the parameter split and
// the usage text. Built as a libFuzzer program with FUZZERS on
// (scripts/fuzz); the cmdlink tests replay the kept seeds.
#include "cmdlink/fuzz/commandline_fuzz.h"

#include "cmdlink/commandtable.h"

#include <cstdlib>
#include <string>
#include <vector>

int FuzzCommandLine(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    const CString line = RebuildCommandLine(arguments);
    for (const CmdlinkVariant* variant : {&GetCmdlink1Variant(), &GetCmdlink0Variant()})
    {
        HasWindowKeyword(*variant, line);
        CmdlinkToken token;
        int start = 0;
        int stop = 0;
        int commands = 0;
        while (GetNextCommand(line, start, token, stop))
        {
            // Each command found moves the scan on: the line ends it.
            if (stop <= start && ++commands > line.GetLength() + 1)
                std::abort();
            const int row = FindKeyword(*variant, token.strKeyword);
            if (row >= variant->nTableRows)
                std::abort();
            if (row >= 0)
            {
                const std::vector<CString> parameters = SplitParameters(token.strParameters);
                for (const CString& parameter : parameters)
                    if (parameter.IsEmpty())
                        std::abort(); // empty pieces are dropped
            }
            else
                FormatUsage(*variant, line);
            start = stop;
        }
    }
    ExitStatusOfResult(static_cast<DWORD>(size));
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzCommandLine(data, size);
}
#endif
