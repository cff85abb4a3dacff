// The screens' drop target and the reader of the system's drag record.
#include <cstring>


#include "dock_internal.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"

CTivOleDragDropTarget::CTivOleDragDropTarget(CScreenBase* pScreen) : m_pScreen(pScreen) {}
CTivOleDragDropTarget::~CTivOleDragDropTarget() = default;

// The format is registered on the first call and kept for the process. Windows gives the same
// number to each program that registers this name, which lets a drag cross processes. A failed
// registration gives 0, which the readers check.
CLIPFORMAT PASCAL CTivOleDragDropTarget::GetClipFormat() {
  static CLIPFORMAT format = (CLIPFORMAT)::RegisterClipboardFormatA(TIV_DRAGDROP_CLIPFORMAT);
  return format;
}

// The screen decides about the drag; this object only passes the call on. Without a screen the
// drag is refused.
DROPEFFECT CTivOleDragDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                              CPoint point) {
  return m_pScreen ? m_pScreen->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CTivOleDragDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                             CPoint point) {
  return m_pScreen ? m_pScreen->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CTivOleDragDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  return m_pScreen ? m_pScreen->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

// pInfo must have room for four ints. It is written only on success; with FALSE its old content
// stands.
BOOL PASCAL CTivOleDragDropTarget::ReadTivDragDropInfo(COleDataObject* pDataObject, int* pInfo) {
  if (!pDataObject || !pInfo) return FALSE;
  CLIPFORMAT format = GetClipFormat();
  if (!format || !pDataObject->IsDataAvailable(format)) return FALSE;
  HGLOBAL h = pDataObject->GetGlobalData(format);
  if (!h) return FALSE;
  BOOL ok = FALSE;
  // A global block may be larger than was asked for, so the size is tested as a minimum, here 16
  // bytes.
  if (::GlobalSize(h) >= 4 * sizeof(int)) {
    if (const void* p = ::GlobalLock(h)) {
      std::memcpy(pInfo, p, 4 * sizeof(int));
      ::GlobalUnlock(h);
      ok = TRUE;
    }
  }
  ::GlobalFree(h);
  return ok;
}

namespace {

// The drag block under the clipboard format: two window handles as 32-bit values, the
// value 7 and the address of the drag record's pointer (a pointer of the process that made
// it). In the record the symbol code stands at 76, 31 characters.
#pragma pack(push, 1)
struct DragBlock {
  // Packing leaves no gap before the pointer, which stands at offset 12: the block takes 16 bytes
  // in a 32-bit build and 20 in a 64-bit one.
  DWORD hMainWnd;
  DWORD hSourceWnd;
  DWORD nValue;
  const char* const* ppRecord;
};
#pragma pack(pop)
constexpr int kRecordCodeOffset = 76;
constexpr int kRecordCodeLength = 31;

}  // namespace

BOOL PASCAL CTivOleDragDropTarget::GetTivDragDropJongMokFullCode(CWnd*, COleDataObject* pDataObject,
                                                                 CString& strCode, CString& strText) {
  // Both results are emptied first, so they stay empty on each return of FALSE.
  strCode.Empty();
  strText.Empty();
  const CLIPFORMAT format = GetClipFormat();
  if (!pDataObject || !format || !pDataObject->IsDataAvailable(format)) return FALSE;
  HGLOBAL h = pDataObject->GetGlobalData(format);
  if (!h) return FALSE;
  DragBlock block{};
  bool read = false;
  if (::GlobalSize(h) >= sizeof block) {
    if (const void* p = ::GlobalLock(h)) {
      std::memcpy(&block, p, sizeof block);
      ::GlobalUnlock(h);
      read = true;
    }
  }
  ::GlobalFree(h);
  if (!read || block.nValue != 7 || block.ppRecord == nullptr) return FALSE;
  // Only a block of this process carries pointers that may be followed.
  HWND main = reinterpret_cast<HWND>(static_cast<UINT_PTR>(block.hMainWnd));
  DWORD pid = 0;
  if (!main || !::IsWindow(main) || !::GetWindowThreadProcessId(main, &pid) || pid != ::GetCurrentProcessId())
    return FALSE;
  const char* record = *block.ppRecord;
  if (record == nullptr) return FALSE;
  const char* code = record + kRecordCodeOffset;
  // The code may fill its field without a closing zero, so the length is bounded: six characters
  // and a zero give 6, a full field gives 31. A field of blanks is trimmed to nothing and counts
  // as no code.
  CString text(code, static_cast<int>(::strnlen(code, kRecordCodeLength)));
  text.Trim();
  if (text.IsEmpty()) return FALSE;
  strCode = text;
  strText = text;
  return TRUE;
}

// Draws the text in a framed box and returns it as an image list that the caller must delete. Null
// means an empty text or a failed drawing step.
CImageList* CTivOleDragDropTarget::CreateDragImageEx(CWnd* pWnd, const CString& strText, CPoint) {
  if (strText.IsEmpty()) return nullptr;
  CWnd* source = pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? pWnd : CWnd::GetDesktopWindow();
  CClientDC screen(source);
  CDC dc;
  if (!dc.CreateCompatibleDC(&screen)) return nullptr;
  CFont* oldFont = nullptr;
  // The source window lends its font by message. It is not deleted here, and without a usable
  // reply the context's default font stays.
  CFont* font = reinterpret_cast<CFont*>(source->SendMessage(WM_TIV_GET_SCREEN_FONT));
  if (font != nullptr && font->GetSafeHandle() != nullptr) oldFont = dc.SelectObject(font);
  const CSize extent = dc.GetTextExtent(strText);
  // The margins are 4 pixels at the sides and 2 above and below, matching the TextOut position: a
  // text of 60 by 13 gives a box of 68 by 17.
  const CRect box(0, 0, extent.cx + 8, extent.cy + 4);
  CBitmap bitmap;
  // Made from the window's context, since a new memory context holds a monochrome bitmap and would
  // yield another one.
  if (!bitmap.CreateCompatibleBitmap(&screen, box.Width(), box.Height())) {
    if (oldFont != nullptr) dc.SelectObject(oldFont);
    return nullptr;
  }
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  dc.FillSolidRect(&box, RGB(255, 255, 225));
  dc.Draw3dRect(&box, RGB(0, 0, 0), RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(4, 2, strText);
  // The bitmap must be out of the context before the image list can take it in Add.
  dc.SelectObject(oldBitmap);
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  auto* list = new CImageList;
  // The mask colour is none of the colours set above, so the box is not made transparent by it.
  // Add copies the picture, and the local bitmap can go.
  if (!list->Create(box.Width(), box.Height(), ILC_COLOR24 | ILC_MASK, 1, 0) || list->Add(&bitmap, RGB(255, 0, 255)) < 0) {
    delete list;
    return nullptr;
  }
  return list;
}
