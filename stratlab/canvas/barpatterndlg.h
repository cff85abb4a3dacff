#pragma once
// The bar-pattern dialog: explains the candle pattern found at a marked bar. A stand-in that
// keeps what the canvas gives it; its texts and bar picture belong to the pattern
// description share.
#include "stratlab/shell/module.h"

class STRATLAB_API CBarPatternDlg {
 public:
  explicit CBarPatternDlg(CWnd* pParent) : m_pParent(pParent) {}
  virtual ~CBarPatternDlg() = default;

  // The series' code, the bar's pattern index and the count of bars to draw.
  void SetBars(const CString& strCode, int nPatternIndex, int nBarCount) {
    m_strCode = strCode;
    m_nPatternIndex = nPatternIndex;
    m_nBarCount = nBarCount;
  }
  // The candle style: outlines, fills, and whether up and down candles are filled.
  void SetBarColors(COLORREF clrUp, COLORREF clrDown, COLORREF clrUpFill, COLORREF clrDownFill, int bUpFilled,
                    int bDownFilled);
  // Shown modally; the stand-in has no window and answers IDOK.
  virtual INT_PTR DoModal() { return IDOK; }

  CWnd* GetParent() const { return m_pParent; }
  CString GetCode() const { return m_strCode; }
  int GetPatternIndex() const { return m_nPatternIndex; }
  int GetBarCount() const { return m_nBarCount; }
  bool HasBarColors() const { return m_bColors; }
  // 0 up, 1 down, 2 up fill, 3 down fill, 4 up filled, 5 down filled.
  long GetBarColor(int nIndex) const { return nIndex >= 0 && nIndex < 6 ? m_Colors[nIndex] : 0; }

 private:
  CWnd* m_pParent;
  CString m_strCode;
  int m_nPatternIndex = -1;
  int m_nBarCount = 0;
  bool m_bColors = false;
  long m_Colors[6] = {};
};
