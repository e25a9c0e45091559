#include "treenodedisposal_p.h"
#include "treenode.h"
#include "treenodehandover_p.h"

#include <QtQml/qqml.h>

namespace Pl {

TreeNodeDisposal::TreeNodeDisposal(const QList<TreeNode *> &nodes)
{
    m_nodes.reserve(nodes.size());
    for (TreeNode *node : nodes)
        m_nodes.append(node);
}

/*
    A node made by QML hands over before its deletion begins: the destructor
    of such a node declares all its QObject descendants deleted for QML
    before the node's own destructor runs. Any other node is marked and
    hands over from its destructor, whatever destroys it; a single one then
    goes the ordinary way, which costs no extra object.
*/
void TreeNodeDisposal::disposeLater(const QList<TreeNode *> &nodes)
{
    bool madeByQml = false;
    for (TreeNode *node : nodes) {
        if (qmlEngine(node))
            madeByQml = true;
        else
            TreeNodeHandOver::mark(node);
    }
    if (nodes.size() == 1 && !madeByQml)
        nodes.constFirst()->deleteLater();
    else if (!nodes.isEmpty())
        (new TreeNodeDisposal(nodes))->deleteLater();
}

// In row order, as the nodes' own deferred deletions would run; deleting
// one node can delete another that is its QObject child.
TreeNodeDisposal::~TreeNodeDisposal()
{
    for (const QPointer<TreeNode> &node : std::as_const(m_nodes)) {
        if (node) {
            TreeNodeHandOver::handOver(node);
            delete node.data();
        }
    }
}

} // namespace Pl
