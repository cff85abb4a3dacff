#pragma once
// The user-module tree both module panes show, the manager pane and the strategy window's
// pane: a grid of a name and a comment column, the group of function objects and the group of
// functions, and under them a row per module that points back at its module.
#include "autoshared/document.h"
#include "hierview.h"

namespace autostudio::moduletree {

constexpr UINT kGridID = 1000;
constexpr UINT kImagesBitmap = 702;
constexpr DWORD kGridWindowStyle = 0x50000200;
constexpr DWORD kColumnFormat = 0x104144;

enum Image { kImageGroup = 0, kImageFunctionObject = 2, kImageFunction = 3, kImageParameter = 4 };

// The two columns, titled by string 60027.
void AddColumns(CTreeGridCtrl& grid);
// The two groups, named by string 60026: function objects, then functions.
void AddGroups(CTreeGridCtrl& grid, CTreeGridItem** ppObjects, CTreeGridItem** ppFunctions);
// The row of a module under its kind's group (kind 0 function objects) after pAfter: its name
// and image, its comment, the module as its data and the row as the module's view link. NULL,
// the module left as it was, when the row could not be made.
CTreeGridItem* AddModuleRow(CTreeGridCtrl& grid, CTreeGridItem* pObjects, CTreeGridItem* pFunctions,
                            autoshared::_USER_MODULE* pModule, CTreeGridItem* pAfter = TGI_LAST);
// The module of a row that is one; NULL for a group, another row or none.
autoshared::_USER_MODULE* ModuleOfRow(const CTreeGridCtrl& grid, const CTreeGridItem* pObjects,
                                      const CTreeGridItem* pFunctions, CTreeGridItem* pItem);

}  // namespace autostudio::moduletree
