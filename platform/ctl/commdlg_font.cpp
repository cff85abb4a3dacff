// ChooseFont: the font dialog with the face, style and size lists, effects and colour,
// script and a sample drawn in the chosen font.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "commdlg_internal.h"
#include "platform/winnls.h"

namespace platform::ctl::cdlg {
namespace {

// Runs a modal font picker over the caller's CHOOSEFONTA record. ChooseFont checks the record,
// collects the faces the flags allow into the dialog object and runs it on the built-in template
// or the caller's own. At start-up the dialog fills its lists and then sets the controls from the
// caller's LOGFONT. From then on the controls hold the choice: the sample and the final result are
// both read back from their text, selections and check marks. The caller's record gets the result
// once OK has passed its checks.
struct Face {
  std::string name;
  BYTE charset = DEFAULT_CHARSET;
  BYTE pitchAndFamily = 0;
  DWORD type = 0;
};

struct NamedColor {
  COLORREF color;
  const char* name;
};
// The order matters: Load passes an index into this table straight to the colour combo, which the
// built-in template leaves unsorted. Black stands at 0, the entry selected when no colour matches.
const NamedColor kColors[] = {
    {RGB(0, 0, 0), "Black"},        {RGB(128, 0, 0), "Maroon"},  {RGB(0, 128, 0), "Green"},
    {RGB(128, 128, 0), "Olive"},    {RGB(0, 0, 128), "Navy"},    {RGB(128, 0, 128), "Purple"},
    {RGB(0, 128, 128), "Teal"},     {RGB(128, 128, 128), "Gray"}, {RGB(192, 192, 192), "Silver"},
    {RGB(255, 0, 0), "Red"},        {RGB(0, 255, 0), "Lime"},    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 0, 255), "Blue"},       {RGB(255, 0, 255), "Fuchsia"}, {RGB(0, 255, 255), "Aqua"},
    {RGB(255, 255, 255), "White"},
};

// Whole points offered in the size list. The edit field above the list also takes other sizes,
// such as 10.5.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The index is a bit pair: 1 is italic and 2 is bold, so 3 is "Bold Italic". Load, Current and
// Accept depend on this order.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};

struct Script {
  BYTE charset;
  const char* name;
};
// Load falls back to the first entry when a LOGFONT has a character set that is not listed.
const Script kScripts[] = {{GB2312_CHARSET, "Chinese GB2312"}, {ANSI_CHARSET, "Western"}};

// Enumeration callback. data carries the address of the vector that Faces passed in, and the
// strings are copied because lf belongs to the enumeration.
int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM data) {
  auto* out = reinterpret_cast<std::vector<Face>*>(data);
  Face f;
  f.name = lf->lfFaceName;
  f.charset = lf->lfCharSet;
  f.pitchAndFamily = lf->lfPitchAndFamily;
  f.type = type;
  (void)tm;
  out->push_back(f);
  // Nonzero asks for the next font; zero would end the enumeration.
  return 1;
}

// The faces the flags allow, each once.
std::vector<Face> Faces(HDC dc, DWORD flags) {
  std::vector<Face> all;
  LOGFONTA lf{};
  // DEFAULT_CHARSET with an empty face name asks for all faces in all character sets, so one name
  // can arrive several times. The set below reduces that to one entry.
  lf.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesEx((flags & CF_PRINTERFONTS) && dc ? dc : screen, &lf, &CollectFace,
                     reinterpret_cast<LPARAM>(&all), 0);
  ReleaseDC(nullptr, screen);
  std::vector<Face> out;
  std::set<std::string> seen;
  for (const Face& f : all) {
    if ((flags & CF_NOVERTFONTS) && !f.name.empty() && f.name[0] == '@') continue;
    if ((flags & CF_TTONLY) && !(f.type & TRUETYPE_FONTTYPE)) continue;
    // Device fonts count as scalable here besides TrueType; a font with neither bit is dropped.
    if ((flags & CF_SCALABLEONLY) && !(f.type & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE))) continue;
    // The low two bits hold the pitch. The family bits above them are masked off before the
    // comparison.
    if ((flags & CF_FIXEDPITCHONLY) && (f.pitchAndFamily & 0x03) != FIXED_PITCH) continue;
    std::string key = f.name;
    // Names that differ only in letter case count as one face. "Mono" and "MONO" share the key
    // "mono", and the first one met keeps its spelling, character set and pitch.
    CharLowerBuff(key.data(), static_cast<DWORD>(key.size()));
    if (!seen.insert(key).second) continue;
    out.push_back(f);
  }
  return out;
}

