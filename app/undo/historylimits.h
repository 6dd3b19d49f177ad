#pragma once

#include <QtGlobal>

// How much the undo history may keep: the oldest steps go first when either is passed.
namespace HistoryLimits {

// Pixel bytes (images, pixmaps, packed record pixels, compressed pictures of layers out of
// their canvas) that only the history keeps alive.
constexpr qint64 imageByteBudget = qint64(512) << 20;
// The bytes those buffers make once unpacked: what undoing every kept step may bring back
// into memory, however well its pictures compress.
constexpr qint64 unpackedByteBudget = qint64(512) << 20;
// Steps that can be undone.
constexpr int stepLimit = 200;

} // namespace HistoryLimits
