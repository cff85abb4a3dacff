#pragma once
// The watch-list groups every watch-list tree of the process shares: one list per interest
// kind (0 and 1) of group records as the host fills them, each with its 94-byte item
// records once the host has sent the group's items. The item record is a packed wire
// record: bytes 0-40 the code, 41-93 the symbol's name (blank-padded). A code fills at
// most its 41 bytes; it is read up to its first zero byte or the end of the field.
#include <cstdint>

#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

#pragma pack(push, 1)
struct INTEREST_ITEM {
  char code[41];
  char name[53];
};
#pragma pack(pop)
static_assert(sizeof(INTEREST_ITEM) == 94, "watch-list item record");

// A group as the host hands it over: the records are allocated with new (items and name
// with new[]) and owned by the list they are in.
struct INTEREST_GROUP {
  int loaded = 0;       // 1 once the host has sent the items
  CPtrArray items;      // INTEREST_ITEM*
  int nameLength = 0;
  char* name = nullptr;
};

namespace interestgroups {

// The code of an item, at most the 41 bytes of its field; the name without trailing blanks.
STRATLAB_API CString ItemCode(const INTEREST_ITEM& item);
STRATLAB_API CString ItemName(const INTEREST_ITEM& item);
// The group's name, at most nameLength bytes and up to a zero byte.
STRATLAB_API CString GroupName(const INTEREST_GROUP& group);

// The list of the kind (0 or 1), or null for another kind.
STRATLAB_API CPtrArray* Groups(int nKind);
// Frees the groups of the kind, or of both kinds with -1.
STRATLAB_API void FreeGroups(int nKind);
// Frees one group record with its items and name.
STRATLAB_API void FreeGroup(INTEREST_GROUP* pGroup);
// The group of the kind whose name equals the text ignoring case; null when none.
STRATLAB_API INTEREST_GROUP* FindGroupNoCase(int nKind, const CString& strName);
// The given group's items, copied into the group of the kind with exactly its name, which
// becomes loaded; that group, or null when the kind has no group of that name.
STRATLAB_API INTEREST_GROUP* StoreItems(int nKind, const INTEREST_GROUP& given);

}  // namespace interestgroups
