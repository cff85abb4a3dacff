// The strategy document, its window and its view.
#include "document/strategydocument.h"

#include "platform/winfile.h"

namespace autostudio {

IMPLEMENT_DYNCREATE(CAutostudioDoc, CDocument)
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CAutostudioView, CView)

BOOL CAutostudioDoc::OnOpenDocument(LPCSTR lpszPathName) {
  const DWORD attributes = ::GetFileAttributesA(lpszPathName != nullptr ? lpszPathName : "");
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CAutostudioView::OnDraw(CDC*) {}

void CAutostudioView::OpenEventStubMenu(CPoint ptScreen) { m_ptEventStubMenu = ptScreen; }

}  // namespace autostudio
