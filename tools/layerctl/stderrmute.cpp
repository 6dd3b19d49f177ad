/*
 * Points the process's error descriptor at /dev/null for the object's lifetime, then puts a saved
 * duplicate back; flushing first sends buffered text to the right place.
 */
#include "stderrmute.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

StderrMute::StderrMute()
{
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved duplicate there would be no way back, so the redirection is then skipped.
    if (m_saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
}

StderrMute::~StderrMute()
{
    std::fflush(stderr);
    if (m_saved >= 0) {
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
}
