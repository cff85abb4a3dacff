#pragma once
// Symbol list controls: the report list that draws its rows with full-row selection and
// the owner-drawn list box of symbols with colours and market kinds.
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "toolkitex/xtlists.h"
#include "widgetplus/common.h"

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
