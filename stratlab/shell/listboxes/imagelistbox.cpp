// The image list box: item records, image bookkeeping, moves and owner drawing.
#include "stratlab/shell/listboxes/imagelistbox.h"

#include <algorithm>

#include "platform/afxgdi.h"
#include "widgetlegacy/common.h"

// Hangs a heap record behind list items and hides it from code that reads item data. The control's
// item data slot holds the record's address, while m_Records lists the addresses the box made, so
// foreign item data can be told apart by lookup alone. Attach creates records and the
// WM_DELETEITEM branch of OnChildNotify frees them. WindowProc and OnChildNotify swap address and
// value in both directions, so code inside the class that needs the address itself calls
// CListBox::WindowProc directly.
IMPLEMENT_DYNCREATE(CImageListBox, CListBox)

BEGIN_MESSAGE_MAP(CImageListBox, CListBox)
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CImageListBox::CImageListBox() : m_pImageList(nullptr), m_nImageWidth(0), m_nImageHeight(0) {}

CImageListBox::~CImageListBox() {
  // The window must go while this class's overrides are still in force: destroying it sends
  // WM_DELETEITEM for the items, and OnChildNotify frees their records. In a base destructor those
  // overrides would no longer be reached.
  if (GetSafeHwnd()) DestroyWindow();
  // Records of items whose deletion notice did not reach the box.
  for (POSITION pos = m_Records.GetStartPosition(); pos;) {
    void* key = nullptr;
    void* value = nullptr;
    m_Records.GetNextAssoc(pos, key, value);
    // Key and value are the same pointer, so deleting the key frees the record once.
    delete static_cast<ItemRecord*>(key);
  }
  m_Records.RemoveAll();
}

BOOL CImageListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if ((dwStyle & LBS_OWNERDRAWVARIABLE) == 0) dwStyle |= LBS_OWNERDRAWFIXED;
  return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

// The rule has no jump at its threshold: 15 gives 19, 16 gives 16 + 3 = 19, and 32 gives 35. With
// no measured image the height is 0 and the result is 19.
int CImageListBox::GetItemHeightRule() const { return m_nImageHeight > 15 ? m_nImageHeight + 3 : 19; }

void CImageListBox::ReadImageSize() {
  // Zeroed first, so that each early return below leaves a size of 0 by 0 and the height rule
  // falls back to 19.
  m_nImageWidth = m_nImageHeight = 0;
  if (m_pImageList == nullptr || m_pImageList->GetSafeHandle() == nullptr || m_pImageList->GetImageCount() <= 0) return;
  IMAGEINFO info{};
  if (!m_pImageList->GetImageInfo(0, &info)) return;
  m_nImageWidth = info.rcImage.right - info.rcImage.left;
  m_nImageHeight = info.rcImage.bottom - info.rcImage.top;
}

CImageList* CImageListBox::SetImageList(CImageList* pImageList) {
  CImageList* previous = m_pImageList;
  m_pImageList = pImageList;
  if (pImageList && pImageList->GetSafeHandle() && pImageList->GetImageCount() > 0) {
    ReadImageSize();
    // This sends LB_SETITEMHEIGHT, which passes through WindowProc and its lower limit.
    if (GetSafeHwnd()) SetItemHeight(0, static_cast<UINT>(GetItemHeightRule()));
  }
  return previous;
}

CImageListBox::ItemRecord* CImageListBox::RecordAt(int nIndex) {
  if (GetSafeHwnd() == nullptr) return nullptr;
  // The base WindowProc returns the stored address. Going through the override would return the
  // value instead, and would call RecordAt again without end.
  const LRESULT data = CListBox::WindowProc(LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0);
  if (data == LB_ERR || data == 0) return nullptr;
  void* known = nullptr;
  // The lookup compares addresses and does not dereference them, so item data that is no record
  // gives null here and is not read as one.
  return m_Records.Lookup(reinterpret_cast<void*>(data), known) ? reinterpret_cast<ItemRecord*>(data) : nullptr;
}

// Turns a freshly added item into one with a record. On success the record lives until the item's
// WM_DELETEITEM; on failure it is freed here and never enters the map.
int CImageListBox::Attach(int nIndex, int nImage, int nValue) {
  if (nIndex < 0) return nIndex;  // LB_ERR, LB_ERRSPACE
  auto* record = new ItemRecord{nImage, nValue};
  if (CListBox::WindowProc(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(record)) == LB_ERR) {
    delete record;
    return LB_ERR;
  }
  m_Records.SetAt(record, record);
  return nIndex;
}

