// CQVScriptTab: a tab control whose tabs each show a screen.
#include <cstdlib>

#include "basekit/drawing.h"
#include "controls/subscreens/embedding.h"
#include "formrunner/screen.h"
#include "formrunner/subscreens.h"
#include "screen/objects/scriptarguments.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {D8E5147C-1607-4044-B008-91845E1E5491}
constexpr CLSID kTabClsid = {0xD8E5147C, 0x1607, 0x4044, {0xB0, 0x08, 0x91, 0x84, 0x5E, 0x1E, 0x54, 0x91}};
// {3B7F9E33-73B7-443F-A4BC-C3C383BBAEAD}
constexpr IID kTabDispatch = {0x3B7F9E33, 0x73B7, 0x443F, {0xA4, 0xBC, 0xC3, 0xC3, 0x83, 0xBB, 0xAE, 0xAD}};
// {A8323E6F-0290-4718-8C2B-CFA825C41E58}
constexpr IID kTabEvents = {0xA8323E6F, 0x0290, 0x4718, {0x8C, 0x2B, 0xCF, 0xA8, 0x25, 0xC4, 0x1E, 0x58}};

// Each member row gives a name, a kind, a result type and the argument types. InvokeMember indexes
// its arguments to match these lists, so a changed list needs its case changed too. The event's
// two longs are the new index followed by the old one, as SelectTab fires them.
const AutomationClass kTabClass{
    "QVScriptTab",
    kTabClsid,
    kTabDispatch,
    kTabEvents,
    {
        {"GetCurSel", AutomationMember::kMethod, VT_I4, {}},
        {"SetCurSel", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"SetScreen", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_BSTR}},
        {"GetScreenObject", AutomationMember::kMethod, VT_DISPATCH, {VT_I4}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"ChangeCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"SetTile", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_BSTR}},
    },
    {
        {"OnEventSelChange", VT_EMPTY, {VT_I4, VT_I4}},
    },
};
FORMRUNNER_REGISTER_CLASS(kTabClass);

// The item height of a tab at its design size.
constexpr int kDesignItemHeight = 17;
// Multiplied by the vertical ratio whenever either ratio differs from 1, then truncated: a ratio
// of 1.5 gives 28.
constexpr float kZoomedItemHeight = 19.0f;
// Size mode 9: the tab is being moved by its own zoom; its pages are left alone.
constexpr int kSizeModeMoving = 9;

// A slot can hold an object whose screen has no manager, so a non-null pointer is not enough. Code
// that passes this test calls GetScreenManager() without checking it again.
bool IsLoaded(const CWrappingScreen* pScreen) { return pScreen != nullptr && pScreen->GetScreenManager() != nullptr; }

}  // namespace

// Each tab item is a slot index into m_pages, and a slot owns its CWrappingScreen through a raw
// pointer that ClearSlot deletes. CreateControl sizes the slots, SwitchPage and LoadPage fill them
// on first selection, and m_pCurrentPage is a borrowed pointer to one of them. SwitchPage leaves
// m_nCurrentIndex to its callers, which store the new index after it returns without raising.
IMPLEMENT_DYNAMIC(CQVScriptTab, CTabBaseCtrl)

BEGIN_MESSAGE_MAP(CQVScriptTab, CTabBaseCtrl)
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CQVScriptTab::CQVScriptTab()
    : CScriptControl(kTabClass, this),
      m_nCurrentIndex(-1),
      m_hTabFont(nullptr),
      m_nSizeMode(1),
      m_pDefaultFont(nullptr),
      m_pCurrentPage(nullptr),
      m_nFullWidth(0),
      m_nSelChanging(0) {}

CQVScriptTab::~CQVScriptTab() {
  // DestroyWindow sends WM_DESTROY, whose handler already deletes the pages while the tab window
  // exists.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  // Covers a tab that has no window. After OnDestroy has run, the list is empty and this does
  // nothing.
  DestroyPages();
}

// The cast is unchecked, so the base object must be a CBaseTab. A null base object stays null,
// which the callers test for.
formparts::CBaseTab* CQVScriptTab::TabObject() const { return static_cast<formparts::CBaseTab*>(m_pBaseObject); }

