// The linking code list: the quote screens' futures and options list in the left window of
// an option information screen, with its saved futures exchange and selection by code.
#include <vector>

#include "basekit/profile.h"
#include "info/boardsteps.h"
#include "optdesk/optioninfo.h"
#include "quoteviews/chaingrid.h"

namespace {

constexpr int kArchiveVersion = 1;
// The most characters of a stored exchange code that Serialize takes over when it loads.
constexpr int kExchangeField = 9;

using optinfo::ReadInt;
using optinfo::WriteInt;

}  // namespace

IMPLEMENT_DYNAMIC(COptionInfoLinkingCodeListWnd, CFuoptLeftWnd)

COptionInfoLinkingCodeListWnd::COptionInfoLinkingCodeListWnd() = default;
COptionInfoLinkingCodeListWnd::~COptionInfoLinkingCodeListWnd() = default;

namespace {
// Returns the pane only once its window exists, so callers test one null for both a missing pane
// and a pane without a window.
CFuoptDataInfoWnd* Pane(const CFuoptLeftWnd* wnd) {
  CFuoptDataInfoWnd* pane = wnd->GetDataWnd();
  return pane != nullptr && pane->GetSafeHwnd() != nullptr ? pane : nullptr;
}
}  // namespace

void COptionInfoLinkingCodeListWnd::LoadLastInfo(CProfile* profile) {
  if (profile == nullptr || Pane(this) == nullptr) return;
  Pane(this)->GetSelector().SetExchangeCodeFu(profile->GetProfileStringA("sFuExchange", ""));
}

void COptionInfoLinkingCodeListWnd::SaveLastInfo(CProfile* profile) {
  if (profile == nullptr || Pane(this) == nullptr) return;
  profile->WriteProfileStringA("sFuExchange", Pane(this)->GetSelector().GetExchangeCodeFu());
}

void COptionInfoLinkingCodeListWnd::InitLoadLastInfo() {
  if (Pane(this) != nullptr) Pane(this)->GetSelector().SetExchangeCodeFu("");
}

void COptionInfoLinkingCodeListWnd::GetSelectCodeAry(CPtrArray* out) {
  if (out == nullptr || Pane(this) == nullptr) return;
  if (CODE_TABLE* p = Pane(this)->GetClickCode()) out->Add(p);
}

// Returns 0 only when a code was asked for and no row holds it. A missing pane, or an empty
// request on an empty grid, counts as done and returns 1. Only the first entry of the array is
// looked at.
int COptionInfoLinkingCodeListWnd::SetSelectCode(CPtrArray* codes) {
  CFuoptDataInfoWnd* pane = Pane(this);
  if (pane == nullptr) return 1;
  CFuoptOptionGrid& grid = pane->GetGrid();
  const LONG rows = grid.GetSafeHwnd() != nullptr ? grid.GetNumberRows() : 0;
  LONG row = -1;
  if (codes == nullptr || codes->GetSize() == 0) {
    if (rows == 0) return 1;
    row = 0;
  } else {
    for (LONG r = 0; r < rows && row < 0; ++r) {
      const OPT_CELL_DATA* d = grid.CellData(0, r);
      // Rows match by pointer, so the caller must pass the same CODE_TABLE object the grid holds,
      // not a copy with equal text.
      if (d != nullptr && d->pCode == codes->GetAt(0)) row = r;
    }
    if (row < 0) return 0;
  }
  grid.SelectRange(0, row, grid.GetNumberCols() - 1, row);
  grid.SetCurrentRow(row);
  // The pane gets the row as if it had been clicked. SendMessage returns after the pane has
  // handled it, so the selection is complete when this method returns 1.
  pane->SendMessage(WM_QV_OPTGRID_CLICK, 0, static_cast<LPARAM>(row));
  return 1;
}

// Stored order is version, length, exchange bytes without a terminator, then the base class data.
// Loading must read in exactly this order.
void COptionInfoLinkingCodeListWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteInt(ar, kArchiveVersion);
    const CString exchange = Pane(this) != nullptr ? Pane(this)->GetSelector().GetExchangeCodeFu() : CString();
    WriteInt(ar, exchange.GetLength());
    if (exchange.GetLength() > 0) ar.Write(static_cast<LPCSTR>(exchange), static_cast<UINT>(exchange.GetLength()));
    CFuoptLeftWnd::Serialize(ar);
    return;
  }
  const int32_t version = ReadInt(ar);
  CString exchange;
  if (version == 1) {
    // The length and bytes are read only for version 1; for other versions the exchange stays
    // empty and the base class reads on directly.
    const int32_t n = ReadInt(ar);
    if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
    std::vector<char> bytes(static_cast<size_t>(n));
    if (n > 0) ar.EnsureRead(bytes.data(), static_cast<UINT>(n));
    // All n bytes are consumed to keep the archive in step, but at most nine are kept: a stored
    // length of 12 reads 12 and uses 9.
    exchange = CString(bytes.data(), std::min<int32_t>(n, kExchangeField));
  }
  CFuoptLeftWnd::Serialize(ar);
  if (Pane(this) != nullptr) Pane(this)->GetSelector().SetExchangeCodeFu(exchange);
}
