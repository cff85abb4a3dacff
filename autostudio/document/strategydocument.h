#pragma once
// The strategy document, its window and its view: a strategy file opened by path. The
// document reads nothing yet; it opens only a strategy file that exists.
#include "platform/afxwin.h"

namespace autostudio {

class CAutostudioDoc : public CDocument {
  DECLARE_DYNCREATE(CAutostudioDoc)
 public:
  BOOL OnOpenDocument(LPCSTR lpszPathName) override;
};

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
};

class CAutostudioView : public CView {
  DECLARE_DYNCREATE(CAutostudioView)
 public:
  void OnDraw(CDC* pDC) override;
  // The menu of the objects' event functions at a screen point (the script bar's drop-down).
  void OpenEventStubMenu(CPoint ptScreen);
  CPoint GetEventStubMenuPoint() const { return m_ptEventStubMenu; }

 private:
  CPoint m_ptEventStubMenu{-1, -1};
};

}  // namespace autostudio