// In this mode all tabs share slot 0, and switching destroys the previous tab's screen. Without a
// tab object the answer is FALSE.
BOOL CQVScriptTab::IsSingleSlot() const { return TabObject() != nullptr && TabObject()->IsItemDestroy(); }

CWrappingScreen* CQVScriptTab::GetPage(int nItem) const {
  // With a single slot the item number is ignored: item 3 still yields m_pages[0]. Otherwise item
  // and slot numbers are the same.
  const int slot = IsSingleSlot() ? 0 : nItem;
  // An index outside the list gives null here, where CheckSlot would raise.
  return slot >= 0 && slot < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(slot)] : nullptr;
}

// Builds a list of the loaded pages, leaving out empty slots and objects without a manager, so the
// callers' loops can use GetScreenManager() directly. The list borrows the pointers and must not
// outlive the slots.
std::vector<CWrappingScreen*> CQVScriptTab::EmbeddedScreens() {
  std::vector<CWrappingScreen*> screens;
  for (CWrappingScreen* page : m_pages)
    if (IsLoaded(page)) screens.push_back(page);
  return screens;
}

// Raises when there is no tab object or the item number is outside 0 to count - 1. Once it
// returns, TabObject() is known to be non-null, which SelectTab relies on.
void CQVScriptTab::CheckItem(int nItem) const {
  if (TabObject() == nullptr || nItem < 0 || nItem >= TabObject()->GetItemCount()) AfxThrowInvalidArgException();
}

// Tests against the slot list, not the item count. The two differ with a single slot, and the list
// is empty before CreateControl succeeds and after OnDestroy.
void CQVScriptTab::CheckSlot(int nSlot) const {
  if (nSlot < 0 || nSlot >= static_cast<int>(m_pages.size())) AfxThrowInvalidArgException();
}

// Deletes the page but keeps the slot, so the other tabs keep their indexes. An index out of range
// is ignored, which lets failure paths call it without a test.
void CQVScriptTab::ClearSlot(int nSlot) {
  if (nSlot < 0 || nSlot >= static_cast<int>(m_pages.size())) return;
  CWrappingScreen*& slot = m_pages[static_cast<size_t>(nSlot)];
  // Drop the borrowed pointer before the delete, or later calls would use a freed page.
  if (slot == m_pCurrentPage) m_pCurrentPage = nullptr;
  delete slot;
  slot = nullptr;
}

void CQVScriptTab::DestroyPages() {
  // Going through ClearSlot resets m_pCurrentPage before its page is deleted.
  for (size_t i = 0; i < m_pages.size(); ++i) ClearSlot(static_cast<int>(i));
  m_pages.clear();
  m_pCurrentPage = nullptr;
}

// ---- CIFControl -----------------------------------------------------------------------------

void CQVScriptTab::CreateControl(CWnd* pParent) {
  formparts::CBaseTab* tab = TabObject();
  if (tab == nullptr || pParent == nullptr) return;
  // WS_CLIPCHILDREN keeps the tab's own painting off the page windows, which are its children.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  switch (tab->GetStyle()) {
    case formparts::kTabLeft:
      style |= TCS_VERTICAL;
      break;
    case formparts::kTabBottom:
      style |= TCS_BOTTOM;
      break;
    case formparts::kTabRight:
      // TCS_RIGHT has the same bit value as TCS_BOTTOM; together with TCS_VERTICAL it puts the
      // tabs on the right.
      style |= TCS_VERTICAL | TCS_RIGHT;
      break;
    default:
      break;
  }
  const CRect rect = tab->GetRect();
  CIFBaseControl::SetControlRect(rect);
  // When creation fails the slot list stays empty, so CheckSlot refuses every index.
  if (!Create(style, rect, pParent, static_cast<UINT>(tab->GetCtrlID()))) return;
  if (tab->GetBorderStyle() != 0) SetBoxDrawMode(1);
  const LONG count = tab->GetItemCount();
  // Slots start as null and no screen is loaded here. Five items give five slots, or one in
  // single-slot mode; a negative count is treated as zero.
  m_pages.assign(IsSingleSlot() ? 1 : static_cast<size_t>(count > 0 ? count : 0), nullptr);
  for (LONG i = 0; i < count; ++i) {
    formparts::_BASE_TAB* item = tab->GetBaseTab(i);
    // A missing item is still inserted, with an empty title, so that tab numbers stay in step with
    // the object's item numbers.
    InsertItem(TCIF_TEXT, static_cast<int>(i), item != nullptr ? item->strTitle.GetString() : "", 0, 0);
  }
  SetMinTabWidth(static_cast<int>(tab->GetItemMinLength()));
}

