// The user-module tree's shared steps.
#include "panes/moduletree.h"

#include "properties/scriptitems.h"

namespace autostudio::moduletree {

// Builds the two-column tree of user modules, with one group row for objects and one for
// functions, and maps a row back to its module. AddGroups has to run before AddModuleRow, which
// files each module under one of the groups and links row and module in both directions.
void AddColumns(CTreeGridCtrl& grid) {
  const CString titles = StudioString(60027);
  for (int i = 0; i < 2; ++i) grid.InsertColumn(StudioField(titles, i), kColumnFormat, 100);
}

void AddGroups(CTreeGridCtrl& grid, CTreeGridItem** ppObjects, CTreeGridItem** ppFunctions) {
  const CString groups = StudioString(60026);
  *ppObjects = grid.InsertItem(StudioField(groups, 0), kImageGroup, kImageGroup);
  *ppFunctions = grid.InsertItem(StudioField(groups, 1), kImageGroup, kImageGroup);
}

CTreeGridItem* AddModuleRow(CTreeGridCtrl& grid, CTreeGridItem* pObjects, CTreeGridItem* pFunctions,
                            autoshared::_USER_MODULE* pModule, CTreeGridItem* pAfter) {
  // Kind 0 goes to the object group; each other kind is filed as a function.
  const bool object = pModule->nKind == 0;
  const int image = object ? kImageFunctionObject : kImageFunction;
  CTreeGridItem* item = grid.InsertItem(pModule->strName, image, image, object ? pObjects : pFunctions, pAfter);
  if (item == nullptr) return nullptr;
  grid.SetItemText(item, pModule->strComment, 1);
  // The row holds a plain pointer, so the module must live as long as its row.
  grid.SetItemData(item, reinterpret_cast<DWORD_PTR>(pModule));
  pModule->pViewLink = item;
  return item;
}

autoshared::_USER_MODULE* ModuleOfRow(const CTreeGridCtrl& grid, const CTreeGridItem* pObjects,
                                      const CTreeGridItem* pFunctions, CTreeGridItem* pItem) {
  if (!grid.IsItem(pItem) || pItem == pObjects || pItem == pFunctions) return nullptr;
  auto* module = reinterpret_cast<autoshared::_USER_MODULE*>(grid.GetItemData(pItem));
  // The module must point back at this very row. After a module was added again at another row,
  // its former row gives null.
  return module != nullptr && module->pViewLink == pItem ? module : nullptr;
}

}  // namespace autostudio::moduletree
