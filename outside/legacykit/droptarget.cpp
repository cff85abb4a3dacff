// The drop-target base of the in-process drag blocks.
#include "droptarget.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "legacykit.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"
#include "platform/winuser.h"
#include "dragdropblock.h"

namespace legacykit {

CTivOleDragDropTargetBase::CTivOleDragDropTargetBase() = default;
CTivOleDragDropTargetBase::~CTivOleDragDropTargetBase() = default;

UINT CTivOleDragDropTargetBase::GetClipFormat() {
  // The name is registered on the first call and the number kept for later ones. Windows gives the
  // same number for the same name in every process of a session, so sender and target agree
  // without sharing a constant.
  static const UINT format = ::RegisterClipboardFormatA("TIVLIB_DRAGDROP_CLIPFORMAT");
  return format;
}

int CTivOleDragDropTargetBase::ReadTivDragDropInfo(COleDataObject* pDataObject, DragDropBlock* pInfo) {
  if (!pInfo) return 0;
  // Clearing comes before the other checks, so each return of 0 below leaves kind 0 and a null
  // address.
  std::memset(pInfo, 0, sizeof *pInfo);
  const CLIPFORMAT format = static_cast<CLIPFORMAT>(GetClipFormat());
  if (!pDataObject || !format || !pDataObject->IsDataAvailable(format)) return 0;
  HGLOBAL h = pDataObject->GetGlobalData(format);
  if (!h) return 0;
  DragDropBlock block{};
  bool whole = false;
  // A global block may be larger than what was asked for, so the test is a minimum and not an
  // exact match. With 8-byte pointers the packed block takes 12 + 8 = 20 bytes.
  if (::GlobalSize(h) >= sizeof block) {
    if (const void* p = ::GlobalLock(h)) {
      std::memcpy(&block, p, sizeof block);
      ::GlobalUnlock(h);
      whole = true;
    }
  }
  ::GlobalFree(h);
  if (!whole) return 0;
  // The address is the sender's: only a block of this process may be followed.
  HWND main = reinterpret_cast<HWND>(static_cast<UINT_PTR>(block.hMainWnd));
  DWORD pid = 0;
  // A block whose main window fails this test still counts as read: the result is 1 with kind and
  // handles kept, so callers must test pContent separately. The pointer of kind 7 is followed only
  // in the else branch, after the process has been matched.
  if (!main || !::IsWindow(main) || !::GetWindowThreadProcessId(main, &pid) || pid != ::GetCurrentProcessId())
    block.pContent = nullptr;
  else if (block.nKind == kDragDropGridSymbol && block.pContent)
    block.pContent = *static_cast<void**>(block.pContent);
  *pInfo = block;
  return 1;
}

DROPEFFECT CTivOleDragDropTargetBase::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                  CPoint point) {
  // The call is virtual, so a derived class that overrides only OnDragOver changes the answer on
  // entry as well.
  return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CTivOleDragDropTargetBase::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD, CPoint) {
  // Only the presence of the format is asked while the mouse moves; the block itself is first
  // opened at the drop.
  if (!pDataObject || !pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(GetClipFormat()))) return DROPEFFECT_NONE;
  return DROPEFFECT_COPY;
}

BOOL CTivOleDragDropTargetBase::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT, CPoint point) {
  if (!pDataObject) return FALSE;
  HGLOBAL h = pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(GetClipFormat()));
  if (!h) return FALSE;
  BOOL done = FALSE;
  const SIZE_T size = ::GlobalSize(h);
  if (const BYTE* block = static_cast<const BYTE*>(::GlobalLock(h))) {
    // The bytes are passed on as received. Checking the process and resolving the address of kind
    // 7 are the work of ReadTivDragDropInfo, not done here. The size is that of the allocation,
    // which can exceed the block.
    if (size > 0) done = OnDropBlock(pWnd, block, static_cast<UINT>(size), point);
    ::GlobalUnlock(h);
  }
  ::GlobalFree(h);
  return done;
}

BOOL CTivOleDragDropTargetBase::OnDropBlock(CWnd*, const BYTE*, UINT, CPoint) { return FALSE; }

namespace {

// The grids' symbol drag record (tablekit's TIV_DRAG_RECORD): what it gives at byte 4, and
// the exchange and code fields of the code record it carries.
constexpr size_t kGridContents = 4;    // bit 0: a code record is given
constexpr size_t kGridExchange = 67;   // 9 characters
// The code field follows the exchange field directly: 67 + 9 = 76.
constexpr size_t kGridCode = 76;       // 31 characters
constexpr int kGridCodeLength = 31, kGridExchangeLength = 9;

CString BlankPadded(const char* pField, int nLength) {
  // The length is capped at the field's width, so a completely filled field without a terminator
  // does not run into the next one. Three characters in a field of 9 are followed by six blanks.
  CString text(pField, static_cast<int>(strnlen(pField, nLength)));
  while (text.GetLength() < nLength) text += ' ';
  return text;
}

}  // namespace

