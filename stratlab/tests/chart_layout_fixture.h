#pragma once
// Chart frames whose splitter is 900 x 600 on the screen, with the views' places, drags by
// injected mouse and the layout blocks as bytes.
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "stratlab/canvas/chart_splitter.h"

namespace charttests {

class LayoutTest : public ChartTest {
 protected:
  TestFrame* MakeLayoutFrame() {
    host_.limitAbility = 0x800000;  // no drawing-tool bar: the splitter has the whole frame
    TestFrame* frame = MakeFrame(CHARTMODE_REALTIME, CRect(0, 0, 900, 600));
    if (frame == nullptr) return nullptr;
    // The splitter's client area is 900 x 600 inside its edge.
    CRect window, client;
    frame->GetSplitter()->GetWindowRect(&window);
    frame->GetSplitter()->GetClientRect(&client);
    const CSize edge(window.Width() - client.Width(), window.Height() - client.Height());
    frame->MoveWindow(0, 0, 900 + edge.cx, 600 + edge.cy + StatusBarHeight(frame));
    return frame;
  }
  static CChartSplitter* Splitter(CStratlabChart* frame) { return frame->GetSplitter(); }

  // A view's window rectangle in splitter client coordinates.
  static CRect Place(CCanvasViewWndBase* view) {
    CRect rect;
    view->GetWindowRect(&rect);
    view->GetSplitter()->ScreenToClient(&rect);
    return rect;
  }
  static std::vector<CCanvasViewWndBase*> Views(CChartSplitter* splitter, bool byIndex = false) {
    CPtrList list;
    if (byIndex) splitter->GetViewListByIndex(list);
    else splitter->CollectViews(list);
    std::vector<CCanvasViewWndBase*> views;
    for (POSITION pos = list.GetHeadPosition(); pos;)
      views.push_back(static_cast<CCanvasViewWndBase*>(list.GetNext(pos)));
    return views;
  }
  static std::vector<CRect> Places(CChartSplitter* splitter) {
    std::vector<CRect> rects;
    for (CCanvasViewWndBase* view : Views(splitter)) rects.push_back(Place(view));
    return rects;
  }
  static CPoint ToScreen(CWnd* wnd, CPoint point) {
    wnd->ClientToScreen(&point);
    return point;
  }
  // The dock handle's middle, on the screen.
  // The grip of a view shows while the view is the active one.
  static CPoint Grip(CCanvasViewWndBase* view) {
    if (auto* canvasView = dynamic_cast<CCanvasViewWnd*>(view))
      if (CStratlabChart* frame = canvasView->GetChartFrame()) frame->SetActiveCanvas(canvasView, TRUE);
    CRect rect;
    view->GetDockHandle().GetWindowRect(&rect);
    return rect.CenterPoint();
  }
  // Press, a few moves on the way, and the release at the screen point.
  static void Drag(CPoint from, CPoint to) {
    using platform::test::Button;
    platform::test::InjectMouseMove(from.x, from.y);
    platform::test::InjectMouseButton(Button::Left, true, from.x, from.y);
    platform::test::InjectMouseMove(from.x + 5, from.y - 5);
    platform::test::InjectMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    platform::test::InjectMouseMove(to.x, to.y);
    platform::test::InjectMouseButton(Button::Left, false, to.x, to.y);
    platform::test::PumpMessages();
  }

  static std::string Store(CChartSplitter* splitter, bool bSplitForm) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      if (bSplitForm) splitter->SerializeViews(ar);
      else splitter->SerializeLayout(ar);
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
  }
  // Loads the bytes as the block of the form; false when it was refused.
  static bool Load(CChartSplitter* splitter, const std::string& bytes, bool bSplitForm) {
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
    if (!bSplitForm) {
      CArchive ar(&file, CArchive::load);
      return splitter->LoadLayoutFromForm(ar) != FALSE;
    }
    try {
      CArchive ar(&file, CArchive::load);
      splitter->LoadLayout(ar);
    } catch (CException* e) {
      e->Delete();
      return false;
    }
    return true;
  }

 public:
  static std::string Ints(std::initializer_list<int32_t> values) {
    std::string bytes;
    for (int32_t v : values) bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
  }
};

}  // namespace charttests
