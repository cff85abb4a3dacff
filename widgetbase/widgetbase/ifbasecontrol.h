#pragma once
// CIFBaseControl: the second base of every control and grid of the system. Screens,
// containers and the resizing logic set a control's colours, font and size ratios through
// it without knowing the control's class. One definition for every library that carries
// it: the slot order and the member order below are shared.
//
// A control derives from its window class first and from CIFBaseControl second.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"

#ifndef WIDGETBASE_API
#define WIDGETBASE_API PLATFORM_EXPORT
#endif

// A colour of all bits set means "not set".
#ifndef CLR_NOT_SET
#define CLR_NOT_SET ((COLORREF)0xFFFFFFFF)
#endif

class WIDGETBASE_API CIFBaseControl {
 public:
  CIFBaseControl();
  CIFBaseControl(const CIFBaseControl& other) = default;
  CIFBaseControl& operator=(const CIFBaseControl& other) = default;

  // Slots, in this order.
  virtual void SetTextColor(COLORREF clrText);                    // 0: stores the text colour
  virtual void SetBackColor(COLORREF clrBack);                    // 1: stores the back colour
  virtual CFont* SetControlFont(CFont* pFont);                    // 2: stores the font; returns it
  virtual void SetSizeRate(float fRateCx, float fRateCy);         // 3: stores both ratios
  virtual int SetIntSetting(int nValue);                          // 4: stores the setting; returns it
  virtual void SetRateCxCy(float fRateCx, float fRateCy);         // 5: the same as slot 3
  virtual ~CIFBaseControl();

  // Stored values (no lookup).
  CFont* GetStoredFont() const { return m_pControlFont; }
  int GetIntSetting() const { return m_nIntSetting; }
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }
  BOOL IsTextColorSet() const { return m_clrText != CLR_NOT_SET; }
  BOOL IsBackColorSet() const { return m_clrBack != CLR_NOT_SET; }
  float GetStoredRateCx() const { return m_fRateCx; }
  float GetStoredRateCy() const { return m_fRateCy; }
  // Both own ratios are 0 or more.
  BOOL IsSizeRateSet() const { return m_fRateCx >= 0.0f && m_fRateCy >= 0.0f; }
  const RECT& GetControlRect() const { return m_rcControl; }
  void SetControlRect(const RECT& rc) { m_rcControl = rc; }

  // The change-size mode byte, answered to WM_TIV_RESIZE_GET_MODE by the controls that
  // carry one (AnswerChangeSizeMode gives the message's result).
  void SetChangeSizeMode(BYTE nMode) { m_nChangeSizeMode = nMode; }
  BYTE GetChangeSizeMode() const { return m_nChangeSizeMode; }
  LRESULT AnswerChangeSizeMode() const { return (LRESULT)m_nChangeSizeMode; }

  // Ratio lookup: the own ratios when both are set; otherwise the owner screen's answer
  // to WM_TIV_GET_RESIZE_RATIO; (1.0, 1.0) without a screen or an answer.
  void LookupRateCxCy(CWnd* pOwnerScreen, float& fRateCx, float& fRateCy) const;
  // Font lookup: the own font; else the owner screen's answer to 4168 (4169 when bBold);
  // else the module data's fontNormal (fontBold).
  CFont* LookupControlFont(CWnd* pOwnerScreen, BOOL bBold) const;
  // Asks the application's main window (4163) for the screen containing pControl.
  static CWnd* QueryOwnerScreen(CWnd* pControl);
  // The screen's ratios through 4170; FALSE (and 1.0, 1.0) without an answer.
  static BOOL QueryScreenRate(CWnd* pOwnerScreen, double& dRateCx, double& dRateCy);
  // The font itself when it holds a font, else the stock GUI font.
  static CFont* UsableFont(CFont* pFont);
  // Applies the stored colours that are set through slots 0 and 1.
  void ApplyStoredColors();

 protected:
  CFont* m_pControlFont;    // null: none of its own
  int m_nIntSetting;        // 0
  RECT m_rcControl;         // empty; kept for the libraries that use it
  float m_fRateCx;          // -1.0: not set
  float m_fRateCy;          // -1.0: not set
  COLORREF m_clrText;       // CLR_NOT_SET
  COLORREF m_clrBack;       // CLR_NOT_SET
  BYTE m_nChangeSizeMode;   // 0
};
