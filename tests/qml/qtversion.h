// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_QTVERSION_H
#define PLTEST_QTVERSION_H

#include <QtCore/qobject.h>
#include <QtQml/qqmlregistration.h>

// Lets a QML test check what the Qt it runs on does where Qt versions
// differ in behaviour (QML offers no version of its own).
class QtVersion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    using QObject::QObject;

    QString text() const;
    // Whether the Qt libraries loaded at run time are major.minor or later.
    Q_INVOKABLE bool atLeast(int major, int minor) const;
};

#endif // PLTEST_QTVERSION_H
