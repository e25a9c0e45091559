#include "treenodedisposal_p.h"
#include "treenode.h"

namespace Pl {

TreeNodeDisposal::TreeNodeDisposal(const QList<TreeNode *> &nodes)
{
    m_nodes.reserve(nodes.size());
    for (TreeNode *node : nodes)
        m_nodes.append(node);
}

// A single node goes the ordinary way, which costs no extra object.
void TreeNodeDisposal::disposeLater(const QList<TreeNode *> &nodes)
{
    if (nodes.size() == 1)
        nodes.constFirst()->deleteLater();
    else if (nodes.size() > 1)
        (new TreeNodeDisposal(nodes))->deleteLater();
}

// In row order, as the nodes' own deferred deletions would run; deleting
// one node can delete another that is its QObject child.
TreeNodeDisposal::~TreeNodeDisposal()
{
    for (const QPointer<TreeNode> &node : std::as_const(m_nodes))
        delete node.data();
}

} // namespace Pl
