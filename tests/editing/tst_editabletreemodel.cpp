// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// EditableTreeModel under the generic code that edits models: QTreeView's
// editors and drag and drop, QSortFilterProxyModel, the row API at top
// level, and columns; every model under QAbstractItemModelTester.

#include "lazyfolders.h"
#include "modelsignalrecorder.h"
#include "treebuilder.h"

#include <editabletreemodel.h>
#include <treenode.h>

#include <QtTest/qabstractitemmodeltester.h>
#include <QtCore/qjsonarray.h>
#include <QtCore/qjsondocument.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qjsonvalue.h>
#include <QtCore/qmimedata.h>
#include <QtCore/qpointer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qidentityproxymodel.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>
#include <QtWidgets/qapplication.h>
#include <QtWidgets/qheaderview.h>
#include <QtWidgets/qlineedit.h>
#include <QtWidgets/qtreeview.h>

#include <memory>

using Pl::EditableTreeModel;
using Pl::TreeNode;

namespace {

// The value of a data column, where QFETCH's declaration cannot stand.
#define QFETCH_VALUE(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

// A model with a tree, its tester, its recorder, and its nodes by name.
struct Fixture
{
    // The members are set up in the order of their declaration: the model, its tester, the nodes
    // and last the recorder. The tester therefore watches the tree being built, while the recorder
    // starts with an empty list and holds nothing of the building.
    explicit Fixture(const char *description)
        : nodes(TreeBuilder::build(model.rootNode(), QString::fromLatin1(description)))
    {
    }
    // Names are those of the description and stay tied to their nodes: after A1 is renamed,
    // node("A1") still finds it. An unknown name gives null, which index() below would
    // dereference.
    TreeNode *node(const char *name) const { return nodes.value(QString::fromLatin1(name)); }
    // Asks the node for its present place on each call, so the result is right after moves and
    // sorts, where an index kept from before would not be.
    QModelIndex index(const char *name, int column = 0) const
    {
        return model.sibling(node(name)->modelIndex().row(), column, node(name)->modelIndex());
    }
    QString tree() const { return TreeBuilder::describe(&model); }

    EditableTreeModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QHash<QString, TreeNode *> nodes;
    ModelSignalRecorder recorder{&model};
};

// A view of the model, shown, with every row expanded.
std::unique_ptr<QTreeView> shownView(QAbstractItemModel *model)
{
    // Returns null when the window does not appear in time, so callers verify the result first.
    // The rows have to be laid out on screen because the drags take their positions from
    // visualRect(). The view does not own the model and has to be destroyed before it.
    auto view = std::make_unique<QTreeView>();
    view->setModel(model);
    view->resize(400, 400);
    view->expandAll();
    view->setDragDropMode(QAbstractItemView::DragDrop);
    // The drag events are sent to the viewport, and Qt hands such events to a widget that accepts
    // drops.
    view->viewport()->setAcceptDrops(true);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

// Where a drop lands relative to a row: Above puts the dragged rows before it among its siblings,
// On puts them below it as children.
enum class Where { Above, On };

// One pixel under the top edge lies in the strip where the view reads a position as between two
// rows; the centre is read as on the row. The row has to be visible, since a row under a collapsed
// parent has no rectangle.
QPoint pointOn(QTreeView &view, const QModelIndex &index, Where where)
{
    const QRect rect = view.visualRect(index);
    Q_UNUSED(view)
    return where == Where::Above ? QPoint(rect.center().x(), rect.top() + 1) : rect.center();
}

/*
    A drag from one view to another (or the same), as QAbstractItemView
    performs it: the source view's selection becomes the dragged rows and
    their mimeData(); the target view answers a drag entering and moving
    over it (where the model's canDropMimeData() decides) and handles the
    drop through its own event handlers; and when the drop was accepted as a
    move, the source view removes its selected rows, as
    QAbstractItemView::startDrag() does after QDrag::exec().
*/
struct DragResult
{
    // The defaults describe a drag that came to nothing, as returned when there is no data or the
    // target refuses the move.
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// The position is in the coordinates of the target's viewport and is worked out by the caller
// before anything moves. A refused drag returns early with accepted false, and the source then
// keeps its rows.
DragResult dragAndDrop(QTreeView &source, const QModelIndexList &rows, QTreeView &target,
                       const QPoint &at, Qt::DropAction action)
{
    // The rows are selected through the selection model, which takes several rows even where the
    // view's own selection mode allows one.
    source.selectionModel()->clearSelection();
    for (const QModelIndex &row : rows)
        source.selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<QMimeData> data(source.model()->mimeData(source.selectionModel()->selectedIndexes()));
    if (!data)
        return {};
    QDragEnterEvent enter(at, action, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.viewport(), &enter);
    QDragMoveEvent move(at, action, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.viewport(), &move);
    DragResult result;
    // A drag can be dropped only where its last move was accepted, so a refusal by the model ends
    // here and dropMimeData() is not reached.
    if (!move.isAccepted())
        return result;
    QDropEvent drop(QPointF(at), action, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.viewport(), &drop);
    result.accepted = drop.isAccepted();
    result.action = drop.dropAction();
    // After a move inside one model the moved rows are still selected, at their new place, so the
    // removal below is aimed at the very nodes that were just dropped. The model has to let that
    // removal pass without losing them.
    if (result.accepted && result.action == Qt::MoveAction) {
        // A copy is walked, since each removal changes the live selection. Its ranges hold
        // persistent indexes, so a later range still names the right rows after an earlier one is
        // gone.
        const QItemSelection selection = source.selectionModel()->selection();
        for (const QItemSelectionRange &range : selection) {
            // Rows go only when they are selected over their whole width, from column 0 to the
            // last; a range of single cells is left alone.
            if (range.left() == 0 && range.right() == source.model()->columnCount(range.parent()) - 1)
                source.model()->removeRows(range.top(), range.height(), range.parent());
        }
    }
    return result;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, a slot with a _data partner
// once per row of that partner's table. Each test builds its own model, so none depends on what an
// earlier one left behind.
class tst_EditableTreeModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flags_data();
    void flags();
    void renameByEditTrigger();
    void topLevelRows_data();
    void topLevelRows();
    void proxyEditsTopLevelRows();
    void topLevelRowsAgainstReference();
    void columns();
    void columnsInView();
    void internalMoveAndBack();
    void moveOfSeveralBlocks();
    void dragBetweenModels();
    void copyDropThroughJson();
    void dropFromAnotherProgram();
    void refusedDropUnderDescendant();
    void itemDataOfCells();
    void setItemData_data();
    void setItemData();
    void clearItemData_data();
    void clearItemData();
    void match_data();
    void match();
    void sortChildren_data();
    void sortChildren();
    void sortKeepsViewsAndIndexes();
    void sortByHeader();
    void childrenOnDemand();
    void childrenOnDemandAskedAgain();
    void requestForARemovedRow();
    void matchSkipsUnloadedRows();
    void viewsLoadAsTheyExpand();
    void lazyTreeAgainstReference();
};

// An empty list of roles leaves every column editable. Once it names "size", the display column is
// closed and the size column stays open. With editable false, the list no longer matters.
void tst_EditableTreeModel::flags_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QByteArrayList>("editableRoles");
    QTest::addColumn<bool>("nameEditable");
    QTest::addColumn<bool>("sizeEditable");

    QTest::newRow("every column") << true << QByteArrayList() << true << true;
    QTest::newRow("named roles") << true << QByteArrayList{"size"} << false << true;
    QTest::newRow("not editable") << false << QByteArrayList{"size"} << false << false;
}

void tst_EditableTreeModel::flags()
{
    QFETCH(bool, editable);
    QFETCH(QByteArrayList, editableRoles);
    Fixture f("A(A1) B");
    f.model.setRoles({"size"});
    f.model.setColumns({QStringLiteral("display"), QStringLiteral("size")});
    f.model.setEditable(editable);
    f.model.setEditableRoles(editableRoles);

    QCOMPARE(bool(f.model.flags(f.index("A1", 0)) & Qt::ItemIsEditable), QFETCH_VALUE(bool, nameEditable));
    QCOMPARE(bool(f.model.flags(f.index("A1", 1)) & Qt::ItemIsEditable), QFETCH_VALUE(bool, sizeEditable));
    // Checked in each data row, so dragging and dropping do not depend on editable. The invalid
    // index has to take drops as well, because it stands for the top level.
    QVERIFY(f.model.flags(f.index("A")) & Qt::ItemIsDragEnabled);
    QVERIFY(f.model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
    f.model.setDragDropEnabled(false);
    QVERIFY(!(f.model.flags(f.index("A")) & (Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled)));
}

// The user selects A1, presses F2, types and presses Enter.
void tst_EditableTreeModel::renameByEditTrigger()
{
    Fixture f("A(A1) B");
    auto view = shownView(&f.model);
    QVERIFY(view);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setCurrentIndex(f.index("A1"));
    QTest::keyClick(view.get(), Qt::Key_F2);
    // The view creates its editor as a child when F2 is pressed, so finding a line edit proves
    // that editing started; the key would open nothing if the cell were not editable.
    auto *editor = view->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("A1"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key_Return);

    // The delegate commits through a queued call.
    QTRY_COMPARE(f.node("A1")->displayData(), QVariant(QStringLiteral("Renamed")));
    QCOMPARE(f.tree(), QStringLiteral("A(Renamed) B"));
    // One entry, and for role 0: the delegate writes with the edit role, which the model stores as
    // the display value.
    QCOMPARE(f.recorder.takeEntries(), QStringList{QStringLiteral("data Renamed [0]")});
}

void tst_EditableTreeModel::topLevelRows_data()
{
    // The edits are written as "insert row count", "remove row count" and "move parent row count
    // parent row", where root is the invalid index. A "?" in a tree is a row without a name.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("notifications");
    QTest::addColumn<QString>("warning");

    QTest::newRow("insert") << "insert 1 2" << true << "A(A1) ? ? B C"
                            << QStringList{"insert root 1..2"} << "";
    // Row 9 of three rows is taken as the end, so the new row is announced as 3..3. Removal is
    // stricter: "remove 2 2" reaches one row too far and changes nothing.
    QTest::newRow("insert past the end") << "insert 9 1" << true << "A(A1) B C ?"
                                         << QStringList{"insert root 3..3"} << "";
    QTest::newRow("insert nothing") << "insert 0 0" << false << "A(A1) B C" << QStringList() << "";
    QTest::newRow("remove") << "remove 0 2" << true << "C" << QStringList{"remove root 0..1"} << "";
    QTest::newRow("remove past the end") << "remove 2 2" << false << "A(A1) B C" << QStringList()
                                         << "cannot remove";
    QTest::newRow("remove before the start") << "remove -1 1" << false << "A(A1) B C" << QStringList()
                                             << "cannot remove";
    QTest::newRow("move up") << "move root 2 1 root 0" << true << "C A(A1) B"
                             << QStringList{"move root 2..2 -> root 0"} << "";
    // The destination is counted before the move, as moveRows() counts it. A goes before row 3,
    // the end, and so comes to stand at row 2.
    QTest::newRow("move down") << "move root 0 1 root 3" << true << "B C A(A1)"
                               << QStringList{"move root 0..0 -> root 3"} << "";
    QTest::newRow("move in") << "move root 1 2 A 0" << true << "A(B C A1)"
                             << QStringList{"move root 1..2 -> A 0"} << "";
    QTest::newRow("move out") << "move A 0 1 root 1" << true << "A A1 B C"
                              << QStringList{"move A 0..0 -> root 1"} << "";
    QTest::newRow("move under itself") << "move root 0 1 A 0" << false << "A(A1) B C" << QStringList()
                                       << "below themselves";
}

void tst_EditableTreeModel::topLevelRows()
{
    QFETCH(QString, edit);
    QFETCH(QString, warning);
    Fixture f("A(A1) B C");
    // An ignored message is also a required one: the test fails if the warning does not come.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    const QStringList words = edit.split(QLatin1Char(' '));
    const auto parent = [&f](const QString &name) {
        return name == QLatin1String("root") ? QModelIndex() : f.index(name.toLatin1().constData());
    };
    bool result = false;
    if (words.at(0) == QLatin1String("insert"))
        result = f.model.insertRows(words.at(1).toInt(), words.at(2).toInt());
    else if (words.at(0) == QLatin1String("remove"))
        result = f.model.removeRows(words.at(1).toInt(), words.at(2).toInt());
    else
        result = f.model.moveRows(parent(words.at(1)), words.at(2).toInt(), words.at(3).toInt(),
                                  parent(words.at(4)), words.at(5).toInt());
    QCOMPARE(result, QFETCH_VALUE(bool, result));
    QCOMPARE(f.tree(), QFETCH_VALUE(QString, tree));
    // Refused edits expect an empty list here, so the model must not have announced anything
    // before it refused.
    QCOMPARE(f.recorder.takeEntries(), QFETCH_VALUE(QStringList, notifications));
}

// A proxy passes the edits of a view or an undo framework on as they come:
// at top level with the invalid index.
void tst_EditableTreeModel::proxyEditsTopLevelRows()
{
    Fixture f("B A C");
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&f.model);
    proxy.sort(0);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Row 0 of the proxy is A, at source row 1: the new row goes before it,
    // and sorts last while it has no name.
    QVERIFY(proxy.insertRows(0, 1));
    QCOMPARE(f.tree(), QStringLiteral("B ? A C"));
    // The nameless row is the last of the proxy's four, index 3, and row 1 of the source. Naming
    // it D keeps it last in the proxy, so the order there is A B C D.
    QVERIFY(proxy.setData(proxy.index(3, 0), QStringLiteral("D")));
    QCOMPARE(f.tree(), QStringLiteral("B D A C"));
    QCOMPARE(TreeBuilder::describe(&proxy), QStringLiteral("A B C D"));
    // Rows 1 and 2 of the proxy are B and C, which stand at rows 0 and 3 of the source "B D A C".
    // One removal in the proxy therefore reaches the source as rows that are not adjacent.
    QVERIFY(proxy.removeRows(1, 2));
    QCOMPARE(f.tree(), QStringLiteral("D A"));
    QCOMPARE(TreeBuilder::describe(&proxy), QStringLiteral("A D"));
}

// Random row operations through the row API, at top level and under the
// top-level row K (never removed), compared with reference lists after each.
void tst_EditableTreeModel::topLevelRowsAgainstReference()
{
    Fixture f("K");
    TreeNode *keeper = f.node("K");
    QStringList top{QStringLiteral("K")};
    QStringList below;
    // The fixed seed gives the same 500 steps on every run, so a failure can be repeated.
    QRandomGenerator random(23);
    int made = 0;
    const auto namesUnder = [&f](const QModelIndex &parent) {
        QStringList names;
        for (int row = 0; row < f.model.rowCount(parent); ++row)
            names.append(f.model.index(row, 0, parent).data().toString());
        return names;
    };
    for (int step = 0; step < 500; ++step) {
        const bool atTop = random.bounded(2) == 0;
        // Looked up anew in each step, since K itself is moved among the top-level rows and an
        // index from an earlier step could name another row.
        const QModelIndex parent = atTop ? QModelIndex() : keeper->modelIndex();
        QStringList &rows = atTop ? top : below;
        const int size = int(rows.size());
        const int kind = random.bounded(3);
        // An empty list can only grow, and the other branches need at least one row to choose
        // from. The top level never gets there, as it keeps K.
        if (kind == 0 || size == 0) {
            const int row = random.bounded(size + 1);
            const QString name = QStringLiteral("n%1").arg(made++);
            QVERIFY(f.model.insertRows(row, 1, parent));
            QVERIFY(f.model.setData(f.model.index(row, 0, parent), name));
            rows.insert(row, name);
        } else if (kind == 1) {
            const int row = random.bounded(size);
            if (rows.at(row) != QLatin1String("K")) {
                QVERIFY(f.model.removeRows(row, 1, parent));
                rows.removeAt(row);
            }
        } else {
            const int from = random.bounded(size);
            const int to = random.bounded(size + 1);
            // Moving a row before itself or before its successor leaves it where it is, and Qt's
            // row moves refuse that, so such a draw is skipped.
            if (to != from && to != from + 1) {
                QVERIFY(f.model.moveRows(parent, from, 1, parent, to));
                // moveRows() counts the destination before the row is taken out, QList::move()
                // after. Moving row 1 before row 4 is move(1, 3) in the list.
                rows.move(from, to > from ? to - 1 : to);
            }
        }
        QCOMPARE(namesUnder(QModelIndex()), top);
        QCOMPARE(namesUnder(keeper->modelIndex()), below);
    }
}

void tst_EditableTreeModel::columns()
{
    Fixture f("A(A1) B");
    f.model.setRoles({"size"});
    f.node("A1")->setData(12, Qt::UserRole + 1);
    // A column is given as a role's name alone or as a map with a role and a title. Without a
    // title the header shows the role's name, so the first reads "display" and the second "Size".
    f.model.setColumns({QStringLiteral("display"),
                        QVariantMap{{QStringLiteral("role"), QStringLiteral("size")},
                                    {QStringLiteral("title"), QStringLiteral("Size")}}});
    // Drops what the preparation recorded.
    f.recorder.takeEntries();

    QCOMPARE(f.model.columnCount(), 2);
    QCOMPARE(f.model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("display")));
    QCOMPARE(f.model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Size")));
    // A cell of the second column answers both the display and the edit role with its column's
    // value, but belongs to the same node as column 0. Its parent is the index of A in column 0,
    // as Qt expects of tree models.
    const QModelIndex size = f.index("A1", 1);
    QCOMPARE(size.data(), QVariant(12));
    QCOMPARE(size.data(Qt::EditRole), QVariant(12));
    QCOMPARE(size.parent(), f.index("A"));
    QCOMPARE(size.siblingAtColumn(0).data(), QVariant(QStringLiteral("A1")));
    QCOMPARE(f.model.node(size), f.node("A1"));
    // Children hang under column 0 alone. A view or proxy that asks below another column has to
    // find nothing, or the same rows would turn up twice.
    QCOMPARE(f.model.rowCount(f.index("A", 1)), 0);
    QVERIFY(!f.model.index(0, 0, f.index("A", 1)).isValid());

    // A cell's edit stores its column's role; the node's own change reaches
    // the cell that shows it.
    QSignalSpy changes(&f.model, &QAbstractItemModel::dataChanged);
    QVERIFY(f.model.setData(size, 13));
    QCOMPARE(f.node("A1")->data(Qt::UserRole + 1), QVariant(13));
    QCOMPARE(f.node("A1")->displayData(), QVariant(QStringLiteral("A1")));
    // The node announces the role it stores, but a view repaints the size cell for the display
    // role. The loop looks for an announcement that starts at that very cell and names that role;
    // others may come beside it.
    bool sizeCellTold = false;
    for (const QList<QVariant> &change : std::as_const(changes)) {
        const auto cell = change.at(0).value<QModelIndex>();
        if (cell == size && change.at(2).value<QList<int>>().contains(Qt::DisplayRole))
            sizeCellTold = true;
    }
    QVERIFY(sizeCellTold);

    // A refused list leaves the earlier columns in place as a whole.
    const QVariantList before = f.model.columns();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names no role")));
    f.model.setColumns({QString()});
    QCOMPARE(f.model.columns(), before);
}

void tst_EditableTreeModel::columnsInView()
{
    Fixture f("A(A1 A2) B");
    f.model.setRoles({"size"});
    f.model.setColumns({QStringLiteral("display"), QStringLiteral("size")});
    f.node("A1")->setData(QStringLiteral("4 kB"), Qt::UserRole + 1);
    f.node("B")->setData(QStringLiteral("1 MB"), Qt::UserRole + 1);
    auto view = shownView(&f.model);
    QVERIFY(view);
    QCOMPARE(view->header()->count(), 2);
    QStringList cells;
    // indexBelow() walks the rows as the view shows them, from top to bottom across the levels,
    // and ends with an invalid index.
    for (QModelIndex row = f.model.index(0, 0); row.isValid(); row = view->indexBelow(row))
        cells.append(row.data().toString() + QLatin1Char('|') + row.siblingAtColumn(1).data().toString());
    QCOMPARE(cells, (QStringList{"A|", "A1|4 kB", "A2|", "B|1 MB"}));
    // The view's second column reads the very cell the model gives.
    QCOMPARE(view->indexAt(view->visualRect(f.index("A1", 1)).center()), f.index("A1", 1));
}

// A top-level row dropped onto another and dragged back out, in one view:
// the very node moves each time, with one move notification and no removal.
void tst_EditableTreeModel::internalMoveAndBack()
{
    Fixture f("A(A1) B C");
    auto view = shownView(&f.model);
    QVERIFY(view);
    // Has to follow B through both moves. Taking B out and putting it in again would make the
    // index invalid, even if the same node came back.
    QPersistentModelIndex persistentB = f.index("B");
    TreeNode *b = f.node("B");

    // Dropped on A, B becomes its last child, after A1, hence the move to row 1 of A. The source
    // view then removes its selection, which is B at its new place, and B has to survive that.
    DragResult result = dragAndDrop(*view, {f.index("B")}, *view,
                                    pointOn(*view, f.index("A"), Where::On), Qt::MoveAction);
    QVERIFY(result.accepted);
    QCOMPARE(f.tree(), QStringLiteral("A(A1 B) C"));
    QCOMPARE(f.recorder.takeEntries(), QStringList{QStringLiteral("move root 1..1 -> A 1")});
    QCOMPARE(f.model.node(persistentB), b);
    QCOMPARE(b->parentNode(), f.node("A"));

    view->expandAll();
    // In "A(A1 B) C" the row C stands at 1, so a drop above it puts B before top-level row 1.
    result = dragAndDrop(*view, {f.index("B")}, *view,
                         pointOn(*view, f.index("C"), Where::Above), Qt::MoveAction);
    QVERIFY(result.accepted);
    QCOMPARE(f.tree(), QStringLiteral("A(A1) B C"));
    QCOMPARE(f.recorder.takeEntries(), QStringList{QStringLiteral("move A 1..1 -> root 1")});
    QCOMPARE(f.model.node(persistentB), b);

    // The next removal is a real one again.
    QVERIFY(f.model.removeRows(1, 1));
    // The model must have ignored only the removal that belonged to the drag. This one, of the
    // same node at the same place, takes effect.
    QCOMPARE(f.tree(), QStringLiteral("A(A1) C"));
}

void tst_EditableTreeModel::moveOfSeveralBlocks()
{
    Fixture f("A B C D(D1) E");
    auto view = shownView(&f.model);
    QVERIFY(view);
    // The rows are selected out of order and come from two parents, but are expected in the order
    // of the tree: A, B, D1, E.
    const DragResult result = dragAndDrop(*view, {f.index("E"), f.index("A"), f.index("B"), f.index("D1")},
                                          *view, pointOn(*view, f.index("D"), Where::On),
                                          Qt::MoveAction);
    QVERIFY(result.accepted);
    QCOMPARE(f.tree(), QStringLiteral("C D(A B D1 E)"));
    // Each block goes to the end of D. A and B follow D1 at row 1; D1 then moves from row 0 to
    // behind them, before row 3. With A and B gone from the top level, E stands at row 2 there and
    // goes to row 3 of D.
    QCOMPARE(f.recorder.takeEntries(),
             (QStringList{"move root 0..1 -> D 1", "move D 0..0 -> D 3", "move root 2..2 -> D 3"}));
}

// The source view is in single selection, QTreeView's default: when the
// drop takes A out of its model, the view selects B in its place, and its
// removal of the selection must not take B.
void tst_EditableTreeModel::dragBetweenModels()
{
    Fixture from("A(A1) B");
    Fixture to("X Y");
    auto source = shownView(&from.model);
    auto target = shownView(&to.model);
    QVERIFY(source && target);
    TreeNode *a = from.node("A");

    const DragResult result = dragAndDrop(*source, {from.index("A")}, *target,
                                          pointOn(*target, to.index("Y"), Where::Above),
                                          Qt::MoveAction);
    QVERIFY(result.accepted);
    QCOMPARE(from.tree(), QStringLiteral("B"));
    QCOMPARE(to.tree(), QStringLiteral("X A(A1) Y"));
    // The node itself changes models, with A1 below it; it is not written out and read in again as
    // a copy would be.
    QCOMPARE(to.model.node(to.model.index(1, 0)), a);
    QCOMPARE(a->model(), &to.model);
    // One removal, that of A. A second entry here would mean that the view's removal had taken B.
    QCOMPARE(from.recorder.takeEntries(), QStringList{QStringLiteral("remove root 0..0")});
    QCOMPARE(to.recorder.takeEntries(), QStringList{QStringLiteral("insert root 1..1")});
}

void tst_EditableTreeModel::copyDropThroughJson()
{
    Fixture f("A(A1) B");
    f.model.setRoles({"size"});
    f.node("A1")->setData(7, Qt::UserRole + 1);
    f.recorder.takeEntries();
    auto view = shownView(&f.model);
    QVERIFY(view);
    const DragResult result = dragAndDrop(*view, {f.index("A")}, *view,
                                          pointOn(*view, f.index("B"), Where::On),
                                          Qt::CopyAction);
    QVERIFY(result.accepted);
    QCOMPARE(f.tree(), QStringLiteral("A(A1) B(A(A1))"));
    // The copy comes in with its child already attached, so one insertion covers both nodes.
    QCOMPARE(f.recorder.takeEntries(), QStringList{QStringLiteral("insert B 0..0")});
    // The copies bear the names of the originals, which the fixture's table still points to, so
    // the copy is reached through its parent.
    TreeNode *copy = f.node("B")->childNode(0);
    QVERIFY(copy != f.node("A"));
    // Compared as an int because JSON has one type for all numbers, and the value may come back as
    // another C++ type than it was stored in.
    QCOMPARE(copy->childNode(0)->data(Qt::UserRole + 1).toInt(), 7);
}

// Data from another program: only the JSON text.
void tst_EditableTreeModel::dropFromAnotherProgram()
{
    Fixture f("A");
    QMimeData data;
    data.setData(QStringLiteral("application/json"),
                 R"({"nodes": [{"values": {"display": "P"}, "children": [{"values": {"display": "Q"}}]}]})");
    // Row -1 with an invalid parent is a drop on the empty area of a view. The move action is
    // accepted although there are no nodes of this program to move; the text then makes new ones.
    QVERIFY(f.model.canDropMimeData(&data, Qt::MoveAction, -1, 0, QModelIndex()));
    // Row 0 puts the new rows before A.
    QVERIFY(f.model.dropMimeData(&data, Qt::MoveAction, 0, 0, QModelIndex()));
    QCOMPARE(f.tree(), QStringLiteral("P(Q) A"));

    QMimeData text;
    text.setText(QStringLiteral("P"));
    QVERIFY(!f.model.canDropMimeData(&text, Qt::CopyAction, -1, 0, QModelIndex()));
    QMimeData broken;
    // The data has the right format name but holds no document, which shows only when it is read:
    // the drop fails with a warning and the tree stays as it was.
    broken.setData(QStringLiteral("application/json"), "{");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no tree")));
    QVERIFY(!f.model.dropMimeData(&broken, Qt::CopyAction, 0, 0, QModelIndex()));
    QCOMPARE(f.tree(), QStringLiteral("P(Q) A"));

    // What another program reads: the format's document.
    std::unique_ptr<QMimeData> dragged(f.model.mimeData({f.model.index(0, 0)}));
    const QJsonDocument document = QJsonDocument::fromJson(dragged->data(QStringLiteral("application/json")));
    // A step that finds nothing gives an undefined value and in the end an empty string, so a
    // wrong shape fails the comparison instead of crashing.
    QCOMPARE(document[QLatin1String("nodes")][0][QLatin1String("children")][0][QLatin1String("values")]
                     [QLatin1String("display")].toString(),
             QStringLiteral("Q"));
}

void tst_EditableTreeModel::refusedDropUnderDescendant()
{
    Fixture f("A(A1(A11)) B");
    auto view = shownView(&f.model);
    QVERIFY(view);
    std::unique_ptr<QMimeData> data(f.model.mimeData({f.index("A")}));
    // A move cannot put A below its own descendant or among its own children, since A would then
    // hang below itself. Moving it to B or copying it below A11 makes no such loop and is allowed.
    QVERIFY(!f.model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, f.index("A11")));
    QVERIFY(!f.model.canDropMimeData(data.get(), Qt::MoveAction, 0, 0, f.index("A")));
    QVERIFY(f.model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, f.index("B")));
    QVERIFY(f.model.canDropMimeData(data.get(), Qt::CopyAction, -1, 0, f.index("A11")));

