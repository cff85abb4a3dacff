#pragma once
// Whole-number edits. The integer edits take digits only, keep a minimum and a maximum,
// correct wrong entries in verbose mode and restore a default text when left empty. The
// range edits hold the typed number under their maximum while typing and raise it to
// their minimum when the user leaves the field or presses Enter.
#include "platform/afxwin.h"
#include "toolkitex/xtmaskedit.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/common.h"

// Validity codes of the integer edits.
enum { WPNUM_VALID = 0, WPNUM_OUT_OF_RANGE = 1, WPNUM_NOT_A_NUMBER = 2 };

class WIDGETPLUS_API CEditIntNum : public CEdit {
  DECLARE_DYNAMIC(CEditIntNum)
 public:
  CEditIntNum();
  ~CEditIntNum() override;

  virtual void GetRange(int& nMax, int& nMin);
  virtual void SetRange(int a, int b);
  virtual int Verbose();
  virtual void Verbose(int bVerbose);
  virtual int IsValid(const CString& strText);
  virtual int IsValid();
  virtual void SetValue(int nValue);
  virtual int GetValue();
  void SetDefaultText(CString strText);

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bVerbose;
  int m_nMin;
  int m_nMax;
  CString m_strDefault;
};

// The integer edit on the toolkit's masked edit; on focus loss in verbose mode only
// numbers outside the range are corrected.
class WIDGETPLUS_API CTivMaskEdit : public CXTMaskEdit {
  DECLARE_DYNAMIC(CTivMaskEdit)
 public:
  CTivMaskEdit();
  ~CTivMaskEdit() override;

  virtual void GetRange(int& nMax, int& nMin);
  virtual void SetRange(int a, int b);
  virtual int Verbose();
  virtual void Verbose(int bVerbose);
  virtual int IsValid(const CString& strText);
  virtual int IsValid();
  virtual void SetValue(int nValue);
  virtual int GetValue();
  void SetDefaultText(CString strText);

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bVerbose;
  int m_nMin;
  int m_nMax;
  CString m_strDefault;
};

// Range edit on the plain edit. A bound of -1 is unset and limits nothing.
class WIDGETPLUS_API CEditNumRange : public CEdit {
  DECLARE_DYNAMIC(CEditNumRange)
 public:
  CEditNumRange();
  ~CEditNumRange() override;

  void SetMinMaxRange(int nMin, int nMax);
  void GetMinMaxRange(int& nMin, int& nMax) const { nMin = m_nMin; nMax = m_nMax; }
  // Raises a non-empty text below the minimum to the minimum.
  void ApplyMinimum();

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnUpdate();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nMin;
  int m_nMax;
  int m_bSkipUpdate;
};

// Range edit on the coloured edit. Bounds start at 0 and hold only while they differ.
class WIDGETPLUS_API CVCRangeNumEdit : public CVCEdit {
  DECLARE_DYNAMIC(CVCRangeNumEdit)
 public:
  CVCRangeNumEdit();
  ~CVCRangeNumEdit() override;

  void SetMinMaxValue(int nMin, int nMax);
  void GetMinMaxValue(int& nMin, int& nMax) const { nMin = m_nMin; nMax = m_nMax; }
  void ApplyMinimum();

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnUpdate();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nMin;
  int m_nMax;
  int m_bSkipUpdate;
};
