// The option selection pane of the synthetic-profit screen: the option symbol list, the side
// radios and the quantity; every pick in the list becomes one leg of the main window.
#include <algorithm>
#include <cstdlib>

#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/profile.h"
#include "basekit/screenback.h"
#include "basekit/window_messages.h"
#include "optdesk/analysis.h"
#include "optdesk/optioninfo.h"
#include "strategy/ownersection.h"

namespace {

constexpr char kLauncherIni[] = ".\\SysFiles\\User\\launcher.ini";
constexpr UINT kCaptions = 63488;   // 买入|卖出|数量
constexpr UINT kCheckInput = 63489;  // 请确认输入值
constexpr int kArchiveVersion = 1;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Loads the whole resource on each call and picks one part by index, counted from 0.
CString Caption(int nIndex) {
  CString texts;
  texts.LoadString(kCaptions);
  return ConvertStringTable(texts, nIndex);
}

// The width the layout gives a caption: 16 pixels for every two bytes.
int CaptionWidth(const CString& text) { return (text.GetLength() + 1) / 2 * 16; }

}  // namespace

BEGIN_MESSAGE_MAP(COptionSelectLeftWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_OPTINFO_SET_LINKED_FUTURES, &COptionSelectLeftWnd::OnLinkedFutures)
  ON_MESSAGE(WM_OPTINFO_ADD_SYMBOL, &COptionSelectLeftWnd::OnAddSymbol)
END_MESSAGE_MAP()

COptionSelectLeftWnd::COptionSelectLeftWnd() = default;

COptionSelectLeftWnd::~COptionSelectLeftWnd() {
  delete m_pList;
  delete[] m_pColumnIds;
}

// May run before the window exists: the pointer is then only stored, and OnCreate calls this again
// once there is a list to receive the notify target.
void COptionSelectLeftWnd::SetMainWnd(COptionMainWnd* pMain) {
  m_pMain = pMain;
  if (m_pList != nullptr) m_pList->SetNotifyTarget(this);
}

BOOL COptionSelectLeftWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID);
}

// OnCreate passes these five values to the list in this order, so they must be set before the list
// is made. The same goes for the four of SetGridViewOption.
void COptionSelectLeftWnd::SetOptSelViewOption() {
  const int values[5] = {0, 1, 1, 1, 0};
  std::copy(values, values + 5, m_selView);
}

void COptionSelectLeftWnd::SetGridViewOption() {
  const int values[4] = {2, 0, 1, 0};
  std::copy(values, values + 4, m_gridView);
}

// Configures the list before creating its window, then adds the side radios and the quantity
// field. The controls start with empty rectangles and get their places in OnSize.
int COptionSelectLeftWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  SetOptSelViewOption();
  SetGridViewOption();
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pList = new COptionInfoJongmokListWnd;
  m_pList->SetOptionSelectView(m_selView[0], m_selView[1], m_selView[2], m_selView[3], m_selView[4], 1);
  m_pList->SetGridSelectMode(m_gridView[0], m_gridView[1], m_gridView[2], m_gridView[3], 0);
  SetMainWnd(m_pMain);
  if (!m_pList->Create(this, kListId)) {
    // Clearing the pointer matters because the destructor deletes m_pList too.
    delete m_pList;
    m_pList = nullptr;
    return -1;
  }
  m_pList->BringWindowToTop();
  delete[] m_pColumnIds;
  m_pColumnIds = nullptr;
  m_nColumnCount = 0;

  CFont* font = &TIV_AFX_DATA::GetData().fontNormal;
  const CRect none(0, 0, 0, 0);
  // WS_GROUP on the first radio alone puts both into one group, so that checking one by hand
  // clears the other.
  m_radios[0].Create(Caption(0), kChild | WS_GROUP | BS_AUTORADIOBUTTON, none, this, kBuy);
  m_radios[1].Create(Caption(1), kChild | BS_AUTORADIOBUTTON, none, this, kSell);
  m_staticQty.Create(Caption(2), kChild | SS_CENTERIMAGE, none, this, kQtyLabel);
  for (CWnd* control : {static_cast<CWnd*>(&m_radios[0]), static_cast<CWnd*>(&m_radios[1]), static_cast<CWnd*>(&m_staticQty)})
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
  m_editQty.Create(this, none, kQty, 1, -1);
  m_editQty.SetSpin(1, 1, 1000);
  m_editQty.SetFont(font, TRUE);
  m_editQty.SetInitNumEdit(4, 0);
  // The starting state is the first side and a quantity of 1; InitialScreen or Serialize may
  // replace it later.
  CheckSide(0);
  m_editQty.SetWindowTextA("1");
  return 0;
}

