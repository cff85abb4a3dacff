// The exchange and group bars: one toggle per entry, laid out left to right as far as they
// fit from the first visible entry, and four scroll buttons at the right end.
#include "basekit/clientfill.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "boardviews/favourites.h"
#include "symbolpick/watchlist.h"
#include "symboltable/symboltable.h"

namespace {

// Shows one row of toggles, for watch-list groups or for exchanges as m_bGroups says, and scrolls
// it by changing the first visible index. LoadEntries fills the labels and texts, BuildToggles
// makes a toggle for each, and LayoutToggles gives a width to those that fit. Labels, texts and
// toggles share one index, which is also the offset of a toggle's command id, so they have to be
// rebuilt together. A click runs through OnToggle and sends the entry's text to the parent, while
// SelectEntry marks an entry without sending anything.
constexpr int kButtonWidth = 16;
constexpr int kBarHeight = 24;
constexpr int kTogglePadding = 12;

}  // namespace

BEGIN_MESSAGE_MAP(CSelectorBar, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_COMMAND(IDC_BAR_FIRST, &CSelectorBar::OnFirst)
  ON_COMMAND(IDC_BAR_PREV, &CSelectorBar::OnPrev)
  ON_COMMAND(IDC_BAR_NEXT, &CSelectorBar::OnNext)
  ON_COMMAND(IDC_BAR_LAST, &CSelectorBar::OnLast)
  ON_COMMAND_EX_RANGE(IDC_BAR_TOGGLE_FIRST, IDC_BAR_TOGGLE_LAST, &CSelectorBar::OnToggle)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CSelectorBar::OnSkinChanged)
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CSelectorBar::OnGroupsChanged)
END_MESSAGE_MAP()

CSelectorBar::CSelectorBar(bool groups) : m_bGroups(groups), m_clrBack(TIV_AFX_DATA::GetData().clrScreenBack) {}

CSelectorBar::~CSelectorBar() { FreeToggles(); }

int CSelectorBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  struct {
    CXTRollOverButton* button;
    UINT id, bitmap;
  } buttons[] = {{&m_btnFirst, IDC_BAR_FIRST, 898}, {&m_btnPrev, IDC_BAR_PREV, 905},
                 {&m_btnNext, IDC_BAR_NEXT, 902}, {&m_btnLast, IDC_BAR_LAST, 901}};
  for (auto& b : buttons) {
    b.button->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, b.id);
    b.button->SetBitmaps(b.bitmap, kButtonWidth, kBarHeight);
    b.button->SetBkColor(m_clrBack);
  }
  // The toggles start with empty rectangles; OnSize gives them their places.
  BuildToggles();
  return 0;
}

// The array owns its toggles through plain pointers. It is emptied at the end, so the destructor
// finds nothing left to free after OnDestroy has run.
void CSelectorBar::FreeToggles() {
  for (INT_PTR i = 0; i < m_toggles.GetSize(); ++i) {
    auto* toggle = static_cast<CPublicToggleButton*>(m_toggles[i]);
    if (toggle->GetSafeHwnd() != nullptr) toggle->DestroyWindow();
    delete toggle;
  }
  m_toggles.RemoveAll();
}

// For groups the label and the text are the same name. For exchanges the label is the name and the
// text is the code, so the parent receives, and SelectEntry compares, the code. A null exchange
// array leaves the bar without entries.
void CSelectorBar::LoadEntries() {
  m_labels.RemoveAll();
  m_texts.RemoveAll();
  if (m_bGroups) {
    CStringList names;
    CUIntArray indexes;
    CInterestCodeMan::GetInterestGroupIdxList(names, indexes, 1);
    for (POSITION p = names.GetHeadPosition(); p != nullptr;) {
      const CString name = names.GetNext(p);
      m_labels.Add(name);
      m_texts.Add(name);
    }
    return;
  }
  const CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
  for (INT_PTR i = 0; exchanges != nullptr && i < exchanges->GetSize(); ++i) {
    const auto* e = static_cast<const EXCHANGE_RECORD*>((*exchanges)[i]);
    m_labels.Add(FieldText(e->szExchangeName, 30, FieldTrim::TrailingSpaces).Trim());
    m_texts.Add(FieldText(e->szExchangeCode, 9, FieldTrim::TrailingSpaces).Trim());
  }
}

void CSelectorBar::BuildToggles() {
  FreeToggles();
  LoadEntries();
  // An old index could point at another entry of the new list. m_strSelected is left alone here.
  m_nSelected = -1;
  for (int i = 0; i < GetEntryCount(); ++i) {
    auto* toggle = new CPublicToggleButton;
    toggle->Create(m_labels[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_BAR_TOGGLE_FIRST + i);
    toggle->SetBackColor(m_clrBack);
    m_toggles.Add(toggle);
  }
  // A list that has shrunk past the scroll position starts over: first visible 5 with 4 entries
  // left becomes 0.
  if (m_nFirstVisible >= GetEntryCount()) m_nFirstVisible = 0;
}

void CSelectorBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RelayoutBar();
}

