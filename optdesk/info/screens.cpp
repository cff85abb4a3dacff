// The option information chart screens: each embeds its kind's base window and keeps
// it over the client area, and puts the base window's record into the screen's archive.
#include <cstring>

#include "optdesk/optioninfo.h"

namespace {

constexpr UINT kBaseId = 10241;
constexpr DWORD kBaseStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr int32_t kArchiveVersion = 1;

int CreateBase(CScreenBase* screen, COptionInfoChartBaseWnd& base, LPCREATESTRUCT lpcs) {
  if (!base.Create(nullptr, "", kBaseStyle, CRect(0, 0, lpcs->cx, lpcs->cy), screen, kBaseId)) return -1;
  base.BringWindowToTop();
  return 0;
}

void SizeBase(COptionInfoChartBaseWnd& base, int cx, int cy) {
  if (base.GetSafeHwnd() != nullptr) base.MoveWindow(0, 0, cx, cy);
}

void DestroyBase(COptionInfoChartBaseWnd& base) {
  if (base.GetSafeHwnd() != nullptr) base.DestroyWindow();
}

// Storing writes the version and the base window's record; a record of a later version
// is refused whole rather than read out of step.
void SerializeBase(CArchive& ar, COptionInfoChartBaseWnd& base) {
  const bool exists = base.GetSafeHwnd() != nullptr;
  if (ar.IsStoring()) {
    ar.Write(&kArchiveVersion, sizeof kArchiveVersion);
    if (exists) base.Serialize(ar);
    return;
  }
  int32_t version = 0;
  ar.EnsureRead(&version, sizeof version);
  if (version < 0 || version > kArchiveVersion) AfxThrowArchiveException(CArchiveException::badSchema, nullptr);
  if (version == 1 && exists) base.Serialize(ar);
}

}  // namespace

#define OPTINFO_SCREEN_BODY(Screen, Identifier)                                                 \
  IMPLEMENT_DYNCREATE(Screen, CScreenBase)                                                       \
  BEGIN_MESSAGE_MAP(Screen, CScreenBase)                                                         \
    ON_WM_CREATE()                                                                               \
    ON_WM_SIZE()                                                                                 \
    ON_WM_DESTROY()                                                                              \
  END_MESSAGE_MAP()                                                                              \
  Screen::Screen() : CScreenBase(CScreenBase::GetScreenID(Identifier)) {}                        \
  Screen::~Screen() = default;                                                                   \
  int Screen::OnCreate(LPCREATESTRUCT lpcs) {                                                    \
    if (CScreenBase::OnCreate(lpcs) == -1) return -1;                                            \
    return CreateBase(this, m_base, lpcs);                                                       \
  }                                                                                              \
  void Screen::OnSize(UINT nType, int cx, int cy) {                                              \
    CScreenBase::OnSize(nType, cx, cy);                                                          \
    SizeBase(m_base, cx, cy);                                                                    \
  }                                                                                              \
  void Screen::OnDestroy() {                                                                     \
    DestroyBase(m_base);                                                                         \
    CScreenBase::OnDestroy();                                                                    \
  }                                                                                              \
  void Screen::OnInitialScreenBase(int bRestored) { CScreenBase::OnInitialScreenBase(bRestored); } \
  void Screen::OnInitialScreenBaseFinished(int bRestored) {                                      \
    CScreenBase::OnInitialScreenBaseFinished(bRestored);                                         \
    if (m_base.GetSafeHwnd() != nullptr) m_base.OnInitialScreenBaseFinished(bRestored);          \
  }                                                                                              \
  void Screen::Serialize(CArchive& ar) {                                                         \
    SerializeBase(ar, m_base);                                                                   \
    CScreenBase::Serialize(ar);                                                                  \
  }

OPTINFO_SCREEN_BODY(COptionGrixChartScreen, "ID_SCREEN_OPTION_GRIX")
OPTINFO_SCREEN_BODY(COptionHVScreen, "ID_SCREEN_OPTION_HV")
OPTINFO_SCREEN_BODY(COptionIVChartScreen, "ID_SCREEN_OPTION_IV")
OPTINFO_SCREEN_BODY(COptionOpenInterestScreen, "ID_SCREEN_OPENINTEREST")
OPTINFO_SCREEN_BODY(COptionPriceComposeScreen, "ID_SCREEN_OPTION_PRICE_COMPOSE")
OPTINFO_SCREEN_BODY(COptionRatioScreen, "ID_SCREEN_OPTIONRATIO")
OPTINFO_SCREEN_BODY(COptionTodayDungrakRateScreen, "ID_SCREEN_OPTION_TODAYDUNGRAK")
