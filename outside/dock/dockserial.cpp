// A station's work-space records: the docked layout, the floating tabs and the frames of
// MDI mode. Each record begins with a mark and a version; counts are bounded, and a record
// that does not read as one raises the framework's archive error.
#include <algorithm>
#include <vector>

#include "dock_internal.h"

using namespace dock;

namespace {

void ReadHead(CArchive& ar, DWORD want, int& count) {
  DWORD mark = 0;
  int version = 0;
  ar >> mark >> version >> count;
  if (mark != want || version < 1 || count < 0 || count > kMaxRecordCount)
    AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
}

// A rectangle saved on a desktop that no longer reaches as far comes back onto it.
CRect OntoDesktop(CRect r) {
  int vx = ::GetSystemMetrics(SM_XVIRTUALSCREEN), vy = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  int vw = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  int w = std::clamp<int>(r.Width(), 80, std::max(vw, 80)), h = std::clamp<int>(r.Height(), 60, std::max(vh, 60));
  int left = std::clamp<int>(r.left, vx, std::max<int>(vx, vx + vw - w));
  int top = std::clamp<int>(r.top, vy, std::max<int>(vy, vy + vh - h));
  return CRect(left, top, left + w, top + h);
}

}  // namespace

void CDockStation::DockTabSerialize(CArchive& arLayout, CArchive& arData) {
  if (arLayout.IsStoring()) {
    arLayout << kDockRecordMark << (int)kRecordVersion << 1;
    m_pRoot->SerializeNode(arLayout, arData, (SERIALIZE_ARG)kRecordVersion);
    return;
  }
  int count = 0;
  ReadHead(arLayout, kDockRecordMark, count);
  // The docked layout is replaced: the old tree lets go of its tabs, then they go.
  std::vector<CDockTab*> docked;
  for (POSITION pos = m_tabs.GetHeadPosition(); pos;) {
    CDockTab* t = (CDockTab*)m_tabs.GetNext(pos);
    if (!t->IsFrameTab() && !t->m_pFloatFrame) docked.push_back(t);
  }
  delete m_pRoot;
  m_pRoot = new CDockCraft(this, nullptr);
  for (CDockTab* t : docked)
    if (t->m_hWnd) t->DestroyWindow();
  try {
    if (count > 0) m_pRoot->SerializeNode(arLayout, arData, (SERIALIZE_ARG)kRecordVersion);
  } catch (...) {
    CleanupEmptyTabs();
    OnRecalcLayout();
    throw;
  }
  CleanupEmptyTabs();
  OnRecalcLayout();
}

void CDockStation::FloatTabSerialize(CArchive& arLayout, CArchive& arData) {
  if (arLayout.IsStoring()) {
    std::vector<CDockFloatFrame*> frames;
    for (POSITION pos = m_floatFrames.GetHeadPosition(); pos;) {
      CDockFloatFrame* f = (CDockFloatFrame*)m_floatFrames.GetNext(pos);
      if (f->m_hWnd && f->GetTab() && f->GetTab()->GetScreenCount() > 0) frames.push_back(f);
    }
    arLayout << kFloatRecordMark << (int)kRecordVersion << (int)frames.size();
    for (CDockFloatFrame* f : frames) {
      CRect r;
      f->GetWindowRect(&r);
      arLayout << (int)r.left << (int)r.top << (int)r.right << (int)r.bottom << (int)f->m_bWantVisible;
      f->GetTab()->Serialize(arLayout, arData, (SERIALIZE_ARG)kRecordVersion);
    }
    return;
  }
  int count = 0;
  ReadHead(arLayout, kFloatRecordMark, count);
  BOOL shown = !m_bMDIMode && m_hWnd && IsWindowVisible();
  for (int i = 0; i < count; ++i) {
    int l = 0, t = 0, r = 0, b = 0, want = 1;
    arLayout >> l >> t >> r >> b >> want;
    CDockFloatFrame* f = NewFloatFrame(OntoDesktop(CRect(l, t, r, b)), shown && want);
    if (!f) AfxThrowArchiveException(CArchiveException::genericException, nullptr);
    f->m_bWantVisible = want != 0;
    f->GetTab()->Serialize(arLayout, arData, (SERIALIZE_ARG)kRecordVersion);
    if (f->GetTab()->GetScreenCount() == 0) f->DestroyWindow();
  }
}

// In MDI mode every frame writes its own record; on loading the main window makes the
// frames (child frames or pop-up frames, as they were) and each reads its record.
void CDockStation::MDIScreenSerilize(CArchive& arLayout, CArchive& arData) {
  if (arLayout.IsStoring()) {
    std::vector<CIFTivFrame*> frames;
    for (POSITION pos = m_mdiChildren.GetHeadPosition(); pos;) {
      CIFTivFrame* f = (CIFTivFrame*)m_mdiChildren.GetNext(pos);
      CWnd* w = f->GetWndPtr();
      if (w && w->m_hWnd) frames.push_back(f);
    }
    arLayout << kMDIRecordMark << (int)kRecordVersion << (int)frames.size();
    for (CIFTivFrame* f : frames) {
      int child = (f->GetWndPtr()->GetStyle() & WS_CHILD) ? 1 : 0;
      arLayout << child;
      f->Serialize(this, arLayout, arData, (SERIALIZE_ARG)kRecordVersion);
    }
    return;
  }
  int count = 0;
  ReadHead(arLayout, kMDIRecordMark, count);
  for (int i = 0; i < count; ++i) {
    int child = 1;
    arLayout >> child;
    CIFTivFrame* f = reinterpret_cast<CIFTivFrame*>(SendMain(WM_TIV_GET_SCREEN_PLACEMENT, 0, child ? 1 : 0));
    if (!f) AfxThrowArchiveException(CArchiveException::genericException, nullptr);
    AddMDIChild(f);
    f->Serialize(this, arLayout, arData, (SERIALIZE_ARG)kRecordVersion);
  }
}
