#pragma once
// The option board (call and put wings around the strike column) that the option total
// board embeds. This build has no wings: the window stays empty.
#include "platform/afxwin.h"

#ifndef OPTDESK_API
#define OPTDESK_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

#define WM_OPT_SELECT_ROW 19027  // wParam CODE_TABLE*: select that row

class OPTDESK_API COptRefExWnd : public CWnd {
 public:
  COptRefExWnd();
  ~COptRefExWnd() override;

  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  // The first load.
  void InitWnd();
  void Serialize(CArchive& ar) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnChangeSelectionRow(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CODE_TABLE* m_pSelected = nullptr;
};
