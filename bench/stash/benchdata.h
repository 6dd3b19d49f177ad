#pragma once

#include <QByteArray>

// Deterministic section contents resembling what hosts store.
namespace BenchData {

// Serialised records: JSON text with repeated keys and varying values.
QByteArray jsonText(int length);
// Packed blue-green-red pixels of an overlay picture: gradients, flat boxes, a little noise.
QByteArray imageBytes(int length);

} // namespace BenchData
