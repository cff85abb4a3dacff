/*
 * Keeps the process's watch-list groups in two static lists, one per interest kind, and owns the
 * records in them. Groups hands out a list to be filled, StoreItems later adds the items of one
 * group, and FreeGroups releases everything again. The lists hold untyped pointers, so clearing a
 * list frees no record by itself.
 */
#include "stratlab/shell/sidebartrees/interestgroups.h"

#include <cstring>

#include "basekit/convert.h"

namespace interestgroups {
namespace {

CPtrArray g_groups[2];

}  // namespace

CString ItemCode(const INTEREST_ITEM& item) { return FieldText(item.code, sizeof item.code, FieldTrim::None); }

CString ItemName(const INTEREST_ITEM& item) { return FieldText(item.name, sizeof item.name, FieldTrim::TrailingSpaces); }

CString GroupName(const INTEREST_GROUP& group) {
  if (!group.name || group.nameLength <= 0) return CString();
  return FieldText(group.name, group.nameLength, FieldTrim::None);
}

CPtrArray* Groups(int nKind) { return nKind == 0 || nKind == 1 ? &g_groups[nKind] : nullptr; }

// Does not take the record out of its list; the caller has to drop the pointer, as FreeGroups does
// with RemoveAll.
void FreeGroup(INTEREST_GROUP* pGroup) {
  if (!pGroup) return;
  // The cast is needed because the array holds void pointers; null entries are harmless to delete.
  for (INT_PTR i = 0; i < pGroup->items.GetSize(); ++i) delete static_cast<INTEREST_ITEM*>(pGroup->items[i]);
  pGroup->items.RemoveAll();
  delete[] pGroup->name;
  delete pGroup;
}

void FreeGroups(int nKind) {
  for (int kind = 0; kind < 2; ++kind) {
    if (nKind != -1 && nKind != kind) continue;
    CPtrArray& list = g_groups[kind];
    for (INT_PTR i = 0; i < list.GetSize(); ++i) FreeGroup(static_cast<INTEREST_GROUP*>(list[i]));
    list.RemoveAll();
  }
}

INTEREST_GROUP* FindGroupNoCase(int nKind, const CString& strName) {
  CPtrArray* list = Groups(nKind);
  if (!list) return nullptr;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    auto* group = static_cast<INTEREST_GROUP*>((*list)[i]);
    if (group && GroupName(*group).CompareNoCase(strName) == 0) return group;
  }
  return nullptr;
}

// Copies each item, so the caller keeps ownership of the given record. The name must match in case
// here, unlike in FindGroupNoCase.
INTEREST_GROUP* StoreItems(int nKind, const INTEREST_GROUP& given) {
  CPtrArray* list = Groups(nKind);
  if (!list) return nullptr;
  const CString name = GroupName(given);
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    auto* group = static_cast<INTEREST_GROUP*>((*list)[i]);
    if (!group || GroupName(*group) != name) continue;
    for (INT_PTR k = 0; k < group->items.GetSize(); ++k) delete static_cast<INTEREST_ITEM*>(group->items[k]);
    group->items.RemoveAll();
    for (INT_PTR k = 0; k < given.items.GetSize(); ++k) {
      const auto* item = static_cast<const INTEREST_ITEM*>(given.items[k]);
      if (item) group->items.Add(new INTEREST_ITEM(*item));
    }
    // Set for an empty answer too, so a group without items is not requested again.
    group->loaded = 1;
    return group;
  }
  return nullptr;
}

}  // namespace interestgroups
