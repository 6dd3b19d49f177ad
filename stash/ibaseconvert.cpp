/*
 * Passes the parent to QObject and defines the destructor out of line.
 */
#include "ibaseconvert.h"

IBaseConvert::IBaseConvert(QObject *parent)
    : QObject(parent)
{
}

IBaseConvert::~IBaseConvert() = default;
