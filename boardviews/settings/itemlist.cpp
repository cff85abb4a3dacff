// The item list of the result grids: the stored list with its layout upgrades, the
// default list, the titles and the edits of the item dialog.
#include <algorithm>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "boardviews/settings.h"

namespace {

// Keeps the item list as an ordered array of keys with key 0 fixed at index 0, and loads it from
// the settings file. The edits take positions from 1 up and turn them into a mask as long as the
// list; the moves also hand back the new positions, so the dialog can select the entries again.
// LoadItem filters what the file holds, appends the keys an older layout calls for and stores
// those additions. The section and key names must match the ones CTotalGridSettingDlg::OnOK
// writes.
constexpr const char* kCountSection = "Total_ItemCount";
constexpr const char* kItemSection = "Total_Items";
constexpr const char* kVersionSection = "Total_Setting_Version";
constexpr int kCurrentVersion = 4;
constexpr UINT kAverageKey = 20;

bool Listed(const CUIntArray& items, UINT key) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i)
    if (items[i] == key) return true;
  return false;
}

// One flag per list index. Position 0 and positions past the end are ignored, and duplicates
// collapse, so callers may pass positions in any order.
std::vector<bool> SelectionMask(const CUIntArray& items, const CUIntArray& positions) {
  std::vector<bool> mask(static_cast<size_t>(items.GetSize()), false);
  for (INT_PTR i = 0; i < positions.GetSize(); ++i)
    if (positions[i] >= 1 && positions[i] < mask.size()) mask[positions[i]] = true;
  return mask;
}

void MaskToPositions(const std::vector<bool>& mask, CUIntArray& positions) {
  positions.RemoveAll();
  for (size_t i = 1; i < mask.size(); ++i)
    if (mask[i]) positions.Add(static_cast<UINT>(i));
}

// Moves the selected entries, in their order, before or after the others.
void MoveToEnd(CUIntArray& items, CUIntArray& positions, bool top) {
  // With {0, 5, 7, 9, 3} and positions 2 and 4, chosen is {7, 3} and rest is {5, 9}. Top gives {0,
  // 7, 3, 5, 9} and positions 1, 2; bottom gives {0, 5, 9, 7, 3} and positions 3, 4. Both groups
  // are copied out before the list is overwritten.
  const std::vector<bool> mask = SelectionMask(items, positions);
  std::vector<UINT> chosen, rest;
  for (size_t i = 1; i < mask.size(); ++i) (mask[i] ? chosen : rest).push_back(items[static_cast<INT_PTR>(i)]);
  const std::vector<UINT>& first = top ? chosen : rest;
  const std::vector<UINT>& second = top ? rest : chosen;
  INT_PTR at = 1;
  for (UINT key : first) items[at++] = key;
  for (UINT key : second) items[at++] = key;
  positions.RemoveAll();
  const size_t begin = top ? 1 : 1 + rest.size();
  for (size_t i = 0; i < chosen.size(); ++i) positions.Add(static_cast<UINT>(begin + i));
}

void WriteInt(const char* section, const CString& key, int value, const CString& file) {
  CString text;
  text.Format("%d", value);
  ::WritePrivateProfileString(section, key, text, file);
}

}  // namespace

