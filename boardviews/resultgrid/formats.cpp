// The result grid's value formats, request window and colour schemes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "boardviews/resultgrid.h"

namespace boardviews {

// The window is the screen plus about one screen's height above and below it, clipped to the range
// 0 to rowCount. With top 100, bottom 120 and plenty of rows, n is 122 and the window runs from 78
// to 144. A bottom of 0 counts as not known, so fit stands in for it.
void RequestWindow(LONG top, LONG bottom, LONG rowCount, LONG fit, LONG& first, LONG& end) {
  const LONG n = fit > rowCount ? rowCount : (bottom == 0 ? fit : bottom + 2);
  first = std::clamp<LONG>(top - (n - top), 0, rowCount);
  end = std::clamp<LONG>(n + (n - top), 0, rowCount);
}

CString PriceText(double value, int decimals, bool zeroDash) {
  const double scale = std::pow(10.0, decimals);
  // Digits are cut, not rounded, and the 1e-7 makes up for binary error: 1.15 * 100 is
  // 114.99999999999999 and would otherwise come out as 1.14.
  const double cut = std::trunc(value * scale + (value >= 0 ? 1e-7 : -1e-7)) / scale;
  if (zeroDash && cut == 0) return "-";
  return ConvertDoubleToString(cut, decimals, 1);
}

bool IsNoValue(const char* field, int width) {
  int i = 0;
  while (i < width && (field[i] == ' ' || field[i] == '\0')) ++i;
  if (i == width) return true;
  // Only the first character that is neither blank nor NUL decides.
  return field[i] == 'F' || field[i] == 'n' || field[i] == 'i';
}

CString TurnoverText(double value) {
  // From ten million on, the value is shown in units of ten thousand: 12340000 becomes 1234 with
  // the unit text behind it.
  if (value >= 1e7) {
    CString unit;
    unit.LoadString(IDS_TOTAL_TURNOVER_UNIT);
    return ConvertDoubleToString(value / 1e4, 0, 1) + unit;
  }
  return ConvertDoubleToString(value, 0, 1);
}

CString TimeText(unsigned value) {
  CString digits;
  // As a number the time has lost its leading zero, so it is padded to ten digits: 930151234
  // becomes 0930151234 and reads 09:30:15.
  digits.Format("%010u", value);
  return digits.Mid(0, 2) + ":" + digits.Mid(2, 2) + ":" + digits.Mid(4, 2);
}

COLORREF ParseColorText(const CString& text, COLORREF fallback) {
  CString t = text;
  t.Trim();
  if (t.GetLength() != 9) return fallback;
  // Digits are checked first because atoi would stop quietly at a bad character.
  for (int i = 0; i < 9; ++i)
    if (t[i] < '0' || t[i] > '9') return fallback;
  const int r = atoi(t.Mid(0, 3)), g = atoi(t.Mid(3, 3)), b = atoi(t.Mid(6, 3));
  if (r > 255 || g > 255 || b > 255) return fallback;
  return RGB(r, g, b);
}

ResultColors ResultColors::Skin() {
  const TIV_AFX_DATA& d = TIV_AFX_DATA::GetData();
  ResultColors c{};
  c.text = d.clrTextSteady;
  c.back = d.clrGridCellBack;
  c.alt = d.clrGridCellBackAlt;
  c.hover = RGB(237, 255, 208);
  c.vol = d.clrTextSteady;
  c.up = d.clrTextUp;
  c.down = d.clrTextDown;
  c.select = RGB(221, 248, 177);
  c.upBack = c.downBack = c.select;  // not used by the skin
  c.minBack = d.clrTextDown;
  c.maxBack = d.clrTextUp;
  c.header = RGB(67, 67, 67);
  c.border = d.clrGridInnerBorder;
  c.empty = d.clrGridTitleBack;
  return c;
}

ResultColors ResultColors::Viewer() {
  CProfile p("./SysFiles/Default/TotalViewerColor.ini", "BackColor");
  auto read = [&p](const char* key, const char* def) {
    // The default is parsed too, so a malformed entry gives the same colour as a missing one.
    return ParseColorText(p.GetProfileStringA(key, def), ParseColorText(def, 0));
  };
  ResultColors c{};
  c.text = read("TextColor", "255255255");
  c.back = c.alt = c.hover = c.empty = read("BackColor", "000000000");
  c.vol = read("VolColor", "255255000");
  c.up = read("UpColor", "255000000");
  c.down = read("DnColor", "000255000");
  c.select = read("DefBackColor", "128128128");
  c.upBack = read("UpBackColor", "128000000");
  c.downBack = read("DnBackColor", "000128000");
  c.maxBack = read("MaxBackColor", "255000000");
  c.minBack = read("MinBackColor", "000186000");
  c.header = read("HeaderText", "255255255");
  c.border = read("Border", "194194194");
  return c;
}

}  // namespace boardviews
