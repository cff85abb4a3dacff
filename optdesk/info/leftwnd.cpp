// The left window of an option information screen: the option symbol list or the linking
// code list beside the chart pane, and the screen's chosen symbols kept from run to run.
#include <cstring>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/profile.h"
#include "basekit/screenback.h"
#include "dock.h"
#include "info/boardsteps.h"
#include "optdesk/optioninfo.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT kListId = 1011;
constexpr UINT kLinkingId = 1012;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Version 0 ends after the symbols, version 1 adds the child window's state, and version 2 stores
// the codes with their lengths instead of in fixed fields.
constexpr int kArchiveVersion = 2;
// Widths of the fields in the settings file and in archives before version 2, where one symbol
// takes 31 + 9 = 40 bytes. Changing them would make those archives unreadable.
constexpr int kCodeField = 31, kExchangeField = 9;
const char kSettingsFile[] = ".\\SysFiles\\User\\launcher.ini";

using optinfo::Trimmed;

using optinfo::Padded;

using optinfo::ReadInt;
using optinfo::ReadString;
using optinfo::WriteInt;

// Writes the length and then the characters without a terminator; an empty string is just a 0.
// Serialize reads it back with ReadString.
void WriteString(CArchive& ar, const CString& s) {
  WriteInt(ar, s.GetLength());
  if (s.GetLength() > 0) ar.Write(static_cast<LPCSTR>(s), static_cast<UINT>(s.GetLength()));
}

CScreenBase* OwnerScreen(CWnd* wnd) {
  // Without a live main window there is nobody to ask, and null is returned.
  CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_pMainWnd == nullptr || app->m_pMainWnd->GetSafeHwnd() == nullptr) return nullptr;
  return reinterpret_cast<CScreenBase*>(
      app->m_pMainWnd->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(wnd)));
}

}  // namespace

IMPLEMENT_DYNAMIC(COptionInfoLeftWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionInfoLeftWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_OPTINFO_GET_SYMBOL_COLOR, &COptionInfoLeftWnd::OnGetSymbolColor)
  ON_MESSAGE(WM_QV_SYMBOL_CHOSEN, &COptionInfoLeftWnd::OnPassSymbol)
END_MESSAGE_MAP()

COptionInfoLeftWnd::COptionInfoLeftWnd() = default;

COptionInfoLeftWnd::~COptionInfoLeftWnd() {
  // Covers a window that was never created or whose creation failed. OnDestroy sets both pointers
  // to null, so nothing is deleted twice.
  delete m_pList;
  delete m_pLinking;
}

void COptionInfoLeftWnd::InitOptionSelectView() {
  const int view[5] = {0, 1, 1, 1, 0};
  std::memcpy(m_nView, view, sizeof m_nView);
}

void COptionInfoLeftWnd::InitGridSelectMode() {
  const int grid[5] = {2, 0, 1, 0, 1};
  std::memcpy(m_nGridMode, grid, sizeof m_nGridMode);
}

void COptionInfoLeftWnd::SetRightWnd(COptionInfoRightWnd* pRight) {
  m_pRight = pRight;
  // Works before and after creation: an earlier call is remembered in m_pRight, which OnCreate
  // hands to the list.
  if (m_pList != nullptr) m_pList->SetNotifyTarget(pRight);
}

CString COptionInfoLeftWnd::Section() const {
  CScreenBase* screen = OwnerScreen(const_cast<COptionInfoLeftWnd*>(this));
  CString s;
  // The screen number in four digits names the section, so screen 212 uses "0212". With no owner
  // screen the name is empty, and saving and loading do nothing.
  if (screen != nullptr) s.Format("%04d", static_cast<int>(screen->m_nScreenID));
  return s;
}

int COptionInfoLeftWnd::OnCreate(LPCREATESTRUCT lpcs) {
  // Both must run before the list is built, which takes its view and grid settings from these
  // arrays. If a step below returns -1, the child object already allocated is still freed by
  // OnDestroy or the destructor.
  InitOptionSelectView();
  InitGridSelectMode();
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CWnd* child = nullptr;
  if (m_nMode == 1) {
    m_pLinking = new COptionInfoLinkingCodeListWnd;
    m_pLinking->SetMode(1, 0, 0);
    if (!m_pLinking->Create(nullptr, "", kChildStyle, CRect(0, 0, 0, 0), this, kLinkingId)) return -1;
    child = m_pLinking;
  } else if (m_nMode == 0) {
    m_pList = new COptionInfoJongmokListWnd;
    m_pList->SetOptionSelectView(m_nView[0], m_nView[1], m_nView[2], m_nView[3], m_nView[4], 0);
    m_pList->SetGridSelectMode(m_nGridMode[0], m_nGridMode[1], m_nGridMode[2], m_nGridMode[3], m_nGridMode[4]);
    m_pList->SetNotifyTarget(m_pRight);
    if (!m_pList->Create(this, kListId)) return -1;
    child = m_pList;
  } else {
    return -1;
  }
  child->BringWindowToTop();
  return 0;
}

void COptionInfoLeftWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx <= 0 && cy <= 0) return;
  CWnd* own = m_nMode == 1 ? static_cast<CWnd*>(m_pLinking) : static_cast<CWnd*>(m_pList);
  if (own != nullptr && own->GetSafeHwnd() != nullptr) own->MoveWindow(0, 0, cx, cy);
  // The mode's other window goes.
  if (m_nMode == 1)
    DestroyOwnedWindow(m_pList);
  else
    DestroyOwnedWindow(m_pLinking);
}

BOOL COptionInfoLeftWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void COptionInfoLeftWnd::OnDestroy() {
  // Comes first because the selection is read from the child windows, which are gone after the
  // loop.
  SaveLastCodes();
  for (CWnd** child : {reinterpret_cast<CWnd**>(&m_pList), reinterpret_cast<CWnd**>(&m_pLinking)}) {
    if (*child == nullptr) continue;
    // The window is destroyed while its object is still whole, so the derived class can still
    // handle its closing messages.
    if ((*child)->GetSafeHwnd() != nullptr) (*child)->DestroyWindow();
  }
  delete m_pList;
  m_pList = nullptr;
  delete m_pLinking;
  m_pLinking = nullptr;
  CWnd::OnDestroy();
}

// ---- Saved symbols --------------------------------------------------------------------------

void COptionInfoLeftWnd::SaveLastCodes() {
  // Emptied before any early return, so that Serialize, which counts on this array, never writes
  // an outdated selection.
  m_arrSaved.RemoveAll();
  const CString section = Section();
  if (section.IsEmpty()) return;
  CProfile profile(kSettingsFile, section);
  if (m_nMode == 1 && GetLinkingWnd() != nullptr) {
    m_pLinking->GetSelectCodeAry(&m_arrSaved);
    m_pLinking->SaveLastInfo(&profile);
  } else if (m_nMode == 0 && GetListWnd() != nullptr) {
    m_pList->CopySelectedCodes(&m_arrSaved);
    m_pList->SaveSelectState(&profile);
  } else {
    return;
  }
  // LoadLastCodes reads only this many keys, so higher numbers left from a longer selection are
  // ignored.
  profile.WriteProfileInt("Count", static_cast<int>(m_arrSaved.GetSize()));
  for (INT_PTR i = 0; i < m_arrSaved.GetSize(); ++i) {
    const auto* p = static_cast<const CODE_TABLE*>(m_arrSaved[i]);
    if (p == nullptr) continue;
    CString code, exchange;
    code.Format("Code_%03d", static_cast<int>(i));
    exchange.Format("Exchange_%03d", static_cast<int>(i));
    profile.WriteProfileStringA(code, Padded(p->szCode, kCodeField));
    profile.WriteProfileStringA(exchange, Padded(p->szExchangeId, kExchangeField));
  }
}

void COptionInfoLeftWnd::LoadLastCodes() {
  m_arrSaved.RemoveAll();
  const CString section = Section();
  if (section.IsEmpty()) return;
  CProfile profile(kSettingsFile, section);
  if (m_nMode == 0 && GetListWnd() != nullptr) m_pList->LoadSelectState(&profile);
  if (m_nMode == 1 && GetLinkingWnd() != nullptr) m_pLinking->LoadLastInfo(&profile);
  const int count = profile.GetProfileIntA("Count", 0);
  // The limit matches the three digits of the keys, 000 to 999, and bounds the loop if the stored
  // count is damaged.
  for (int i = 0; i < count && i < 1000; ++i) {
    CString codeKey, exchangeKey;
    codeKey.Format("Code_%03d", i);
    exchangeKey.Format("Exchange_%03d", i);
    CString code = profile.GetProfileStringA(codeKey, "");
    CString exchange = profile.GetProfileStringA(exchangeKey, "");
    code.Trim();
    exchange.Trim();
    if (code.IsEmpty()) continue;
    // Inserting at the front reverses the order: A, B, C come back as C, B, A. Symbols no longer
    // in the code table are dropped.
    if (CODE_TABLE* p = CCodeTableMan::GetCodeRecord(code, exchange)) m_arrSaved.InsertAt(0, p);
  }
}

