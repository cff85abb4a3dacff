#pragma once
// CTextEditWnd, the text tool's in-place editor: a multi-line edit control on the canvas
// window, in the text's font and colours, growing with what is typed. It holds the mouse
// while open; a click outside it, Esc or the loss of the focus ends the edit, which hands the
// text to the tool. When the canvas window or the tool goes first, the edit ends unapplied.
#include <cstdint>

#include "platform/afxstdctl.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

class CTextTool;

#pragma pack(push, 1)
// The editor's font record (53 bytes).
struct TEXT_EDIT_FONT {
  char faceName[33];
  int32_t size;
  int32_t textColor;
  int32_t backColor;
  int32_t bold;
  int32_t italic;
};
#pragma pack(pop)
static_assert(sizeof(TEXT_EDIT_FONT) == 53, "editor font record");

class STRATLAB_API CTextEditWnd : public CEdit {
 public:
  CTextEditWnd();
  ~CTextEditWnd() override;

  TEXT_EDIT_FONT& Font() { return m_Font; }
  void SetInitialText(const CString& strText) { m_strInitial = strText; }
  // The edit control at (x - 1, y - 1) in the canvas window, the region of which is limited
  // to the pane; the caret goes to the click point. 1 when it was made.
  int Open(CTextTool* pTool, CWnd* pCanvasWnd, const CRect& rcPane, int x, int y, int nClickX, int nClickY);
  // Ends the edit and gives the text to the tool; the editor is deleted.
  void EndEdit();
  // Ends the edit without applying it; the editor is deleted.
  void Abandon();
  CTextTool* GetTool() const { return m_pTool; }
  HWND GetCanvasHwnd() const { return m_hCanvas; }
  // The size the text needs.
  CSize CalcSize();

 protected:
  void ResizeTo(CSize size);
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnUpdate();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void ButtonDown(CPoint point);

  HFONT m_hFont = nullptr;
  HBRUSH m_hBackBrush = nullptr;
  CString m_strInitial;
  int m_bEnding = 0;
  int m_nMaxCharWidth = 0;
  int m_nLineHeight = 0;
  HWND m_hCanvas = nullptr;
  CTextTool* m_pTool = nullptr;
  TEXT_EDIT_FONT m_Font{};
};
