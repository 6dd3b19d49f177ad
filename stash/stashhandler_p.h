#pragma once

// The state of a StashHandler that its first release did not have. StashHandler is an
// exported class whose layout host programs built against that release depend on, so
// everything it gained since lives here, behind its one private pointer: a new field is
// added to this class (with its default) and never to StashHandler itself.
#include "stashhandler.h"
#include "stashreadlimits.h"
#include "stashtransfer.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class StashHandlerPrivate {
public:
    // Settings of the sequences (see the setters in stashhandler.h); the defaults run the
    // sequences as the first release did.
    bool verifyWrites = false;
    int requestRetryCount = 0;
    int requestLimit = 0;

    // The request in flight of the running sequence and, for a write, the ranges written.
    std::unique_ptr<StashHandler::Transfer> transfer = std::make_unique<StashHandler::Transfer>();
    // Tag of the read-back requests of a verified write, compared exactly at completion.
    const QString verifyTag = QStringLiteral("verifySpaceReadBack");

    // Why the last build of the image (writesoftspace, writesoftspaceList) was refused;
    // empty after one that succeeded.
    QString lastError;
    StashResult buildResult = StashResult::Success;
    // How the last sequences ended, and the reason of the running one's failure once known.
    StashResult readResult = StashResult::Success;
    StashResult writeResult = StashResult::Success;
    // The step whose request is in flight (StashStep), none between sequences.
    int step = StashStep::none;

    // What a read accepts and whether it keeps the sections (setReadLimits(),
    // setKeepReadSections()).
    StashReadLimits readLimits;
    bool keepReadSections = true;
    // A read that keeps no sections: the last stream read and its data (shared by the next
    // record at its address and length), the CRC-32 of each type's data where the type has
    // several records, and those types.
    struct LastRead {
        qint64 addr = -1;
        qint64 length = -1;
        QByteArray stream;
        QByteArray data;
        QString crc;
    };
    LastRead lastRead;
    QHash<QString, QString> readTypeCrc;
    QSet<QString> typesListedTwice;
};
