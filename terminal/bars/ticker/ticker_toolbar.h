#pragma once
// The ticker command bar (bar 1003): hosts the ticker control as its custom control 1004,
// sizes it to the frame and shows and hides it with the bar.
#include "bars/hosted_window_bar.h"
#include "terminal.h"

class CDockTicker;

inline constexpr UINT kTickerControlID = 1004;

class TERMINAL_API CTickerToolbar : public CHostedWindowBar {
  DECLARE_DYNCREATE(CTickerToolbar)
 public:
  CTickerToolbar();
  ~CTickerToolbar() override;

  void CreateDockTicker(CWnd* pParent, int left, int top, int right, int bottom);
  void FitTickerToFrame(int bLimit);
  void MoveDockTicker(int left, int top, int right, int bottom);
  CDockTicker* GetDockTicker() const;
  void RestartTicker();
  void NotifySkinChanged();
  void ReloadTicker();
  void StartNoticeBlink();
  void SetAutoTradeBlink(int bOn);

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  CWnd* FitFrame() override;
  void FitHostedWindow(const CRect& rcClient) override;
  DECLARE_MESSAGE_MAP()
};
