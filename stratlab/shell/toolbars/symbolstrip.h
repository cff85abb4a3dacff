#pragma once
// The strip of symbol buttons in the chart's status bar: one button per canvas, 110 pixels
// wide in slots of 111, showing the canvas's caption. A click tells the window to notify
// (the chart frame) with the click message and the canvas; the strip scrolls by whole
// buttons and fills from the right when it widens past its last button.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"
#include "toolkitex/xtbutton.h"

class CCanvas;

// One button of the strip; it stands for a canvas (not owned).
class STRATLAB_API CJongMokNameButton : public CXTButton {
  DECLARE_DYNCREATE(CJongMokNameButton)
 public:
  CJongMokNameButton() = default;
  CCanvas* GetCanvas() const { return m_pCanvas; }
  void SetCanvas(CCanvas* pCanvas) { m_pCanvas = pCanvas; }

 private:
  CCanvas* m_pCanvas = nullptr;
};

class STRATLAB_API CJongMokListWnd : public CWnd {
 public:
  static constexpr int kButtonWidth = 110;
  static constexpr int kSlotWidth = 111;
  static constexpr int kCaptionBytes = 100;
  static constexpr int kTipBytes = 1024;
  static constexpr UINT kMaxCaptionChars = 14;

  CJongMokListWnd();
  ~CJongMokListWnd() override;

  // A visible clip-siblings child of the parent with an empty rectangle and id 0; FALSE
  // without a parent or when the window class cannot be registered.
  BOOL Create(CWnd* pParent);
  // The window told of clicks, and the messages of click, tool tip and caption.
  void SetNotify(CWnd* pNotify, UINT nClickMsg, UINT nTipMsg, UINT nCaptionMsg);

  // A button for the canvas, captioned by the canvas's answer to the caption message
  // (at most 14 characters); 1 on success, 0 when the button cannot be made.
  int AddButton(CCanvas* pCanvas);
  // Destroys the canvas's button (searching from the last); 1 when found.
  int RemoveButton(CCanvas* pCanvas, BOOL bRelayout);
  BOOL HasButton(const CCanvas* pCanvas) const { return FindButton(pCanvas) >= 0; }
  // The index of the canvas's button (searching from the first), or -1.
  int FindButton(const CCanvas* pCanvas) const;
  void RemoveAll();
  int GetButtonCount() const { return static_cast<int>(m_Buttons.GetSize()); }
  CJongMokNameButton* GetButton(int nIndex) const;

  int GetFirstShown() const { return m_nFirstShown < 0 ? -1 : m_nFirstShown; }
  int GetLastShown() const { return m_nLastShown; }
  // Ignored outside 0 .. count - 1.
  void SetFirstShown(int nIndex);
  // 110 x count + 1; 0 when empty.
  int GetRequiredWidth() const;

  void ShowFirst();
  void ShowPrevious();
  void ShowNext();
  void ShowLast();
  BOOL CanScrollBack() const;
  BOOL CanScrollForward() const;

  // Every button takes its face colour again: the chart main background colour for the
  // active view's canvas, that colour lightened for the others.
  void RecolourButtons();
  // Every button's caption asked of its canvas again (the symbol may have changed).
  void RefreshCaptions();
  // The face of a button whose canvas is not in the active view.
  static COLORREF InactiveFace(COLORREF clrBack);
  // Places the buttons from the first shown one while their left edge lies inside the
  // client width; those before it are hidden.
  void Layout();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void ColourButton(CJongMokNameButton* pButton);
  CString CaptionOf(CCanvas* pCanvas) const;
  // Whole slots and the width left over of the client area.
  void VisibleSlots(int& nSlots, int& nRest) const;

  CPtrArray m_Buttons;
  int m_nFirstShown;
  int m_nLastShown;
  CWnd* m_pNotify;
  UINT m_nClickMsg;
  UINT m_nTipMsg;
  UINT m_nCaptionMsg;
  CString m_strTip;  // the text of the tool tip being shown
};