void CQVScriptTab::SetFaceColor(COLORREF clr) {
  CIFControl::SetFaceColor(clr);
  SetBackColor(clr);
  // Reaches the pages loaded so far. A page loaded later takes its colour from the tab object in
  // LoadPage.
  for (CWrappingScreen* page : EmbeddedScreens()) page->GetScreenManager()->SetBackgroundColor(clr);
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CQVScriptTab::SetBindingFont(CFont* pFont) {
  // A null or empty font changes nothing, so the earlier handle stays in use.
  if (pFont == nullptr || pFont->GetSafeHandle() == nullptr) return;
  // The handle is kept, not a copy of the font, so the GDI font must live as long as the tab and
  // its pages use it. LoadPage sends it to pages loaded later.
  m_hTabFont = static_cast<HFONT>(pFont->GetSafeHandle());
  for (CWrappingScreen* page : EmbeddedScreens())
    page->GetScreenManager()->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hTabFont), TRUE);
  if (GetSafeHwnd() != nullptr) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hTabFont), TRUE);
  CIFBaseControl::SetControlFont(pFont);
}

CFont* CQVScriptTab::GetControlFont() {
  // FromHandle can return a temporary MFC object, so callers should use the result at once and not
  // store it.
  if (m_hTabFont != nullptr) return CFont::FromHandle(m_hTabFont);
  if (GetSafeHwnd() == nullptr) return nullptr;
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CQVScriptTab::SetSizeMode(int nMode) {
  // Kept for pages not loaded yet: LoadPage passes it on unless it is 1. The mode also decides how
  // OnSize treats the pages.
  m_nSizeMode = nMode;
  for (CWrappingScreen* page : EmbeddedScreens()) page->GetScreenManager()->SetSizeMode(nMode);
}

void CQVScriptTab::SetDefaultFont(CFont* pFont) {
  // The pointer is borrowed and LoadPage reads it again for each new page, so the font has to
  // outlive the tab's use of it. Null is stored but not sent to the current page.
  m_pDefaultFont = pFont;
  if (pFont != nullptr && IsLoaded(m_pCurrentPage)) m_pCurrentPage->GetScreenManager()->SetBoldFont(pFont);
}

void CQVScriptTab::Zoom(float fRatioX, float fRatioY) {
  formparts::CBaseTab* tab = TabObject();
  if (tab == nullptr || GetSafeHwnd() == nullptr) return;
  // Hidden while the item height and window size change, then shown without activation, so the
  // intermediate sizes are not displayed.
  ShowWindow(SW_HIDE);
  // Scaling starts from the object's stored rectangle, not from the present window, so rounding
  // does not add up over repeated zooms.
  const CRect rect = tab->GetRect();
  const int left = static_cast<int>(rect.left * fRatioX);
  const int top = static_cast<int>(rect.top * fRatioY);
  SetSizeRate(fRatioX, fRatioY);
  // Must be set before MoveWindow, because OnSize runs inside that call and zooms the pages with
  // these ratios in mode 4.
  m_fRatioX = fRatioX;
  m_fRatioY = fRatioY;
  const int height = fRatioX == 1.0f && fRatioY == 1.0f ? kDesignItemHeight : static_cast<int>(kZoomedItemHeight * fRatioY);
  SetItemSize(CSize(0, height));
  CScreenManager* container = ContainingManager();
  if (m_nFullWidth != 0 && container != nullptr) {
    const CSize design = container->GetDesignSize();
    // The first move uses the scaled design size and lets OnSize fit the pages to it. With a
    // design width of 800, a ratio of 1.5 and a left edge of 15, the width is 1200 - 15 = 1185.
    MoveWindow(left, top, static_cast<int>(design.cx * fRatioX) - left, static_cast<int>(design.cy * fRatioY) - top, TRUE);
    const CRect now = container->GetRect();
    // The second move stretches the tab to the container's actual edges. OnSize returns early in
    // this mode, so the pages keep the size from the first move.
    m_nSizeMode = kSizeModeMoving;
    MoveWindow(left, top, now.right - left, now.bottom - top, TRUE);
    // From here on a resize makes OnSize zoom the pages by the stored ratios instead of moving
    // them to the new area.
    m_nSizeMode = 4;
  } else {
    MoveWindow(left, top, static_cast<int>(rect.Width() * fRatioX), static_cast<int>(rect.Height() * fRatioY), TRUE);
  }
  ShowWindow(SW_SHOWNA);
}

void CQVScriptTab::MoveControl(int nLeft, int nTop, int nRight, int nBottom) {
  CScreenManager* container = ContainingManager();
  // In this mode the passed right and bottom edges are replaced, while left and top are used as
  // given.
  if (m_nFullWidth != 0 && container != nullptr && m_pBaseObject != nullptr) {
    const CRect now = container->GetRect();
    const CRect design = container->GetDefRect();
    // A design size of zero falls back to a ratio of 1 to avoid dividing by zero.
    const float rx = design.Width() != 0 ? static_cast<float>(now.Width()) / design.Width() : 1.0f;
    const float ry = design.Height() != 0 ? static_cast<float>(now.Height()) / design.Height() : 1.0f;
    const CRect object = m_pBaseObject->GetRect();
    // Keeps the object's distance from the container's right edge, scaled. With a design width of
    // 1000, an object ending at 980 and a container now 1500 wide, the gap of 20 becomes 30 and
    // the right edge 1470.
    nRight = now.right - static_cast<int>((design.right - object.right) * rx);
    nBottom = now.bottom - static_cast<int>((design.bottom - object.bottom) * ry);
  }
  if (GetSafeHwnd() != nullptr) MoveWindow(nLeft, nTop, nRight - nLeft, nBottom - nTop, TRUE);
}

void CQVScriptTab::OnNotifyMsg(int nCode, int nParam) {
  try {
    // Code 0 loads the selected page without starting it; code 1 later calls InitScreen on the
    // loaded pages. Loading comes first because code 1 does nothing while there is no current
    // page.
    if (nCode == 0) {
      CScreenManager* container = ContainingManager();
      CWrappingScreen* facade = container != nullptr ? container->GetWrappingScreen() : nullptr;
      const long active = facade != nullptr ? facade->GetActiveScreen() : 0;
      if (active > 0 && TabObject() != nullptr) {
        for (LONG i = 0; i < TabObject()->GetItemCount(); ++i) {
          // Screen names are compared as numbers, so "0120" matches 120. A name without leading
          // digits reads as 0, which the test for active > 0 excludes.
          if (std::atol(TabObject()->GetBaseTab(i)->strScreen) == active) {
            SetCurSel(static_cast<int>(i));
            break;
          }
        }
      }
      const int selected = CTabCtrl::GetCurSel();
      // With no tab selected the index is -1 and this raises, so m_nCurrentIndex keeps its earlier
      // value.
      SwitchPage(m_nCurrentIndex, selected, TRUE);
      m_nCurrentIndex = selected;
    } else if (nCode == 1 && m_pCurrentPage != nullptr) {
      for (CWrappingScreen* page : EmbeddedScreens()) page->InitScreen(nParam);
    }
  } catch (CInvalidArgException* error) {
    // MFC exceptions caught by pointer have to be released with Delete().
    error->Delete();
    formrunner::LogRefusedIndex("tab start", CTabCtrl::GetCurSel());
  }
  // Runs after the switch because LoadPage is what sets m_nFullWidth from the container.
  if ((nCode == 0 || nCode == 1) && m_nFullWidth != 0 && m_pBaseObject != nullptr) {
    const CRect rect = m_pBaseObject->GetRect();
    MoveControl(rect.left, rect.top, rect.right, rect.bottom);
  }
}

// ---- Pages ----------------------------------------------------------------------------------

CRect CQVScriptTab::PageArea(CRect rect) const {
  // Returns what is left of the given rectangle after the border and the tab strip. Item
  // rectangles are in client coordinates, so the rectangle passed in must start at 0,0.
  formparts::CBaseTab* tab = TabObject();
  if (tab != nullptr && tab->GetBorderStyle() != 0) rect.DeflateRect(1, 1);
  CRect item;
  // Item 0 marks the edge of the strip. Without a window or an item there is no strip to subtract,
  // and the border-adjusted rectangle is returned.
  if (GetSafeHwnd() == nullptr || !GetItemRect(0, &item)) return rect;
  switch (tab != nullptr ? tab->GetStyle() : formparts::kTabTop) {
    case formparts::kTabBottom:
      rect.bottom = item.top - 1;
      break;
    case formparts::kTabLeft:
      rect.left = item.right + 1;
      break;
    case formparts::kTabRight:
      rect.right = item.left;
      break;
    default:
      // Tabs on top: an item ending at 19 makes the page start at 20.
      rect.top = item.bottom + 1;
      break;
  }
  return rect;
}

// Loads the item's screen into an existing page object, fits it and makes it current. FALSE means
// nothing was loaded, an empty screen name included; the slot is then the caller's to clear.
BOOL CQVScriptTab::LoadPage(CWrappingScreen* pScreen, int nItem, BOOL bSkipStart) {
  formparts::CBaseTab* tab = TabObject();
  CScreenManager* container = ContainingManager();
  formparts::_BASE_TAB* item = tab != nullptr ? tab->GetBaseTab(nItem) : nullptr;
  if (pScreen == nullptr || item == nullptr || container == nullptr || item->strScreen.IsEmpty()) return FALSE;
  const CString path = CWrappingScreen::GetScreenPath(item->strScreen);
  // The screen is first loaded at the unzoomed size, moved to the origin as PageArea expects.
  // Zooming follows once the manager exists.
  CRect design = tab->GetRect();
  design.MoveToXY(0, 0);
  const CRect area = PageArea(design);
  m_nFullWidth = container->GetOPTTab();
  if (!pScreen->LoadScreen(path, area, this, container->GetIFBaseForm(), formrunner::kTabPageFirstID + nItem, -1))
    return FALSE;
  CScreenManager* manager = pScreen->GetScreenManager();
  if (m_pDefaultFont != nullptr) manager->SetBoldFont(m_pDefaultFont);
  manager->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hTabFont), TRUE);
  // In mode 1 the page keeps the size it was loaded with.
  if (m_nSizeMode != 1) {
    // A page loaded during a tab change by OnSelChange gets mode 8 in place of 2; other modes pass
    // through unchanged.
    manager->SetSizeMode(m_nSelChanging != 0 && m_nSizeMode == 2 ? 8 : m_nSizeMode);
    pScreen->ZoomScreen(area.left, area.top, m_fRatioX, m_fRatioY);
    // Here the page is also placed in the tab's present client area, which can differ from the
    // scaled design area.
    if (m_nSizeMode == 2 && m_nFullWidth == 0) {
      CRect client;
      GetClientRect(&client);
      const CRect now = PageArea(client);
      pScreen->MoveScreen(now.left, now.top, now.Width(), now.Height());
    }
  }
  manager->SetBackgroundColor(tab->GetFaceColor());
  // Set before InitScreen, so a call that comes back to the tab while the page starts finds the
  // new page as current.
  m_pCurrentPage = pScreen;
  if (!bSkipStart) pScreen->InitScreen(0);
  return TRUE;
}

