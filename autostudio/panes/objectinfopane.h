#pragma once
// The object information pane (109): the script object model's classes with their
// properties, methods and events, their types, comments and parameters, and the constants,
// in a tree grid. A double click writes the entry's text at the caret of the active strategy
// editor; a member dragged out carries its record in the format "ObjectInfoClipFormat". The
// screen data pane (108) is an empty two-column grid that keeps its column widths.
#include <vector>

#include "hierview.h"
#include "platform/afxole.h"
#include "platform/afxwin.h"

class CXTPPropExchangeXMLNode;

namespace autostudio {

class CObjectInfoTable;
struct SPOT_MEMBER_INFO;

// The registered clipboard format of a dragged member: an HGLOBAL with the record's address,
// valid in this process only.
CLIPFORMAT ObjectInfoClipFormat();

// The pane's grid: a member item pressed and moved starts a drag of its record.
class CObjectInfoGrid : public CTreeGridCtrl {
 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CTreeGridItem* m_pPressed = nullptr;
  CPoint m_pressedAt;
};

class CObjectInfoPane : public CWnd {
 public:
  BOOL Create(CWnd* pParent, UINT nID, const CObjectInfoTable& table);
  // Col0Width to Col2Width of the section Pane_ObjectInfo (100 when absent).
  void ExchangeSettings(CXTPPropExchangeXMLNode* pSection);
  // Selects and expands the first object of the name, else the first member of it (object by
  // object: properties, methods, events), its parent expanded. Nothing when none matches.
  void SelectObjectInfo(LPCSTR lpszName);
  // The text a double click on the item writes: a property's or event's name, a method's
  // name with its item's parameter names in parentheses, or the item's own text.
  CString InsertionText(CTreeGridItem* pItem) const;
  // Writes the item's text at the caret of the active strategy editor; FALSE without one.
  BOOL InsertItemText(CTreeGridItem* pItem);
  // The member record a data object carries in ObjectInfoClipFormat; null for other data.
  static const SPOT_MEMBER_INFO* GetDraggedMember(COleDataObject* pDataObject);
  // The member record of an item (null for objects, constants and parameters).
  const SPOT_MEMBER_INFO* GetMember(CTreeGridItem* pItem) const;
  // The items that show an object of the table, and a member (one per parameter list).
  CTreeGridItem* GetObjectItem(int nObject) const;
  std::vector<CTreeGridItem*> GetMemberItems(const SPOT_MEMBER_INFO* pMember) const;
  CTreeGridCtrl& GetGrid() { return m_wndGrid; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnGridDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Fill();
  void AddMember(CTreeGridItem* pObject, const SPOT_MEMBER_INFO& member, int nImage);

  const CObjectInfoTable* m_pTable = nullptr;
  CObjectInfoGrid m_wndGrid;
  CImageList m_images;
  std::vector<CTreeGridItem*> m_objectItems;
  std::vector<std::pair<const SPOT_MEMBER_INFO*, CTreeGridItem*>> m_memberItems;
};

class CScreenDataPane : public CWnd {
 public:
  BOOL Create(CWnd* pParent, UINT nID);
  // Col0Width and Col1Width of the section Pane_ScreenData (100 when absent).
  void ExchangeSettings(CXTPPropExchangeXMLNode* pSection);
  CTreeGridCtrl& GetGrid() { return m_wndGrid; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

 private:
  CTreeGridCtrl m_wndGrid;
};

// Column widths of a grid to or from a layout-store section, keys Col0Width upwards.
void ExchangeColumnWidths(CXTPPropExchangeXMLNode* pSection, CTreeGridCtrl& grid, int nColumns);
// An image list of 16 by 16 images from a bitmap, masked by the colour of its top-left pixel.
BOOL LoadMaskedImages(CImageList& images, UINT nBitmap);

}  // namespace autostudio
