// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Loads a QML document that declares a tree with the module
// "Pelorin.Models", and checks what the resulting model reports. The program
// links only Qt: the engine loads the module's plugin, and the plugin the
// library, from where they are installed.

#include "outline.h"

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qcoreapplication.h>
#include <QtCore/qtextstream.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>

#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: qmlconsumer FILE.qml\n";
        return 2;
    }

    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    std::unique_ptr<QObject> object(component.create());
    auto *model = qobject_cast<QAbstractItemModel *>(object.get());
    if (!model) {
        QTextStream(stderr) << component.errorString() << "the document is no item model\n";
        return 1;
    }

    const QString expected = QStringLiteral("- Build\n- Design\n  - Proposal [Ada]\n");
    const QString actual = outline(*model);
    QTextStream(stdout) << model->metaObject()->className() << '\n' << actual;
    if (actual != expected || qstrcmp(model->metaObject()->className(), "Pl::TreeModel") != 0) {
        QTextStream(stderr) << "expected a Pl::TreeModel with:\n" << expected;
        return 1;
    }
    return 0;
}
