// Runs the Qt Quick Test files tst_*.qml of this directory. They import
// Pelorin.Models through the library that this program links, and
// PLModelsTestSupport (ModelWatch, NativeEdits, QtVersion) from this program
// itself.

#include <QtQuickTest/quicktest.h>

QUICK_TEST_MAIN(qml)
