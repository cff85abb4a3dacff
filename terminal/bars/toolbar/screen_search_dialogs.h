#pragma once
// The navigator's screen search control on two dialogs: the modeless search window of the
// main toolbar, which opens every screen picked in it, and the modal picker of the
// settings pages, which hands one screen number to its owner as WM_COPY (wParam the
// number) and closes.
#include "terminal.h"

class CScreenSearch;

inline constexpr UINT kScreenSearchDlg = 15248;
inline constexpr UINT kScreenSearchButtonDlg = 731;
inline constexpr UINT kScreenSearchPlaceholder = 521;

// The common part: the search control created over placeholder 521.
class TERMINAL_API CScreenSearchHostDlg : public CDialog {
 public:
  CScreenSearchHostDlg(UINT nIDTemplate, CWnd* pParent);
  ~CScreenSearchHostDlg() override;

  CScreenSearch& Search() { return *m_pSearch; }
  CWnd* GetOwnerWnd() const { return m_pOwner; }

  // The 4-character number of a screen, when the menu tables know it; empty otherwise.
  static CString KnownScreenNumber(int nScreen);

 protected:
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnScreenPicked(WPARAM wParam, LPARAM lParam);
  // A screen picked in the search control.
  virtual void OnPick(int nScreen) = 0;
  DECLARE_MESSAGE_MAP()

 protected:
  CScreenSearch* m_pSearch;
  CWnd* m_pOwner = nullptr;
};

// The search window: lives from Create until Enter or Escape, tells its owner of its end
// with WM_TIV_FULLSCREEN_OFF (444) before it goes and frees itself.
class TERMINAL_API CScreenSearchDlg : public CScreenSearchHostDlg {
 public:
  CScreenSearchDlg();
  BOOL Create(CWnd* pOwner);

 protected:
  void OnPick(int nScreen) override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
};

// The picker: run modally with its owner as parent.
class TERMINAL_API CScreenSearchButtonDlg : public CScreenSearchHostDlg {
 public:
  explicit CScreenSearchButtonDlg(CWnd* pOwner);

 protected:
  void OnPick(int nScreen) override;
  // Hands over the first selected result (or the first result), else the selected tree
  // entry's number; nothing without either.
  void OnOK() override;
};
