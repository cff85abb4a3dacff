// The menu hook: a window procedure placed before the hooked window's own, which makes
// the entries of each pop-up owner-drawn while the pop-up is open and draws them.
#include "toolkitex/xtcoolmenu.h"

#include <algorithm>
#include <map>

// Subclasses a window and turns the entries of its pop-up menus into owner-drawn ones for as long
// as each pop-up is open. XTCoolMenuProc finds the hook object for a window in a process-wide map
// and passes messages to its WindowProc. When a pop-up opens, ConvertMenu creates one record per
// entry and stores its pointer as the entry's item data; measuring, drawing and mnemonics work
// from these records. When the pop-up or the menu loop ends, the original type, text and data are
// put back and the records deleted. The list m_items decides whether item data belongs to this
// object.
IMPLEMENT_DYNAMIC(CXTCoolMenu, CObject)

namespace {

std::map<HWND, CXTCoolMenu*>& Hooks() {
  // Allocated once and not deleted, so a CXTCoolMenu with static lifetime can still unhook itself
  // while the process shuts down.
  static auto* hooks = new std::map<HWND, CXTCoolMenu*>;  // lives as long as the process
  return *hooks;
}

// The label and the accelerator part of an entry's text.
void SplitText(const CString& text, CString& label, CString& accel) {
  int tab = text.Find('\t');
  label = tab < 0 ? text : text.Left(tab);
  accel = tab < 0 ? CString() : text.Mid(tab + 1);
}

}  // namespace

LRESULT CALLBACK XTCoolMenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Hooks().find(hwnd);
  if (it == Hooks().end()) return ::DefWindowProc(hwnd, msg, wParam, lParam);
  CXTCoolMenu* menu = it->second;
  if (msg == WM_NCDESTROY) {
    // The old procedure is saved first because HookWindow(nullptr) clears m_pfnOld, and the window
    // still needs its WM_NCDESTROY. This is the last message a window gets, so the map entry has
    // to go here.
    WNDPROC old = menu->m_pfnOld;
    menu->HookWindow(static_cast<HWND>(nullptr));
    return ::CallWindowProc(old, hwnd, msg, wParam, lParam);
  }
  return menu->WindowProc(msg, wParam, lParam);
}

CXTCoolMenu::CXTCoolMenu(BOOL bEnableMenuImages)
    : m_hWnd(nullptr), m_pfnOld(nullptr), m_bEnableImages(bEnableMenuImages), m_sizeImage(16, 15) {}

CXTCoolMenu::~CXTCoolMenu() {
  HookWindow(static_cast<HWND>(nullptr));
  while (!m_items.IsEmpty()) delete static_cast<XT_MENUITEM*>(m_items.RemoveHead());
  if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
}

BOOL CXTCoolMenu::HookWindow(CWnd* pWnd) { return HookWindow(pWnd ? pWnd->GetSafeHwnd() : nullptr); }

// Releases the present window first, so one object serves one window at a time and may be hooked
// again to the same one. A null handle means unhook and returns TRUE; an invalid window, or one
// that already has a hook, returns FALSE and leaves the object unhooked.
BOOL CXTCoolMenu::HookWindow(HWND hWnd) {
  if (m_hWnd) {
    // Entries of pop-ups that are still open go back to plain ones.
    while (!m_items.IsEmpty()) {
      auto* item = static_cast<XT_MENUITEM*>(m_items.GetHead());
      // Each call removes all records of the menu concerned, even if that menu has been destroyed,
      // so the loop comes to an end.
      ConvertMenu(item->hMenu, FALSE);
    }
    if (::IsWindow(m_hWnd) && reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)) == XTCoolMenuProc)
      ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOld));
    Hooks().erase(m_hWnd);
    m_hWnd = nullptr;
    m_pfnOld = nullptr;
  }
  if (!hWnd) return TRUE;
  if (!::IsWindow(hWnd) || Hooks().count(hWnd)) return FALSE;
  m_hWnd = hWnd;
  // The map entry must exist before the procedure is exchanged, because XTCoolMenuProc hands
  // messages of unknown windows to DefWindowProc.
  Hooks()[hWnd] = this;
  m_pfnOld = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(XTCoolMenuProc)));
  return TRUE;
}

