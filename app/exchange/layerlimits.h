#pragma once

#include <QtGlobal>

// Limits of one layer and of one project import.
namespace LayerLimits {

// The longest side of a layer in pixels: what a project file holds, so every layer can be
// exported.
constexpr int kMaxSide = 16384;

// Layers one composition can number: the tab titles "OSD0" to "OSD255".
constexpr int kLayerNumbers = 256;

// Packed pixel bytes (3 per pixel) that one import may decode, and bytes its images take
// decoded for the canvas (4 per pixel), over all its files, both checked before any pixel
// data is decompressed. One layer of the largest size (768 MiB packed, 1 GiB decoded) fits;
// with its pixmap such an import peaks at about 2.5 GiB.
constexpr qint64 kMaxImportPixelBytes = qint64(1) << 30;
constexpr qint64 kMaxImportImageBytes = qint64(1) << 30;

} // namespace LayerLimits
