#pragma once

#include <QtGlobal>

// Limits of one layer and of one project import.
namespace LayerLimits {

// The longest side of a layer in pixels: what a project file holds, so every layer can be
// exported.
constexpr int kMaxSide = 16384;

// Layers one composition can number: the tab titles "OSD0" to "OSD255".
constexpr int kLayerNumbers = 256;

// Packed pixel bytes (3 per pixel) that one import may decode, over all its files, checked
// before any pixel data is decompressed. One layer of the largest size (768 MiB) fits;
// with its display image such an import peaks at about 2.5 GiB.
constexpr qint64 kMaxImportPixelBytes = qint64(1) << 30;

} // namespace LayerLimits
