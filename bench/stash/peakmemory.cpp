#include "peakmemory.h"

#include <fstream>

#if defined(__linux__)
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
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

long long PeakMemory::measure(const std::function<void(const std::function<void()> &start)> &body)
{
#if defined(__linux__)
    long long before = -1;
    body([&before]() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5"; // high-water mark := current RSS
        before = statusBytes("VmRSS:");
    });
    const long long peak = statusBytes("VmHWM:");
    return before < 0 || peak < 0 ? -1 : peak - before;
#else
    body([]() {});
    return -1;
#endif
}

long long PeakMemory::inFreshProcess(const std::string &argument)
{
#if defined(__linux__)
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        execl("/proc/self/exe", "bench_stash", argument.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    std::string text;
    char buffer[64];
    ssize_t length = 0;
    while ((length = read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(length));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        return -1;
    return std::stoll(text);
#else
    (void)argument;
    return -1;
#endif
}
