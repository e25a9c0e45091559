// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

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
#include "treejsonasyncreader.h"
#include "treejsonasyncwriter.h"
#include "treejsonvalues_p.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qobject.h>
#include <QtCore/qurl.h>
#include <QtQml/qjsvalue.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlregistration.h>

namespace Pl {

class TreeJsonReader;

// TreeEditing, TreeJsonReader and TreeJsonWriter as the QML singleton
// TreeEditing. Functions that take a parent accept a TreeNode or a
// TreeModel (meaning its top-level rows).
class PLMODELSEDITING_EXPORT TreeEditingSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TreeEditing)
    QML_SINGLETON

    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)
    Q_PROPERTY(int maximumDepth READ maximumDepth WRITE setMaximumDepth NOTIFY limitsChanged)
    Q_PROPERTY(double maximumNodeCount READ maximumNodeCount WRITE setMaximumNodeCount NOTIFY limitsChanged)
    Q_PROPERTY(double maximumSize READ maximumSize WRITE setMaximumSize NOTIFY limitsChanged)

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
    Q_INVOKABLE bool save(QObject *source, const QVariant &file);
    Q_INVOKABLE QJSValue open(const QVariant &file, QObject *parent, int row = -1,
                              QQmlComponent *component = nullptr);
    Q_INVOKABLE Pl::TreeJsonAsyncReader *openAsync(const QVariant &file, QObject *parent, int row = -1,
                                                   QQmlComponent *component = nullptr);
    Q_INVOKABLE Pl::TreeJsonAsyncWriter *saveAsync(QObject *source, const QVariant &file);

    QString errorString() const;
    int maximumDepth() const;
    void setMaximumDepth(int depth);
    double maximumNodeCount() const;
    void setMaximumNodeCount(double count);
    double maximumSize() const;
    void setMaximumSize(double bytes);

Q_SIGNALS:
    void errorStringChanged();
    void limitsChanged();

private:
    static TreeNode *parentNode(QObject *parent);
    static bool refusedAsParent(const char *function, QObject *parent);
    void configure(TreeJsonReader *reader, QQmlComponent *component) const;
    TreeNode *keep(TreeNode *node) const;
    QJSValue array(const QList<TreeNode *> &nodes) const;
    void setErrorString(const QString &message);
    void keepWhileRunning(QObject *job);
    static QString nothingToWrite(const QObject *source);
    static qint64 wholeLimit(double value);

    QString m_errorString;
    TreeJsonLimits m_limits;
    // The asynchronous reads and saves that run, which the garbage
    // collector must not take.
    QHash<QObject *, QJSValue> m_running;
};

} // namespace Pl

#endif // PL_TREEEDITINGSINGLETON_P_H
