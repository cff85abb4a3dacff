#pragma once
// The labelled input controls of condition items: a label followed by an edit
// (CInputCtrl) or by a drop-down list whose choices carry values (CInputCombo), both in
// one rectangle. The static window shows the label in the wizard's font; the child fills
// the rest of the width and never covers the label.
#include "conditionbuilder/conditionbuilder.h"
#include "platform/afxstdctl.h"
#include "widgetlegacy/colors.h"

class CONDITIONBUILDER_API CInputCtrl : public widgetlegacy::CColorStatic {
 public:
  BOOL Create(LPCSTR lpszTitle, LPCSTR lpszValue, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  // The edit's current text.
  CString GetValue() const;

  CEdit m_wndEdit;
  CString m_strTitle;
  CString m_strValue;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class CONDITIONBUILDER_API CInputCombo : public widgetlegacy::CColorStatic {
 public:
  BOOL Create(LPCSTR lpszTitle, LPCSTR lpszValue, const CStringArray& choices, const CStringArray& values,
              DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  // The value of the chosen choice; empty without one.
  CString GetValue() const;

  CComboBox m_wndList;
  CString m_strTitle;
  CString m_strValue;
  CStringArray m_arChoices;
  CStringArray m_arValues;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// The choice a value selects: the last of the values equal to it ignoring case, else 0.
CONDITIONBUILDER_API int ChoiceOfValue(const CStringArray& values, const CString& value);

// Where the child of a labelled control goes: right of the label measured in the wizard's
// font (plus 5 pixels), in the rest of the client width, never narrower than nothing.
CONDITIONBUILDER_API int LabelledChildLeft(CWnd* pLabel);