namespace boardviews {

// The path is relative, so it follows the process's current directory. Code that changes that
// directory must restore it before settings are read or written.
CString SearchSettingsPath() { return "./SysFiles/User/JongmokSearch.cfg"; }

void PrepareSettingsFolder() {
  const CString folder = GetCurrentDirectoryA() + "/SysFiles/User";
  if (!IsExistDirectory(folder)) MakeDirectory(folder);
}

void DefaultItemList(CUIntArray& items) {
  // Starts with 0, as the rule for index 0 demands.
  static const UINT kDefault[] = {0, 1, 2, 3, 5, 17, 4, 6, 8, 20, 21, 22};
  items.RemoveAll();
  for (UINT key : kDefault) items.Add(key);
}

CString ItemTitle(UINT key) {
  // An unknown key gives an empty title. For the others only the first line of the string resource
  // is used as the title table.
  if (key >= static_cast<UINT>(kItemKinds)) return CString();
  CString text;
  text.LoadString(IDS_TOTAL_ITEM_TITLES);
  const int end = text.FindOneOf("\r\n");
  if (end >= 0) text = text.Left(end);
  return ConvertStringTable(text, static_cast<int>(key));
}

void AppendAllItems(CUIntArray& items) {
  for (UINT key = 0; key < static_cast<UINT>(kItemKinds); ++key)
    if (!Listed(items, key)) items.Add(key);
}

// Skips key 0, keys outside the known kinds and keys already listed. The check runs against the
// growing list, so a key given twice is added once.
void AppendItems(CUIntArray& items, const CUIntArray& keys) {
  for (INT_PTR i = 0; i < keys.GetSize(); ++i)
    if (keys[i] >= 1 && keys[i] < static_cast<UINT>(kItemKinds) && !Listed(items, keys[i])) items.Add(keys[i]);
}

void RemoveItems(CUIntArray& items, const CUIntArray& positions) {
  const std::vector<bool> mask = SelectionMask(items, positions);
  // Runs from the back, so that a removal does not shift the indexes still to be visited. The
  // condition stops before index 0, and an empty list never enters the loop.
  for (size_t i = mask.size(); i-- > 1;)
    if (mask[i] && items[static_cast<INT_PTR>(i)] != 0) items.RemoveAt(static_cast<INT_PTR>(i));
}

void MoveItemsTop(CUIntArray& items, CUIntArray& positions) { MoveToEnd(items, positions, true); }
void MoveItemsBottom(CUIntArray& items, CUIntArray& positions) { MoveToEnd(items, positions, false); }

void MoveItemsUp(CUIntArray& items, CUIntArray& positions) {
  std::vector<bool> mask = SelectionMask(items, positions);
  // Position 1 has the fixed name above it: a block that starts there stays.
  for (size_t i = 2; i < mask.size(); ++i) {
    // The flag travels with its key, so the next selected entry sees a free place above it and a
    // block moves as one. With {0, 5, 7, 9} and positions 2 and 3, 7 passes 5, then 9 passes 5:
    // {0, 7, 9, 5}, positions 1 and 2.
    if (mask[i] && !mask[i - 1]) {
      std::swap(items[static_cast<INT_PTR>(i)], items[static_cast<INT_PTR>(i - 1)]);
      mask[i - 1] = true;
      mask[i] = false;
    }
  }
  MaskToPositions(mask, positions);
}

void MoveItemsDown(CUIntArray& items, CUIntArray& positions) {
  std::vector<bool> mask = SelectionMask(items, positions);
  const int size = static_cast<int>(mask.size());
  // Mirrors MoveItemsUp from the bottom, so a block touching the end stays. The index is signed
  // because size - 2 is negative for lists shorter than two entries, and the loop must then not
  // run.
  for (int i = size - 2; i >= 1; --i) {
    if (mask[i] && !mask[i + 1]) {
      std::swap(items[i], items[i + 1]);
      mask[i + 1] = true;
      mask[i] = false;
    }
  }
  MaskToPositions(mask, positions);
}

}  // namespace boardviews

void CTotalGridSettingDlg::LoadItem(CUIntArray& items, int& resultCheck, int) {
  const CString file = boardviews::SearchSettingsPath();
  // The file is the user's: a count past the number of kinds or a key outside them
  // could only make columns without a title.
  const int stored = static_cast<int>(::GetPrivateProfileInt(kCountSection, "Total_Count", 0, file));
  const int count = std::clamp(stored, 0, boardviews::kItemKinds);
  resultCheck = static_cast<int>(::GetPrivateProfileInt(kItemSection, "Total_Result_Check", 1, file));
  const int version = static_cast<int>(::GetPrivateProfileInt(kVersionSection, "Total_Version", 3, file));

  items.RemoveAll();
  // A missing or zero count takes the default list in memory only; nothing is written and no
  // upgrade runs.
  if (count == 0) {
    boardviews::DefaultItemList(items);
  } else {
    bool average = false;
    for (int i = 0; i < count; ++i) {
      CString key;
      key.Format("Item%d", i);
      // The index is the fallback value, so a missing Item3 reads as key 3.
      const int value = static_cast<int>(::GetPrivateProfileInt(kItemSection, key, i, file));
      if (value < 0 || value >= boardviews::kItemKinds) continue;
      if (static_cast<UINT>(value) == kAverageKey) {
        if (average) continue;  // only the first average-price entry stays
        average = true;
      }
      items.Add(static_cast<UINT>(value));
    }

    // A file without a version counts as 3. With 12 entries kept, that writes Item12=23 and
    // Item13=24, count 14 and version 4, so the next load appends nothing.
    std::vector<UINT> appended;
    switch (version) {
      case 0: appended = {20, 21, 22}; break;
      case 1: appended = {21, 22}; break;
      case 2: appended = {22}; break;
      case 3: appended = {23, 24}; break;
      default: break;
    }
    if (!appended.empty()) {
      boardviews::PrepareSettingsFolder();
      for (UINT key : appended) {
        CString name;
        name.Format("Item%d", static_cast<int>(items.GetSize()));
        WriteInt(kItemSection, name, static_cast<int>(key), file);
        items.Add(key);
      }
      WriteInt(kCountSection, "Total_Count", static_cast<int>(items.GetSize()), file);
      WriteInt(kVersionSection, "Total_Version", kCurrentVersion, file);
    }
  }
  // If every stored entry was dropped, this creates the index that the next line writes to.
  if (items.GetSize() == 0) items.Add(0);
  items[0] = 0;
}
