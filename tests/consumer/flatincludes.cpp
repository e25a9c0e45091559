// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Applications written before the headers moved into PLModels/ include them
// by their bare names; those names keep working. The private headers are on
// no application's include path.

#include <plmodels_version.h>
#include <treeediting.h>
#include <treeinfo.h>
#include <treejsonreader.h>
#include <treejsonwriter.h>
#include <treemodel.h>
#include <treenode.h>

#include <string>

#if __has_include(<treenode_p.h>) || __has_include(<treemodel_p.h>) || __has_include(<treeinfo_p.h>)
#error "a private header of PLModels is on the application's include path"
#endif

bool flatIncludesCompile()
{
    Pl::TreeModel model;
    Pl::TreeNode *top = model.rootNode()->insertNodes(0, 1).constFirst();
    return Pl::TreeEditing::depth(top) == 0 && std::string(PLMODELS_VERSION_STR).rfind("1.", 0) == 0;
}
