#pragma once
// Drags driven by injected input for the tree and search tests: a drop target that
// records what it was offered, on a pop-up of its own, and a source window that drags
// screens when pressed.
#include <string>
#include <vector>

#include "navigator/navigator.h"
#include "platform/testing/display.h"

namespace menutest {

// Records each payload that enters: whether it is accepted and the numbers it carries.
class CRecordingTarget : public CMenuOleDragDropTarget {
 public:
  int entered = 0;
  std::vector<bool> accepted;
  std::vector<std::vector<std::string>> numbers;
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override {
    ++entered;
    accepted.push_back(GetMenuDragDrop(pDataObject) != FALSE);
    std::vector<std::string> carried;
    MENU_DRAGDROP_INFO info{};
    if (ReadMenuDragDropInfo(pDataObject, &info))
      if (CPtrArray* records = PayloadRecords(info))
        for (INT_PTR i = 0; i < records->GetSize(); ++i)
          carried.emplace_back(static_cast<MAINMENU*>(records->GetAt(i))->screenNo, 4);
    numbers.push_back(carried);
    return CMenuOleDragDropTarget::OnDragEnter(pWnd, pDataObject, dwKeyState, point);
  }
};

// Press at a screen point, move past the drag distance to another, release there.
inline void InjectDrag(CPoint from, CPoint to) {
  using platform::test::Button;
  platform::test::InjectMouseButton(Button::Left, true, from.x, from.y);
  platform::test::InjectMouseMove(from.x + 6, from.y + 3);
  platform::test::InjectMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
  platform::test::InjectMouseMove(to.x, to.y);
  platform::test::InjectMouseMove(to.x + 1, to.y);
  platform::test::InjectMouseButton(Button::Left, false, to.x + 1, to.y);
}

// A pop-up at the given screen rectangle.
inline CWnd* MakePopup(const CRect& rect, const char* title) {
  auto* wnd = new CWnd;
  wnd->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                title, WS_POPUP | WS_VISIBLE, rect.left, rect.top, rect.Width(), rect.Height(), nullptr, nullptr);
  return wnd;
}

inline CPoint ScreenPoint(CWnd& wnd, CPoint client) {
  wnd.ClientToScreen(&client);
  return client;
}

}  // namespace menutest
