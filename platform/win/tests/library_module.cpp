// A module for the loading tests: one export, and a counter that shows
// whether two openings share one copy of the module.
static int g_calls = 0;

extern "C" __attribute__((visibility("default"))) int CountCall()
{
    return ++g_calls;
}
