#pragma once
// The style preview: a child window without input that shows the picture of the main
// window in a screen style, read from ".\SysFiles\default\Image\".
#include "terminal.h"
#include "platform/afxgdi.h"

// The common base: a window of its own class with a memory bitmap of its size.
class TERMINAL_API CPreviewWnd : public CWnd {
 public:
  CPreviewWnd();
  ~CPreviewWnd() override;

  using CWnd::Create;
  BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

  CBitmap m_memBitmap;
  static CString s_strWindowClass;
};

class TERMINAL_API CScPreviewWnd : public CPreviewWnd {
 public:
  CScPreviewWnd();
  ~CScPreviewWnd() override;

  // The picture file of a style for the installation's language.
  virtual CString GetImageName(int nStyle);
  // 1 when the style's picture was loaded (and shown), 0 otherwise (no picture then).
  int SetStyle(int nStyle);
  int GetStyle() const { return m_nStyle; }
  BOOL HasPicture() const { return m_picture.GetSafeHandle() != nullptr; }
  CBitmap* GetPicture() { return &m_picture; }
  // The folder of the pictures, with its trailing separator.
  static CString ImageFolder();

 protected:
  BOOL LoadPicture(int nStyle);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CBitmap m_picture;
  int m_nStyle = 0;
};
