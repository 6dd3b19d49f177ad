#pragma once

#include "datamodel_export.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

// The source of a text layer: its text, font and colour. The state lives in Qt
// properties so that object-to-JSON serialisers can read and write it.
class DATAMODEL_EXPORT SourceData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString content READ getContent WRITE setContent)
    Q_PROPERTY(QFont textFont READ getTextFont WRITE setTextFont)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)

public:
    Q_INVOKABLE explicit SourceData(QObject *parent = nullptr);
    // Copies the fields and the object name, not the parent.
    SourceData(const SourceData &other);
    SourceData &operator=(const SourceData &other);
    ~SourceData() override;

    void setContent(const QString &content);
    QString getContent() const;

    void setTextFont(const QFont &font);
    QFont getTextFont() const;

    void setTextColor(const QColor &color);
    QColor getTextColor() const;

private:
    QString m_content;
    QFont m_font;
    QColor m_color;
};
