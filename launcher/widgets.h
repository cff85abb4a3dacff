#pragma once
// The launcher's own widgets: its picture button, the flat edits (a border window around a
// vertically centred edit, the user-id edit that masks its text), the self-painted
// progress bar, an off-screen drawing context and the flat colour combo box with its label.
#include "platform/afxwin.h"
#include "platform/afxcmn.h"
#include "basekit/shapedwnd.h"

// The picture button with automatic layout only; cells may come from an image count.
class CXTRollOverButton : public CXTRollOverButton3 {
  DECLARE_DYNCREATE(CXTRollOverButton)

 public:
  CXTRollOverButton();
  ~CXTRollOverButton() override;

  // Cells of the bitmap's width / nCount by its height (clrUnused takes no part).
  BOOL SetBitmapsByCount(UINT nBitmapID, int nCount, COLORREF clrUnused);

 private:
  using CXTRollOverButton3::SetImageOffset;
  using CXTRollOverButton3::SetTextOffset;
  using CXTRollOverButton3::SetImagePos;
  using CXTRollOverButton3::SetTextPos;
  using CXTRollOverButton3::SetDesignArea;
};

// ---------------------------------------------------------------------------------------
class CEditBorderWnd : public CStatic {
 public:
  CEditBorderWnd();
  ~CEditBorderWnd() override;

  // A hidden child static with a static edge, in the edit's parent.
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, CEdit* pEdit);
  CEdit* GetEdit() const { return m_pEdit; }

  static constexpr COLORREF FRAME_COLOR = RGB(150, 155, 166);

 protected:
  afx_msg void OnNcPaint();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 protected:

  CEdit* m_pEdit = nullptr;
};

// An edit without a frame of its own inside a border window that reaches 3 pixels above
// and 2 below it.
class CEditVCenter : public CEdit {
 public:
  enum { TOP_MARGIN = 3, BOTTOM_MARGIN = 2, BORDER_ID = 0xFFFF };

  CEditVCenter();
  ~CEditVCenter() override;

  // Also places (and shows or hides) the border window.
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  CEditBorderWnd* GetBorderWnd() const { return m_pBorder; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void CreateBorder();

  afx_msg void OnNcPaint();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:

  CEditBorderWnd* m_pBorder = nullptr;  // owned
};

// The user-id edit: once the focus leaves, it shows the first character of the id and
// asterisks up to its text limit; the real id stays in the object.
class CEditUserID : public CEditVCenter {
 public:
  CEditUserID();
  ~CEditUserID() override;

  // Takes the window text as the real id (not while the masked text is written): FALSE
  // then; chFirst is the first character of the trimmed text, 0 when it is empty.
  BOOL UpdateFromWindow(char& chFirst);
  const CString& GetUserID() const { return m_strUserID; }
  void SetUserID(LPCSTR lpszUserID);
  void ShowMasked();

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:

  CString m_strUserID;
  BOOL m_bMasking = FALSE;
};

// ---------------------------------------------------------------------------------------
// A progress bar painted by itself: frame, background, bar and a lighter upper stripe.
class CTivProgressCtrl : public CProgressCtrl {
 public:
  static constexpr COLORREF FRAME_COLOR = RGB(2, 58, 109);

  CTivProgressCtrl();
  ~CTivProgressCtrl() override;

  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  int SetPos(int nPos);
  COLORREF SetBarColor(COLORREF clr);
  COLORREF SetBkColor(COLORREF clr);
  COLORREF SetStripeColor(COLORREF clr);

  int GetStoredPos() const { return m_nPos; }
  int GetLower() const { return m_nLower; }
  int GetUpper() const { return m_nUpper; }
  // The rectangles the paint fills for a client rectangle: the bar (empty when the bounds
  // leave no range) and its stripe.
  void GetBarRects(const CRect& rcClient, CRect& rcBar, CRect& rcStripe) const;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  DECLARE_MESSAGE_MAP()

 protected:

  int m_nPos = 0;
  int m_nLower = 0;
  int m_nUpper = 100;
  COLORREF m_clrBar;
  COLORREF m_clrBack;
  COLORREF m_clrStripe;
};

// An off-screen copy of a target context's clip box; copied back on destruction.
class CMemDC : public CDC {
 public:
  explicit CMemDC(CDC* pDC);
  ~CMemDC() override;

  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

 private:
  CDC* m_pDC;
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};

// ---------------------------------------------------------------------------------------
// The colour mix-in of the launcher's controls: text and background colour overrides
// (CLR_NONE_SET when none).
class CIFBaseControl {
 public:
  static constexpr COLORREF CLR_NONE_SET = COLORREF(-1);

  CIFBaseControl() = default;
  virtual ~CIFBaseControl() = default;
  virtual void SetTextColor(COLORREF clr) { m_clrText = clr; }
  virtual void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  COLORREF GetTextColorOverride() const { return m_clrText; }
  COLORREF GetBackColorOverride() const { return m_clrBack; }

 protected:
  COLORREF m_clrText = CLR_NONE_SET;
  COLORREF m_clrBack = CLR_NONE_SET;
};

// The label of a colour combo box: opaque with its brush once a background colour is set.
class CTPStatic : public CStatic, public CIFBaseControl {
 public:
  enum { MODE_TRANSPARENT = 1, MODE_OPAQUE = 2 };

  CTPStatic();
  ~CTPStatic() override;

  void SetWindowText(LPCSTR lpszText);
  void SetTextColor(COLORREF clr) override;
  void SetBackColor(COLORREF clr) override;
  int GetMode() const { return m_nMode; }
  // The text colour the label draws with in its current state.
  COLORREF GetDrawTextColor() const;

 protected:
  void PreSubclassWindow() override;
  void ApplyOverrides();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 protected:

  CBrush m_brBack;
  int m_nMode = MODE_TRANSPARENT;
};

// A flat combo box: white (grey when disabled) with a thin frame, its own drop button and,
// for the drop-down styles, a label child showing the text.
class CColorBaseComboBox : public CComboBox, public CIFBaseControl {
 public:
  enum { LABEL_ID = 4000, SELCHANGE_TIMER = 1 };

  CColorBaseComboBox();
  ~CColorBaseComboBox() override;

  virtual void CreateLabel();
  virtual void DrawFrame(CDC* pDC);
  virtual void UpdateLabel();

  CTPStatic* GetLabel() const { return m_pLabel; }
  BOOL IsPressed() const { return m_bPressed; }
  BOOL IsHover() const { return m_bHover; }
  // The drop button inside a client rectangle (empty when it does not fit).
  static CRect DropRect(const CRect& rcClient);
  // The shared drawing objects (0 disabled, 1 enabled) while a combo box lives.
  static COLORREF BackColor(int nEnabled);
  static COLORREF LabelTextColor(int nEnabled);
  static int LiveCount();

 protected:
  void PreSubclassWindow() override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL HasDropDownStyle() const;
  CRect LabelRect() const;

  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLabelClicked();
  DECLARE_MESSAGE_MAP()

 protected:
  CTPStatic* m_pLabel = nullptr;  // owned
  CRect m_rcClient;
  BOOL m_bPressed = FALSE;
  BOOL m_bHover = FALSE;
  BOOL m_bTracking = FALSE;
};
