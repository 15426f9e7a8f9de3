// Fuzz target of the script compiler: the bytes are a script text (they may
// name include files; only plain files are read). Compiling must end with a
// result, every label record must name a LABEL verb of the verb list, and
// every message must have a level. Built as a libFuzzer program with FUZZERS
// on (scripts/fuzz); the plug-in's tests replay the kept seeds.
#include "ambrel/sessions/fuzz/compile_fuzz.h"

#include "ambrel/sessions/scriptengine.h"
#include "ambrel/sessions/verbbase.h"

#include <cstdlib>

namespace
{
class CFuzzEngine : public CTelnetScriptEngine
{
public:
    void DisplayReceivedText(const char*, int) override {}
    void UpdateStateText(int, const CString&) override {}
    void OnScriptEnd(BOOL) override {}
};
} // namespace

int FuzzCompileScript(const std::uint8_t* data, std::size_t size)
{
    CFuzzEngine engine;
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    engine.Compile(text, "fuzz.scp");
    const auto& verbs = engine.GetVerbs();
    for (const CScriptLabel& label : engine.GetLabels())
    {
        if (label.nIndex < 0 || label.nIndex >= static_cast<int>(verbs.size()) ||
            verbs[static_cast<size_t>(label.nIndex)] != label.pVerb)
            return 1;
    }
    CErrorList& errors = engine.GetErrorList();
    for (INT_PTR i = 0; i < errors.GetSize(); ++i)
    {
        const int level = errors.GetErrorAt(i)->GetErrLev();
        if (level < 1 || level > 3)
            return 1;
    }
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (FuzzCompileScript(data, size) != 0)
        std::abort();
    return 0;
}
#endif
