#pragma once

// The request of a running sequence, kept by StashHandler: what it moves, how far it got,
// its retries, the sequence's progress and, for a write, the ranges written so far.
#include "stashhandler.h"

#include <QByteArray>
#include <QList>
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
    // The verification failed because a read-back request did, not by other bytes.
    bool readBackFailed = false;
};