    const DragResult result = dragAndDrop(*view, {f.index("A")}, *view,
                                          pointOn(*view, f.index("A11"), Where::On),
                                          Qt::MoveAction);
    QVERIFY(!result.accepted);
    // Asked directly, without canDropMimeData() before it: the drop has to refuse by itself as
    // well, for callers that skip the question.
    QVERIFY(!f.model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, f.index("A1")));
    QCOMPARE(f.tree(), QStringLiteral("A(A1(A11)) B"));
    QCOMPARE(f.recorder.takeEntries(), QStringList());
}

// "A1=1" names a node and its value for the role "size".
void setSizes(Fixture &f, const QString &sizes)
{
    // "A1=1 A2=-" stores the int 1 for A1 and an invalid value for A2, which counts as no size.
    // The names have to be in the fixture's tree, and the role has its name only if the test made
    // "size" the first role.
    for (const QString &entry : sizes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('='));
        const QVariant value = parts.at(1) == QLatin1String("-") ? QVariant() : QVariant(parts.at(1).toInt());
        f.node(parts.at(0).toLatin1().constData())->setData(value, Qt::UserRole + 1);
    }
}

// What each cell answers, through a proxy as a view behind one reads it.
void tst_EditableTreeModel::itemDataOfCells()
{
    Fixture f("A(A1) B");
    f.model.setRoles({"size"});
    f.model.setColumns({QStringLiteral("display"), QStringLiteral("size")});
    f.node("A1")->setData(12, Qt::UserRole + 1);
    f.node("A1")->setToolTipData(QStringLiteral("tip"));
    f.node("A1")->setData(QStringLiteral("checked"), Qt::CheckStateRole);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&f.model);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex a1 = proxy.mapFromSource(f.index("A1"));

    // Holds the roles that have a value and no others. The edit role repeats the display value,
    // and the size is there under its own role.
    const QMap<int, QVariant> name{{Qt::DisplayRole, QStringLiteral("A1")},
                                   {Qt::EditRole, QStringLiteral("A1")},
                                   {Qt::ToolTipRole, QStringLiteral("tip")},
                                   {Qt::CheckStateRole, QStringLiteral("checked")},
                                   {Qt::UserRole + 1, 12}};
    QCOMPARE(proxy.itemData(a1), name);
    // The cell beside it belongs to the same node, so just the display and edit roles differ: they
    // carry 12, the value of that column.
    QMap<int, QVariant> size = name;
    size.insert(Qt::DisplayRole, 12);
    size.insert(Qt::EditRole, 12);
    QCOMPARE(proxy.itemData(a1.siblingAtColumn(1)), size);
    // An invalid index gives an empty map.
    QCOMPARE(f.model.itemData(QModelIndex()), (QMap<int, QVariant>()));

    // Copying a cell's values to another row, as code that duplicates rows does.
    QVERIFY(proxy.setItemData(proxy.mapFromSource(f.index("B")), proxy.itemData(a1)));
    QCOMPARE(f.node("B")->displayData(), QVariant(QStringLiteral("A1")));
    QCOMPARE(f.node("B")->data(Qt::UserRole + 1), QVariant(12));
    QCOMPARE(f.node("B")->toolTipData(), QVariant(QStringLiteral("tip")));
}