// Places the buttons from the right edge inwards, hence the reversed order. With a client width of
// 300 they stand at 284, 268, 252 and 236, which leaves m_nSpace at 235 for the toggles. An empty
// client area keeps the former layout.
void CSelectorBar::RelayoutBar() {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  int x = client.right;
  for (CXTRollOverButton* b : {&m_btnLast, &m_btnNext, &m_btnPrev, &m_btnFirst}) {
    x -= kButtonWidth;
    if (b->GetSafeHwnd() != nullptr) b->MoveWindow(x, client.top, kButtonWidth, kBarHeight);
  }
  m_nSpace = x - 1;
  LayoutToggles();
}

// Entries before the first visible one, and those that would pass m_nSpace, get width 0 and so
// vanish without being hidden. With a space of 100, texts of 40, 20 and 60 pixels need 52, 32 and
// 72: the first stands at 0, the second at 53, and the third would end at 158 and gets 0.
void CSelectorBar::LayoutToggles() {
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  int x = 0;
  for (int i = 0; i < GetEntryCount(); ++i) {
    CPublicToggleButton* toggle = GetToggle(i);
    int width = 0;
    if (i >= m_nFirstVisible) {
      width = dc.GetTextExtent(m_labels[i]).cx + kTogglePadding;
      if (x + width > m_nSpace) width = 0;
    }
    if (toggle->GetSafeHwnd() != nullptr) toggle->MoveWindow(width > 0 ? x : 0, 0, width, kBarHeight);
    if (width > 0) x += width + 1;
  }
  // The old font must be back in the device context before dc is released at the end of the
  // method.
  dc.SelectObject(old);
  Invalidate();
}

void CSelectorBar::OnFirst() {
  if (m_nFirstVisible == 0) return;
  m_nFirstVisible = 0;
  LayoutToggles();
}

void CSelectorBar::OnPrev() {
  if (m_nFirstVisible == 0) return;
  --m_nFirstVisible;
  LayoutToggles();
}

void CSelectorBar::OnNext() {
  // With no entries the right side is -1, so this also stops an empty bar from scrolling.
  if (m_nFirstVisible >= GetEntryCount() - 1) return;
  ++m_nFirstVisible;
  LayoutToggles();
}

void CSelectorBar::OnLast() {
  if (GetEntryCount() == 0 || m_nFirstVisible == GetEntryCount() - 1) return;
  m_nFirstVisible = GetEntryCount() - 1;
  LayoutToggles();
}

BOOL CSelectorBar::OnToggle(UINT id) {
  const int i = static_cast<int>(id) - IDC_BAR_TOGGLE_FIRST;
  // FALSE tells MFC that the command was not handled here, so its routing goes on.
  if (i < 0 || i >= GetEntryCount()) return FALSE;
  if (!GetToggle(i)->SelectButton(TRUE)) return FALSE;  // already the chosen one
  if (m_nSelected >= 0 && m_nSelected < GetEntryCount() && m_nSelected != i) GetToggle(m_nSelected)->SelectButton(FALSE);
  m_nSelected = i;
  // A local copy, so the pointer sent to the parent stays valid even if the parent's handler has
  // the entries rebuilt.
  CString text = m_texts[i];
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_BOARD_SELECT_FAVORITE, reinterpret_cast<WPARAM>(&text), 0);
  m_strSelected = text;
  return TRUE;
}

void CSelectorBar::SelectEntry(CString text) {
  text.Trim();
  if (m_nSelected >= 0 && m_nSelected < GetEntryCount()) GetToggle(m_nSelected)->SelectButton(FALSE);
  if (text.IsEmpty()) return;
  for (int i = 0; i < GetEntryCount(); ++i) {
    if (m_texts[i].CompareNoCase(text) != 0) continue;
    GetToggle(i)->SelectButton(TRUE);
    m_strSelected = text;
    m_nSelected = i;
  }
  if (m_nSelected == -1) m_strSelected.Empty();
}

void CSelectorBar::SetBarColor(COLORREF colour) {
  // Kept as well as applied, because BuildToggles colours new toggles from it and the background
  // is filled with it.
  m_clrBack = colour;
  for (CXTRollOverButton* b : {&m_btnFirst, &m_btnPrev, &m_btnNext, &m_btnLast}) {
    b->SetBkColor(colour);
    if (b->GetSafeHwnd() != nullptr) b->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
  for (int i = 0; i < GetEntryCount(); ++i) {
    GetToggle(i)->SetBackColor(colour);
    if (GetToggle(i)->GetSafeHwnd() != nullptr)
      GetToggle(i)->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
  Invalidate();
}

BOOL CSelectorBar::OnEraseBkgnd(CDC* pDC) { return FillClientWithColor(this, pDC, m_clrBack); }

void CSelectorBar::OnDestroy() {
  FreeToggles();
  CWnd::OnDestroy();
}

LRESULT CSelectorBar::OnSkinChanged(WPARAM, LPARAM) {
  if (m_clrBack == 0) return 0;
  m_clrBack = TIV_AFX_DATA::GetData().clrScreenBack;
  Invalidate();
  return 1;
}

LRESULT CSelectorBar::OnGroupsChanged(WPARAM, LPARAM) {
  if (!m_bGroups) return 0;
  // Copied before the rebuild, which resets the selected index; SelectEntry then finds the entry
  // by its text wherever it now stands. If the group is gone, nothing matches, the index stays -1
  // and the remembered text is emptied.
  const CString remembered = m_strSelected;
  BuildToggles();
  RelayoutBar();
  SelectEntry(remembered);
  return 0;
}
