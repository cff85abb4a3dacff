#include "canvas/canvas_property_sheet.h"

#include <cstring>

#include "legacykit.h"
#include "widgetlegacy/common.h"

namespace {
int LibraryUsage() { return legacykit::TIV_AFX_DATA::GetData().nLibraryUsage; }
}  // namespace

void CCanvasPropertySheet::ReadProperty(CANVAS_PROPERTY& property) {
  ReadInfoProperty(property.info);
  ReadBackgroundProperty(property.background);
  ReadFontProperty(property.font);
  ReadOptionProperty(property.etc);
}

void CCanvasPropertySheet::ReadInfoProperty(CANVASPROP_INFO& info) {
  info = {};
  info.SubTitleKind = 1;
  info.IsHLPoint = 1;
  info.IsHLPercent = 1;
  info.IsCurrent = 1;
  info.IsDebi = 1;
  info.YAxisMode = 1;
  info.CloseOpt = LibraryUsage() == 9 ? 1 : 0;
}

void CCanvasPropertySheet::ReadBackgroundProperty(CANVASPROP_BACKGROUND& background) {
  background.BackGroundColor = 0xFFFFFF;
  background.GridType = 3;
  background.GridStyle = 2;
  background.GridColor = 0xC0C0C0;
  background.DayChangeLine = 1;
  background.BackGroundColorSystem = 0xFFFFFF;
  background.BackPreCloseLine = 0;
  background.BackPreCloseColor = 0x00FF00;
  background.BaseGMT = 0x7FFFFFFF;
  background.UpColor = 0x0202DF;
  background.DNColor = 0xCE0000;
  background.NNColor = 0x008000;
}

void CCanvasPropertySheet::ReadFontProperty(CANVASPROP_FONT& font) {
  std::memset(font.FontKind, 0, sizeof font.FontKind);
  CString face = widgetlegacy::LoadKitString(60229);
  if (face.GetLength() > 32) face = "System";
  std::memcpy(font.FontKind, static_cast<LPCSTR>(face), face.GetLength());
  font.FontSize = 12;
  font.FontColor = 0;
  font.FontBold = 0;
  font.FontItalic = 0;
}

void CCanvasPropertySheet::ReadOptionProperty(CANVASPROP_ETC& etc) {
  etc = {};
  etc.BarSpace = 8.0;
  etc.MaginCount = 5;
  etc.Partition = 1;
  etc.ShowAllChartWindows = 1;
  etc.ShowRefText = 1;
  etc.IsDrawOrder = 1;
  etc.UseFixAxis = LibraryUsage() == 1 ? 1 : 0;
}