int CImageListBox::AddImageItem(int nImage, int nValue) {
  // A missing list counts as 0 images, so image 0 is refused. A negative index passes the test and
  // makes an item without a picture.
  const int images = m_pImageList && m_pImageList->GetSafeHandle() ? m_pImageList->GetImageCount() : 0;
  if (nImage >= images) return -1;  // no such image
  return Attach(AddString(""), nImage, nValue);
}

int CImageListBox::InsertImageItem(int nIndex, int nImage, int nValue) {
  const int images = m_pImageList && m_pImageList->GetSafeHandle() ? m_pImageList->GetImageCount() : 0;
  if (nImage >= images) return -1;
  // An index of -1 makes InsertString append at the end; Attach then uses the position it returns.
  return Attach(InsertString(nIndex, ""), nImage, nValue);
}

int CImageListBox::GetItemImage(int nIndex) {
  const ItemRecord* record = RecordAt(nIndex);
  return record ? record->image : -1;
}

void CImageListBox::RemoveImageItem(int nIndex) {
  const ItemRecord* record = RecordAt(nIndex);
  if (record && record->image >= 0 && m_pImageList && m_pImageList->GetSafeHandle()) {
    const int removed = record->image;
    m_pImageList->Remove(removed);
    ReadImageSize();
    // The image list closes the gap, so higher indexes must follow: after removing image 2, an
    // item with 3 gets 2 and one with 4 gets 3, while 0 and 1 stay.
    for (int i = 0; i < GetCount(); ++i) {
      if (i == nIndex) continue;
      if (ItemRecord* other = RecordAt(i); other && other->image > removed) --other->image;
    }
  }
  // Last, because deleting the item triggers WM_DELETEITEM, which frees the record read above.
  DeleteString(static_cast<UINT>(nIndex));
}

void CImageListBox::MoveImageItem(int nIndex, int nDirection) {
  const int count = GetCount();
  if (nIndex < 0 || nIndex >= count) return;
  const ItemRecord* record = RecordAt(nIndex);
  // Copied out now, since DeleteString below frees the record.
  const int image = record ? record->image : -1;
  const int value = record ? record->value : 0;
  int target;
  // The target counts positions after the deletion. With 4 items, moving item 1 down gives 2,
  // which lies behind its old neighbour; moving item 0 up gives 3, the end of the remaining three.
  if (nDirection == 1) target = nIndex == 0 ? count - 1 : nIndex - 1;
  else target = nIndex == count - 1 ? 0 : nIndex + 1;
  DeleteString(static_cast<UINT>(nIndex));
  const int at = Attach(InsertString(target, ""), image, value);
  if (at >= 0) SetCurSel(at);
}

// Searches from the top, so the first of several equal values wins. Items without a record are
// passed over, even when looking for 0.
int CImageListBox::FindItemByData(int nValue) {
  for (int i = 0; i < GetCount(); ++i)
    if (const ItemRecord* record = RecordAt(i); record && record->value == nValue) return i;
  return -1;
}

CString CImageListBox::ItemText(int nValue) {
  if (nValue == 0) return "";
  const CString text = widgetlegacy::LoadKitString(static_cast<UINT>(nValue));
  const int newline = text.Find('\n');
  // For "Open\nOpen file" the break is at 4 and the text from 5 on, "Open file", is returned. A
  // string without a break shows nothing.
  return newline >= 0 ? text.Mid(newline + 1) : CString();
}