void tst_EditableTreeModel::setItemData_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariantMap>("roles");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QStringList>("notifications");

    // The size the node starts with, expected back wherever a row must not change it.
    const QVariant three(3);
    // The keys are role numbers written as text, since a QVariantMap has string keys: 0 is
    // display, 2 edit, 3 tool tip, and 257 is Qt::UserRole + 1, the size.
    QTest::newRow("name and size") << 0 << QVariantMap{{"0", "N"}, {"257", 5}} << true << "N"
                                   << QVariant(5) << QStringList{"data N 0", "data N 257"};
    // Both roles write the one stored name. The edit role decides, and the value D must not be
    // announced on the way.
    QTest::newRow("edit role wins") << 0 << QVariantMap{{"0", "D"}, {"2", "E"}} << true << "E"
                                    << three << QStringList{"data E 0"};
    // In the size column the edit role means the size, so it is announced as 257 and the name
    // stays.
    QTest::newRow("size column") << 1 << QVariantMap{{"2", 9}} << true << "A1" << QVariant(9)
                                 << QStringList{"data A1 257"};
    // The third column names a role the model does not have. The call is refused as a whole, so
    // the tool tip is not written either.
    QTest::newRow("column without role") << 2 << QVariantMap{{"3", "tip"}, {"0", "x"}} << false
                                         << "A1" << three << QStringList();
    QTest::newRow("no roles") << 0 << QVariantMap() << false << "A1" << three << QStringList();
}

