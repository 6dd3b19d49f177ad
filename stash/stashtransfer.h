#pragma once

// The request of a running sequence, kept by StashHandler: what it moves, how far it got,
// its retries, the sequence's progress and, for a write, the ranges written so far.
#include "stashhandler.h"
#include "stashreadlimits.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

struct StashHandler::Transfer {
    // One range the write sequence wrote: its step and the bytes sent.
    struct Written {
        int step = 0;
        qint64 offset = 0;
        QByteArray data;
    };

    PackageBase *package = nullptr; // the part in flight, or null
    DevKeyInfo *key = nullptr;
    Sequence sequence = Sequence::Idle;
    bool write = false;
    bool split = false; // long requests go in parts of requestLimit bytes
    QString tag;
    qint64 offset = 0;
    qint64 length = 0;
    qint64 position = 0; // where the part in flight starts
    QByteArray data; // what a write sends
    QByteArray received; // what the parts of a read returned
    CompletionSlot slot = nullptr;
    int retriesLeft = 0;
    bool broken = false; // a later part could not be sent

    qint64 done = 0;
    qint64 total = 0;

    QList<Written> written;
    int verifyIndex = 0;
    bool verified = false;

    // --- Handler settings kept here so that StashHandler's own layout stays as it is; they
    // belong with the handler's other post-1.0 state behind its private pointer. ---
    StashReadLimits readLimits; // setReadLimits()
    bool keepReadSections = true; // setKeepReadSections()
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
