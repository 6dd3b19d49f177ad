#pragma once

#include "undo/stepkind.h"

#include <QCoreApplication>
#include <QString>

// The name a step shows in the history list and in the canvas menu's undo and redo entries,
// in the program's language.
class StepName {
    Q_DECLARE_TR_FUNCTIONS(StepName)

public:
    static QString of(StepKind kind);
};
