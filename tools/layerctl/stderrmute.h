#pragma once

// While it lives, what libraries write straight to the error stream (libpng's and libjpeg's
// own messages about a damaged file) goes nowhere, so that a failure still ends with one line.
// The reason reaches the user through the reader's error text instead.
class StderrMute {
public:
    StderrMute();
    ~StderrMute();
    StderrMute(const StderrMute &) = delete;
    StderrMute &operator=(const StderrMute &) = delete;

private:
    int m_saved = -1;
};
