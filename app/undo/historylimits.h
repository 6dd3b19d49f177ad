#pragma once

#include <QtGlobal>

// How much the undo history may keep: the oldest steps go first when either is passed.
namespace HistoryLimits {

// Pixel bytes (images, pixmaps, packed record pixels) that only the history keeps alive.
constexpr qint64 imageByteBudget = qint64(512) << 20;
// Steps that can be undone.
constexpr int stepLimit = 200;

} // namespace HistoryLimits