// Adds a strip of images and assigns them to commands by position: image i belongs to
// pCommands[i], and a 0 there leaves the image unassigned. The image list is created on first use
// and later calls append to it.
BOOL CXTCoolMenu::LoadImages(UINT nBitmapID, const UINT* pCommands, int nCount, COLORREF clrMask) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(nBitmapID)) return FALSE;
  if (!m_imageList.GetSafeHandle() &&
      !m_imageList.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, std::max(nCount, 1), 4))
    return FALSE;
  // New images start after the existing ones. With 5 images present, the image for pCommands[2]
  // gets index 7. The comparison with the image count below leaves commands without an image if
  // the bitmap holds fewer than nCount.
  int first = m_imageList.GetImageCount();
  if (m_imageList.Add(&bmp, clrMask) < 0) return FALSE;
  for (int i = 0; i < nCount; ++i)
    if (pCommands[i] != 0 && first + i < m_imageList.GetImageCount()) m_mapImages[pCommands[i]] = first + i;
  return TRUE;
}

BOOL CXTCoolMenu::AddImage(UINT nCommand, HICON hIcon) {
  if (!hIcon) return FALSE;
  if (!m_imageList.GetSafeHandle() && !m_imageList.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, 4, 4))
    return FALSE;
  int index = m_imageList.Add(hIcon);
  if (index < 0) return FALSE;
  // A command that already has an image is pointed to the new one; the earlier image stays in the
  // list, so other indices do not shift.
  m_mapImages[nCommand] = index;
  return TRUE;
}

int CXTCoolMenu::GetImageIndex(UINT nCommand) const {
  int index = -1;
  return m_mapImages.Lookup(nCommand, index) ? index : -1;
}

XT_MENUITEM* CXTCoolMenu::ItemFromData(ULONG_PTR itemData) { return reinterpret_cast<XT_MENUITEM*>(itemData); }

// Compares the value with the stored pointers and does not dereference it, because item data of
// other owner-drawn menus may be anything. It has to succeed before ItemFromData is used on the
// value.
BOOL CXTCoolMenu::IsOurItem(ULONG_PTR itemData) const {
  if (!itemData) return FALSE;
  for (POSITION pos = m_items.GetHeadPosition(); pos;)
    if (reinterpret_cast<ULONG_PTR>(m_items.GetNext(pos)) == itemData) return TRUE;
  return FALSE;
}

BOOL CXTCoolMenu::IsFirstVisibleItem(LPMEASUREITEMSTRUCT lpMIS) const {
  return lpMIS && IsOurItem(lpMIS->itemData) && ItemFromData(lpMIS->itemData)->bVisibleFirst;
}

BOOL CXTCoolMenu::IsLastVisibleItem(LPMEASUREITEMSTRUCT lpMIS) const {
  return lpMIS && IsOurItem(lpMIS->itemData) && ItemFromData(lpMIS->itemData)->bVisibleLast;
}

