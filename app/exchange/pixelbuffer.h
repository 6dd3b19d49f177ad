#pragma once

#include <QByteArray>

// A new, uninitialised byte array for pixels. Arrays this large are fresh mappings of the
// C library every time (above its mmap threshold), and first touching them costs a page
// fault every 4 KiB; on Linux the array's pages are advised as huge pages
// (MADV_HUGEPAGE), so that the first write faults once every 2 MiB. Elsewhere, and below
// kHugePixelBufferBytes, it is a plain QByteArray(bytes, Qt::Uninitialized).
constexpr int kHugePixelBufferBytes = 4 << 20;
QByteArray newPixelBuffer(int bytes);