void tst_EditableTreeModel::setItemData()
{
    QFETCH(int, column);
    QFETCH(QVariantMap, roles);
    Fixture f("A(A1)");
    f.model.setRoles({"size"});
    f.model.setColumns({QStringLiteral("display"), QStringLiteral("size"), QStringLiteral("missing")});
    f.node("A1")->setData(3, Qt::UserRole + 1);
    f.recorder.takeEntries();
    QMap<int, QVariant> values;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        values.insert(it.key().toInt(), it.value());
    QSignalSpy changes(&f.model, &QAbstractItemModel::dataChanged);

    QCOMPARE(f.model.setItemData(f.index("A1", column), values), QFETCH_VALUE(bool, result));
    QCOMPARE(f.node("A1")->displayData().toString(), QFETCH_VALUE(QString, display));
    QCOMPARE(f.node("A1")->data(Qt::UserRole + 1), QFETCH_VALUE(QVariant, size));
    // The node's own announcements, at column 0; the columns relay them.
    QStringList told;
    // The name is read after the edit is done, so each line shows the new one: "data N 257" for
    // the size of the node that was A1.
    for (const QList<QVariant> &change : std::as_const(changes)) {
        if (change.at(1).value<QModelIndex>().column() == 0)
            told.append(QStringLiteral("data %1 %2").arg(change.at(0).value<QModelIndex>().data().toString()).arg(change.at(2).value<QList<int>>().constFirst()));
    }
    QCOMPARE(told, QFETCH_VALUE(QStringList, notifications));
    // Even with values to store, an invalid index is refused.
    QVERIFY(!f.model.setItemData(QModelIndex(), values));
}

void tst_EditableTreeModel::clearItemData_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariantList>("left");

    // What is left of display, tool tip, size and note.
    QTest::newRow("column 0") << 0 << QVariantList{QVariant(), QVariant(), 4, QVariant()};
    // Clearing the first cell empties the row's values except the size, which has a column of its
    // own. Clearing the size cell takes the size and nothing else.
    QTest::newRow("size column") << 1 << QVariantList{"A1", "tip", QVariant(), "n"};
}

void tst_EditableTreeModel::clearItemData()
{
    QFETCH(int, column);
    QFETCH(QVariantList, left);
    Fixture f("A(A1)");
    f.model.setRoles({"size", "note"});
    f.model.setColumns({QStringLiteral("display"), QStringLiteral("size")});
    TreeNode *a1 = f.node("A1");
    a1->setToolTipData(QStringLiteral("tip"));
    a1->setData(4, Qt::UserRole + 1);
    a1->setData(QStringLiteral("n"), Qt::UserRole + 2);
    // Drops what setting the values recorded.
    f.recorder.takeEntries();

    QVERIFY(f.model.clearItemData(f.index("A1", column)));
    const QVariantList now{a1->displayData(), a1->toolTipData(), a1->data(Qt::UserRole + 1),
                           a1->data(Qt::UserRole + 2)};
    QCOMPARE(now, left);
    // Clearing again changes nothing and says nothing.
    f.recorder.takeEntries();
    // Returns true although nothing was left to clear: true says that the cell is clear, not that
    // something changed.
    QVERIFY(f.model.clearItemData(f.index("A1", column)));
    QCOMPARE(f.recorder.takeEntries(), QStringList());
    QVERIFY(!f.model.clearItemData(QModelIndex()));
}