void CQVScriptTab::SwitchPage(int nOld, int nNew, BOOL bSkipStart) {
  // Checked before anything is hidden or destroyed, so a bad index leaves the old page in place.
  CheckItem(nNew);
  if (IsSingleSlot()) {
    CheckSlot(0);
    CWrappingScreen*& slot = m_pages[0];
    // The page object is reused for the next screen; the previous screen and its state are gone
    // once it is destroyed.
    if (slot != nullptr) slot->DestroyScreen();
    else slot = new CWrappingScreen(1);
    if (!LoadPage(slot, nNew, bSkipStart)) ClearSlot(0);
    return;
  }
  if (nOld >= 0 && nOld < static_cast<int>(m_pages.size()) && IsLoaded(m_pages[static_cast<size_t>(nOld)]))
    m_pages[static_cast<size_t>(nOld)]->ShowScreen(FALSE);
  CheckSlot(nNew);
  CWrappingScreen*& slot = m_pages[static_cast<size_t>(nNew)];
  // A page loaded earlier is just shown again: it keeps its contents and InitScreen is not
  // repeated.
  if (IsLoaded(slot)) {
    slot->ShowScreen(TRUE);
    m_pCurrentPage = slot;
    return;
  }
  if (slot == nullptr) slot = new CWrappingScreen(1);
  if (!LoadPage(slot, nNew, bSkipStart)) {
    ClearSlot(nNew);
    // ClearSlot resets the pointer if it meant the failed page. Here it can still mean the old
    // page, which is now hidden.
    m_pCurrentPage = nullptr;
  }
}

