#pragma once
// Windows of condition item controls beyond the standard ones: the toggle button that
// steps through a few valued options and the picture that shows a bitmap file stretched
// over its client area.
#include <cstddef>

#include "conditionbuilder/conditionbuilder.h"
#include "platform/afxstdctl.h"
#include "widgetlegacy/buttons.h"

// A flat button whose caption steps to the next option on each click, after the last
// back to the first. The lists belong to the caller and must outlive the button.
class CONDITIONBUILDER_API CToggleButton : public widgetlegacy::CXTTipButton2 {
 public:
  CToggleButton();
  ~CToggleButton() override;

  // The first value equal to strValue ignoring case becomes the current option; without
  // one, the position and caption stay.
  void SetItems(const CStringArray* pCaptions, const CStringArray* pValues, LPCSTR lpszValue);
  // The caption and value of the current option, each list read with its own count; empty
  // for an empty list.
  void GetCurrent(CString& strCaption, CString& strValue) const;
  int GetPosition() const { return m_nPosition; }

 protected:
  void ShowCaption();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnClicked();
  DECLARE_MESSAGE_MAP()

  int m_nPosition = 0;
  const CStringArray* m_pCaptions = nullptr;
  const CStringArray* m_pValues = nullptr;
};

// A static control that shows a bitmap file stretched over its client area. The text given
// at creation is the file's path; a file that is missing or not a whole, sound bitmap file
// shows no picture, only the wizard's face colour.
class CONDITIONBUILDER_API CBitmapCtrl : public CStatic {
 public:
  CBitmapCtrl();
  ~CBitmapCtrl() override;

  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff) override;
  BOOL IsLoaded() const { return m_pFileImage != nullptr; }
  int GetBitmapWidth() const { return m_nWidth; }
  int GetBitmapHeight() const { return m_nHeight; }

  // Whether the bytes are a bitmap file whose headers and pixels lie within them: the
  // signature, a known info header, a width and height of at least 1, a bit depth of 1,
  // 4, 8, 16, 24 or 32 without compression (or bit fields for 16 and 32), the colour table
  // and the pixel rows before the end.
  static bool IsSoundBitmap(const unsigned char* pBytes, size_t nSize);

 protected:
  void LoadBitmapFile();
  void FreeImage();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CString m_strFileName;
  unsigned char* m_pFileImage = nullptr;  // two spare bytes, then the whole file (malloc)
  BITMAPINFO* m_pBitmapInfo = nullptr;
  unsigned char* m_pPixels = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
};
