#include "peakmemory.h"

#include <fstream>
#include <string>

#if defined(__linux__)
#include <malloc.h>
#endif

namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes; -1 when missing.
long long statusBytes(const std::string &key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stoll(line.substr(key.size())) * 1024;
    }
    return -1;
}

} // namespace

long long PeakMemory::ofCall(const std::function<void()> &call)
{
#if defined(__linux__)
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current RSS
    const long long before = statusBytes("VmRSS:");
    call();
    const long long peak = statusBytes("VmHWM:");
    return before < 0 || peak < 0 ? -1 : peak - before;
#else
    call();
    return -1;
#endif
}