// Vertical dots per inch used to turn points into lfHeight and back. The printer's value is used
// with CF_PRINTERFONTS and a DC, then the screen's, then 96, so the result is above zero and Load
// can divide by it.
int DpiOf(const CHOOSEFONTA* cf) {
  HDC dc = (cf->Flags & CF_PRINTERFONTS) && cf->hDC ? cf->hDC : nullptr;
  int dpi = 0;
  if (dc) dpi = GetDeviceCaps(dc, LOGPIXELSY);
  if (dpi <= 0) {
    HDC screen = GetDC(nullptr);
    dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi : 96;
}

// "10", "10.5", " 12 " in tenths of a point; -1 when it is not a size.
int ParseSize(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  // A size must start with a digit, so "", "-5" and ".5" give -1. "0" is accepted and gives 0,
  // which Current reports as no usable size.
  if (*p < '0' || *p > '9') return -1;
  long whole = 0;
  while (*p >= '0' && *p <= '9') {
    whole = whole * 10 + (*p++ - '0');
    // Tested after each digit, so a long run of digits cannot overflow whole. The largest result
    // is 16389, from "1638.9".
    if (whole > 1638) return -1;
  }
  int tenth = 0;
  if (*p == '.') {
    ++p;
    // Only the first decimal counts and the rest are skipped without rounding: "10.57" gives 105,
    // and "10." gives 100.
    if (*p >= '0' && *p <= '9') tenth = *p++ - '0';
    while (*p >= '0' && *p <= '9') ++p;
  }
  while (*p == ' ') ++p;
  // Anything left after the number and its spaces, as in "10pt", makes the text invalid.
  if (*p) return -1;
  return static_cast<int>(whole * 10 + tenth);
}

// The reverse of ParseSize: 105 gives "10.5" and 100 gives "10". Whole sizes get no ".0", so the
// text matches the list entries that SelectText looks for.
std::string SizeText(int tenths) {
  char buf[16];
  if (tenths % 10) std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
  else std::snprintf(buf, sizeof buf, "%d", tenths / 10);
  return buf;
}

// faces must be filled before the dialog runs, since OnInitDialog lists them and Load, Current and
// Accept search them. cf_ is the caller's record and must outlive the dialog.
class FontDialog : public Dialog {
 public:
  // flags_ is a working copy, so WM_CHOOSEFONT_SETFLAGS changes the dialog's behaviour without
  // touching the caller's record.
  explicit FontDialog(LPCHOOSEFONTA cf) : cf_(cf), flags_(cf->Flags) {}
  std::vector<Face> faces;

 protected:
  // The order counts: Load needs dpi_ to convert the height, and it selects entries in lists that
  // FillFaces and FillColors must have filled.
  BOOL OnInitDialog() override {
    dpi_ = DpiOf(cf_);
    FillFaces();
    if (!(flags_ & CF_EFFECTS)) {
      for (int id : {grp1, chx1, chx2, stc4, cmb4}) Show(id, false);
    }
    FillColors();
    if (!(flags_ & CF_APPLY)) Show(psh3, false);
    if (!(flags_ & CF_SHOWHELP)) Show(pshHelp, false);
    LOGFONTA lf{};
    bool haveLf = (flags_ & CF_INITTOLOGFONTSTRUCT) && cf_->lpLogFont;
    if (haveLf) lf = *cf_->lpLogFont;
    Load(haveLf ? &lf : nullptr);
    if (flags_ & CF_NOSCRIPTSEL) Enable(cmb5, false);
    CenterOnOwner(hwnd, owner);
    return TRUE;
  }

  bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
    switch (msg) {
      // Answers with the state of the controls at this moment, without the checks that OK makes.
      // An unreadable size leaves lfHeight at 0.
      case WM_CHOOSEFONT_GETLOGFONT: {
        auto* out = reinterpret_cast<LOGFONTA*>(lParam);
        if (out) Current(out, nullptr);
        *result = SetResult(0);
        return true;
      }
      case WM_CHOOSEFONT_SETLOGFONT: {
        const auto* in = reinterpret_cast<const LOGFONTA*>(lParam);
        if (in) {
          LOGFONTA copy = *in;
          Load(&copy);
        }
        *result = SetResult(0);
        return true;
      }
      // Replaces all the flags at once. Lists already filled and controls already hidden stay as
      // they are; later reads of flags_ see the new value.
      case WM_CHOOSEFONT_SETFLAGS:
        flags_ = static_cast<DWORD>(lParam);
        *result = SetResult(0);
        return true;
      case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Returning false for another control leaves the message to default handling.
        if (m->CtlID != cmb4) return false;
        m->itemHeight = 14;
        *result = TRUE;
        return true;
      }
      case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (d->CtlID == cmb4) DrawColorItem(d);
        else if (d->CtlID == stc5) DrawSample(d);
        else return false;
        *result = TRUE;
        return true;
      }
      case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam), result);
    }
    return false;
  }

 private:
  bool OnCommand(int id, int code, INT_PTR* result) {
    switch (id) {
      case cmb1:
      case cmb2:
      case cmb3:
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) {
          // CBN_SELCHANGE arrives before a simple combo has put the picked entry in its edit
          // field. Current reads that field, so the entry is copied there first; otherwise the
          // sample would show the previous choice.
          if (code == CBN_SELCHANGE) {
            HWND c = Item(id);
            LRESULT sel = SendMessage(c, CB_GETCURSEL, 0, 0);
            if (sel >= 0) {
              char buf[LF_FACESIZE * 2] = {};
              // The length excludes the terminator, so at most 63 characters go into the 64-byte
              // buffer. A longer entry is not copied.
              if (SendMessage(c, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < static_cast<LRESULT>(sizeof buf)) {
                SendMessage(c, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
                SetWindowText(c, buf);
              }
            }
          }
          UpdateSample();
        }
        break;
      case chx1:
      case chx2:
      case cmb4:
      case cmb5:
        UpdateSample();
        break;
      case IDOK:
        // A refused choice has already shown its message, and the dialog stays open for
        // correction.
        if (Accept()) EndDialog(hwnd, IDOK);
        break;
      case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        break;
      case psh3:  // Apply: the hook acts on it (WM_COMMAND reached it first)
        break;
      case pshHelp:
        Help();
        break;
      default:
        return false;
    }
    *result = TRUE;
    return true;
  }

  void FillFaces() {
    HWND list = Item(cmb1);
    for (const Face& f : faces) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
    HWND styles = Item(cmb2);
    for (const char* s : kStyles) SendMessage(styles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    HWND sizes = Item(cmb3);
    for (int s : kSizes) {
      // The limits are whole points, like the table. With limits 10 to 12 the list offers 10, 11
      // and 12.
      if ((flags_ & CF_LIMITSIZE) && (s < cf_->nSizeMin || s > cf_->nSizeMax)) continue;
      SendMessage(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SizeText(s * 10).c_str()));
    }
    HWND scripts = Item(cmb5);
    for (const Script& s : kScripts) {
      // The character set is stored as item data under the index that CB_ADDSTRING returned, so it
      // stays with its name even if the caller's template sorts the combo.
      LRESULT i = SendMessage(scripts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.name));
      SendMessage(scripts, CB_SETITEMDATA, static_cast<WPARAM>(i), s.charset);
    }
  }

  // Each row carries its COLORREF as item data; ChosenColor and DrawColorItem read it from there
  // instead of looking the name up.
  void FillColors() {
    HWND c = Item(cmb4);
    for (const NamedColor& n : kColors) {
      LRESULT i = SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.name));
      SendMessage(c, CB_SETITEMDATA, static_cast<WPARAM>(i), n.color);
    }
  }

  // Selects the matching entry and then writes the text. With no match the index is -1, which
  // clears both selection and edit field, so the text must be set last: a size such as "13" then
  // still shows though the list lacks it.
  static void SelectText(HWND combo, const std::string& text) {
    LRESULT i = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    if (i >= 0) SendMessage(combo, CB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
    SetWindowText(combo, text.c_str());
  }

  // The controls from a LOGFONT (nullptr: the first face, regular, 10 points).
  void Load(const LOGFONTA* lf) {
    // strnlen bounds the read, since a face name that fills the array may have no terminator.
    std::string face = lf ? std::string(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE)) : std::string();
    if (face.empty() && !faces.empty()) face = faces.front().name;
    // The list's own spelling of a face given in another letter case.
    for (const Face& f : faces)
      if (lstrcmpi(f.name.c_str(), face.c_str()) == 0) face = f.name;
    if (!(flags_ & CF_NOFACESEL)) SelectText(Item(cmb1), face);
    int style = 0;
    // For example, weight 700 with lfItalic set gives 2 + 1 = 3, "Bold Italic".
    if (lf) style = (lf->lfWeight >= FW_SEMIBOLD ? 2 : 0) + (lf->lfItalic ? 1 : 0);
    // With CF_USESTYLE the caller's style name overrides the weight and slant. A name not in
    // kStyles leaves the style found above.
    if ((flags_ & CF_USESTYLE) && cf_->lpszStyle && cf_->lpszStyle[0]) {
      for (int i = 0; i < 4; ++i)
        if (lstrcmpi(kStyles[i], cf_->lpszStyle) == 0) style = i;
    }
    if (!(flags_ & CF_NOSTYLESEL)) SelectText(Item(cmb2), kStyles[style]);
    int tenths = 100;
    if (lf && lf->lfHeight) {
      // The sign of lfHeight is ignored, so cell and character heights convert alike. At 96 dpi a
      // height of -13 gives 97.5, rounded to 98 tenths and then to 100, which shows as "10".
      int h = std::abs(static_cast<int>(lf->lfHeight));
      tenths = static_cast<int>(std::lround(h * 720.0 / dpi_));
      tenths = (tenths + 5) / 10 * 10;
    }
    if (flags_ & CF_LIMITSIZE) tenths = std::clamp(tenths, cf_->nSizeMin * 10, cf_->nSizeMax * 10);
    if (!(flags_ & CF_NOSIZESEL)) SelectText(Item(cmb3), SizeText(tenths));
    CheckDlgButton(hwnd, chx1, lf && lf->lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd, chx2, lf && lf->lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    HWND colors = Item(cmb4);
    int pick = 0;
    for (int i = 0; i < static_cast<int>(std::size(kColors)); ++i)
      if (kColors[i].color == (cf_->rgbColors & 0x00FFFFFF)) pick = i;
    customColor_ = cf_->rgbColors & 0x00FFFFFF;
    SendMessage(colors, CB_SETCURSEL, static_cast<WPARAM>(pick), 0);
    // Without a LOGFONT the script starts as GB2312.
    BYTE cs = lf ? lf->lfCharSet : GB2312_CHARSET;
    HWND scripts = Item(cmb5);
    int n = static_cast<int>(SendMessage(scripts, CB_GETCOUNT, 0, 0));
    int sel = 0;
    for (int i = 0; i < n; ++i)
      if (static_cast<BYTE>(SendMessage(scripts, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == cs) sel = i;
    SendMessage(scripts, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
    UpdateSample();
  }

  // Text that matches no style counts as Regular, so the result is a valid index into kStyles.
  int StyleIndex() const {
    std::string s = ItemText(cmb2);
    for (int i = 0; i < 4; ++i)
      if (lstrcmpi(kStyles[i], s.c_str()) == 0) return i;
    return 0;
  }

  COLORREF ChosenColor() const {
    HWND c = Item(cmb4);
    LRESULT sel = SendMessage(c, CB_GETCURSEL, 0, 0);
    if (sel < 0) return customColor_;
    return static_cast<COLORREF>(SendMessage(c, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
  }

  // The choice so far; false (with *tenthsOut -1) when the size is not a number.
  bool Current(LOGFONTA* lf, int* tenthsOut) const {
    // Callers pass an uninitialised LOGFONT, so fields not set below must start at zero.
    std::memset(lf, 0, sizeof *lf);
    std::string face = ItemText(cmb1);
    // Longer names are cut to 31 characters plus the terminator.
    lstrcpyn(lf->lfFaceName, face.c_str(), LF_FACESIZE);
    int tenths = ParseSize(ItemText(cmb3));
    if (tenthsOut) *tenthsOut = tenths;
    // Negative asks for a character height. 100 tenths at 96 dpi give 100 * 96 / 720 = 13.3, so
    // lfHeight becomes -13.
    if (tenths > 0) lf->lfHeight = -MulDiv(tenths, dpi_, 720);
    int style = StyleIndex();
    lf->lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
    lf->lfItalic = (style & 1) ? 1 : 0;
    // Without CF_EFFECTS the check boxes are not consulted and both effects stay 0.
    if (flags_ & CF_EFFECTS) {
      lf->lfUnderline = Checked(chx2) ? 1 : 0;
      lf->lfStrikeOut = Checked(chx1) ? 1 : 0;
    }
    HWND scripts = Item(cmb5);
    LRESULT sel = SendMessage(scripts, CB_GETCURSEL, 0, 0);
    lf->lfCharSet = sel >= 0 ? static_cast<BYTE>(SendMessage(scripts, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0))
                             : static_cast<BYTE>(DEFAULT_CHARSET);
    lf->lfOutPrecision = OUT_TT_PRECIS;
    lf->lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf->lfQuality = DEFAULT_QUALITY;
    lf->lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // A listed face supplies its own pitch and family; a typed name that is not in the list keeps
    // the neutral values above.
    for (const Face& f : faces)
      if (lstrcmpi(f.name.c_str(), face.c_str()) == 0) lf->lfPitchAndFamily = f.pitchAndFamily;
    return tenths > 0;
  }

  // Makes all its checks before the first write to cf_, so a refused OK leaves the caller's record
  // unchanged. Each refusal puts the focus on the field to correct.
  bool Accept() {
    LOGFONTA lf;
    int tenths = -1;
    bool sized = Current(&lf, &tenths);
    std::string face = ItemText(cmb1);
    bool known = false;
    for (const Face& f : faces) known |= lstrcmpi(f.name.c_str(), face.c_str()) == 0;
    // An unknown face is refused only with CF_FORCEFONTEXIST; an empty one is refused in either
    // case.
    if (face.empty() || ((flags_ & CF_FORCEFONTEXIST) && !known)) {
      Box(hwnd, "There is no font with that name.\nChoose a font from the list of fonts.", MB_OK | MB_ICONWARNING);
      if (HWND c = Item(cmb1)) SetFocus(c);
      return false;
    }
    if (!sized) {
      Box(hwnd, "Size must be a number.", MB_OK | MB_ICONWARNING);
      if (HWND c = Item(cmb3)) SetFocus(c);
      return false;
    }
    // Compared in tenths, so with a maximum of 12 points "12.5" (125 > 120) is refused.
    if ((flags_ & CF_LIMITSIZE) && (tenths < cf_->nSizeMin * 10 || tenths > cf_->nSizeMax * 10)) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "Size must be between %d and %d points.", cf_->nSizeMin, cf_->nSizeMax);
      Box(hwnd, buf, MB_OK | MB_ICONWARNING);
      if (HWND c = Item(cmb3)) SetFocus(c);
      return false;
    }
    if (cf_->lpLogFont) *cf_->lpLogFont = lf;
    cf_->iPointSize = tenths;
    int style = StyleIndex();
    WORD type = SCREEN_FONTTYPE;
    type |= (style & 2) ? BOLD_FONTTYPE : REGULAR_FONTTYPE;
    if (style & 1) type |= ITALIC_FONTTYPE;
    if ((flags_ & CF_PRINTERFONTS) && cf_->hDC) type |= PRINTER_FONTTYPE;
    cf_->nFontType = type;
    // The name comes from kStyles and not from the edit field, so the caller gets the standard
    // spelling. The caller's buffer needs room for it and its terminator.
    if (cf_->lpszStyle) lstrcpyn(cf_->lpszStyle, kStyles[style], LF_FACESIZE);
    if (flags_ & CF_EFFECTS) cf_->rgbColors = ChosenColor();
    return true;
  }

  // Only marks the sample as dirty; DrawSample runs later, when WM_DRAWITEM arrives for stc5.
  void UpdateSample() {
    if (HWND s = Item(stc5)) InvalidateRect(s, nullptr, TRUE);
  }

  void DrawSample(const DRAWITEMSTRUCT* d) {
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush(COLOR_3DFACE));
    LOGFONTA lf;
    int tenths = -1;
    Current(&lf, &tenths);
    // With no usable size the box keeps just its background, already painted above.
    if (tenths <= 0) return;
    // The sample is drawn at the screen's resolution whatever device the font is for.
    HDC screen = GetDC(nullptr);
    int sdpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // Replaces the height Current worked out for the font's device. The size is capped at 72
    // points for the sample alone, not in the result.
    lf.lfHeight = -MulDiv(std::min(tenths, 720), sdpi > 0 ? sdpi : 96, 720);
    HFONT f = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(d->hDC, f);
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, (flags_ & CF_EFFECTS) ? ChosenColor() : GetSysColor(COLOR_WINDOWTEXT));
    RECT r = d->rcItem;
    const char* sample = lf.lfCharSet == GB2312_CHARSET ? "AaBb 中文字体" : "AaBbYyZz";
    DrawText(d->hDC, sample, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font must be out of the DC before it is deleted.
    SelectObject(d->hDC, old);
    DeleteObject(f);
  }

  void DrawColorItem(const DRAWITEMSTRUCT* d) {
    bool selected = d->itemState & ODS_SELECTED;
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An item number of -1 means there is no entry to draw, so only the background is painted.
    if (d->itemID == static_cast<UINT>(-1)) return;
    RECT sw{d->rcItem.left + 2, d->rcItem.top + 2, d->rcItem.left + 24, d->rcItem.bottom - 2};
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(d->itemData));
    FillRect(d->hDC, &sw, b);
    DeleteObject(b);
    FrameRect(d->hDC, &sw, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    char name[32] = {};
    if (SendMessage(d->hwndItem, CB_GETLBTEXTLEN, d->itemID, 0) < static_cast<LRESULT>(sizeof name))
      SendMessage(d->hwndItem, CB_GETLBTEXT, d->itemID, reinterpret_cast<LPARAM>(name));
    RECT tr = d->rcItem;
    tr.left = sw.right + 4;
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawText(d->hDC, name, -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &d->rcItem);
  }

  LPCHOOSEFONTA cf_;
  DWORD flags_;
  int dpi_ = 96;
  COLORREF customColor_ = 0;
};

// The template is built on the first call and kept in a static, so the returned pointer stays
// valid while a dialog runs on it.
const DLGTEMPLATE* FontTemplate() {
  static TemplateBuilder t = [] {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, "Font", 264, 180);
    b.Add(kStatic, "&Font:", stc1, 7, 7, 98, 9, WS_VISIBLE | SS_LEFT);
    // CBS_SORT makes the list order differ from the order of faces, which is why faces are matched
    // by name and not by index.
    b.Add(kComboBox, "", cmb1, 7, 16, 98, 76,
          WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_SORT |
              CBS_HASSTRINGS | CBS_DISABLENOSCROLL);
    b.Add(kStatic, "Font st&yle:", stc2, 110, 7, 62, 9, WS_VISIBLE | SS_LEFT);
    b.Add(kComboBox, "", cmb2, 110, 16, 62, 76,
          WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_DISABLENOSCROLL);
    b.Add(kStatic, "&Size:", stc3, 177, 7, 27, 9, WS_VISIBLE | SS_LEFT);
    b.Add(kComboBox, "", cmb3, 177, 16, 27, 76,
          WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_HASSTRINGS |
              CBS_DISABLENOSCROLL);
    b.Add(kButton, "OK", IDOK, 210, 16, 45, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 210, 32, 45, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "&Apply", psh3, 210, 48, 45, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "&Help", pshHelp, 210, 64, 45, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "Effects", grp1, 7, 97, 98, 76, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
    b.Add(kButton, "Stri&keout", chx1, 13, 110, 80, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX);
    b.Add(kButton, "&Underline", chx2, 13, 123, 80, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX);
    b.Add(kStatic, "&Color:", stc4, 13, 137, 80, 9, WS_VISIBLE | SS_LEFT);
    b.Add(kComboBox, "", cmb4, 13, 147, 86, 100,
          WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
              CBS_HASSTRINGS);
    b.Add(kButton, "Sample", grp2, 110, 97, 94, 43, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
    b.Add(kStatic, "", stc5, 116, 106, 84, 30, WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX);
    b.Add(kStatic, "Sc&ript:", stc7, 110, 147, 94, 9, WS_VISIBLE | SS_LEFT);
    b.Add(kComboBox, "", cmb5, 110, 157, 94, 60,
          WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    return b;
  }();
  return t.Get();
}

}  // namespace
}  // namespace platform::ctl::cdlg

using namespace platform::ctl::cdlg;

BOOL WINAPI ChooseFont(LPCHOOSEFONTA cf) {
  SetError(0);
  if (!cf) {
    SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (cf->lStructSize != sizeof(CHOOSEFONTA)) {
    SetError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!cf->lpLogFont) {  // the choice is written there
    SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if ((cf->Flags & CF_ENABLEHOOK) && !cf->lpfnHook) {
    SetError(CDERR_NOHOOK);
    return FALSE;
  }
  // The clamp in Load needs a minimum that is not above the maximum.
  if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
    SetError(CFERR_MAXLESSTHANMIN);
    return FALSE;
  }
  FontDialog d(cf);
  // Collected before the dialog exists, so an empty result can be reported as an error without
  // showing a window.
  d.faces = Faces(cf->hDC, cf->Flags);
  if (d.faces.empty()) {
    SetError(CFERR_NOFONTS);
    return FALSE;
  }
  // With CF_ENABLETEMPLATEHANDLE hInstance holds the template's memory handle, so it is passed in
  // both roles.
  const DLGTEMPLATE* t = ChooseTemplate(cf->Flags, CF_ENABLETEMPLATE, CF_ENABLETEMPLATEHANDLE, cf->hInstance,
                                        cf->lpTemplateName, reinterpret_cast<HGLOBAL>(cf->hInstance),
                                        FontTemplate());
  if (!t) return FALSE;
  d.owner = cf->hwndOwner;
  if (cf->Flags & CF_ENABLEHOOK) {
    // The hook's parameter is the caller's own record, set before RunModal so it is there for
    // WM_INITDIALOG.
    d.hook = cf->lpfnHook;
    d.hookParam = reinterpret_cast<LPARAM>(cf);
  }
  // Cancel and a dialog that could not be created (-1) both give FALSE.
  return d.RunModal(t, cf->hInstance) == IDOK;
}
