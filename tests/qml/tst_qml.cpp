// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Runs the Qt Quick Test files tst_*.qml of this directory. They import
// Pelorin.Models and Pelorin.Models.Editing through the libraries that this
// program links, and PLModelsTestSupport (ModelWatch, NativeEdits, QtVersion)
// from this program itself.

#include <treeinfo.h>

#include <QtQuickTest/quicktest.h>

// A library registers its QML module when it is loaded, and a linker that
// drops the libraries nothing calls would leave the editing module out.
class EditingModuleLink : public QObject
{
    Q_OBJECT

public:
    EditingModuleLink() { Pl::TreeInfo::of(nullptr); }
};

QUICK_TEST_MAIN_WITH_SETUP(qml, EditingModuleLink)

#include "tst_qml.moc"
