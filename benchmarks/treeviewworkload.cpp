#include "treeviewworkload.h"
#include "stopwatch.h"
#include "workloadsuite.h"

#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>
#include <QtQuick/qquickwindow.h>

#include <memory>

namespace {

const char treeViewDocument[] = R"(
import QtQuick
Window {
    width: 400
    height: 600
    visible: true
    property alias view: tree
    TreeView {
        id: tree
        anchors.fill: parent
        delegate: Text { text: "" + model.display }
    }
}
)";

// A TreeView over model in an offscreen window, every row expanded.
class ExpandedTreeView
{
public:
    explicit ExpandedTreeView(QAbstractItemModel *model)
    {
        QQmlComponent component(&m_engine);
        component.setData(treeViewDocument, QUrl(QStringLiteral("qrc:/benchmark/treeview.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window)
            qFatal("TreeView document: %s", qPrintable(component.errorString()));
        QObject *view = m_window->property("view").value<QObject *>();
        view->setProperty("model", QVariant::fromValue(model));
        QMetaObject::invokeMethod(view, "expandRecursively");
        renderFrame();
    }
    ~ExpandedTreeView()
    {
        if (QObject *view = m_window->property("view").value<QObject *>())
            view->setProperty("model", QVariant());
    }

    int rows() const
    {
        return m_window->property("view").value<QObject *>()->property("rows").toInt();
    }

    void renderFrame() { m_window->grabWindow(); }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace

Workload treeViewEditWorkload(bool insert, const Sizes &sizes)
{
    const int rows = sizes.treeViewTop * (1 + sizes.treeViewChildren);
    Workload workload;
    workload.name = insert
        ? QStringLiteral("insert one row under an expanded TreeView, until the next frame")
        : QStringLiteral("remove one row under an expanded TreeView, until the next frame");
    workload.size = QStringLiteral("%1 times, %2 rows").arg(sizes.treeViewEdits).arg(countText(rows));
    workload.unit = QStringLiteral("edit");
    workload.units = sizes.treeViewEdits;
    workload.run = [insert, sizes](Contender::Kind kind) {
        std::unique_ptr<Contender> contender = Contender::make(kind);
        contender->build({sizes.treeViewTop, sizes.treeViewChildren}, Contender::BuildStyle::Bulk);
        QAbstractItemModel *model = contender->model();
        Workload::Trial trial;
        {
            ExpandedTreeView view(model);
            trial.note = QStringLiteral("shows %1 rows").arg(countText(view.rows()));
            const QModelIndex parent = model->index(sizes.treeViewTop / 2, 0);
            Stopwatch watch;
            watch.start();
            for (int edit = 0; edit < sizes.treeViewEdits; ++edit) {
                if (insert)
                    model->insertRows(0, 1, parent);
                else
                    model->removeRows(0, 1, parent);
                Contender::flushDeferredDeletes();
                view.renderFrame();
            }
            watch.stop();
            trial.nanoseconds = watch.nanoseconds();
        }
        return trial;
    };
    return workload;
}
