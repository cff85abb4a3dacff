#pragma once
// The small candle picture of the bar-pattern dialog: the last bars up to a marked bar,
// drawn once into a bitmap and copied to the screen on paint.
#include "platform/afxwin.h"
#include "stratengine/bases.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CDSPBarStatic : public CStatic {
 public:
  CDSPBarStatic();
  ~CDSPBarStatic() override;

  // The bars (not owned; only open, high, low and close are read), the newest bar to draw
  // and how many bars at most.
  void SetBars(CDataObjectArray* pBars, int nLastIndex, int nBarCount);
  void SetBarColors(COLORREF clrUp, COLORREF clrDown, COLORREF clrUpFill, COLORREF clrDownFill, int bUpFilled,
                    int bDownFilled);
  // Rebuilds the picture at the control's client size.
  void Render();
  // The picture, null before the first Render.
  CBitmap* GetPicture() { return m_Bitmap.GetSafeHandle() ? &m_Bitmap : nullptr; }

  CDataObjectArray* GetBars() const { return m_pBars; }
  int GetLastIndex() const { return m_nLastIndex; }
  int GetBarCount() const { return m_nBarCount; }
  COLORREF GetUpColor() const { return m_clrUp; }
  COLORREF GetDownColor() const { return m_clrDown; }
  COLORREF GetUpFillColor() const { return m_clrUpFill; }
  COLORREF GetDownFillColor() const { return m_clrDownFill; }
  int GetUpFilled() const { return m_bUpFilled; }
  int GetDownFilled() const { return m_bDownFilled; }

 protected:
  void DrawBars(CDC* pDC, const CRect& rcClient);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CBitmap m_Bitmap;
  CDataObjectArray* m_pBars = nullptr;
  int m_nLastIndex = -1;
  int m_nBarCount = 0;
  COLORREF m_clrUp, m_clrDown, m_clrUpFill, m_clrDownFill;
  int m_bUpFilled = 1, m_bDownFilled = 1;
};
