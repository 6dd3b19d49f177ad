#pragma once

#include <functional>

// Peak resident memory of one call: the process's high-water mark, reset just
// before the call, minus what was resident then. Free heap pages are returned to
// the system first, so that the call pays for the memory it touches. Linux only;
// elsewhere -1.
class PeakMemory
{
public:
    // Peak growth of the resident set during `call`, in bytes.
    static long long ofCall(const std::function<void()> &call);
};
