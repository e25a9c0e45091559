#ifndef PL_TREEEDITINGSINGLETON_P_H
#define PL_TREEEDITINGSINGLETON_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "plmodelsediting_export.h"
#include "treeinfo.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qobject.h>
#include <QtCore/qurl.h>
#include <QtQml/qjsvalue.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlregistration.h>

namespace Pl {

// TreeEditing, TreeJsonReader and TreeJsonWriter as the QML singleton
// TreeEditing. Functions that take a parent accept a TreeNode or a
// TreeModel (meaning its top-level rows).
class PLMODELSEDITING_EXPORT TreeEditingSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TreeEditing)
    QML_SINGLETON

    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    explicit TreeEditingSingleton(QObject *parent = nullptr);

    Q_INVOKABLE bool insert(Pl::TreeNode *node, QObject *parent, int row = -1);
    Q_INVOKABLE bool detach(Pl::TreeNode *node);
    Q_INVOKABLE bool remove(Pl::TreeNode *node);
    Q_INVOKABLE bool move(Pl::TreeNode *node, QObject *parent, int row = -1);

    Q_INVOKABLE int row(Pl::TreeNode *node) const;
    Q_INVOKABLE int depth(Pl::TreeNode *node) const;
    Q_INVOKABLE Pl::TreeNode *childAt(QObject *parent, int row) const;
    Q_INVOKABLE Pl::TreeNode *nodeAt(const QModelIndex &index) const;
    Q_INVOKABLE QModelIndex indexOf(Pl::TreeNode *node) const;
    Q_INVOKABLE QJSValue children(QObject *parent) const;
    Q_INVOKABLE QJSValue descendants(QObject *parent) const;
    Q_INVOKABLE Pl::TreeInfo *info(Pl::TreeNode *node) const;
    Q_INVOKABLE QJSValue editInView(QObject *view, Pl::TreeNode *target, const QJSValue &edit);

    Q_INVOKABLE QString toJson(QObject *source);
    Q_INVOKABLE QJSValue fromJson(const QString &json, QObject *parent, int row = -1,
                                  QQmlComponent *component = nullptr);
    Q_INVOKABLE bool save(QObject *source, const QUrl &file);
    Q_INVOKABLE QJSValue open(const QUrl &file, QObject *parent, int row = -1,
                              QQmlComponent *component = nullptr);

    QString errorString() const;

Q_SIGNALS:
    void errorStringChanged();

private:
    static TreeNode *parentNode(QObject *parent);
    TreeNode *keep(TreeNode *node) const;
    QJSValue array(const QList<TreeNode *> &nodes) const;
    void setErrorString(const QString &message);

    QString m_errorString;
};

} // namespace Pl

#endif // PL_TREEEDITINGSINGLETON_P_H