void CQVScriptTab::OnSelChange() {
  ShowWindow(SW_HIDE);
  // Read by LoadPage when it picks the size mode, and reset by OnSize.
  m_nSelChanging = 1;
  const int selected = CTabCtrl::GetCurSel();
  if (selected == m_nCurrentIndex) {
    ShowWindow(SW_SHOWNA);
    return;
  }
  SelectTab(selected);
  ShowWindow(SW_SHOWNA);
}

void CQVScriptTab::SelectTab(int nItem) {
  CScreenManager* container = ContainingManager();
  if (container == nullptr) return;
  // Lives until the method returns, so it spans both the page switch and the event handler.
  CScreenManager::CEntry entry(container);
  const int old = m_nCurrentIndex;
  try {
    CheckItem(nItem);
    // The host form is told about a change when the container is not itself a sub-screen; nested
    // tabs skip this.
    if (!container->IsSubScreen()) {
      if (_IFBaseForm* host = container->GetIFBaseForm()) {
        formparts::_BASE_TAB* item = TabObject()->GetBaseTab(nItem);
        host->OnSetBaseFormChangeMainTab(item->strScreen, item->strTitle);
      }
    }
    // On a refused index the handler returns with no event fired and m_nCurrentIndex unchanged. A
    // page that fails to load does not raise, so the event still follows.
    SwitchPage(old, nItem, FALSE);
  } catch (CInvalidArgException* error) {
    error->Delete();
    formrunner::LogRefusedIndex("tab selection", nItem);
    return;
  }
  // Fired after the new page is in place but before m_nCurrentIndex is updated.
  FireKeyedEvent(eventSelChange, {Long(nItem), Long(old)});
  m_nCurrentIndex = nItem;
}