int CTivOleDragDropTargetBase::GetTivDragDropJongMokFullCode(CWnd*, COleDataObject* pDataObject, CString& strCode,
                                                             CString& strText) {
  strCode.Empty();
  strText.Empty();
  DragDropBlock block{};
  if (!ReadTivDragDropInfo(pDataObject, &block) || !block.pContent) return 0;
  const DWORD kind = block.nKind;
  if (kind == kDragDropListSymbol || kind == kDragDropNamedSymbol || kind == kDragDropReferSymbol) {
    const auto* symbol = static_cast<const DragDropSymbol*>(block.pContent);
    strCode = symbol->strCode;
    strText = symbol->strText;
  } else if (kind == kDragDropGridSymbol) {
    const auto* record = static_cast<const char*>(block.pContent);
    int32_t contents = 0;
    std::memcpy(&contents, record + kGridContents, sizeof contents);
    if (contents & 1) {
      const CString code = BlankPadded(record + kGridCode, kGridCodeLength);
      // The record stores the exchange first, but the full code puts it last. Padding the code to
      // 31 characters keeps the exchange at position 31 however short the code is.
      strCode = code + BlankPadded(record + kGridExchange, kGridExchangeLength);
      strText = code;
      strText.TrimRight();
    }
  }
  // A code made only of blanks counts as none, for example the 40 blanks that two empty grid
  // fields give. Unknown kinds and grid records without a code record also end here with 0. The
  // trimming is done on a copy, so strCode keeps its padding.
  CString trimmed = strCode;
  trimmed.TrimRight();
  if (trimmed.IsEmpty()) {
    strCode.Empty();
    strText.Empty();
    return 0;
  }
  if (strText.IsEmpty()) strText = trimmed;
  return 1;
}

CImageList* CTivOleDragDropTargetBase::CreateDragImageEx(CWnd* pWnd, LPCSTR lpszText, CPoint point) {
  CString text(lpszText ? lpszText : "");
  if (text.IsEmpty()) return nullptr;
  constexpr int kPadX = 4, kPadY = 2, kMinWidth = 40;
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CFont* font = pWnd && pWnd->GetSafeHwnd() ? pWnd->GetFont() : nullptr;
  if (!font || !font->GetSafeHandle()) font = data.GetStandardFont();

  CDC screen;
  if (!screen.CreateCompatibleDC(nullptr)) return nullptr;
  CFont* oldFont = screen.SelectObject(font);
  // The text is measured in a separate memory context first, because the bitmap's size depends on
  // the result.
  const CSize extent = screen.GetTextExtent(text);
  screen.SelectObject(oldFont);
  // The 40 is a floor for the room, not for the box. On a 1920-pixel screen a start at x 1900
  // leaves 20, raised to 40; a text 10 pixels wide still gives a box of 10 + 8 = 18.
  const int room = std::max(kMinWidth, ::GetSystemMetrics(SM_CXSCREEN) - point.x);
  const int cx = std::min(extent.cx + 2 * kPadX, room), cy = extent.cy + 2 * kPadY;

  CBitmap bitmap;
  CDC memory;
  auto list = std::make_unique<CImageList>();
  BOOL made = FALSE;
  if (memory.CreateCompatibleDC(nullptr) && bitmap.CreateBitmap(cx, cy, 1, 32, nullptr)) {
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, cx, cy, data.clrBtnFace);
    CBrush frame(RGB(64, 64, 64));
    CRect box(0, 0, cx, cy);
    memory.FrameRect(&box, &frame);
    oldFont = memory.SelectObject(font);
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(RGB(0, 0, 0));
    CRect inside(kPadX, kPadY, cx - kPadX, cy - kPadY);
    memory.DrawText(text, &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    memory.SelectObject(oldFont);
    // The bitmap must leave the context before the image list takes it, since a bitmap still
    // selected into a device context cannot be added.
    memory.SelectObject(oldBitmap);
    made = list->Create(cx, cy, ILC_COLOR24 | ILC_MASK, 1, 1) && list->Add(&bitmap, CLR_NONE) >= 0;
  }
  return made ? list.release() : nullptr;
}

}  // namespace legacykit