void CImageListBox::DrawImageItem(LPDRAWITEMSTRUCT lpDIS) {
  // An empty list box reports item -1 when it has the focus; there is nothing to draw then.
  if (static_cast<int>(lpDIS->itemID) < 0) return;
  if ((lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    COLORREF back = ::GetSysColor(COLOR_WINDOW);
    COLORREF fore = ::GetSysColor(COLOR_MENUTEXT);
    if ((lpDIS->itemState & ODS_SELECTED) && IsWindowEnabled()) {
      back = ::GetSysColor(COLOR_HIGHLIGHT);
      fore = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    const CRect item(lpDIS->rcItem);
    const int half = (item.Height() - m_nImageHeight) / 2;
    // Centres the picture: a row of 19 with an image of 16 gives half = 1, so it starts 2 below
    // the row's top. An image taller than the row would give a negative half, which is held at 0.
    const CPoint picture(1, item.top + 1 + std::max(0, half));
    CRect rest = item;
    rest.left = picture.x + m_nImageWidth;
    dc->FillSolidRect(&rest, back);
    const ItemRecord* record = RecordAt(static_cast<int>(lpDIS->itemID));
    if (record && record->image >= 0 && m_pImageList && m_pImageList->GetSafeHandle())
      m_pImageList->Draw(dc, record->image, picture, ILD_NORMAL);
    const int value = record ? record->value : 0;
    const CString text = ItemText(value);
    if (!text.IsEmpty()) {
      CRect textRect(1 + m_nImageWidth + 2, item.top, item.right - 2, item.bottom);
      const int oldMode = dc->SetBkMode(TRANSPARENT);
      const COLORREF oldColor = dc->SetTextColor(fore);
      dc->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      dc->SetTextColor(oldColor);
      dc->SetBkMode(oldMode);
    }
  }
  // DrawFocusRect works by XOR, so a second call erases the first. A pure focus change therefore
  // skips the repaint above and just toggles the rectangle.
  if (lpDIS->itemAction & ODA_FOCUS) CDC::FromHandle(lpDIS->hDC)->DrawFocusRect(&lpDIS->rcItem);
}

// MFC reflects the owner-draw messages from the parent to this method; returning TRUE ends their
// handling here.
BOOL CImageListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      DrawImageItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      if (pResult) *pResult = TRUE;
      return TRUE;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
      const int rule = GetItemHeightRule();
      if (GetStyle() & LBS_OWNERDRAWVARIABLE) {
        const ItemRecord* record = RecordAt(static_cast<int>(mis->itemID));
        // Gives MeasureItem the value in place of the address. An item still being added has no
        // record yet and is measured with 0.
        mis->itemData = record ? static_cast<ULONG_PTR>(record->value) : 0;
        MeasureItem(mis);
        mis->itemHeight = static_cast<UINT>(std::max(rule, static_cast<int>(mis->itemHeight)));
      } else {
        mis->itemHeight = static_cast<UINT>(rule);
      }
      if (pResult) *pResult = TRUE;
      return TRUE;
    }
    case WM_DELETEITEM: {
      auto* dis = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam);
      void* known = nullptr;
      auto* record = m_Records.Lookup(reinterpret_cast<void*>(dis->itemData), known)
                         ? reinterpret_cast<ItemRecord*>(dis->itemData)
                         : nullptr;
      // DeleteItem gets a copy carrying the value, which has to be read before the record is
      // freed.
      DELETEITEMSTRUCT copy = *dis;
      copy.itemData = record ? static_cast<ULONG_PTR>(record->value) : dis->itemData;
      // Dropped from the map before the delete, so no later lookup can accept a freed address.
      if (record) m_Records.RemoveKey(record);
      delete record;
      DeleteItem(&copy);
      if (pResult) *pResult = TRUE;
      return TRUE;
    }
    case WM_COMPAREITEM: {
      COMPAREITEMSTRUCT copy = *reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam);
      void* known = nullptr;
      // Both sides are translated separately, because an item being sorted in may not have its
      // record yet; its data then passes unchanged.
      if (m_Records.Lookup(reinterpret_cast<void*>(copy.itemData1), known))
        copy.itemData1 = static_cast<ULONG_PTR>(reinterpret_cast<const ItemRecord*>(copy.itemData1)->value);
      if (m_Records.Lookup(reinterpret_cast<void*>(copy.itemData2), known))
        copy.itemData2 = static_cast<ULONG_PTR>(reinterpret_cast<const ItemRecord*>(copy.itemData2)->value);
      const int result = CompareItem(&copy);
      if (pResult) *pResult = result;
      return TRUE;
    }
    default:
      return CListBox::OnChildNotify(message, wParam, lParam, pResult);
  }
}

LRESULT CImageListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_GETITEMDATA: {
      if (const ItemRecord* record = RecordAt(static_cast<int>(wParam))) return record->value;
      return CListBox::WindowProc(message, wParam, lParam);
    }
    case LB_SETITEMDATA: {
      if (ItemRecord* record = RecordAt(static_cast<int>(wParam))) {
        record->value = static_cast<int>(lParam);
        return 0;
      }
      // First data for an item without a record: it gets one with no image. Attach returns the
      // index, which is turned into 0 for success.
      return Attach(static_cast<int>(wParam), -1, static_cast<int>(lParam)) == LB_ERR ? LB_ERR : 0;
    }
    case LB_SETITEMHEIGHT:
      // Requests below the rule are raised to it: with a rule of 19, 12 becomes 19 and 40 stays
      // 40.
      return CListBox::WindowProc(message, wParam, std::max<LPARAM>(lParam, GetItemHeightRule()));
    default:
      return CListBox::WindowProc(message, wParam, lParam);
  }
}

void CImageListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CListBox::OnLButtonDblClk(nFlags, point);
  // Sent synchronously after the base class has handled the click, with the box's pointer in
  // wParam.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_IMAGELISTBOX_DBLCLK, reinterpret_cast<WPARAM>(this), 0);
}
