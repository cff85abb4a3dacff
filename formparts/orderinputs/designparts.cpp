/*
 * Paints the shared pieces of the order inputs and supplies the clamped arithmetic their layouts
 * use. The two box painters refuse an empty rectangle first, fill it, and add edges only when its
 * width and height can be expressed. The picture painters return without drawing as soon as a
 * resource, file or device context cannot be had, so a missing picture leaves a gap and the rest
 * of the object still appears.
 */
#include "orderinputs/designparts.h"

#include <algorithm>
#include <climits>

#include "formparts/drawing.h"
#include "platform/afxwin.h"
#include "platform/imagelist.h"

namespace formparts::designparts {

namespace {

bool IsEmpty(const CRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Edges are drawn from the rectangle's width and height, which must fit in an int.
bool HasDrawableEdges(const CRect& rect) {
  // The subtraction is done in 64 bits because it can pass INT_MAX: left -2000000000 and right
  // 2000000000 give 4000000000, so the edges are left out.
  return static_cast<long long>(rect.right) - rect.left <= INT_MAX &&
         static_cast<long long>(rect.bottom) - rect.top <= INT_MAX;
}

}  // namespace

void DrawWhiteBox(CDC* pDC, CRect rect) {
  if (IsEmpty(rect)) return;
  pDC->FillSolidRect(&rect, RGB(255, 255, 255));
  if (HasDrawableEdges(rect)) CBaseDrawHelper::Draw3DSunkenRect(pDC, rect);
}

void DrawFramedBox(CDC* pDC, CRect rect) {
  if (IsEmpty(rect)) return;
  pDC->FillSolidRect(&rect, RGB(255, 255, 255));
  const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
  if (HasDrawableEdges(rect)) pDC->Draw3dRect(&rect, frame, frame);
}

void DrawResourceBitmap(CDC* pDC, UINT nID, int x, int y, CSize size) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nID)) return;
  BITMAP info{};
  if (bitmap.GetBitmap(&info) == 0) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap* old = memory.SelectObject(&bitmap);
  pDC->BitBlt(x, y, std::min<int>(size.cx, info.bmWidth), std::min<int>(size.cy, info.bmHeight), &memory, 0, 0,
              SRCCOPY);
  // The old bitmap goes back before the destructors run, since GDI does not delete a bitmap that
  // is still selected into a device context.
  memory.SelectObject(old);
}

CString ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileName(nullptr, path, MAX_PATH);
  CString folder(path, static_cast<int>(std::min<DWORD>(n, MAX_PATH - 1)));
  // The later of the two separators wins, and ReverseFind gives -1 for one that is absent.
  // C:\App\run.exe yields C:\App; a failed call leaves the path empty and so the folder too.
  const int slash = std::max(folder.ReverseFind('/'), folder.ReverseFind('\\'));
  return slash >= 0 ? folder.Left(slash) : CString();
}

void DrawSearchImage(CDC* pDC, CPoint pt, const CString& strFolder) {
  const CString path = strFolder + kSearchStrip;
  CBitmap strip;
  if (!strip.Attach(::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))) return;
  CImageList images;
  if (!images.Create(kStripCell, kStripCell, ILC_MASK | ILC_COLOR24, 4, 1)) return;
  images.Add(&strip, static_cast<CBitmap*>(nullptr));
  // The strip's width decides how many images it gives: one narrower than 40 pixels has no second
  // cell of 20, and nothing is drawn.
  if (images.GetImageCount() > kSearchImage) images.Draw(pDC, kSearchImage, pt, ILD_TRANSPARENT);
}

int Add(long long a, long long b) {
  const long long sum = a + b;  // both come from ints: no overflow in 64 bits
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace formparts::designparts
