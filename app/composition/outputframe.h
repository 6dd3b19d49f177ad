#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

class QSettings;

// The picture the device puts out, which the composition is drawn into: its size and its
// background (a solid colour, or a picture such as a frame of the video), kept in the
// settings between runs.
class OutputFrame {
public:
    static constexpr QSize kDefaultSize = QSize(1920, 1080);
    // A typed size stays within these sides.
    static constexpr int kMinSide = 16;
    static constexpr int kMaxWidth = 7680;
    static constexpr int kMaxHeight = 4320;

    // The sizes offered by name: 1920 x 1080, 1280 x 720, 3840 x 2160.
    static QList<QSize> presetSizes();
    // size with each side brought within the bounds; an invalid size gives the default.
    static QSize boundedSize(const QSize &size);

    QSize size() const { return m_size; }
    void setSize(const QSize &size) { m_size = boundedSize(size); }
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    // The background picture's file; empty for the solid colour.
    QString picturePath() const { return m_picturePath; }
    void setPicturePath(const QString &path) { m_picturePath = path; }

    // Reads the frame from the settings' group "composition" (defaults for what is missing or
    // out of bounds), and writes it there.
    void load(QSettings &settings);
    void save(QSettings &settings) const;

private:
    QSize m_size = kDefaultSize;
    QColor m_colour = Qt::black;
    QString m_picturePath;
};