// Sets both buttons explicitly, because SetCheck from code does not clear the other radio of a
// group. Any nonzero side selects the second one.
void COptionSelectLeftWnd::CheckSide(int nSide) {
  if (m_radios[0].GetSafeHwnd() == nullptr) return;
  m_radios[0].SetCheck(nSide == 0 ? 1 : 0);
  m_radios[1].SetCheck(nSide != 0 ? 1 : 0);
}

// Lays the list above a single row of controls. Nothing is moved unless the owning screen is found
// and reports a resize mode of 0.
void COptionSelectLeftWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx <= 0 && cy <= 0) return;
  CWnd* frame = AfxGetMainWnd();
  auto* screen = frame != nullptr
                     ? reinterpret_cast<CWnd*>(frame->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)))
                     : nullptr;
  if (screen == nullptr || screen->GetSafeHwnd() == nullptr || screen->SendMessage(WM_TIV_GET_RESIZE_MODE) != 0) return;
  // The lower 28 pixels are kept for the controls: at a height of 300 the list gets 272, and the
  // row runs from 274 to 298. Below 28 the list height stops at zero.
  if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) m_pList->MoveWindow(0, 0, cx, std::max(0, cy - 28));
  if (m_radios[0].GetSafeHwnd() == nullptr) return;
  const int top = cy - 26;
  // d, e and f are running right edges built from the caption widths. With captions of four bytes
  // each, 32 pixels wide, they are 32, 118 and 159, which puts the second radio at 63, the label
  // at 124 and the quantity field at 163.
  const int d = CaptionWidth(Caption(0));
  const int e = d + CaptionWidth(Caption(1)) + 54;
  const int f = e + CaptionWidth(Caption(2)) + 9;
  m_radios[0].MoveWindow(6, top, d + 23, 24);
  m_radios[1].MoveWindow(d + 31, top, e - d - 31, 24);
  m_staticQty.MoveWindow(e + 6, top, f - e - 6, 24);
  m_editQty.MoveWindow(f + 4, top, 50, 24);
}

BOOL COptionSelectLeftWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

// wParam points to a text with three parts, underlying, futures and month; lParam points to the
// exchange and may be zero. The result is that of the main window, so 0 also means that the user
// declined the change.
LRESULT COptionSelectLeftWnd::OnLinkedFutures(WPARAM wParam, LPARAM lParam) {
  if (m_pMain == nullptr || wParam == 0) return 0;
  const CString linked(reinterpret_cast<LPCSTR>(wParam));
  const CString exchange(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
  return m_pMain->SelChangeMonthCombo(exchange, ConvertStringTable(linked, 0), ConvertStringTable(linked, 1),
                                      ConvertStringTable(linked, 2));
}

// Turns a picked code record into one checked leg with the current side and quantity, and asks the
// main window to append it. Returns 1 once the leg has been handed over, 0 when the input or the
// pointers do not allow it.
LRESULT COptionSelectLeftWnd::OnAddSymbol(WPARAM wParam, LPARAM) {
  CString text;
  m_editQty.GetWindowTextA(text);
  // Grouping commas would end the number early for atoi: "1,000" would read as 1 instead of 1000.
  text.Remove(',');
  text.Trim();
  const int qty = std::atoi(text);
  // Accepts 1 to 9999. An empty field, 0 or 10000 adds no leg and shows the message in the status
  // bar.
  if (text.IsEmpty() || qty < 1 || qty > 9999) {
    if (m_pMain != nullptr) {
      CString message;
      message.LoadString(kCheckInput);
      m_pMain->SetStatusBarText(message);
    }
    return 0;
  }
  auto* code = reinterpret_cast<CODE_TABLE*>(wParam);
  if (code == nullptr || m_pMain == nullptr) return 0;
  auto* leg = new OPT_JONGINFO;
  leg->bCheck = 1;
  leg->pCode = code;
  leg->nQty = qty;
  leg->bSide = static_cast<BYTE>(m_radios[1].GetCheck() == 1 ? 1 : 0);
  CPtrArray legs;
  legs.Add(leg);
  m_pMain->AddFromStrategy(&legs, 1);
  // Empties the array only; CPtrArray does not delete what its pointers refer to.
  legs.RemoveAll();
  return 1;
}

// A new screen keeps the defaults from OnCreate; only an existing one restores its saved choice.
void COptionSelectLeftWnd::InitialScreen(int bNew) {
  if (!bNew) LoadLastSetting();
}

void COptionSelectLeftWnd::SetCodeTable(CODE_TABLE* pCode) {
  if (pCode != nullptr && m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) m_pList->GetSelector().SetCodeTable(pCode);
}

CString COptionSelectLeftWnd::SettingsSection() { return optstrategy::OwnerScreenSection(this); }

// Needs the list, radios and quantity field alive, so OnDestroy calls it first. Without an owning
// screen there is no section and nothing is written.
void COptionSelectLeftWnd::SaveLastSetting() {
  const CString section = SettingsSection();
  if (section.IsEmpty()) return;
  CProfile profile(kLauncherIni, section);
  if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) {
    m_pList->SaveSelectState(&profile);
    // The code is fetched along with the other three but not stored; only exchange, underlying and
    // month are kept.
    CString exchange, underlying, code, month;
    m_pList->GetOptionSelectInfo(exchange, underlying, code, month);
    profile.WriteProfileStringA("ExchangeCode", exchange);
    profile.WriteProfileStringA("Underlying", underlying);
    profile.WriteProfileStringA("Month", month);
  }
  profile.WriteProfileInt("radio_select", m_radios[1].GetSafeHwnd() != nullptr ? m_radios[1].GetCheck() : 0);
  CString qty;
  if (m_editQty.GetSafeHwnd() != nullptr) m_editQty.GetWindowTextA(qty);
  profile.WriteProfileStringA("EditCount", qty);
}

