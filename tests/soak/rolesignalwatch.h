#ifndef PLSOAK_ROLESIGNALWATCH_H
#define PLSOAK_ROLESIGNALWATCH_H

#include <QtCore/qlist.h>
#include <QtCore/qobject.h>
#include <QtCore/qvariant.h>

namespace Pl {
class TreeNode;
}

// Listens to the change signals of the six standard roles on every node it
// watches and compares what they said with what the soak expected: for each
// change of such a value one signal of that role with the new value, and no
// signal otherwise.
class RoleSignalWatch : public QObject
{
public:
    void watch(Pl::TreeNode *node, int id);
    void expect(int id, int role, const QVariant &value);
    // An empty string when the signals heard since the last call were the
    // ones expected; forgets both.
    QString verify();

private:
    struct Signal
    {
        int node;
        int role;
        QVariant value;
    };

    QList<Signal> m_heard;
    QList<Signal> m_expected;
};

#endif // PLSOAK_ROLESIGNALWATCH_H
