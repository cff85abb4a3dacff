#pragma once
// A window's paint drawn on a memory DC first.
#include <algorithm>

#include "platform/afxwin.h"

namespace ticker {

// A paint DC with a memory DC of the client area's size (at least one pixel each way) in
// front of it; what mem holds is copied to the window when the object goes.
class BufferedPaint {
 public:
  explicit BufferedPaint(CWnd* pWnd) : dc(pWnd) {
    pWnd->GetClientRect(&rc);
    mem.CreateCompatibleDC(&dc);
    m_canvas.CreateCompatibleBitmap(&dc, std::max(rc.Width(), 1), std::max(rc.Height(), 1));
    m_pOldBmp = mem.SelectObject(&m_canvas);
  }
  ~BufferedPaint() {
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(m_pOldBmp);
  }
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;

  CPaintDC dc;
  CRect rc;
  CDC mem;

 private:
  CBitmap m_canvas;
  CBitmap* m_pOldBmp = nullptr;
};

}  // namespace ticker
