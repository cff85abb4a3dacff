#pragma once
// The base of the report pages that show nothing yet: an empty view of the report tab that
// keeps the refreshes and pip-view changes it was handed and renders itself as no text.
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CSystemPerformancePageView : public CView {
  DECLARE_DYNAMIC(CSystemPerformancePageView)
 public:
  CSystemPerformancePageView();
  ~CSystemPerformancePageView() override;

  // Appends the page's text for the report's print command: nothing.
  virtual void GetReportText(CString& strText);

  // The flags of every refresh that reached the page, and every pip-view flag, in order.
  const std::vector<LPARAM>& GetUpdates() const { return m_updates; }
  const std::vector<int>& GetPipChanges() const { return m_pipChanges; }

 protected:
  // The controls take the settings block's standard font, when it has one.
  static void UseStandardFont(std::initializer_list<CWnd*> controls);
  // The page's top row, 20 pixels high, from the left: each label as wide as its text in the
  // first label's font and its combo 100 wide after it (its list 200 high), then the rest
  // label over what is left of cx.
  void LayOutTopRow(std::initializer_list<std::pair<CStatic*, CComboBox*>> fields, CStatic& rest, int cx);

  void OnDraw(CDC* pDC) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) { return CView::OnCreate(lpCreateStruct); }
  afx_msg void OnSize(UINT nType, int cx, int cy) { CView::OnSize(nType, cx, cy); }
  afx_msg void OnDestroy() { CView::OnDestroy(); }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  // Every page answers a click's activation with MA_ACTIVATE.
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPipView(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  std::vector<LPARAM> m_updates;
  std::vector<int> m_pipChanges;
};