void CQVScriptTab::SetScreen(int nItem, const CString& strName) {
  formparts::CBaseTab* tab = TabObject();
  if (tab == nullptr) return;
  formparts::_BASE_TAB* item = tab->GetBaseTab(nItem);  // a negative index raises
  if (item == nullptr) return;
  item->strScreen = strName;
  // For a tab that is not selected, the new name is just recorded in the item, where LoadPage
  // reads it.
  if (GetSafeHwnd() == nullptr || nItem != CTabCtrl::GetCurSel()) return;
  const int slot = IsSingleSlot() ? 0 : nItem;
  CheckSlot(slot);
  CWrappingScreen* page = m_pages[static_cast<size_t>(slot)];
  if (page == nullptr) return;  // loaded when the tab is selected again
  page->DestroyScreen();
  // An empty name makes LoadPage return FALSE, so setting "" on the selected tab removes its page.
  if (!LoadPage(page, nItem, FALSE)) {
    ClearSlot(slot);
    m_pCurrentPage = nullptr;
  }
}

// Returns null for a slot whose page is not loaded, and raises for an index outside the slots.
// With a single slot any index gives the one page.
IDispatch* CQVScriptTab::GetScreenObject(int nItem) {
  const int slot = IsSingleSlot() ? 0 : nItem;
  CheckSlot(slot);
  CWrappingScreen* page = m_pages[static_cast<size_t>(slot)];
  return IsLoaded(page) ? page->GetScreenDispatch() : nullptr;
}

void CQVScriptTab::SetTile(int nItem, const CString& strText) {
  formparts::CBaseTab* tab = TabObject();
  if (tab == nullptr || nItem < 0 || nItem >= tab->GetItemCount()) return;
  formparts::_BASE_TAB* item = tab->GetBaseTab(nItem);
  if (item == nullptr) return;
  // The title is stored in the object first, so CreateControl uses it if the window does not exist
  // yet.
  item->strTitle = strText;
  if (GetSafeHwnd() == nullptr) return;
  // TCITEM takes a non-const pointer, so the text is passed from a local copy's buffer.
  CString text = strText;
  TCITEM tcItem{};
  tcItem.mask = TCIF_TEXT;
  tcItem.pszText = text.GetBuffer();
  SetItem(nItem, &tcItem);
  text.ReleaseBuffer();
  Invalidate();
}

