#pragma once

class QDir;

// Icons of the subsystems that draw their own; each writes under root and returns false on failure.
bool drawTextEditorIcons(const QDir &root);
bool drawCropIcons(const QDir &root);
