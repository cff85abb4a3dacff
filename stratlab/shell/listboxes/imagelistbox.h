#pragma once
// CImageListBox: an owner-drawn list box whose items show a picture of an image list and
// the text after the first line break of a string resource. Each item carries a record of
// its image index and its value; the value is what LB_GETITEMDATA and LB_SETITEMDATA see.
#include "basekit/window_messages.h"
#include "platform/afxcoll.h"
#include "platform/afxstdctl.h"
#include "stratlab/shell/module.h"

class CImageList;

// The list box sends WM_IMAGELISTBOX_DBLCLK to its parent.

class STRATLAB_API CImageListBox : public CListBox {
  DECLARE_DYNCREATE(CImageListBox)
 public:
  CImageListBox();
  ~CImageListBox() override;

  // Fixed owner-draw is added unless variable owner-draw is asked for.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // The list is not owned; its first image gives the image size and the item height.
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const { return m_pImageList; }
  // -1 when the image index is not one of the list's images; list-box errors as they are.
  int AddImageItem(int nImage, int nValue);
  int InsertImageItem(int nIndex, int nImage, int nValue);
  // Removes the item's image from the image list (later images move down one) and the item.
  void RemoveImageItem(int nIndex);
  // Direction 1 up, any other down; the ends wrap around. The moved item is selected.
  void MoveImageItem(int nIndex, int nDirection);
  int FindItemByData(int nValue);
  int GetItemImage(int nIndex);
  // The height of every item: 19, or the image height + 3 above 15 pixels.
  int GetItemHeightRule() const;
  // The text an item value shows: what follows the first line break of its string.
  static CString ItemText(int nValue);

 protected:
  struct ItemRecord {
    int image;
    int value;
  };
  ItemRecord* RecordAt(int nIndex);
  int Attach(int nIndex, int nImage, int nValue);
  void ReadImageSize();
  void DrawImageItem(LPDRAWITEMSTRUCT lpDIS);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CImageList* m_pImageList;
  int m_nImageWidth;
  int m_nImageHeight;
  // The records the box made: item data that is not one of them (a string pointer of an
  // item added by AddString) is no record.
  CMapPtrToPtr m_Records;
};
