#pragma once

#include <functional>
#include <string>

// Peak resident memory of one call: the process's high-water mark after the call
// minus what was resident just before it. Linux only; elsewhere -1.
class PeakMemory {
public:
    // In this process: `body` prepares its input, calls `start()`, then makes the call.
    static long long measure(const std::function<void(const std::function<void()> &start)> &body);

    // Runs this program again with `argument` as its only argument, in a fresh process
    // in which nothing is resident or cached yet, and returns the number it prints.
    static long long inFreshProcess(const std::string &argument);
};