// ---- Saved state ----------------------------------------------------------------------------

void CQVScriptTab::SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) {
  // Without a loaded current page nothing is written, not even the selected index. Otherwise the
  // index is the element's value and the page's data goes beneath it, where LoadValue looks for
  // both.
  if (!IsLoaded(m_pCurrentPage) || GetSafeHwnd() == nullptr) return;
  IXMLDOMElementPtr element = formrunner::AppendSavedElement(pDocument, pParent, m_pBaseObject,
                                                             _variant_t(static_cast<long>(CTabCtrl::GetCurSel())));
  if (element != nullptr) formrunner::SaveEmbeddedScreen(m_pCurrentPage, pDocument, element);
}

void CQVScriptTab::LoadValue(IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = formrunner::FindSavedElement(pParent, m_pBaseObject);
  if (element == nullptr || GetSafeHwnd() == nullptr) return;
  _variant_t value = element->getAttribute(_bstr_t("value"));
  // A missing or non-numeric value leaves -1, which CheckItem refuses; a stored "2" converts to 2.
  long selected = -1;
  if (value.vt != VT_NULL && SUCCEEDED(::VariantChangeType(&value, &value, 0, VT_I4))) selected = value.lVal;
  // A saved index that names no tab restores nothing of the tab.
  try {
    CheckItem(static_cast<int>(selected));
    SetCurSel(static_cast<int>(selected));
    SwitchPage(m_nCurrentIndex, static_cast<int>(selected), TRUE);
  } catch (CInvalidArgException* error) {
    error->Delete();
    formrunner::LogRefusedIndex("saved tab", static_cast<int>(selected));
    return;
  }
  m_nCurrentIndex = static_cast<int>(selected);
  // The saved data can be filled in only once SwitchPage has loaded the page that receives it.
  if (IsLoaded(m_pCurrentPage)) m_pCurrentPage->GetScreenManager()->LoadScreenData(element);
}

// ---- Window messages ------------------------------------------------------------------------

void CQVScriptTab::OnSize(UINT nType, int cx, int cy) {
  CTabBaseCtrl::OnSize(nType, cx, cy);
  if (m_nSizeMode == kSizeModeMoving) return;
  CRect client;
  GetClientRect(&client);
  const CRect area = PageArea(client);
  // Hidden pages are resized too, because SwitchPage shows a loaded page without fitting it again.
  for (CWrappingScreen* page : EmbeddedScreens()) {
    if (m_nSizeMode == 4) page->ZoomScreen(area.left, area.top, m_fRatioX, m_fRatioY);
    else page->MoveScreen(area.left, area.top, area.Width(), area.Height());
  }
  m_nSelChanging = 0;
}

void CQVScriptTab::OnSetFocus(CWnd* pOldWnd) {
  CTabBaseCtrl::OnSetFocus(pOldWnd);
  try {
    const int selected = CTabCtrl::GetCurSel();
    // With no tab selected this raises and the focus stays on the tab. A single slot needs no
    // check, since GetPage ignores the item number.
    if (!IsSingleSlot()) CheckSlot(selected);
    CWrappingScreen* page = GetPage(selected);
    if (IsLoaded(page)) page->GetScreenManager()->SetFocus();
  } catch (CInvalidArgException* error) {
    error->Delete();
    formrunner::LogRefusedIndex("tab focus", CTabCtrl::GetCurSel());
  }
}

void CQVScriptTab::OnDestroy() {
  // WM_DESTROY reaches a parent before its children are destroyed, so the pages are deleted while
  // their windows still exist.
  DestroyPages();
  CTabBaseCtrl::OnDestroy();
}

// ---- Drawing of tabs on the left and right ----------------------------------------------------

void CQVScriptTab::DrawStyleLeft(CDC* pDC, CRect rc) { DrawVertical(pDC, rc, false); }

void CQVScriptTab::DrawStyleRight(CDC* pDC, CRect rc) { DrawVertical(pDC, rc, true); }

