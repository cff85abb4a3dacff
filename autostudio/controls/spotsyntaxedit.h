#pragma once
// The strategy editor's syntax edit control: a member operator typed after the name of one of
// the strategy's script objects, or of a class of the object information, lists that class's
// properties and methods; the list is drawn on the theme's tip gradient and shows a tip with
// the comment and parameters of the member under the mouse. The word tip window is a small
// pop-up of the editor view that hides itself after its display time.
#include <memory>

#include "platform/afxwin.h"
#include "toolkitpro/xtpsyntaxedit.h"
#include "toolkitpro/xtptooltip.h"

namespace autostudio {

struct SPOT_OBJECT_INFO;
struct SPOT_MEMBER_INFO;

// The tip of a completion entry: the member's name, its comment and its first parameter list.
class CSpotSyntaxTooltipContext : public CXTPToolTipContextToolTip {
 public:
  explicit CSpotSyntaxTooltipContext(CXTPToolTipContext* pContext) : CXTPToolTipContextToolTip(pContext) {}
  CSize GetToolSize(TOOLITEM* pItem) override;
  void DrawBackground(CDC* pDC, TOOLITEM* pItem, CRect rc) override;
  void DrawEntry(CDC* pDC, TOOLITEM* pItem, CRect rc) override;

  const SPOT_MEMBER_INFO* m_pMember = nullptr;  // the member whose tip is shown

 private:
  // The tip's parts from the top-left corner of rc; drawn when bDraw. The size they take.
  CSize Layout(CDC* pDC, const CRect& rc, BOOL bDraw);
};

class CSpotSyntaxAutoCompleteWnd : public CXTPSyntaxEditAutoCompleteWnd {
 public:
  CSpotSyntaxAutoCompleteWnd();
  ~CSpotSyntaxAutoCompleteWnd() override;
  BOOL Create(CXTPSyntaxEditCtrl* pParentWnd) override;
  BOOL Open(CPoint ptTopLeft) override;
  void Close() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The row under the point with the tool text "<class>.<member>", the member's name as title
  // and its comment (a method's with its parameters) as description; -1 off the rows.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  void SetClass(const SPOT_OBJECT_INFO* pClass) { m_pClass = pClass; }
  const SPOT_OBJECT_INFO* GetClass() const { return m_pClass; }
  CXTPToolTipContext* GetToolTipContext() const { return m_pToolTipContext.get(); }
  CSpotSyntaxTooltipContext* GetTip() const { return m_pTip; }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  const SPOT_OBJECT_INFO* m_pClass = nullptr;
  std::unique_ptr<CXTPToolTipContext> m_pToolTipContext;
  CSpotSyntaxTooltipContext* m_pTip = nullptr;  // owned by the context
};

class CSpotSyntaxEditCtrl : public CXTPSyntaxEditCtrl {
  DECLARE_DYNCREATE(CSpotSyntaxEditCtrl)
 public:
  CSpotSyntaxEditCtrl();
  CSpotSyntaxAutoCompleteWnd* GetSpotCompletion() const;
  // The list of the class behind a word: the script object of that name (past the objects
  // a strategy file does not hold) or the class itself; FALSE, the list unchanged, for
  // neither.
  BOOL FillCompletion(const CString& strWord);

 protected:
  BOOL OnMemberCompletion(const CString& strWord) override { return FillCompletion(strWord); }
};

// A word's tip: a pop-up at m_rcTip's top-left corner, sized to its text, that the mouse
// passes through and that hides itself after the display time.
class CSpotSyntaxToolTipCtrl : public CWnd {
 public:
  static constexpr UINT_PTR kHideTimer = 1001;

  // Made once; pOwner owns the pop-up.
  BOOL Create(CFont* pFont, CWnd* pOwner = nullptr);
  // A text differing from the one shown hides the tip and shows at the next call; the same
  // text only restarts the display time.
  void ShowTip(LPCSTR lpszText);
  void HideTip();
  BOOL IsTipVisible() const { return GetSafeHwnd() != nullptr && (GetStyle() & WS_VISIBLE) != 0; }

  UINT m_nDisplayTime = 5000;
  CRect m_rcTip;  // screen coordinates; the owner sets the top-left corner before showing
  CString m_strText;
  CFont* m_pFont = nullptr;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Size();
};

}  // namespace autostudio
