#pragma once
// CXTFlatComboEx: the flat combo box with an image and an indent per item, drawn from an
// image list the owner keeps. Ctrl+A, C, V and X in its edit field select all, copy, paste
// and cut; other keys reach the edit as they are.
#include <vector>

#include "platform/afxgdi.h"
#include "toolkitex/xtflatcombo.h"

namespace autostudio {

// Which fields of an inserted item are given (the others keep their defaults).
enum : UINT {
  kComboItemText = 0x01,
  kComboItemImage = 0x02,
  kComboItemSelectedImage = 0x04,
  kComboItemIndent = 0x10,
};

class CXTFlatComboEx : public CXTFlatComboBox {
  DECLARE_DYNAMIC(CXTFlatComboEx)
 public:
  // The combo with owner-drawn fixed items that keep their strings, added to the style.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // An item at the index (-1 or past the end: appended); its index, or CB_ERR.
  int InsertItem(int nIndex, LPCSTR lpszText, int nIndent = 0, int nImage = -1, int nSelectedImage = -1,
                 UINT nMask = kComboItemText | kComboItemImage | kComboItemSelectedImage | kComboItemIndent);
  int DeleteItem(int nIndex);
  void ResetItems();
  // Not owned; null draws no images.
  void SetImageList(CImageList* pImages) { m_pImages = pImages; }
  CImageList* GetImageList() const { return m_pImages; }
  int GetItemImage(int nIndex) const;
  int GetItemIndent(int nIndex) const;
  // The text of an item, or the edit field's for -1.
  CString GetItemText(int nIndex) const;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The edit field of a drop-down combo (null for a list).
  HWND GetEditWindow() const;

 private:
  struct Item {
    int nImage = -1;
    int nSelectedImage = -1;
    int nIndent = 0;
  };
  std::vector<Item> m_items;
  CImageList* m_pImages = nullptr;
};

}  // namespace autostudio
