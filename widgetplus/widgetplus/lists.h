#pragma once
// The colour picker of property pages with its popup and saved user colours, the symbol
// list controls (report list and owner-drawn list box) and the colour tool bar that hosts
// other controls.
#include "platform/afxwin.h"
#include "platform/afxcmn.h"
#include "platform/afxstdctl.h"
#include "platform/afxbars.h"
#include "toolkitex/xtcolor.h"
#include "toolkitex/xtlists.h"
#include "widgetplus/common.h"

#ifndef WM_TIV_SKIN_CHANGED
#define WM_TIV_SKIN_CHANGED 1581
#endif

// ---- Colour picker ----------------------------------------------------------------------

// Name of the user-colour file inside the user folder.
#define TIV_USERCOLOR_FILENAME "UserColor.dat"
// Most user colours kept: one row of the popup.
#define TIV_USERCOLOR_MAX 8

// The colour button of property pages: a swatch (optionally with its caption) and a drop
// arrow; it opens a popup with an automatic or no-fill button, the standard colours, a
// row of user colours kept in the user folder, and a more-colours button. The popup's
// choice arrives at the picker's owner as the toolkit's notifications 10025 to 10030
// (lParam the picker's control id).
class WIDGETPLUS_API CTivColorPicker : public CXTColorPicker {
  DECLARE_DYNAMIC(CTivColorPicker)
 public:
  CTivColorPicker();
  ~CTivColorPicker() override;

  // A different colour becomes the selected one and the picker is redrawn at once; no
  // notification.
  void SetCurSel(int nColor);
  int GetCurSel() const { return static_cast<int>(GetColor()); }
  virtual void RegisterDefaultItem(DWORD dwColor);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  // The folder that holds the user-colour file. By default the program folder's
  // "SysFiles\User", fixed when first asked, so a later change of the current directory
  // does not move the file. An empty text restores the default.
  static void SetUserColorFolder(LPCSTR lpszFolder);
  static CString GetUserColorFolder();
  static CString GetUserColorFile();
  // Reads the file into the toolkit's user-colour list (which it empties first): the
  // newest colours present, at most TIV_USERCOLOR_MAX; a count beyond what the file holds
  // gives the colours present. With the default folder, a file from before the user
  // folder (".\UserColor.dat" of the program folder) is read when the user folder holds
  // none. FALSE when no file
  // could be read (the list stays empty).
  static BOOL LoadUserColors();
  // Writes the list (its newest TIV_USERCOLOR_MAX colours) through a sibling temporary
  // file renamed into place; FALSE, with the previous file untouched, on any failure.
  static BOOL SaveUserColors();

 protected:
  void RedrawNow();
  afx_msg LRESULT OnShowPopup(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// ---- Symbol list controls -----------------------------------------------------------------

// Report-view list control that draws its rows itself with full-row selection (create it
// with LVS_REPORT | LVS_OWNERDRAWFIXED).
class WIDGETPLUS_API CJongmokListCtrl : public CXTListCtrl {
  DECLARE_DYNAMIC(CJongmokListCtrl)
 public:
  CJongmokListCtrl();
  ~CJongmokListCtrl() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

// Owner-drawn list box (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS) whose items carry a text, a
// text colour and a market kind; rows alternate in shade and are separated by thin lines.
class WIDGETPLUS_API CSmartListBox : public CListBox {
  DECLARE_DYNAMIC(CSmartListBox)
 public:
  struct ITEM {
    CString text;
    COLORREF color = 0;
    int marketKind = 1;
  };

  CSmartListBox();
  ~CSmartListBox() override;

  // The list box's answer; a record is attached only when the string was added.
  int AddString(LPCSTR lpszText);
  int AddString(LPCSTR lpszText, DWORD dwColor, int nMarketKind);
  int InsertString(int nIndex, LPCSTR lpszText);
  int DeleteString(UINT nIndex);
  void GetText(int nIndex, CString& rText) const;
  // -1 for an item without record.
  int GetMarketGubun(int nIndex) const;
  // The first item whose text equals the text without regard to letter case; -1 when none.
  int GetMarketGubun(CString strText) const;
  // The first item from nStart on whose text equals the text exactly; -1 when none.
  int FindStringExact(int nStart, LPCSTR lpszText) const;
  void ResetContent();
  // The record of an item, or nullptr.
  const ITEM* GetItemRecord(int nIndex) const;

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override;

 protected:
  ITEM* Record(int nIndex) const;
  void FreeRecords();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// ---- Colour tool bar -------------------------------------------------------------------

// A tool bar used as a strip of controls on the screen's background colour; it passes
// skin changes on to every control it holds.
class WIDGETPLUS_API CColorToolBar : public CToolBar {
  DECLARE_DYNAMIC(CColorToolBar)
 public:
  CColorToolBar();
  ~CColorToolBar() override;

  virtual void SetDesignArea(int nArea);
  int GetDesignArea() const { return m_nDesignArea; }
  // Turns the button of the command into a separator nWidth + 1 pixels wide and answers
  // where the caller places its control (top 2, nHeight high). An empty rectangle when the
  // bar holds no such command.
  virtual CRect InsertControl(int nWidth, int nHeight, UINT nID);
  // Stores the area and sends 1581 (wParam the area) to every descendant.
  virtual void OnSubControlChangeColor(int nArea);

 protected:
  virtual LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  virtual void OnPaint();
  virtual void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  DECLARE_MESSAGE_MAP()

  int m_nDesignArea;
};
