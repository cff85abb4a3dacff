/*
 * Turns an entry index of the chart-type list into a series record and hands that record to a
 * canvas. The index is the shared key: the name string, kKinds and the index ranges tested in the
 * functions count the entries alike, so a change of order has to be made in each of them.
 * ApplyChartKind writes the kind into a record; ChooseChartKind uses it on the main series already
 * shown, RestoreLastChart on a remembered kind and code. ReadLastChart and WriteLastChart carry
 * that pair from one window to the next through the settings file.
 */
#include "stratlab/shell/sidebartrees/chartkinds.h"

#include <cstddef>
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "legacykit.h"
#include "platform/winprofile.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"
#include "widgetlegacy/common.h"

namespace chartkinds {
namespace {

constexpr char kSettingsFile[] = ".\\TivCanvas.ini";
constexpr char kSection[] = "Synthetic_Section";

struct KindEntry {
  int chartKind;
  int bongKind;  // -1: not a bar kind
};
// Rows are found by position: index 3 gives chart kind 0 with bar style 4. Rows 0 and 5 are equal
// and are told apart in ApplyChartKind.
constexpr KindEntry kKinds[kEntryCount] = {
    {0, 0}, {0, 2}, {0, 1}, {0, 4}, {0, 3}, {0, 0}, {0, 5}, {2, -1}, {1, -1},
    {3, -1}, {4, -1}, {5, -1}, {7, -1}, {0, 6}, {0, 7}, {0, 8}, {8, -1}, {6, -1},
};

}  // namespace

std::vector<int> Entries(int nChartMode) {
  std::vector<int> entries;
  for (int i = 0; i < kEntryCount; ++i) {
    // These are exactly the rows of kKinds whose bongKind is -1.
    const bool lineKind = (i >= 7 && i <= 12) || i == 16 || i == 17;
    if (nChartMode == 1 && lineKind) continue;
    entries.push_back(i);
  }
  return entries;
}

CString EntryText(int nIndex) { return legacykit::ExtractSubString(kNamesString, nIndex); }

BOOL RefusesReferences(int nIndex) { return nIndex >= 7 && nIndex <= 15; }

void ApplyChartKind(int nIndex, CHART_PROPERTY& property) {
  if (nIndex < 0 || nIndex >= kEntryCount) return;
  const KindEntry& entry = kKinds[nIndex];
  property.request.chartkind = entry.chartKind;
  if (entry.bongKind < 0) {
    // The other kinds take their own display part from the settings file again.
    CChartPropertySheet::ReadDisplayProperty(property.display, entry.chartKind);
    return;
  }
  // Read into a scratch record so that just the bar-style part is replaced and the rest of the
  // caller's display part stays. The caller must have filled request.charttype, which is passed to
  // the read.
  CHART_PROPERTY settings{};
  CChartPropertySheet::ReadProperty(settings, property.request.charttype);
  property.display.bong = settings.display.bong;
  // Has to follow the copy above, which would overwrite it with the style from the settings.
  property.display.bong.bongkind = entry.bongKind;
  if (nIndex == 5) property.display.bong.memulte = 1;
}

int ChooseChartKind(CStratlabChart* pChart, int nIndex, int& nLastKind) {
  CCanvas* canvas = pChart ? pChart->GetActiveCanvas() : nullptr;
  if (!canvas || !canvas->GetMainStockObject()) return 0;
  nLastKind = nIndex;
  if (canvas->GetStockCount() > 1 && RefusesReferences(nIndex)) {
    legacykit::ScreenMsgBox(5, 0, pChart, MB_ICONSTOP, widgetlegacy::LoadKitString(kRefusedWithReferences), nullptr);
    return 0;
  }
  CHART_PROPERTY property{};
  if (!canvas->GetMainChartProperty(property)) return 0;
  ApplyChartKind(nIndex, property);
  // The request word at offset 44 (the position and count-unit bytes and two more) is cleared.
  std::memset(reinterpret_cast<char*>(&property.request) + offsetof(CHART_REQUEST_INFO, ShowPosition), 0, 4);
  canvas->ApplySeriesProperty(property);
  return 1;
}

void ReadLastChart(int& nKind, CString& strCode) {
  nKind = static_cast<int>(::GetPrivateProfileInt(kSection, "LastChartKind", 0, kSettingsFile));
  char code[256] = {};
  ::GetPrivateProfileString(kSection, "Last_FullCode", "", code, sizeof code, kSettingsFile);
  strCode = code;
}

int WriteLastChart(CStratlabChart* pChart, int nKind, CString& strCode) {
  CCanvas* canvas = pChart ? pChart->GetActiveCanvas() : nullptr;
  if (!canvas) return 0;
  // Without a main series an empty code is stored, and the next RestoreLastChart then returns at
  // once.
  strCode = canvas->GetMainStockObject() ? canvas->GetMainFullCode() : CString();
  CString kind;
  kind.Format("%d", nKind);
  ::WritePrivateProfileString(kSection, "LastChartKind", kind, kSettingsFile);
  ::WritePrivateProfileString(kSection, "Last_FullCode", strCode, kSettingsFile);
  return 1;
}

int RestoreLastChart(CStratlabChart* pChart, int nKind, const CString& strCode) {
  if (!pChart || strCode.IsEmpty()) return 0;
  CHART_PROPERTY property{};
  CCanvas* canvas = pChart->GetActiveCanvas();
  if (canvas && canvas->GetMainChartProperty(property)) {
    // The active canvas's main series is the start.
  } else {
    CCanvasViewWnd* view = pChart->GetActiveView();
    if (!canvas) canvas = view ? view->CreateDefaultCanvas() : nullptr;
    if (!canvas) return 0;
    CChartPropertySheet::ReadProperty(property, pChart->GetChartMode());
    std::memset(&property.code, 0, sizeof property.code);
    // At most 40 characters are copied into the zeroed buffer, so it stays terminated. A
    // 45-character code is cut to 40 for the host's lookup, while the request below still gets
    // strCode in full.
    char code[41] = {};
    std::strncpy(code, strCode, sizeof code - 1);
    CIFSystemChart* host = pChart->GetHost();
    if (!host || !host->TivGetCodeInfo(code, &property.code)) return 0;
  }
  ApplyChartKind(nKind, property);
  return canvas->RequestChartData(strCode, &property) ? 1 : 0;
}

}  // namespace chartkinds
