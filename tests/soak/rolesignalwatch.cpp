#include "rolesignalwatch.h"
#include "variantcompare.h"

#include <treenode.h>

using Pl::TreeNode;

void RoleSignalWatch::watch(TreeNode *node, int id)
{
    using Notifier = void (TreeNode::*)(const QVariant &);
    static const Notifier notifiers[] = {&TreeNode::displayDataChanged,   &TreeNode::decorationDataChanged,
                                         &TreeNode::editDataChanged,      &TreeNode::toolTipDataChanged,
                                         &TreeNode::statusTipDataChanged, &TreeNode::whatsThisDataChanged};
    for (int role = Qt::DisplayRole; role <= Qt::WhatsThisRole; ++role) {
        connect(node, notifiers[role], this,
                [this, id, role](const QVariant &value) { m_heard.append({id, role, value}); });
    }
}

void RoleSignalWatch::expect(int id, int role, const QVariant &value)
{
    m_expected.append({id, role, value});
}

QString RoleSignalWatch::verify()
{
    QString problem;
    const qsizetype count = qMax(m_heard.size(), m_expected.size());
    for (qsizetype i = 0; i < count && problem.isEmpty(); ++i) {
        if (i >= m_heard.size()) {
            problem = QStringLiteral("n%1 sent no change signal for role %2")
                          .arg(m_expected.at(i).node).arg(m_expected.at(i).role);
        } else if (i >= m_expected.size()) {
            problem = QStringLiteral("n%1 sent a change signal for role %2 without a change")
                          .arg(m_heard.at(i).node).arg(m_heard.at(i).role);
        } else if (m_heard.at(i).node != m_expected.at(i).node || m_heard.at(i).role != m_expected.at(i).role
                   || !sameValue(m_heard.at(i).value, m_expected.at(i).value)) {
            problem = QStringLiteral("n%1 sent the change signal of role %2 with %3, expected n%4, role %5, %6")
                          .arg(m_heard.at(i).node).arg(m_heard.at(i).role).arg(describeValue(m_heard.at(i).value))
                          .arg(m_expected.at(i).node).arg(m_expected.at(i).role)
                          .arg(describeValue(m_expected.at(i).value));
        }
    }
    m_heard.clear();
    m_expected.clear();
    return problem;
}