void COptionInfoLeftWnd::RestoreSelection(int fromLayout) {
  // From a layout, Serialize has already filled m_arrSaved; loading here would replace it with the
  // symbols of the settings file.
  if (fromLayout == 0) LoadLastCodes();
  if (m_nMode == 0 && GetListWnd() != nullptr) {
    m_pList->SetSelectCodes(&m_arrSaved);
    m_arrSaved.RemoveAll();
  } else if (m_nMode == 1 && GetLinkingWnd() != nullptr) {
    // In this mode m_arrSaved is kept, because OnPassSymbol needs it to know which symbol is
    // shown. If the first attempt returns 0, the last state is loaded and the selection tried once
    // more.
    if (m_pLinking->SetSelectCode(&m_arrSaved) == 0 && fromLayout == 0) {
      m_pLinking->InitLoadLastInfo();
      m_pLinking->SetSelectCode(&m_arrSaved);
    }
  }
}

// A symbol chosen in the linking code list replaces the one shown.
LRESULT COptionInfoLeftWnd::OnPassSymbol(WPARAM wParam, LPARAM lParam) {
  if (m_pRight == nullptr || m_pRight->GetSafeHwnd() == nullptr) return 1;
  if (m_arrSaved.GetSize() > 0) {
    // The old symbol is removed before the new one is added, so the pane does not hold both. A
    // wParam of 0 only clears the pane.
    m_pRight->SendMessage(WM_OPTINFO_REMOVE_SYMBOL, reinterpret_cast<WPARAM>(m_arrSaved[0]), lParam);
    m_arrSaved.RemoveAll();
  }
  if (wParam != 0) {
    m_arrSaved.Add(reinterpret_cast<void*>(wParam));
    m_pRight->SendMessage(WM_OPTINFO_ADD_SYMBOL, wParam, lParam);
  }
  return 1;
}

LRESULT COptionInfoLeftWnd::OnGetSymbolColor(WPARAM wParam, LPARAM) {
  // In linking code list mode there is no list to take a colour from, and the answer is 0.
  if (GetListWnd() == nullptr) return 0;
  return static_cast<LRESULT>(m_pList->GetSymbolRowColor(reinterpret_cast<CODE_TABLE*>(wParam)));
}

void COptionInfoLeftWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteInt(ar, kArchiveVersion);
    WriteInt(ar, m_nMode);
    // Refreshes m_arrSaved from the child window before it is counted, and also writes the
    // settings file.
    SaveLastCodes();
    WriteInt(ar, static_cast<int32_t>(m_arrSaved.GetSize()));
    for (INT_PTR i = 0; i < m_arrSaved.GetSize(); ++i) {
      const auto* p = static_cast<const CODE_TABLE*>(m_arrSaved[i]);
      // A null entry is written as two empty strings, so the number of records still matches the
      // count; reading drops it again for its empty code.
      WriteString(ar, p != nullptr ? Trimmed(p->szCode, kCodeField) : CString());
      WriteString(ar, p != nullptr ? Trimmed(p->szExchangeId, kExchangeField) : CString());
    }
    if (GetListWnd() != nullptr)
      m_pList->Serialize(ar);
    else if (GetLinkingWnd() != nullptr)
      m_pLinking->Serialize(ar);
    return;
  }
  const int32_t version = ReadInt(ar);
  if (version < 0 || version > kArchiveVersion) AfxThrowArchiveException(CArchiveException::badSchema, nullptr);
  // Read all the same, to move the archive on to the symbol count.
  ReadInt(ar);  // the mode is the kind's
  const int32_t count = ReadInt(ar);
  if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
  m_arrSaved.RemoveAll();
  for (int32_t i = 0; i < count; ++i) {
    CString code, exchange;
    if (version < 2) {
      char fixed[kCodeField + kExchangeField];
      ar.EnsureRead(fixed, sizeof fixed);
      code = Trimmed(fixed, kCodeField);
      exchange = Trimmed(fixed + kCodeField, kExchangeField);
    } else {
      code = ReadString(ar, kCodeField);
      exchange = ReadString(ar, kExchangeField);
    }
    code.Trim();
    exchange.Trim();
    if (CODE_TABLE* p = code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, exchange)) m_arrSaved.Add(p);
  }
  // The child's state follows the symbols, so the child window must already exist when loading;
  // otherwise its part stays unread in the archive.
  if (version > 0) {
    if (GetListWnd() != nullptr)
      m_pList->Serialize(ar);
    else if (GetLinkingWnd() != nullptr)
      m_pLinking->Serialize(ar);
  }
}