void tst_EditableTreeModel::match_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("found");

    // In "A(A1(A11) A2) B(B1)" the sizes are 1 for A1, A11 and B1 and 2 for A2. The hits come in
    // the order of the tree, each row before the rows below it.
    const int recursive = Qt::MatchRecursive | Qt::MatchExactly;
    QTest::newRow("size over the tree") << "A" << 0 << "size" << QVariant(1) << -1 << recursive
                                        << QStringList{"A1", "A11", "B1"};
    // The search stops at the limit and so does not reach B1.
    QTest::newRow("first two") << "A" << 0 << "size" << QVariant(1) << 2 << recursive
                               << QStringList{"A1", "A11"};
    // A and B have no size, and without the recursive flag the rows below them are not looked at.
    QTest::newRow("top level only") << "A" << 0 << "size" << QVariant(1) << -1 << int(Qt::MatchExactly)
                                    << QStringList();
    // Starting at B, the search covers B and its children first, then wraps to the rows before it.
    QTest::newRow("wrapping") << "B" << 0 << "size" << QVariant(1) << -1
                              << int(recursive | Qt::MatchWrap) << QStringList{"B1", "A1", "A11"};
    // Text matches ignore case unless told otherwise, so "a1" finds A1 and A11, but not A2.
    QTest::newRow("text") << "A" << 0 << "display" << QVariant("a1") << -1
                          << int(Qt::MatchRecursive | Qt::MatchStartsWith) << QStringList{"A1", "A11"};
    // The display role of column 1 is the size, so the search for 2 finds the row A2 and not a
    // name.
    QTest::newRow("column of the role") << "A" << 1 << "display" << QVariant(2) << -1 << recursive
                                        << QStringList{"A2"};
    QTest::newRow("unknown role") << "A" << 0 << "weight" << QVariant(1) << -1 << recursive
                                  << QStringList();
}