// Works in both directions. To owner-drawn, it stores the entry's type, text and data in a new
// record; back to plain, it restores them and deletes the record. Entries that are not in the
// expected state are skipped, so repeating a call does no harm.
void CXTCoolMenu::ConvertMenu(HMENU hMenu, BOOL bToOwnerDraw) {
  if (!hMenu) return;
  int count = ::GetMenuItemCount(hMenu);
  for (int pos = 0; pos < count; ++pos) {
    char text[512] = {};
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
    mii.dwTypeData = text;
    mii.cch = sizeof text - 1;
    if (!::GetMenuItemInfo(hMenu, pos, TRUE, &mii)) continue;
    if (bToOwnerDraw) {
      // Entries that are already owner-drawn, by this object or by the application, are left
      // alone. Without this test a second opening message would save the record pointer as the
      // original data.
      if (mii.fType & (MFT_OWNERDRAW | MFT_BITMAP)) continue;
      auto* item = new XT_MENUITEM;
      item->hMenu = hMenu;
      // For an entry with a submenu wID is not a command to look up, so 0 is stored; measuring and
      // drawing then skip GetMenuState, and no image is assigned either.
      item->nID = mii.hSubMenu ? 0 : mii.wID;
      item->fType = mii.fType;
      item->nPos = static_cast<UINT>(pos);
      item->strText = text;
      item->nImage = m_bEnableImages && !mii.hSubMenu ? GetImageIndex(mii.wID) : -1;
      item->hSubMenu = mii.hSubMenu;
      item->dwOrigData = mii.dwItemData;
      item->bVisibleFirst = pos == 0;
      item->bVisibleLast = pos == count - 1;
      m_items.AddTail(item);
      MENUITEMINFO set{};
      set.cbSize = sizeof set;
      set.fMask = MIIM_FTYPE | MIIM_DATA;
      set.fType = mii.fType | MFT_OWNERDRAW;
      set.dwItemData = reinterpret_cast<ULONG_PTR>(item);
      ::SetMenuItemInfo(hMenu, pos, TRUE, &set);
    } else {
      if (!(mii.fType & MFT_OWNERDRAW) || !IsOurItem(mii.dwItemData)) continue;
      XT_MENUITEM* item = ItemFromData(mii.dwItemData);
      MENUITEMINFO set{};
      set.cbSize = sizeof set;
      set.fMask = MIIM_FTYPE | MIIM_DATA | ((item->fType & MFT_SEPARATOR) ? 0 : MIIM_STRING);
      set.fType = item->fType;
      set.dwItemData = item->dwOrigData;
      set.dwTypeData = const_cast<LPSTR>(static_cast<LPCSTR>(item->strText));
      ::SetMenuItemInfo(hMenu, pos, TRUE, &set);
      // The record is freed only after the entry has been given its original data back, as the
      // entry pointed to the record until then.
      POSITION p = m_items.Find(item);
      if (p) m_items.RemoveAt(p);
      delete item;
    }
  }
  if (!bToOwnerDraw) {
    // Records whose entries were removed from the menu meanwhile.
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
      // The position is kept before GetNext moves on, so the record can be removed without losing
      // the place in the list.
      POSITION cur = pos;
      auto* item = static_cast<XT_MENUITEM*>(m_items.GetNext(pos));
      if (item->hMenu == hMenu) {
        m_items.RemoveAt(cur);
        delete item;
      }
    }
  }
}

void CXTCoolMenu::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  if (!pPopupMenu || bSysMenu) return;
  ConvertMenu(pPopupMenu->GetSafeHmenu(), TRUE);
}

void CXTCoolMenu::OnUninitMenuPopup(CMenu* pPopupMenu) {
  if (pPopupMenu) ConvertMenu(pPopupMenu->GetSafeHmenu(), FALSE);
}

// Computes the size from the same font and text parts that OnDrawItem uses, so the two must be
// changed together. Returns FALSE for entries without a record, which leaves them to the hooked
// window.
BOOL CXTCoolMenu::OnMeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (!lpMIS || lpMIS->CtlType != ODT_MENU || !IsOurItem(lpMIS->itemData)) return FALSE;
  XT_MENUITEM* item = ItemFromData(lpMIS->itemData);
  const CXTAuxData& aux = CXTAuxData::GetData();
  if (item->fType & MFT_SEPARATOR) {
    lpMIS->itemWidth = 0;
    lpMIS->itemHeight = aux.bXPMode ? 3 : 8;
    return TRUE;
  }
  CWindowDC dc(nullptr);
  UINT state = item->nID ? ::GetMenuState(item->hMenu, item->nID, MF_BYCOMMAND) : 0;
  CFont* old = dc.SelectObject(const_cast<CFont*>((state & MFS_DEFAULT) ? &aux.fontMenuBold : &aux.fontMenu));
  CString label, accel;
  SplitText(item->strText, label, accel);
  CString shown = label;
  shown.Remove('&');
  CSize size = dc.GetTextExtent(shown.IsEmpty() ? CString(" ") : shown);
  int width = size.cx;
  // The accelerator adds its own width and a gap of 24. A label of 60 and an accelerator of 40
  // give 124, and the entry then becomes the image column plus 148 wide.
  if (!accel.IsEmpty()) width += 24 + dc.GetTextExtent(accel).cx;
  dc.SelectObject(old);
  lpMIS->itemWidth = static_cast<UINT>(GetImageColumnWidth() + 8 + width + 16);
  // The tallest of the menu height, the image and the text decides. The image of 15 asks for 19;
  // with a menu height of 18 and text of 13 the result is 19, or 21 in XP mode.
  int height = std::max<int>({aux.cyMenuItem, m_sizeImage.cy + 4, size.cy + 4});
  if (aux.bXPMode) height += 2;
  lpMIS->itemHeight = static_cast<UINT>(height);
  return TRUE;
}