void COptionSelectLeftWnd::LoadLastSetting() {
  const CString section = SettingsSection();
  if (section.IsEmpty()) return;
  CProfile profile(kLauncherIni, section);
  if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) {
    // The list restores its own state first, then the saved exchange, underlying and month are
    // applied on top.
    m_pList->LoadSelectState(&profile);
    m_pList->SetOptionSelectInfo(profile.GetProfileStringA("ExchangeCode", ""), profile.GetProfileStringA("Underlying", ""), "",
                                 profile.GetProfileStringA("Month", ""));
  }
  // Reduces any stored number to one of the two sides: 2 gives 0, and -3 gives 1.
  const int side = std::abs(profile.GetProfileIntA("radio_select", 0)) % 2;
  CheckSide(side);
  if (m_editQty.GetSafeHwnd() != nullptr) m_editQty.SetWindowTextA(profile.GetProfileStringA("EditCount", "1"));
}

// The current layout is version, exchange, underlying, month, the list's own data, side and
// quantity. The list's part exists only while its window does, so storing and loading need the
// same state.
void COptionSelectLeftWnd::Serialize(CArchive& ar) {
  const bool listed = m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr;
  if (ar.IsStoring()) {
    ar << kArchiveVersion;
    if (listed) {
      CString exchange, underlying, code, month;
      m_pList->GetOptionSelectInfo(exchange, underlying, code, month);
      ar << exchange << underlying << month;
      m_pList->Serialize(ar);
    }
    CString qty;
    if (m_editQty.GetSafeHwnd() != nullptr) m_editQty.GetWindowTextA(qty);
    ar << (m_radios[1].GetSafeHwnd() != nullptr ? m_radios[1].GetCheck() : 0) << qty;
    return;
  }
  int version = 0;
  ar >> version;
  int side = 0;
  CString qty;
  if (version == 1) {
    if (listed) {
      CString exchange, underlying, month;
      ar >> exchange >> underlying >> month;
      m_pList->SetOptionSelectInfo(exchange, underlying, "", month);
      m_pList->Serialize(ar);
    }
    ar >> side >> qty;
  } else if (version == 0) {
    int ignored = 0, count = 0;
    ar >> ignored >> count;
    // A negative count can only come from damaged data; without this test the loop would skip
    // nothing and the fields after it would be misread.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    // Each old record takes 40 bytes, so a count of 3 moves the stream 120 bytes forward. A short
    // read raises an end-of-file exception.
    char record[31 + 9];
    for (int i = 0; i < count; ++i)
      if (ar.Read(record, sizeof record) != sizeof record) AfxThrowArchiveException(CArchiveException::endOfFile);
    CString a, b;
    ar >> side >> qty >> a >> b;
    // The old layout has the underlying before the exchange, hence the swapped arguments.
    if (listed) m_pList->SetOptionSelectInfo(b, a, "", "");
  } else {
    // A layout written by a later version: its data cannot be read.
    AfxThrowArchiveException(CArchiveException::badSchema);
  }
  CheckSide(std::abs(side) % 2);
  if (m_editQty.GetSafeHwnd() != nullptr) m_editQty.SetWindowTextA(qty);
}

void COptionSelectLeftWnd::OnDestroy() {
  // Must come before the list is destroyed, as the selection is read from it.
  SaveLastSetting();
  DestroyOwnedWindow(m_pList);
  delete[] m_pColumnIds;
  // The destructor deletes this array too, so the pointer is cleared here.
  m_pColumnIds = nullptr;
  CWnd::OnDestroy();
}