void tst_EditableTreeModel::match()
{
    QFETCH(QString, role);
    QFETCH(int, column);
    Fixture f("A(A1(A11) A2) B(B1)");
    f.model.setRoles({"size"});
    f.model.setColumns({QStringLiteral("display"), QStringLiteral("size")});
    setSizes(f, QStringLiteral("A1=1 A11=1 A2=2 B1=1"));
    if (role == QLatin1String("weight"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not name")));
    // This form takes the role by its name; a name the model does not know brings a warning and an
    // empty list.
    const QModelIndexList found =
            f.model.match(f.index(QFETCH_VALUE(QString, start).toLatin1().constData(), column), role,
                          QFETCH_VALUE(QVariant, value), QFETCH_VALUE(int, hits),
                          Qt::MatchFlags(QFETCH_VALUE(int, flags)));
    QStringList names;
    for (const QModelIndex &index : found) {
        // Hits are cells of the column the search started in, and the name is then read from
        // column 0 of the same row.
        QCOMPARE(index.column(), column);
        names.append(TreeBuilder::nameOf(index.siblingAtColumn(0)));
    }
    QCOMPARE(names, QFETCH_VALUE(QStringList, found));
}

void tst_EditableTreeModel::sortChildren_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("sizes");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("sorted");

    const int up = Qt::AscendingOrder;
    const int down = Qt::DescendingOrder;
    // One level is sorted: B moves, but its children stay as B2 B1. The next row sorts the
    // children of B and leaves the top level alone.
    QTest::newRow("top level by name") << "C B(B2 B1) A" << "" << "" << "display" << up
                                       << "A B(B2 B1) C";
    QTest::newRow("children by name") << "C B(B2 B3 B1) A" << "" << "B" << "display" << up
                                      << "C B(B1 B2 B3) A";
    // With e=0, b and d=1, a and c=2, the order is e, b, d, a, c: rows of equal size keep the
    // order they had.
    QTest::newRow("by size, stable") << "P(a b c d e)" << "a=2 b=1 c=2 d=1 e=0" << "P" << "size" << up
                                     << "P(e b d a c)";
    // Equal rows keep their order here too, so a stays before c and b before d. Reversing the
    // ascending result would give c a d b e.
    QTest::newRow("descending, stable") << "P(a b c d e)" << "a=2 b=1 c=2 d=1 e=0" << "P" << "size"
                                        << down << "P(a c b d e)";
    // A row without a size goes behind those that have one: c=1, b=5, then a.
    QTest::newRow("no size last") << "P(a b c)" << "a=- b=5 c=1" << "P" << "size" << up << "P(c b a)";
    // As text, 10 and 100 would come before 9; as numbers the order is 9, 10, 100, which is b, a,
    // c.
    QTest::newRow("numbers as numbers") << "P(a b c)" << "a=10 b=9 c=100" << "P" << "size" << up
                                        << "P(b a c)";
    // The order does not change, so no layout change may be announced; a needless one would make
    // each view lay out its rows again.
    QTest::newRow("already sorted") << "P(a b)" << "" << "P" << "display" << up << "P(a b)";
    QTest::newRow("unknown role") << "B A" << "" << "" << "weight" << up << "B A";
}

void tst_EditableTreeModel::sortChildren()
{
    QFETCH(QString, parent);
    QFETCH(QString, role);
    Fixture f(QFETCH_VALUE(QString, tree).toLatin1().constData());
    f.model.setRoles({"size"});
    setSizes(f, QFETCH_VALUE(QString, sizes));
    f.recorder.takeEntries();
    const QList<TreeNode *> before = f.nodes.values();
    QSignalSpy layouts(&f.model, &QAbstractItemModel::layoutChanged);
    const bool known = role != QLatin1String("weight");
    if (!known)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not name")));

    const QModelIndex parentIndex = parent.isEmpty() ? QModelIndex() : f.index(parent.toLatin1().constData());
    // The result says whether the role is known, not whether rows moved: an already sorted list
    // gives true.
    QCOMPARE(f.model.sortChildren(parentIndex, role, Qt::SortOrder(QFETCH_VALUE(int, order))), known);
    const QString sorted = QFETCH_VALUE(QString, sorted);
    QCOMPARE(f.tree(), sorted);
    const bool changed = sorted != QFETCH_VALUE(QString, tree);
    QCOMPARE(f.recorder.takeEntries(), changed ? QStringList{QStringLiteral("layout")} : QStringList());
    QCOMPARE(layouts.size(), changed ? 1 : 0);
    if (changed) {
        // The signal names the parent whose children were reordered, so that listeners can leave
        // other parts alone. An empty list, Qt's way to say the whole model, stands for the top
        // level.
        const auto parents = layouts.at(0).at(0).value<QList<QPersistentModelIndex>>();
        QCOMPARE(parents, parent.isEmpty() ? QList<QPersistentModelIndex>()
                                           : QList<QPersistentModelIndex>{parentIndex});
    }
    // The very nodes, each at its new place.
    for (TreeNode *node : before)
        QCOMPARE(f.nodes.value(TreeBuilder::nameOf(node)), node);
}

// A QTreeView over the model sorts nothing itself: its expanded rows, its
// selection and its current row stay with their nodes, as do persistent
// indexes of the model and of a proxy in front of it.
void tst_EditableTreeModel::sortKeepsViewsAndIndexes()
{
    Fixture f("C(C2 C1) A B(B1)");
    f.model.setRoles({"size"});
    f.model.setColumns({QStringLiteral("display"), QStringLiteral("size")});
    QIdentityProxyModel proxy;
    proxy.setSourceModel(&f.model);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto view = shownView(&proxy);
    QVERIFY(view);
    // One row is collapsed and the others stay expanded, so both states are seen to follow their
    // nodes.
    view->collapse(proxy.mapFromSource(f.index("B")));
    // Two rows are to be selected, the current one and A, which the default single selection is
    // not meant for.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setCurrentIndex(proxy.mapFromSource(f.index("C1")));
    view->selectionModel()->select(proxy.mapFromSource(f.index("A")),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // An index of the second column, since a layout change has to carry along the persistent
    // indexes of each column and not just those of column 0.
    const QPersistentModelIndex c1Size = f.index("C1", 1);
    const QPersistentModelIndex proxyC = proxy.mapFromSource(f.index("C"));

    QVERIFY(f.model.sortChildren(QModelIndex(), QStringLiteral("display")));
    // A second call for the children of C, as the first sorted the top level alone.
    QVERIFY(f.model.sortChildren(f.index("C"), QStringLiteral("display")));
    QCOMPARE(f.tree(), QStringLiteral("A B(B1) C(C1 C2)"));
    QCOMPARE(TreeBuilder::describe(&proxy), QStringLiteral("A B(B1) C(C1 C2)"));
    QCOMPARE(c1Size, f.index("C1", 1));
    QCOMPARE(proxyC, proxy.mapFromSource(f.index("C")));
    QVERIFY(view->isExpanded(proxy.mapFromSource(f.index("C"))));
    QVERIFY(!view->isExpanded(proxy.mapFromSource(f.index("B"))));
    QCOMPARE(view->currentIndex(), proxy.mapFromSource(f.index("C1")));
    QStringList selected;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        selected.append(index.data().toString());
    // The order in which the selection lists its rows is not what is tested.
    selected.sort();
    QCOMPARE(selected, (QStringList{"A", "C1"}));
    // What the view shows, from top to bottom.
    QStringList shown;
    for (QModelIndex row = proxy.index(0, 0); row.isValid(); row = view->indexBelow(row))
        shown.append(row.data().toString());
    QCOMPARE(shown, (QStringList{"A", "B", "C", "C1", "C2"}));
}

// A click on a sortable header sorts every level by that column.
void tst_EditableTreeModel::sortByHeader()
{
    Fixture f("P(p1 p2 p3) Q R(r1 r2)");
    f.model.setRoles({"size"});
    f.model.setColumns({QStringLiteral("display"), QStringLiteral("size")});
    setSizes(f, QStringLiteral("P=2 Q=3 R=1 p1=1 p2=3 p3=2 r1=1 r2=2"));
    f.recorder.takeEntries();
    auto view = shownView(&f.model);
    QVERIFY(view);
    // Switching sorting on sorts at once by the header's present column, so the spy is made after
    // it and counts the two sorts below.
    view->setSortingEnabled(true);
    QSignalSpy layouts(&f.model, &QAbstractItemModel::layoutChanged);
    view->sortByColumn(1, Qt::DescendingOrder);
    // By descending size Q=3 comes before P=2 and R=1, p2=3 before p3=2 and p1=1, and r2=2 before
    // r1=1.
    QCOMPARE(f.tree(), QStringLiteral("Q P(p2 p3 p1) R(r2 r1)"));
    // Three child lists were reordered under a single layout change.
    QCOMPARE(layouts.size(), 1);
    // A click on the column that is already sorted turns its order round, here from descending to
    // ascending.
    QTest::mouseClick(view->header()->viewport(), Qt::LeftButton, {},
                      QPoint(view->header()->sectionViewportPosition(1) + 5, 5));
    QCOMPARE(f.tree(), QStringLiteral("R(r1 r2) P(p1 p3 p2) Q"));
    QCOMPARE(layouts.size(), 2);
}

// A row that has children to load has children for views, and is asked
// for them once, whoever fetches: the model tester, a view, the code.
void tst_EditableTreeModel::childrenOnDemand()
{
    Fixture f("");
    // Connected before the rows go in, so no request can come without someone to answer it.
    LazyFolders folders(&f.model, {{"docs", {"a.txt", "old/"}}, {"old", {"b.txt"}}});
    QSignalSpy asks(&f.model, &EditableTreeModel::fetchChildren);
    TreeNode *docs = LazyFolders::entry(QStringLiteral("docs/"), &f.model);
    TreeNode *notes = LazyFolders::entry(QStringLiteral("notes"), &f.model);
    f.model.rootNode()->insertNodes({docs, notes}, -1);
    // The empty brackets after docs show a row that has children for a view while none are loaded.
    // Asking during the insertion would be too early, so nothing has been asked yet.
    QCOMPARE(f.tree(), QStringLiteral("docs() notes"));
    QVERIFY(folders.asked.isEmpty());

    // The tester fetched what it could reach, as a view would, and the
    // children came after the announcement it fetched from.
    deliverRequests();
    QCOMPARE(f.tree(), QStringLiteral("docs(a.txt old(b.txt)) notes"));
    QCOMPARE(folders.asked, (QStringList{"docs", "old"}));
    // For each folder the rows come first and the change of its role after them.
    QCOMPARE(f.recorder.takeEntries(), (QStringList{"insert root 0..1", "insert docs 0..1", "data docs [257]",
                                                    "insert old 0..0", "data old [257]"}));
    QCOMPARE(asks.size(), 2);
    QCOMPARE(asks.at(0).at(0).value<TreeNode *>(), docs);
    QVERIFY(!f.model.canFetchMore(docs->modelIndex()));
    // A fetch for a loaded folder has to be harmless, as callers may fetch without asking
    // canFetchMore().
    f.model.fetchMore(docs->modelIndex());
    deliverRequests();
    QCOMPARE(asks.size(), 2);
    QVERIFY(!f.model.hasChildren(notes->modelIndex()));
    QVERIFY(!f.model.canFetchMore(QModelIndex()));
}

// An application that leaves the value true is not asked again until it
// changes: it loads in pages, or the load failed.
void tst_EditableTreeModel::childrenOnDemandAskedAgain()
{
    Fixture f("");
    f.model.setRoles({"hasMore"});
    f.model.setUnloadedChildrenRole(QStringLiteral("hasMore"));
    QSignalSpy asks(&f.model, &EditableTreeModel::fetchChildren);
    // No one is connected to load, so the value stays true after the request, as when loading
    // failed.
    TreeNode *remote = LazyFolders::entry(QStringLiteral("remote/"), &f.model);
    f.model.rootNode()->insertNode(remote, -1);
    const QModelIndex index = remote->modelIndex();
    // The two answers differ on purpose: hasChildren() makes a view draw the expander, rowCount()
    // tells that there are no rows yet.
    QVERIFY(f.model.hasChildren(index));
    QCOMPARE(f.model.rowCount(index), 0);
    deliverRequests();
    QCOMPARE(asks.size(), 1);
    // While the one request stands, nothing more can be fetched, yet the row still claims
    // children. Otherwise each fetch by a view would ask again without end.
    QVERIFY(!f.model.canFetchMore(index));
    QVERIFY(f.model.hasChildren(index));
    f.model.fetchMore(index);
    deliverRequests();
    QCOMPARE(asks.size(), 1);

    // In this form the row comes first and the count second: one new row at the end.
    remote->insertNodes(-1, 1);
    remote->setData(false, LazyFolders::hasMoreRole);
    QVERIFY(!f.model.canFetchMore(index));
    // Going to false and back to true makes the row ask again, so the count rises from one to two.
    remote->setData(true, LazyFolders::hasMoreRole);
    f.model.fetchMore(index);
    deliverRequests();
    QCOMPARE(asks.size(), 2);

    // Without the role named, nothing is on demand.
    f.model.setUnloadedChildrenRole(QStringLiteral("weight"));
    // The value true means something only under the role that was named. The model has no role
    // "weight", so this row is a plain leaf.
    TreeNode *leaf = f.model.rootNode()->insertNodes(-1, 1).constFirst();
    leaf->setData(true, LazyFolders::hasMoreRole);
    QVERIFY(!f.model.hasChildren(leaf->modelIndex()));
    QVERIFY(!f.model.canFetchMore(leaf->modelIndex()));
}

// The model asks from the event loop; a row that left the model by then is
// not asked for.
void tst_EditableTreeModel::requestForARemovedRow()
{
    Fixture f("");
    LazyFolders folders(&f.model, {{"gone", {"x"}}, {"kept", {"y"}}});
    folders.addTopLevel({QStringLiteral("gone/"), QStringLiteral("kept/")});
    TreeNode *gone = f.model.rootNode()->childNode(0);
    // Inserting the rows made the tester fetch, but the requests still wait in the event loop. One
    // of them is for the node deleted below, which must not be touched when its turn comes.
    QVERIFY(folders.asked.isEmpty());
    f.model.rootNode()->removeNode(gone);
    // Taking the node out of the list does not delete it. Deleting it here also takes it from the
    // model that owns it, so it is not deleted twice.
    delete gone;
    deliverRequests();
    QCOMPARE(folders.asked, QStringList{"kept"});
    QCOMPARE(f.tree(), QStringLiteral("kept(y)"));
}

// The base's recursive search descends through the first child of a row
// that has children; one whose children are not loaded has none, and the
// search must not start over at the top.
void tst_EditableTreeModel::matchSkipsUnloadedRows()
{
    Fixture f("");
    f.model.setRoles({"hasMore"});
    f.model.setUnloadedChildrenRole(QStringLiteral("hasMore"));
    // Nobody loads: the row keeps saying it has children.
    LazyFolders folders(&f.model, {});
    // The constructor connected the loading with the model as receiver, so this removes it.
    QObject::disconnect(&f.model, &EditableTreeModel::fetchChildren, &f.model, nullptr);
    folders.addTopLevel({QStringLiteral("A/"), QStringLiteral("B")});
    // The state the search stumbles over: the row has children, but no first child to descend to.
    QVERIFY(f.model.hasChildren(f.model.index(0, 0)));
    const QModelIndexList found = f.model.match(f.model.index(0, 0), Qt::DisplayRole, QStringLiteral("B"), -1,
                                                Qt::MatchRecursive | Qt::MatchWrap);
    // B once. A search that began again at the top from inside A would find it repeatedly or not
    // end.
    QCOMPARE(found, QModelIndexList{f.model.index(1, 0)});
}

// A QTreeView loads a folder when the user expands it (the Right key), and
// not again when it is collapsed and expanded. The model tester comes
// last: it fetches whatever it can reach.
void tst_EditableTreeModel::viewsLoadAsTheyExpand()
{
    // No fixture here, since its tester would fetch the folders before the view does.
    EditableTreeModel model;
    LazyFolders folders(&model, {{"src", {"main.cpp", "lib/"}}, {"lib", {"a.cpp", "b.cpp"}}, {"doc", {"x.md"}}});
    folders.addTopLevel({QStringLiteral("src/"), QStringLiteral("doc/"), QStringLiteral("README")});
    auto view = std::make_unique<QTreeView>();
    view->setModel(&model);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Showing the view does not load a thing: the folders are visible but not expanded.
    QVERIFY(folders.asked.isEmpty());

    view->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(view.get(), Qt::Key_Right);
    QVERIFY(view->isExpanded(model.index(0, 0)));
    // The request is delivered from the event loop, so the comparison is retried until it has
    // come.
    QTRY_COMPARE(folders.asked, QStringList{"src"});
    // The folder lib came in unloaded, as did doc, which no one has expanded.
    QCOMPARE(TreeBuilder::describe(&model), QStringLiteral("src(main.cpp lib()) doc() README"));
    QCOMPARE(view->indexBelow(model.index(0, 0)).data().toString(), QStringLiteral("main.cpp"));

    // Left collapses the row and Right expands it again; with its rows loaded, no second request
    // may follow.
    QTest::keyClick(view.get(), Qt::Key_Left);
    QTest::keyClick(view.get(), Qt::Key_Right);
    deliverRequests();
    QCOMPARE(folders.asked, QStringList{"src"});
    // Row 1 of src, after main.cpp. It is looked up now because it did not exist before the
    // loading.
    const QModelIndex lib = model.index(1, 0, model.index(0, 0));
    view->setCurrentIndex(lib);
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTRY_COMPARE(folders.asked, (QStringList{"src", "lib"}));
    QCOMPARE(view->indexBelow(lib).data().toString(), QStringLiteral("a.cpp"));

    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_COMPARE(folders.asked, (QStringList{"src", "lib", "doc"}));
}

// Random expansions and collapses in a QTreeView over a generated tree of
// folders: after each step, every expanded row shows the entries of the
// table, no folder was asked twice, and no folder was asked before a view
// or the tester expanded it.
void tst_EditableTreeModel::lazyTreeAgainstReference()
{
    QRandomGenerator random(6);
    // Forty folders at most get entries, so the tree is bounded, and the fixed seed makes each run
    // the same.
    const QHash<QString, QStringList> table = LazyFolders::randomTable(random, 40);
    EditableTreeModel model;
    LazyFolders folders(&model, table);
    folders.addTopLevel({QStringLiteral("f0/")});
    QTreeView view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    for (int step = 0; step < 200; ++step) {
        QModelIndexList visible;
        // Collected anew in each step, as expanding and loading change which rows can be seen.
        for (QModelIndex row = model.index(0, 0); row.isValid(); row = view.indexBelow(row))
            visible.append(row);
        const QModelIndex row = visible.at(random.bounded(int(visible.size())));
        const QString name = row.data().toString();
        // Noted before the step, to tell a request that this step caused from an earlier one.
        const bool wasAsked = folders.asked.contains(name);
        if (view.isExpanded(row))
            view.collapse(row);
        else
            view.expand(row);
        // Loading inserts rows below the chosen row, so its own index stays right for the checks
        // that follow.
        deliverRequests();
        QVERIFY2(folders.timesAsked().isEmpty(), qPrintable(folders.timesAsked().join(u' ')));
        // A folder first asked for in this step must be the one just expanded; collapsing may not
        // load.
        if (!wasAsked && folders.asked.contains(name))
            QVERIFY(view.isExpanded(row));
        // A plain entry can be expanded too, without effect, so rows whose name is not in the
        // table are left out.
        if (view.isExpanded(row) && table.contains(name)) {
            QStringList shown;
            for (int r = 0; r < model.rowCount(row); ++r) {
                const QString entry = model.index(r, 0, row).data().toString();
                // Nodes are named without the slash that marks a folder in the table. It is put
                // back for the names the table contains, so that both lists can be compared.
                shown.append(table.contains(entry) ? entry + QLatin1Char('/') : entry);
            }
            QCOMPARE(shown, table.value(name));
        }
    }
    const int askedByViews = int(folders.asked.size());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    deliverRequests();
    // The tester loads whatever the view left unexpanded, possibly nothing, and still no folder
    // may be asked for twice.
    QVERIFY(folders.asked.size() >= askedByViews);
    QVERIFY(folders.timesAsked().isEmpty());
}

QTEST_MAIN(tst_EditableTreeModel)
#include "tst_editabletreemodel.moc"