void CXTCoolMenu::DrawMenuText(CDC* pDC, CRect rect, CString strText, COLORREF clrColor) {
  pDC->SetTextColor(clrColor);
  pDC->DrawText(strText, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

// Paints in layers: background, highlight, image or check mark, then text. SaveDC and RestoreDC
// enclose all of it, so fonts and colours set on the way need no separate reset, but every return
// after SaveDC must restore.
BOOL CXTCoolMenu::OnDrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || lpDIS->CtlType != ODT_MENU || !IsOurItem(lpDIS->itemData)) return FALSE;
  XT_MENUITEM* item = ItemFromData(lpDIS->itemData);
  const CXTAuxData& aux = CXTAuxData::GetData();
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  int saved = pDC->SaveDC();
  CRect rc = lpDIS->rcItem;
  BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  BOOL grayed = (lpDIS->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  BOOL checked = (lpDIS->itemState & ODS_CHECKED) != 0;
  CRect column(rc.left, rc.top, rc.left + GetImageColumnWidth(), rc.bottom);

  if (aux.bXPMode) {
    pDC->FillSolidRect(rc, aux.clrMenu);
    pDC->FillSolidRect(column, aux.clrXPBarFace);
  } else {
    pDC->FillSolidRect(rc, aux.clrMenu);
  }
  if (item->fType & MFT_SEPARATOR) {
    int y = (rc.top + rc.bottom) / 2;
    int left = aux.bXPMode ? column.right + 4 : rc.left + 2;
    pDC->FillSolidRect(left, y - 1, rc.right - left - 2, 1, aux.clr3DShadow);
    pDC->FillSolidRect(left, y, rc.right - left - 2, 1, aux.clr3DHilight);
    pDC->RestoreDC(saved);
    return TRUE;
  }
  if (selected && !grayed) {
    if (aux.bXPMode) {
      CRect hi = rc;
      hi.DeflateRect(1, 0);
      pDC->FillSolidRect(hi, aux.clrXPHighlight);
      pDC->Draw3dRect(hi, aux.clrXPHighlightBorder, aux.clrXPHighlightBorder);
    } else {
      // Outside XP mode the highlight starts to the right of the image column, so the image or
      // check mark keeps its normal background.
      CRect hi = rc;
      hi.left = column.right + 1;
      pDC->FillSolidRect(hi, aux.clrHighlight);
    }
  }

  // The image column: the command's image, framed when checked, or a check mark.
  CRect img(column.left + (column.Width() - m_sizeImage.cx) / 2, rc.top + (rc.Height() - m_sizeImage.cy) / 2, 0, 0);
  img.right = img.left + m_sizeImage.cx;
  img.bottom = img.top + m_sizeImage.cy;
  if (item->nImage >= 0 && m_imageList.GetSafeHandle()) {
    if (checked) {
      CRect frame = img;
      frame.InflateRect(2, 2);
      pDC->Draw3dRect(frame, aux.clr3DShadow, aux.clr3DHilight);
    }
    if (grayed) {
      // ExtractIcon creates a new icon for the disabled look, and the caller has to destroy it;
      // otherwise each repaint of a grayed entry would leak one.
      HICON icon = m_imageList.ExtractIcon(item->nImage);
      ::DrawState(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, img.left, img.top,
                  m_sizeImage.cx, m_sizeImage.cy, DST_ICON | DSS_DISABLED);
      if (icon) ::DestroyIcon(icon);
    } else {
      m_imageList.Draw(pDC, item->nImage, img.TopLeft(), ILD_TRANSPARENT);
    }
  } else if (checked) {
    CRect mark(column.left + 2, rc.top + 1, column.right - 2, rc.bottom - 1);
    ::DrawFrameControl(pDC->m_hDC, &mark, DFC_MENU, (item->fType & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK);
  }

  // Text and accelerator.
  UINT state = item->nID ? ::GetMenuState(item->hMenu, item->nID, MF_BYCOMMAND) : 0;
  pDC->SelectObject(const_cast<CFont*>((state & MFS_DEFAULT) || (lpDIS->itemState & ODS_DEFAULT) ? &aux.fontMenuBold
                                                                                                 : &aux.fontMenu));
  pDC->SetBkMode(TRANSPARENT);
  CString label, accel;
  SplitText(item->strText, label, accel);
  // The 16 pixels left free on the right are the ones OnMeasureItem added, and they hold the
  // submenu arrow.
  CRect text(column.right + 6, rc.top, rc.right - 16, rc.bottom);
  COLORREF clr = grayed ? aux.clrGrayText
                        : (selected && !aux.bXPMode ? aux.clrHighlightText : aux.clrMenuText);
  DrawMenuText(pDC, text, label, clr);
  if (!accel.IsEmpty()) {
    pDC->SetTextColor(clr);
    pDC->DrawText(accel, &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  if (item->hSubMenu) {
    int cx = rc.right - 8, cy = (rc.top + rc.bottom) / 2;
    // Four columns of 7, 5, 3 and 1 pixels form a triangle pointing right.
    for (int i = 0; i < 4; ++i) pDC->FillSolidRect(cx - 3 + i, cy - 3 + i, 1, 7 - 2 * i, clr);
  }
  pDC->RestoreDC(saved);
  return TRUE;
}

LRESULT CXTCoolMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = m_hWnd;
  WNDPROC old = m_pfnOld;
  switch (message) {
    case WM_INITMENUPOPUP: {
      // The hooked window goes first, since applications change, gray or add entries in this
      // message. Converting afterwards records the entries as they will be shown.
      LRESULT r = ::CallWindowProc(old, hwnd, message, wParam, lParam);
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
      return r;
    }
    case WM_UNINITMENUPOPUP:
      OnUninitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
      break;
    case WM_EXITMENULOOP:
      while (!m_items.IsEmpty()) ConvertMenu(static_cast<XT_MENUITEM*>(m_items.GetHead())->hMenu, FALSE);
      break;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
      // A wParam of 0 marks a menu as the sender. Messages for controls and for entries without a
      // record go on to the old procedure.
      if (wParam == 0 && mis && mis->CtlType == ODT_MENU && IsOurItem(mis->itemData)) {
        OnMeasureItem(mis);
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      if (wParam == 0 && dis && dis->CtlType == ODT_MENU && IsOurItem(dis->itemData)) {
        OnDrawItem(dis);
        return TRUE;
      }
      break;
    }
    case WM_MENUCHAR: {
      // Owner-drawn entries answer their mnemonic themselves.
      HMENU menu = reinterpret_cast<HMENU>(lParam);
      char ch = static_cast<char>(LOWORD(wParam));
      for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        auto* item = static_cast<XT_MENUITEM*>(m_items.GetNext(pos));
        if (item->hMenu != menu) continue;
        // Looks at the character after the first '&', ignoring case for a to z: typing 'o' matches
        // "&Open". The first match in the list is executed at once, and without a match the old
        // procedure answers.
        int amp = item->strText.Find('&');
        auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
        if (amp >= 0 && amp + 1 < item->strText.GetLength() && upper(item->strText[amp + 1]) == upper(ch))
          return MAKELRESULT(item->nPos, MNC_EXECUTE);
      }
      break;
    }
  }
  return ::CallWindowProc(old, hwnd, message, wParam, lParam);
}