void CQVScriptTab::DrawVertical(CDC* pDC, CRect rc, bool bRight) {
  const int count = GetItemCount();
  const int selected = CTabCtrl::GetCurSel();
  CFont* font = CTabBaseCtrl::GetControlFont();
  // Filled from the base class's font, or from the stock GUI font when there is none, then turned.
  // Angles are in tenths of a degree: 900 is 90 degrees.
  LOGFONT description{};
  if (font == nullptr || font->GetLogFont(&description) == 0)
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
  // Text reads upwards on the left, downwards on the right.
  description.lfEscapement = description.lfOrientation = bRight ? 2700 : 900;
  CFont turned;
  turned.CreateFontIndirect(&description);
  CFont* old = pDC->SelectObject(&turned);
  CRect strip(rc);
  for (int i = 0; i < count; ++i) {
    CRect item;
    GetItemRect(i, &item);
    if (i == 0) strip = item;
    // Grows to cover all items; its inner edge later becomes the side of the body box.
    strip.UnionRect(strip, item);
    const bool isSelected = i == selected;
    int colours = 3;
    static COLORREF plain[3] = {RGB(248, 248, 248), RGB(201, 203, 206), RGB(199, 202, 208)};
    COLORREF* fill = isSelected ? GetSelectColorGradient(colours) : plain;
    CRect face(item);
    face.DeflateRect(1, 1);
    if (face.Width() > 0 && face.Height() > 0) DrawGradientRectN(pDC, face, colours, fill);
    pDC->Draw3dRect(&item, RGB(150, 155, 166), RGB(150, 155, 166));
    char text[260] = {};
    TCITEM tcItem{};
    tcItem.mask = TCIF_TEXT;
    tcItem.pszText = text;
    tcItem.cchTextMax = sizeof text;
    GetItem(i, &tcItem);
    // Titles are cut to 259 characters, and the last byte is forced to zero so the text ends
    // inside the buffer.
    text[sizeof text - 1] = 0;
    const CSize extent = pDC->GetTextExtent(text);
    pDC->SetTextColor(isSelected ? RGB(255, 255, 255) : RGB(57, 59, 62));
    // The extent is measured as if unturned, so cx runs down the tab and cy across it. For a 60 by
    // 12 text centred at (10, 50), the right side starts at (16, 20) and runs down to 80; the left
    // starts at (4, 80) and runs up to 20.
    const CPoint centre = item.CenterPoint();
    if (bRight) pDC->TextOut(centre.x + extent.cy / 2, centre.y - extent.cx / 2, text);
    else pDC->TextOut(centre.x - extent.cy / 2, centre.y + extent.cx / 2, text);
  }
  // The turned font must be out of the device context before its destructor deletes it.
  pDC->SelectObject(old);
  if (count > 0) {
    DrawBodyBox(pDC, bRight ? CRect(rc.left, rc.top, strip.left, rc.bottom) : CRect(strip.right, rc.top, rc.right, rc.bottom));
  }
}

// ---- Members --------------------------------------------------------------------------------

HRESULT CQVScriptTab::InvokeMember(DISPID id, WORD, std::vector<VARIANT>& args, VARIANT* result) {
  try {
    switch (id) {
      case memberGetCurSel:
        PutLong(result, GetSafeHwnd() != nullptr ? CTabCtrl::GetCurSel() : -1);
        return S_OK;
      case memberSetCurSel:
        // SetCurFocus makes a standard tab control send its selection notifications, which setting
        // the selection directly does not.
        if (GetSafeHwnd() != nullptr) SetCurFocus(static_cast<int>(ArgLong(args[0])));
        return S_OK;
      case memberSetScreen:
        SetScreen(static_cast<int>(ArgLong(args[0])), ArgText(args[1]));
        return S_OK;
      case memberGetScreenObject:
        formrunner::CScriptArgs::SetObject(result, GetScreenObject(static_cast<int>(ArgLong(args[0]))));
        return S_OK;
      case memberShowWindow:
        ShowControl(this, ArgLong(args[0]));
        return S_OK;
      case memberSetFocus:
        if (GetSafeHwnd() != nullptr) SetFocus();
        return S_OK;
      case memberChangeCode:
        formrunner::ChangeScreenCode(m_pCurrentPage, ArgText(args[0]));
        return S_OK;
      case memberSetTile:
        SetTile(static_cast<int>(ArgLong(args[0])), ArgText(args[1]));
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  } catch (CInvalidArgException* error) {
    // An index that is no tab item or page slot ends the member with a script error.
    error->Delete();
    return E_INVALIDARG;
  }
}
