#pragma once
// CXTCoolMenu: hooks a window so that the pop-up menus it owns are drawn by the toolkit:
// entries with the image of their command in a column at the left, the default entry in
// bold, check marks in the image column. Entries become owner-drawn while their pop-up
// is open and plain again when it closes.
#include "toolkitex/xtglobals.h"

// The record behind each owner-drawn entry (its item data).
struct XT_MENUITEM {
  HMENU hMenu;       // the menu that holds the entry
  UINT nID;          // command (0 for separators and sub-menus)
  UINT fType;        // the entry's type flags before it became owner-drawn
  UINT nPos;         // position in its menu
  CString strText;   // text with its mnemonic and accelerator part ("\t...")
  int nImage;        // image of the command, -1 none
  HMENU hSubMenu;    // the pop-up it opens, or nullptr
  ULONG_PTR dwOrigData;  // the entry's own item data
  BOOL bVisibleFirst;
  BOOL bVisibleLast;
};

class TOOLKITEX_API CXTCoolMenu : public CObject {
  DECLARE_DYNAMIC(CXTCoolMenu)
 public:
  explicit CXTCoolMenu(BOOL bEnableMenuImages = TRUE);
  ~CXTCoolMenu() override;

  // Starts (pWnd) or ends (nullptr) drawing the menus of a window.
  virtual BOOL HookWindow(CWnd* pWnd);
  BOOL HookWindow(HWND hWnd);
  HWND GetHookedWindow() const { return m_hWnd; }

  // Images of commands: a bitmap strip of images of the image size, one per command
  // (0 skips an image); clrMask is transparent.
  BOOL LoadImages(UINT nBitmapID, const UINT* pCommands, int nCount, COLORREF clrMask);
  BOOL AddImage(UINT nCommand, HICON hIcon);
  int GetImageIndex(UINT nCommand) const;
  CImageList& GetImageList() { return m_imageList; }
  CSize GetImageSize() const { return m_sizeImage; }
  void SetImageSize(CSize size) { m_sizeImage = size; }
  // Width of the image column.
  int GetImageColumnWidth() const { return m_sizeImage.cx + 8; }

  // Owner-draw steps; derived menus change what they need.
  virtual BOOL OnMeasureItem(LPMEASUREITEMSTRUCT lpMIS);
  virtual BOOL OnDrawItem(LPDRAWITEMSTRUCT lpDIS);
  virtual void DrawMenuText(CDC* pDC, CRect rect, CString strText, COLORREF clrColor);
  virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  virtual void OnUninitMenuPopup(CMenu* pPopupMenu);

  // The first and last entries of their menu (measured with extra height in the office look).
  BOOL IsFirstVisibleItem(LPMEASUREITEMSTRUCT lpMIS) const;
  BOOL IsLastVisibleItem(LPMEASUREITEMSTRUCT lpMIS) const;
  static XT_MENUITEM* ItemFromData(ULONG_PTR itemData);

 protected:
  friend LRESULT CALLBACK XTCoolMenuProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  void ConvertMenu(HMENU hMenu, BOOL bToOwnerDraw);
  BOOL IsOurItem(ULONG_PTR itemData) const;

  HWND m_hWnd;
  WNDPROC m_pfnOld;
  BOOL m_bEnableImages;
  CSize m_sizeImage;
  CImageList m_imageList;
  CMap<UINT, UINT, int, int> m_mapImages;   // command -> image
  CPtrList m_items;                          // XT_MENUITEM* of the open pop-ups
};
