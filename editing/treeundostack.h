// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEUNDOSTACK_H
#define PL_TREEUNDOSTACK_H

#include "plmodelsediting_export.h"

#include <QtCore/qobject.h>
#include <QtCore/qstring.h>
#include <QtQml/qjsvalue.h>
#include <QtQml/qqmlregistration.h>

// Records the edits made to a tree model as undoable steps and offers undo, redo, macros and the
// clean state to QML and C++. The class here is the public face; its state lives in
// TreeUndoStackPrivate, which takes in the model's row and data notifications and turns them into
// commands. Recording needs a model and pauses while a command is carried out, so that replayed
// changes do not become new steps.
QT_BEGIN_NAMESPACE
class QUndoStack;
QT_END_NAMESPACE

namespace Pl {

class TreeModel;
class TreeUndoStackPrivate;

class PLMODELSEDITING_EXPORT TreeUndoStack : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Pl::TreeModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)
    Q_PROPERTY(QString undoText READ undoText NOTIFY undoTextChanged)
    Q_PROPERTY(QString redoText READ redoText NOTIFY redoTextChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(int cleanIndex READ cleanIndex NOTIFY cleanIndexChanged)
    Q_PROPERTY(bool clean READ isClean NOTIFY cleanChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int undoLimit READ undoLimit WRITE setUndoLimit NOTIFY undoLimitChanged)
    Q_PROPERTY(bool mergesEdits READ mergesEdits WRITE setMergesEdits NOTIFY mergesEditsChanged)

public:
    // The kinds of edit, each with a text of its own.
    enum EditKind {
        // The values run from 0 to 3, and TreeUndoStackPrivate has room for exactly four texts, so
        // a fifth kind needs a larger array there.
        Insertion,
        Removal,
        Move,
        DataChange,
    };
    Q_ENUM(EditKind)

    explicit TreeUndoStack(QObject *parent = nullptr);
    ~TreeUndoStack() override;

    // The private part holds the model in a QPointer, which turns null when the model is
    // destroyed.
    TreeModel *model() const;
    void setModel(TreeModel *model);

    // Neither a property nor invokable, so only C++ code can reach it.
    QUndoStack *undoStack() const;

    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;
    int index() const;
    int cleanIndex() const;
    bool isClean() const;
    int count() const;
    int undoLimit() const;
    void setUndoLimit(int limit);
    bool mergesEdits() const;
    void setMergesEdits(bool merges);

    // The enum type is written with its full scope because moc records parameter types as spelled.
    Q_INVOKABLE QString editText(Pl::TreeUndoStack::EditKind kind) const;
    Q_INVOKABLE void setEditText(Pl::TreeUndoStack::EditKind kind, const QString &text);

    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void setClean();
    Q_INVOKABLE void beginMacro(const QString &text);
    Q_INVOKABLE void endMacro();
    Q_INVOKABLE QJSValue group(const QString &text, const QJSValue &function);

    static QList<TreeUndoStack *> stacksOf(const TreeModel *model);

    TreeUndoStackPrivate *d_func() { return d_record; }
    const TreeUndoStackPrivate *d_func() const { return d_record; }

Q_SIGNALS:
    void modelChanged();
    // The private part keeps the last announced state to compare with: a step from index 2 to 3
    // changes the index but leaves canUndo true.
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoTextChanged(const QString &undoText);
    void redoTextChanged(const QString &redoText);
    void indexChanged(int index);
    void cleanChanged(bool clean);
    void cleanIndexChanged();
    void countChanged();
    void undoLimitChanged();
    void mergesEditsChanged();

private:
    Q_DISABLE_COPY_MOVE(TreeUndoStack)
    TreeUndoStackPrivate *d_record;
    friend class TreeUndoStackPrivate;
};

} // namespace Pl

#endif // PL_TREEUNDOSTACK_H
