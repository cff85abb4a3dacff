// Point tracking: the bar under the mouse of one chart shown on the others, by the process's
// tracking mode (1 chart window, 2 screen, 3 all screens).
#include "stratlab/canvas/canvas.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/shell/chartview.h"

namespace proc = stratlab::process;

namespace {

constexpr int kResetKind = 3;

}  // namespace

void CStratlabChart::SetTrackingInfo(int nKind, LONGLONG llTime, double dPrice, CCanvas* pSource) {
  if (nKind == kResetKind) llTime = 0;
  m_llTrackedTime = llTime;
  // Passing on: the frame keeps the time; without a source tracking ends; every canvas but the
  // source shows the point.
  auto passOn = [&](CStratlabChart* frame, int kind, LONGLONG time) {
    frame->m_llTrackedTime = kind == kResetKind ? 0 : time;
    if (pSource == nullptr) {
      frame->m_llTrackedTime = 0;
      proc::TrackingMode() = 0;
      frame->m_nAssistToolKind = 0;  // the plain pointer
    }
    for (POSITION pos = frame->m_CanvasList.GetHeadPosition(); pos;) {
      auto* canvas = static_cast<CCanvas*>(frame->m_CanvasList.GetNext(pos));
      if (canvas != pSource) canvas->ShowTrackedPoint(kind, kind == kResetKind ? 0 : time, dPrice);
    }
  };
  const int mode = proc::TrackingMode();
  if (mode == 2) {
    passOn(this, nKind, llTime);
    return;
  }
  // The list may change while a frame passes the report on (tracking can end on the way).
  CPtrArray frames;
  frames.Copy(proc::FrameList());
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    auto* frame = static_cast<CStratlabChart*>(frames[i]);
    if (frame->m_nChartMode != CHARTMODE_REALTIME && frame->m_nChartMode != CHARTMODE_SYNTHETIC) continue;
    if (mode == 1) passOn(frame, kResetKind, 0);
    else passOn(frame, nKind, llTime);
  }
}

LONGLONG CStratlabChart::GetTrackedTimeForCanvas() const {
  const int mode = proc::TrackingMode();
  if (mode == 0) return 0;
  if (m_llTrackedTime != 0 || mode != 3) return m_llTrackedTime;
  CPtrArray& frames = proc::FrameList();
  for (INT_PTR i = 0; i < frames.GetSize(); ++i)
    if (LONGLONG time = static_cast<CStratlabChart*>(frames[i])->m_llTrackedTime) return time;
  return 0;
}
