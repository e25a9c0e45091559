#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# A PySide6 application of the QML module Pelorin.Models: it adds the import
# directory, shows the TreeModel of pysidetreeview.qml in a TreeView and
# edits the model from Python through its item-model interface, then checks
# what the model and the view show.
#
#   pysidetreeview.py IMPORT_DIR [SCREENSHOT.png]
#
# Exits 77 (skipped) where PySide6's Qt Quick is not installed.
import os
import sys

try:
    from PySide6.QtCore import QAbstractItemModel, QModelIndex, QObject, Qt, QUrl
    from PySide6.QtGui import QGuiApplication
    from PySide6.QtQml import QQmlApplicationEngine
    # Makes the window a QQuickWindow on the Python side, with grabWindow().
    from PySide6.QtQuick import QQuickWindow  # noqa: F401
except ImportError as error:
    print(f"pysidetreeview: PySide6 is not available ({error}): skipped")
    sys.exit(77)


def outline(model, parent=QModelIndex(), depth=0):
    text = ""
    for row in range(model.rowCount(parent)):
        index = model.index(row, 0, parent)
        text += "  " * depth + "- " + str(model.data(index, Qt.DisplayRole)) + "\n"
        text += outline(model, index, depth + 1)
    return text


def edit(model):
    """Renames, inserts, moves and removes rows, as a Python view would."""
    pack = model.index(0, 0)
    assert model.setData(pack, "Pack the boxes", Qt.DisplayRole)
    assert model.insertRows(2, 1, pack)
    assert model.setData(model.index(2, 0, pack), "Plants", Qt.DisplayRole)
    assert model.moveRows(pack, 2, 1, pack, 0)
    assert model.removeRows(2, 1, pack)
    # Top-level rows are no node's children: the model refuses them, with a
    # warning.
    assert not model.insertRows(0, 1, QModelIndex())


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: pysidetreeview.py IMPORT_DIR [SCREENSHOT.png]", file=sys.stderr)
        return 2
    app = QGuiApplication(sys.argv)
    engine = QQmlApplicationEngine()
    engine.addImportPath(sys.argv[1])
    engine.load(QUrl.fromLocalFile(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                "pysidetreeview.qml")))
    if not engine.rootObjects():
        return 1
    window = engine.rootObjects()[0]
    # PySide converts no pointers to the library's own classes: the model is
    # reached as the QAbstractItemModel it is.
    model = window.findChild(QAbstractItemModel, "plan")
    view = window.findChild(QObject, "view")
    app.processEvents()

    edit(model)
    app.processEvents()

    expected = "- Pack the boxes\n  - Plants\n  - Books\n- Move\n"
    shown = outline(model)
    print(f"{type(model).__name__} {model.metaObject().className()}\n{shown}", end="")
    if len(sys.argv) == 3:
        window.grabWindow().save(sys.argv[2])
        print(f"Screenshot: {sys.argv[2]}")
    rows = view.property("rows")
    if shown != expected or rows != 4:
        print(f"expected:\n{expected}and 4 rows in the view, which shows {rows}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
