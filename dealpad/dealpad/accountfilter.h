#pragma once
// CFlatKejaCombo: a drop-down list of the user's accounts for order screens, filled from
// the main window's account table (1528) by account kind, each item the formatted number
// followed by the holder's name.
#include "platform/afxwin.h"
#include "widgetplus/combos.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

struct KEJA_DETAIL;

namespace dealpad {
// The item text of an account: "123-45-6789012  " style (a '-' before characters 4 and 7,
// two blanks at 13) and the 80 name characters.
DEALPAD_API CString KejaItemText(const char* pNumber15, const char* pName80);
// Whether the filter admits an account record.
DEALPAD_API bool KejaFilterAdmits(unsigned nFilter, const KEJA_DETAIL& record);
}  // namespace dealpad

class DEALPAD_API CFlatKejaCombo : public CColorComboBox {
 public:
  CFlatKejaCombo();
  ~CFlatKejaCombo() override;

  BOOL Create(CWnd* pParent, const CRect& rect, UINT nID);
  void SetKejaCombo(unsigned nFilter, CWnd* pBuddy, int bIncludeFlagged);
  void ReqKejaInfoForDialog() { SetKejaCombo(m_nRequestedFilter, nullptr, 1); }
  void SetShowKejaFlag(long nClasses) { m_nShownClasses = nClasses; }
  unsigned GetCurrentKejaKind() const { return m_nCurrentFilter; }
  int AddKeja(const char* pNumber, const char* pName);
  int AddString(LPCSTR lpszText) { return CColorComboBox::AddString(lpszText); }
  void DeleteAllItem() { ResetContent(); }

  // The selected account number: 1, or 0 with the output untouched. The buffer form
  // copies 15 bytes without a terminator.
  int GetCurrentKejaNum(char* pBuffer);
  int GetCurrentKejaNum(CString& strNumber);
  int GetKejaNum(int nIndex, char* pBuffer);
  int GetKejaNum(int nIndex, CString& strNumber);
  int GetCurrKejaKind();
  // The caller's text loses its trailing blanks and its '-' characters.
  int SetCurrentKeja(CString& strAccount);
  int FindKejaIndex(CString& strAccount);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

  // The account number of a shown text; FALSE when 14 characters or fewer remain.
  static BOOL NumberOfText(CString strText, CString& strNumber);
  CString TextOf(int nIndex, bool bSelected);

  unsigned m_nRequestedFilter = 0xA0000;
  unsigned m_nCurrentFilter = 0;
  long m_nShownClasses = 7;
};
