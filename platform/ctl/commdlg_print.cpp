// PrintDlg and PageSetupDlg on the layer's one printer, "PDF". The printer's output is a
// PDF file: the print dialog shows it where a printer shows its port, with a button to
// choose it, and hands it on in DEVNAMES (wOutputOffset) and to CreateDC. Printer
// settings live in the caller's movable DEVMODE and DEVNAMES blocks, allocated here when
// the caller has none.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "commdlg_internal.h"
#include "platform/winglobal.h"
#include "platform/winnls.h"

#ifndef DM_SCALE
// Runs the print, print set-up and page set-up dialogs over one settings object, Printer. Each
// entry point checks the caller's record, lays the caller's DEVMODE and DEVNAMES over the first
// enumerated printer, runs the dialog and after OK writes both blocks back. PrinterDialog holds
// the control handling the dialogs share. The print and page set-up dialogs open the set-up dialog
// by calling PrintDlg again with temporary blocks, and save the thread's extended error around
// that nested call.
#define DM_SCALE 0x00000010L
#endif
#ifndef DM_DEFAULTSOURCE
#define DM_DEFAULTSOURCE 0x00000200L
#endif
#ifndef DM_COLLATE
#define DM_COLLATE 0x00008000L
#endif

namespace platform::ctl::cdlg {
namespace {

// Stands in Printer::output for "print to file, no path chosen". ShowPrinter does not display it,
// CheckOutput accepts it and MakeDC passes no output name for it.
constexpr const char* kFileOutput = "FILE:";

// Sizes are for portrait; Printer::PaperSize turns them for landscape.
struct Paper {
  short id;
  const char* name;
  int w, h;  // tenths of a millimetre
};
// A4 must stay first, because PaperOf falls back to entry 0.
const Paper kPapers[] = {
    {DMPAPER_A4, "A4", 2100, 2970},       {DMPAPER_A3, "A3", 2970, 4200},
    {DMPAPER_A5, "A5", 1480, 2100},       {DMPAPER_B5, "B5", 1820, 2570},
    {DMPAPER_LETTER, "Letter", 2159, 2794}, {DMPAPER_LEGAL, "Legal", 2159, 3556},
};

// An unknown paper id gives A4, so callers get a usable size. The reference points into the static
// table and stays valid.
const Paper& PaperOf(short id) {
  for (const Paper& p : kPapers)
    if (p.id == id) return p;
  return kPapers[0];
}

// The printer chosen so far: names, settings and the PDF file.
struct Printer {
  std::string device, driver, output;
  DEVMODEA dm{};
  bool isDefault = true;

  // A DEVMODE member counts only when its bit in dmFields is set; without the bit the paper is A4
  // and, below, the orientation is portrait.
  short PaperId() const { return (dm.dmFields & DM_PAPERSIZE) ? dm.dmPaperSize : static_cast<short>(DMPAPER_A4); }
  bool Landscape() const { return (dm.dmFields & DM_ORIENTATION) && dm.dmOrientation == DMORIENT_LANDSCAPE; }
  // The paper in tenths of a millimetre, turned for landscape.
  void PaperSize(int* w, int* h) const {
    const Paper& p = PaperOf(PaperId());
    *w = p.w;
    *h = p.h;
    // An explicit width or length replaces the named paper's measure, each on its own. The swap
    // comes last so that it turns these too: A4 gives 2100 by 2970 in portrait and 2970 by 2100 in
    // landscape.
    if ((dm.dmFields & DM_PAPERWIDTH) && dm.dmPaperWidth > 0) *w = dm.dmPaperWidth;
    if ((dm.dmFields & DM_PAPERLENGTH) && dm.dmPaperLength > 0) *h = dm.dmPaperLength;
    if (Landscape()) std::swap(*w, *h);
  }
};

// The layer's printers (one), with their default settings.
std::vector<Printer> Printers() {
  std::vector<Printer> out;
  DWORD need = 0, count = 0;
  // The first call passes no buffer and only learns the size needed. A size of 0 means there is
  // nothing to list.
  EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &need, &count);
  if (!need) return out;
  std::vector<BYTE> buf(need);
  if (!EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buf.data(), need, &need, &count))
    return out;
  auto* info = reinterpret_cast<PRINTER_INFO_2*>(buf.data());
  for (DWORD i = 0; i < count; ++i) {
    Printer p;
    // The strings lie inside buf, so they are copied into std::string before buf goes away. A
    // printer without a driver name uses its own name for both.
    p.device = info[i].pPrinterName ? info[i].pPrinterName : "";
    p.driver = info[i].pDriverName ? info[i].pDriverName : p.device;
    if (info[i].pDevMode) p.dm = *info[i].pDevMode;
    // The block is held as a full DEVMODEA whatever size the driver's record stated.
    p.dm.dmSize = sizeof(DEVMODEA);
    out.push_back(p);
  }
  return out;
}

// Reads the caller's blocks over the default printer; false with the error when the
// blocks are unusable.
bool LoadChoice(HGLOBAL devMode, HGLOBAL devNames, Printer* p) {
  // Starts from the first printer's defaults and overlays what the blocks give. On failure *p may
  // be partly changed, so callers must use it only after true.
  std::vector<Printer> all = Printers();
  if (all.empty()) {
    SetError(PDERR_NODEVICES);
    return false;
  }
  *p = all[0];
  if (devNames) {
    // The block's real size bounds the string reads below, because the offsets inside it come from
    // the caller.
    SIZE_T size = GlobalSize(devNames);
    auto* dn = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    if (!dn || size < sizeof(DEVNAMES)) {
      if (dn) GlobalUnlock(devNames);
      SetError(PDERR_PARSEFAILURE);
      return false;
    }
    const char* base = reinterpret_cast<const char*>(dn);
    // An offset outside the block gives an empty string, and a string without a terminator ends at
    // the end of the block.
    auto str = [&](WORD off) -> std::string {
      if (off >= size) return {};
      return std::string(base + off, strnlen(base + off, size - off));
    };
    std::string device = str(dn->wDeviceOffset);
    p->output = str(dn->wOutputOffset);
    GlobalUnlock(devNames);
    // The name is only checked against the known printers; of the names block just the output is
    // taken over. An empty device name is accepted and means the default printer.
    bool found = false;
    for (const Printer& q : all)
      if (lstrcmpi(q.device.c_str(), device.c_str()) == 0) found = true;
    if (!found && !device.empty()) {
      SetError(PDERR_PRINTERNOTFOUND);
      return false;
    }
  }
  if (devMode) {
    SIZE_T size = GlobalSize(devMode);
    auto* dm = static_cast<const DEVMODEA*>(GlobalLock(devMode));
    if (dm) {
      // A shorter record (an older caller's) gives what it has; unset fields keep the
      // printer's defaults.
      DEVMODEA in{};
      // Copies no more than either side holds. Members beyond a short block stay zero in in.
      std::memcpy(&in, dm, std::min<SIZE_T>(size, sizeof in));
      GlobalUnlock(devMode);
      DWORD f = in.dmFields;
      if (f & DM_ORIENTATION) p->dm.dmOrientation = in.dmOrientation;
      if (f & DM_PAPERSIZE) p->dm.dmPaperSize = in.dmPaperSize;
      if (f & DM_PAPERWIDTH) p->dm.dmPaperWidth = in.dmPaperWidth;
      if (f & DM_PAPERLENGTH) p->dm.dmPaperLength = in.dmPaperLength;
      if (f & DM_COPIES) p->dm.dmCopies = in.dmCopies;
      if (f & DM_COLLATE) p->dm.dmCollate = in.dmCollate;
      if (f & DM_PRINTQUALITY) p->dm.dmPrintQuality = in.dmPrintQuality;
      if (f & DM_YRESOLUTION) p->dm.dmYResolution = in.dmYResolution;
      if (f & DM_COLOR) p->dm.dmColor = in.dmColor;
      p->dm.dmFields |= f & (DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_COPIES |
                             DM_COLLATE);
    }
  }
  return true;
}

// Writes the settings into the caller's DEVMODE block (grown or allocated as needed).
HGLOBAL StoreDevMode(HGLOBAL h, const Printer& p) {
  // A block from a shorter DEVMODE must grow before the full structure is written into it.
  if (h && GlobalSize(h) < sizeof(DEVMODEA)) {
    HGLOBAL grown = GlobalReAlloc(h, sizeof(DEVMODEA), GMEM_MOVEABLE);
    if (!grown) {
      // A failed GlobalReAlloc leaves the old block allocated, so it is freed here before a new
      // one is requested.
      GlobalFree(h);
      h = nullptr;
    } else {
      h = grown;
    }
  }
  // Takes ownership of h: the handle returned may be a different one, so the caller must store it
  // in place of the old. nullptr means no block could be had.
  if (!h) h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  if (!h) return nullptr;
  if (auto* dm = static_cast<DEVMODEA*>(GlobalLock(h))) {
    *dm = p.dm;
    // The name field has a fixed size; longer printer names are cut, while DEVNAMES carries the
    // whole name.
    lstrcpyn(reinterpret_cast<char*>(dm->dmDeviceName), p.device.c_str(), CCHDEVICENAME);
    dm->dmSize = sizeof(DEVMODEA);
    GlobalUnlock(h);
  }
  return h;
}

// Builds a new block and frees the old one only after that, so when the names are too long or
// memory is short the caller keeps its old block.
HGLOBAL StoreDevNames(HGLOBAL old, const Printer& p) {
  size_t size = sizeof(DEVNAMES) + p.driver.size() + 1 + p.device.size() + 1 + p.output.size() + 1;
  // DEVNAMES offsets are 16-bit, so a block over 65535 bytes could not be addressed.
  if (size > 0xFFFF) return old;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!h) return old;
  auto* dn = static_cast<DEVNAMES*>(GlobalLock(h));
  char* base = reinterpret_cast<char*>(dn);
  WORD at = sizeof(DEVNAMES);
  // Appends a string with its terminator and returns the offset where it starts. The strings
  // follow the 8-byte header: with a three-letter driver name the driver is at 8 and the device at
  // 12.
  auto put = [&](const std::string& s) {
    WORD here = at;
    std::memcpy(base + at, s.c_str(), s.size() + 1);
    at = static_cast<WORD>(at + s.size() + 1);
    return here;
  };
  dn->wDriverOffset = put(p.driver);
  dn->wDeviceOffset = put(p.device);
  dn->wOutputOffset = put(p.output);
  dn->wDefault = p.isDefault ? DN_DEFAULTPRN : 0;
  GlobalUnlock(h);
  if (old) GlobalFree(old);
  return h;
}

// An information context answers queries but cannot draw; info selects it. With no chosen path the
// output argument is nullptr.
HDC MakeDC(const Printer& p, bool info) {
  const char* out = p.output.empty() || p.output == kFileOutput ? nullptr : p.output.c_str();
  return info ? CreateIC(p.driver.c_str(), p.device.c_str(), out, &p.dm)
              : CreateDC(p.driver.c_str(), p.device.c_str(), out, &p.dm);
}

// ---- The printer part that the print, set-up and page set-up dialogs share -------------

class PrinterDialog : public Dialog {
 public:
  Printer printer;

 protected:
  void ShowPrinter() {
    HWND names = Item(cmb4);
    // The list is filled only while empty, so a repeated call does not add the printers twice.
    if (names && SendMessage(names, CB_GETCOUNT, 0, 0) == 0) {
      for (const Printer& q : Printers()) SendMessage(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(q.device.c_str()));
    }
    SendMessage(names, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(printer.device.c_str()));
    SetItemText(stc12, printer.isDefault ? "Default printer; Ready" : "Ready");
    SetItemText(stc11, "PDF file (" + printer.driver + ")");
    SetItemText(stc13, "Pages go into the PDF file named below");
    // A path is shown, but the "FILE:" marker is not, as the field holds file names.
    if (printer.output != kFileOutput) SetItemText(edt4, printer.output);
  }

  void ShowPaper() {
    HWND sizes = Item(cmb2);
    // Runs again after a nested set-up, so the combos are filled once and later calls only change
    // the selection.
    if (sizes && SendMessage(sizes, CB_GETCOUNT, 0, 0) == 0) {
      for (const Paper& p : kPapers) {
        LRESULT i = SendMessage(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name));
        // The paper id travels as item data; the loop below and TakePaper use it instead of the
        // row number.
        SendMessage(sizes, CB_SETITEMDATA, static_cast<WPARAM>(i), p.id);
      }
      SendMessage(Item(cmb3), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Automatically Select"));
    }
    SendMessage(Item(cmb3), CB_SETCURSEL, 0, 0);
    int n = static_cast<int>(SendMessage(sizes, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (static_cast<short>(SendMessage(sizes, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == printer.PaperId())
        SendMessage(sizes, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    CheckRadioButton(hwnd, rad1, rad2, printer.Landscape() ? rad2 : rad1);
  }

  // The paper and orientation controls into the settings.
  void TakePaper() {
    HWND sizes = Item(cmb2);
    LRESULT sel = SendMessage(sizes, CB_GETCURSEL, 0, 0);
    if (sizes && sel >= 0) {
      printer.dm.dmPaperSize = static_cast<short>(SendMessage(sizes, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
      printer.dm.dmFields |= DM_PAPERSIZE;
      // A named paper replaces explicit measures. If these bits stayed, PaperSize would go on
      // using the old width and length.
      printer.dm.dmFields &= ~(DM_PAPERWIDTH | DM_PAPERLENGTH);
    }
    // Without the orientation buttons, as in a caller's own template, the setting stays as loaded.
    if (Item(rad1)) {
      printer.dm.dmOrientation = static_cast<short>(Checked(rad2) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
      printer.dm.dmFields |= DM_ORIENTATION;
    }
  }

  // The PDF file field into the output.
  void TakeOutput(bool toFile) {
    if (toFile) {
      printer.output = kFileOutput;
      return;
    }
    // A template without the file field keeps the output that was loaded.
    if (!Item(edt4)) return;
    std::string path = ItemText(edt4);
    size_t a = path.find_first_not_of(' ');
    // Surrounding spaces are cut off: "  a.pdf " becomes "a.pdf". A field of spaces becomes empty,
    // which means no path.
    path = a == std::string::npos ? std::string() : path.substr(a, path.find_last_not_of(' ') - a + 1);
    // A relative name is made absolute against the current directory now, so the stored path does
    // not change meaning if that directory changes later.
    printer.output = path.empty() ? std::string() : FullPath(path, CurrentDirectory());
  }

  // The PDF file: its folder must exist.
  bool CheckOutput() {
    // With no path there is no folder to check.
    if (printer.output.empty() || printer.output == kFileOutput) return true;
    if (!IsFolder(ParentOf(printer.output))) {
      Box(hwnd, printer.output + "\nThe folder of the PDF file does not exist.", MB_OK | MB_ICONWARNING);
      if (HWND e = Item(edt4)) SetFocus(e);
      return false;
    }
    return true;
  }

  void BrowseOutput() {
    char file[MAX_PATH] = {};
    std::string current = ItemText(edt4);
    // A current path longer than the buffer is cut, so the file dialog starts from a shortened
    // name.
    lstrcpyn(file, current.c_str(), sizeof file);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    // Pairs of label and pattern separated by null characters. The literal's own terminator after
    // the last "\0" gives the double null that ends the list.
    ofn.lpstrFilter = "PDF files (*.pdf)\0*.pdf\0All files\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "pdf";
    ofn.lpstrTitle = "Print to PDF File";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    // The file dialog is a common dialog itself and sets the thread's extended error. Restoring
    // the old value keeps a cancelled browse from showing up as this dialog's error.
    DWORD saved = CommDlgExtendedError();
    if (GetSaveFileName(&ofn)) SetItemText(edt4, file);
    SetError(saved);
  }
};

// ---- Print and print set-up --------------------------------------------------------------

class PrintDialog : public PrinterDialog {
 public:
  PrintDialog(LPPRINTDLGA pd, bool setup) : pd_(pd), setup_(setup) {}

 protected:
  BOOL OnInitDialog() override {
    DWORD f = pd_->Flags;
    ShowPrinter();
    if (setup_) {
      ShowPaper();
    } else {
      if (f & PD_HIDEPRINTTOFILE) Show(chx1, false);
      if (f & PD_DISABLEPRINTTOFILE) Enable(chx1, false);
      CheckDlgButton(hwnd, chx1, (f & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
      if (f & PD_NOSELECTION) Enable(rad2, false);
      if (f & PD_NOPAGENUMS) {
        for (int id : {rad3, stc2, edt1, stc3, edt2}) Enable(id, false);
      }
      // Pages is preferred to Selection when both flags are set, and a choice the caller has
      // disabled falls back to All.
      int range = (f & PD_PAGENUMS) && !(f & PD_NOPAGENUMS) ? rad3
                  : (f & PD_SELECTION) && !(f & PD_NOSELECTION) ? rad2 : rad1;
      CheckRadioButton(hwnd, rad1, rad3, range);
      if (!(f & PD_NOPAGENUMS)) {
        SetDlgItemInt(hwnd, edt1, pd_->nFromPage, FALSE);
        SetDlgItemInt(hwnd, edt2, pd_->nToPage, FALSE);
      }
      int copies = pd_->nCopies ? pd_->nCopies : 1;
      bool collate = f & PD_COLLATE;
      // With this flag the DEVMODE carries copies and collation, and nCopies and PD_COLLATE are
      // not used for the initial values. A missing or non-positive count shows as 1.
      if (f & PD_USEDEVMODECOPIESANDCOLLATE) {
        copies = (printer.dm.dmFields & DM_COPIES) && printer.dm.dmCopies > 0 ? printer.dm.dmCopies : 1;
        collate = (printer.dm.dmFields & DM_COLLATE) && printer.dm.dmCollate;
      }
      SetDlgItemInt(hwnd, edt3, static_cast<UINT>(copies), FALSE);
      CheckDlgButton(hwnd, chx2, collate ? BST_CHECKED : BST_UNCHECKED);
      // Four digits match the limit of 9999 in Accept.
      SendMessage(Item(edt3), EM_LIMITTEXT, 4, 0);
    }
    if (!(f & PD_SHOWHELP)) Show(pshHelp, false);
    CenterOnOwner(hwnd, owner);
    return TRUE;
  }

  bool OnMessage(UINT msg, WPARAM wParam, LPARAM, INT_PTR* result) override {
    if (msg != WM_COMMAND) return false;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
      case IDOK:
        if (Accept()) EndDialog(hwnd, IDOK);
        break;
      case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        break;
      case pshHelp:
        Help();
        break;
      case psh3:
        BrowseOutput();
        break;
      case psh2:
        // The set-up dialog shows the same button but ignores it, since Properties would only open
        // another set-up dialog.
        if (!setup_) Properties();
        break;
      case edt1:
      case edt2:
        // Typing a page number chooses the page range.
        if (code == EN_CHANGE && GetFocus() == Item(id) && IsWindowEnabled(Item(rad3)))
          CheckRadioButton(hwnd, rad1, rad3, rad3);
        break;
      case chx1:
        // With "Print to file" checked no path is used, so the field and its browse button are
        // switched off.
        Enable(edt4, !Checked(chx1));
        Enable(psh3, !Checked(chx1));
        break;
      default:
        return false;
    }
    *result = TRUE;
    return true;
  }

 private:
  // The paper and orientation, in the set-up dialog over this one.
  void Properties() {
    PRINTDLGA setup{};
    setup.lStructSize = sizeof setup;
    setup.hwndOwner = hwnd;
    setup.Flags = PD_PRINTSETUP;
    // Temporary blocks hand the present settings to the nested dialog. They belong to this method,
    // which frees them below.
    setup.hDevMode = StoreDevMode(nullptr, printer);
    setup.hDevNames = StoreDevNames(nullptr, printer);
    DWORD saved = CommDlgExtendedError();
    if (PrintDlg(&setup)) {
      Printer changed;
      // Only the DEVMODE part is taken, so the output path and names of this dialog stay. Cancel
      // changes nothing.
      if (LoadChoice(setup.hDevMode, setup.hDevNames, &changed)) printer.dm = changed.dm;
    }
    // Freed through setup and not through saved copies, because PrintDlg may have replaced either
    // handle.
    GlobalFree(setup.hDevMode);
    GlobalFree(setup.hDevNames);
    SetError(saved);
  }

  bool Accept() {
    // The flags that report the user's choice are cleared first and set again from the controls,
    // so a stale PD_SELECTION or PD_COLLATE cannot come back to the caller.
    DWORD f = pd_->Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
    if (setup_) {
      TakePaper();
      pd_->Flags = f;
      return true;
    }
    // A hidden check box does not count, so PD_HIDEPRINTTOFILE overrides an initial
    // PD_PRINTTOFILE.
    bool toFile = Item(chx1) && IsWindowVisible(Item(chx1)) && Checked(chx1);
    // Changes printer.output even if a later check refuses OK. That does no harm to the caller's
    // blocks, which PrintDlg writes only after IDOK.
    TakeOutput(toFile);
    if (!CheckOutput()) return false;
    WORD from = pd_->nFromPage, to = pd_->nToPage;
    if (Checked(rad3)) {
      BOOL ok1 = FALSE, ok2 = FALSE;
      UINT a = GetDlgItemInt(hwnd, edt1, &ok1, FALSE), b = GetDlgItemInt(hwnd, edt2, &ok2, FALSE);
      // An empty "to" field means one page: from 5 with nothing after it prints 5 to 5.
      if (!ok2 && ok1) {
        b = a;
        ok2 = TRUE;
      }
      // A maximum of 0 means no limit was given, so the largest value the 16-bit page fields can
      // hold is used.
      UINT lo = pd_->nMinPage, hi = pd_->nMaxPage ? pd_->nMaxPage : 0xFFFF;
      // Checks both ends with the same code and puts the focus on the first field that fails.
      for (auto [ok, v, edit] : {std::tuple{ok1, a, edt1}, std::tuple{ok2, b, edt2}}) {
        if (!ok || v < lo || v > hi) {
          char buf[128];
          std::snprintf(buf, sizeof buf, "This value is not within the page range.\nEnter a number between %u and %u.",
                        lo, hi);
          Box(hwnd, buf, MB_OK | MB_ICONWARNING);
          if (HWND e = Item(edit)) {
            SetFocus(e);
            SendMessage(e, EM_SETSEL, 0, -1);
          }
          return false;
        }
      }
      // A range entered backwards is turned round: 9 to 3 is returned as 3 to 9.
      from = static_cast<WORD>(std::min(a, b));
      to = static_cast<WORD>(std::max(a, b));
      f |= PD_PAGENUMS;
    } else if (Checked(rad2)) {
      f |= PD_SELECTION;
    }
    BOOL okCopies = FALSE;
    UINT copies = GetDlgItemInt(hwnd, edt3, &okCopies, FALSE);
    // Zero, an empty field and text that is not a number are refused. A template without the field
    // passes and gets one copy below.
    if (Item(edt3) && (!okCopies || copies < 1 || copies > 9999)) {
      Box(hwnd, "The number of copies must be between 1 and 9999.", MB_OK | MB_ICONWARNING);
      SetFocus(Item(edt3));
      return false;
    }
    if (!Item(edt3)) copies = 1;
    bool collate = Checked(chx2);
    // The count goes to exactly one place. Here the DEVMODE has it and nCopies is 1, so a program
    // that multiplies by nCopies does not print the copies twice.
    if (pd_->Flags & PD_USEDEVMODECOPIESANDCOLLATE) {
      printer.dm.dmCopies = static_cast<short>(copies);
      printer.dm.dmCollate = collate ? 1 : 0;
      printer.dm.dmFields |= DM_COPIES | DM_COLLATE;
      pd_->nCopies = 1;
    } else {
      pd_->nCopies = static_cast<WORD>(copies);
      if (collate) f |= PD_COLLATE;
    }
    if (toFile) f |= PD_PRINTTOFILE;
    // The record's page range and flags are written only after all checks have passed.
    pd_->nFromPage = from;
    pd_->nToPage = to;
    pd_->Flags = f;
    return true;
  }

  LPPRINTDLGA pd_;
  bool setup_;
};

// Adds the group the print and set-up templates share. Without withFile there is no edt4, psh3 or
// chx1, so code that runs in both modes must cope with their absence.
void AddPrinterGroup(TemplateBuilder& b, bool withFile) {
  b.Add(kButton, "Printer", grp4, 8, 4, 272, withFile ? 98 : 84, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
  b.Add(kStatic, "&Name:", stc6, 16, 20, 36, 8, WS_VISIBLE | SS_LEFT);
  b.Add(kComboBox, "", cmb4, 52, 18, 152, 80, WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | CBS_SORT);
  b.Add(kButton, "&Properties", psh2, 212, 17, 60, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
  b.Add(kStatic, "Status:", stc8, 16, 36, 36, 10, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
  b.Add(kStatic, "", stc12, 52, 36, 224, 10, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_GROUP);
  b.Add(kStatic, "Type:", stc7, 16, 48, 36, 10, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
  b.Add(kStatic, "", stc11, 52, 48, 224, 10, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_GROUP);
  b.Add(kStatic, "Comment:", stc9, 16, 60, 36, 10, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
  b.Add(kStatic, "", stc13, 52, 60, 152, 10, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_GROUP);
  if (withFile) {
    b.Add(kStatic, "&Where:", stc10, 16, 76, 36, 10, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt4, 52, 74, 152, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL);
    b.Add(kButton, "&Browse...", psh3, 212, 73, 60, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    b.Add(kButton, "Print to fi&le", chx1, 204, 88, 72, 12, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX);
  }
}

// Built once and kept in a static, so the pointer stays valid while the dialog runs. The same
// holds for the set-up and page set-up templates below.
const DLGTEMPLATE* PrintTemplate() {
  static TemplateBuilder t = [] {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, "Print", 288, 196);
    AddPrinterGroup(b, true);
    b.Add(kButton, "Print range", grp1, 8, 106, 144, 64, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
    // WS_GROUP on the first button alone makes the three radio buttons one group for the arrow
    // keys. They are added as rad1, rad3, rad2, so Pages stands between All and Selection.
    b.Add(kButton, "&All", rad1, 16, 120, 64, 12, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    b.Add(kButton, "Pa&ges", rad3, 16, 136, 36, 12, WS_VISIBLE | BS_AUTORADIOBUTTON);
    b.Add(kButton, "&Selection", rad2, 16, 152, 64, 12, WS_VISIBLE | BS_AUTORADIOBUTTON);
    b.Add(kStatic, "&from:", stc2, 52, 138, 20, 8, WS_VISIBLE | SS_RIGHT);
    b.Add(kEdit, "", edt1, 74, 136, 26, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER);
    b.Add(kStatic, "&to:", stc3, 100, 138, 16, 8, WS_VISIBLE | SS_RIGHT);
    b.Add(kEdit, "", edt2, 118, 136, 26, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER);
    b.Add(kButton, "Copies", grp2, 160, 106, 120, 64, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
    b.Add(kStatic, "Number of &copies:", stc5, 168, 122, 68, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt3, 240, 120, 32, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER);
    b.Add(kButton, "C&ollate", chx2, 228, 144, 48, 12, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX);
    b.Add(kButton, "OK", IDOK, 180, 176, 48, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 232, 176, 48, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "&Help", pshHelp, 8, 176, 48, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    return b;
  }();
  return t.Get();
}

// Lays out the paper group from its top y, left edge and width. The combos take paperW - 60, so a
// width of 164 gives combos 104 units wide, starting at paperX + 52.
void AddPaperGroups(TemplateBuilder& b, short y, short paperX, short paperW) {
  b.Add(kButton, "Paper", grp2, paperX, y, paperW, 56, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
  b.Add(kStatic, "Si&ze:", stc2, paperX + 8, y + 16, 40, 8, WS_VISIBLE | SS_LEFT);
  b.Add(kComboBox, "", cmb2, paperX + 52, y + 14, paperW - 60, 100,
        WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST);
  b.Add(kStatic, "&Source:", stc3, paperX + 8, y + 36, 40, 8, WS_VISIBLE | SS_LEFT);
  b.Add(kComboBox, "", cmb3, paperX + 52, y + 34, paperW - 60, 100,
        WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST);
}

const DLGTEMPLATE* SetupTemplate() {
  static TemplateBuilder t = [] {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, "Print Setup", 288, 176);
    AddPrinterGroup(b, false);
    AddPaperGroups(b, 92, 8, 164);
    b.Add(kButton, "Orientation", grp1, 180, 92, 100, 56, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
    b.Add(kButton, "P&ortrait", rad1, 196, 106, 76, 12, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    b.Add(kButton, "L&andscape", rad2, 196, 126, 76, 12, WS_VISIBLE | BS_AUTORADIOBUTTON);
    b.Add(kButton, "OK", IDOK, 180, 156, 48, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 232, 156, 48, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "&Help", pshHelp, 8, 156, 48, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    return b;
  }();
  return t.Get();
}

// ---- Page set-up -----------------------------------------------------------------------------

class PageSetupDialog : public PrinterDialog {
 public:
  explicit PageSetupDialog(LPPAGESETUPDLGA psd) : psd_(psd) {
    // Inches win if the record sets both unit flags. PageSetupDlg has set the metric flag before
    // this when neither was given.
    thousandthsInch_ = psd->Flags & PSD_INTHOUSANDTHSOFINCHES;
  }
  bool thousandthsInch() const { return thousandthsInch_; }

 protected:
  BOOL OnInitDialog() override {
    DWORD f = psd_->Flags;
    ShowPaper();
    SetItemText(grp4, thousandthsInch_ ? "Margins (inches)" : "Margins (millimeters)");
    // Margins in the record are used only with PSD_MARGINS; otherwise each side starts at one
    // inch.
    RECT m = (f & PSD_MARGINS) ? psd_->rtMargin : DefaultMargins();
    PutMargin(edt4, m.left);
    PutMargin(edt5, m.top);
    PutMargin(edt6, m.right);
    PutMargin(edt7, m.bottom);
    if (f & PSD_DISABLEMARGINS) {
      for (int id : {edt4, edt5, edt6, edt7}) Enable(id, false);
    }
    if (f & PSD_DISABLEORIENTATION) {
      Enable(rad1, false);
      Enable(rad2, false);
    }
    if (f & PSD_DISABLEPAPER) {
      Enable(cmb2, false);
      Enable(cmb3, false);
    }
    if (f & PSD_DISABLEPRINTER) Enable(psh3, false);
    if (!(f & PSD_SHOWHELP)) Show(pshHelp, false);
    CenterOnOwner(hwnd, owner);
    return TRUE;
  }

  bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
    // For WM_DRAWITEM wParam is the control's id, so only the sample is drawn here.
    if (msg == WM_DRAWITEM && wParam == static_cast<WPARAM>(rct1)) {
      DrawSample(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      *result = TRUE;
      return true;
    }
    if (msg != WM_COMMAND) return false;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
      case IDOK:
        if (Accept()) EndDialog(hwnd, IDOK);
        break;
      case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        break;
      case pshHelp:
        Help();
        break;
      case psh3:
        ChoosePrinter();
        break;
      case cmb2:
      case rad1:
      case rad2:
      case edt4:
      case edt5:
      case edt6:
      case edt7:
        // These controls share one action, redrawing the sample, but other notifications such as
        // opening the list or moving the focus must not trigger it.
        if (id == cmb2 && code != CBN_SELCHANGE) break;
        // The range test relies on edt4 to edt7 having consecutive ids.
        if (id >= edt4 && id <= edt7 && code != EN_CHANGE) break;
        if (HWND s = Item(rct1)) InvalidateRect(s, nullptr, TRUE);
        break;
      default:
        return false;
    }
    *result = TRUE;
    return true;
  }

 private:
  // An inch is 254 tenths of a millimetre. The A4 width of 2100 becomes 8268 thousandths of an
  // inch or 21000 hundredths of a millimetre.
  int Unit(int tenthsMm) const {
    // Tenths of a millimetre into the record's unit.
    return thousandthsInch_ ? static_cast<int>(std::lround(tenthsMm * 1000.0 / 254.0)) : tenthsMm * 10;
  }

  RECT DefaultMargins() const {
    int m = thousandthsInch_ ? 1000 : 2540;  // one inch
    return RECT{m, m, m, m};
  }

  // Shows a value in the dialog's unit, without needless zeros: 750 thousandths read 0.75" and
  // 2540 hundredths of a millimetre read 25.4.
  void PutMargin(int id, LONG v) {
    char buf[32];
    if (thousandthsInch_) std::snprintf(buf, sizeof buf, "%.2f\"", v / 1000.0);
    else std::snprintf(buf, sizeof buf, "%.1f", v / 100.0);
    // Trailing zeros go: "25.4", "1"".
    std::string s = buf;
    size_t dot = s.find('.');
    if (dot != std::string::npos) {
      // Splits off what follows the digits, the inch mark, so that zeros can be cut from the
      // number alone. 1000 gives 1.00", then the number 1 with the mark put back.
      size_t end = s.find_first_not_of("0123456789.", dot);
      std::string tail = end == std::string::npos ? "" : s.substr(end);
      std::string num = s.substr(0, end);
      while (!num.empty() && num.back() == '0') num.pop_back();
      // The zeros are cut no further than the point, so "10.0" ends as "10" and not "1".
      if (!num.empty() && num.back() == '.') num.pop_back();
      s = num + tail;
    }
    SetItemText(id, s);
  }

  // A margin field in the record's unit; -1 when it is not a number.
  LONG GetMargin(int id) const {
    std::string s = ItemText(id);
    const char* p = s.c_str();
    while (*p == ' ') ++p;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // end equal to p means that no number was read, as with an empty field. The upper bound keeps
    // the scaled value within a LONG.
    if (end == p || v < 0 || v > 100000) return -1;
    while (*end == ' ' || *end == '"') ++end;
    if (*end) return -1;
    // Back to the record's unit: 0.75 becomes 750 in inches, and 25.4 becomes 2540 in millimetres.
    return static_cast<LONG>(std::lround(thousandthsInch_ ? v * 1000.0 : v * 100.0));
  }

  void ChoosePrinter() {
    PRINTDLGA setup{};
    setup.lStructSize = sizeof setup;
    setup.hwndOwner = hwnd;
    setup.Flags = PD_PRINTSETUP;
    // The controls are taken first, so the set-up dialog opens on the paper now selected and not
    // on the one loaded at the start.
    TakePaper();
    setup.hDevMode = StoreDevMode(nullptr, printer);
    setup.hDevNames = StoreDevNames(nullptr, printer);
    DWORD saved = CommDlgExtendedError();
    if (PrintDlg(&setup)) {
      Printer changed;
      if (LoadChoice(setup.hDevMode, setup.hDevNames, &changed)) {
        // The output path stays as it was; names and settings come from the set-up dialog.
        // ShowPaper then brings the controls into line.
        changed.output = printer.output;
        printer = changed;
        ShowPaper();
        if (HWND s = Item(rct1)) InvalidateRect(s, nullptr, TRUE);
      }
    }
    // PrintDlg may have exchanged the handles, so the ones now in setup are the ones to free.
    GlobalFree(setup.hDevMode);
    GlobalFree(setup.hDevNames);
    SetError(saved);
  }

  bool Accept() {
    TakePaper();
    int w, h;
    printer.PaperSize(&w, &h);
    int pw = Unit(w), ph = Unit(h);
    // Margins and the converted paper size are in the same unit, so they can be compared directly.
    RECT m{GetMargin(edt4), GetMargin(edt5), GetMargin(edt6), GetMargin(edt7)};
    RECT minimum = (psd_->Flags & PSD_MINMARGINS) ? psd_->rtMinMargin : RECT{0, 0, 0, 0};
    // Opposite margins must leave some paper between them. On A4 portrait, 10500 on the left and
    // on the right add up to the full 21000 and are refused.
    bool bad = m.left < minimum.left || m.top < minimum.top || m.right < minimum.right ||
               m.bottom < minimum.bottom || m.left + m.right >= pw || m.top + m.bottom >= ph;
    if (!(psd_->Flags & PSD_DISABLEMARGINS) && bad) {
      Box(hwnd, "The margins overlap or are off the paper.\nEnter a new margin measurement.", MB_OK | MB_ICONWARNING);
      if (HWND e = Item(edt4)) SetFocus(e);
      return false;
    }
    // With PSD_DISABLEMARGINS the margins are neither checked nor written; the paper size is
    // returned in either case.
    if (!(psd_->Flags & PSD_DISABLEMARGINS)) psd_->rtMargin = m;
    psd_->ptPaperSize = POINT{pw, ph};
    return true;
  }

  // The sample page: the paper's shape with the margins, through the paint hook when the
  // caller asked for one.
  void DrawSample(const DRAWITEMSTRUCT* d) {
    HDC dc = d->hDC;
    RECT area = d->rcItem;
    FillRect(dc, &area, GetSysColorBrush(COLOR_3DFACE));
    if (psd_->Flags & PSD_DISABLEPAGEPAINTING) return;
    int w, h;
    // Reads the combo and buttons into printer, so the sample follows a change before OK is
    // pressed.
    TakePaper();
    printer.PaperSize(&w, &h);
    // The 6 pixels keep space for the shadow, which is drawn 3 pixels to the right and down.
    int aw = area.right - area.left - 6, ah = area.bottom - area.top - 6;
    if (aw <= 0 || ah <= 0 || w <= 0 || h <= 0) return;
    // The smaller ratio fits the whole page in and keeps its shape. A4 portrait in an area of 80
    // by 80 pixels has 74 by 74 to use, and 74 / 2970 gives a page 52 pixels wide.
    double scale = std::min(static_cast<double>(aw) / w, static_cast<double>(ah) / h);
    int pw = static_cast<int>(w * scale), ph = static_cast<int>(h * scale);
    RECT page{area.left + (aw - pw) / 2, area.top + (ah - ph) / 2, 0, 0};
    page.right = page.left + pw;
    page.bottom = page.top + ph;
    LPPAGEPAINTHOOK paint = (psd_->Flags & PSD_ENABLEPAGEPAINTHOOK) ? psd_->lpfnPagePaintHook : nullptr;
    // Offers one part of the page to the caller's hook. Nonzero means the hook drew it, so the
    // dialog skips its own drawing; without a hook the result is false.
    auto ask = [&](UINT msg, RECT* r) {
      return paint && paint(hwnd, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(r));
    };
    // Sent before any part is drawn, with the paper id in the low word and 1 for landscape in the
    // high word. A nonzero answer ends the drawing of the sample.
    if (paint && paint(hwnd, WM_PSD_PAGESETUPDLG, MAKEWPARAM(printer.PaperId(), printer.Landscape() ? 1 : 0),
                       reinterpret_cast<LPARAM>(psd_)))
      return;
    RECT shadow = page;
    OffsetRect(&shadow, 3, 3);
    FillRect(dc, &shadow, GetSysColorBrush(COLOR_3DSHADOW));
    if (!ask(WM_PSD_FULLPAGERECT, &page)) {
      FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      FrameRect(dc, &page, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    int uw = Unit(w), uh = Unit(h);
    RECT m{GetMargin(edt4), GetMargin(edt5), GetMargin(edt6), GetMargin(edt7)};
    // Scales margins to pixels: 2540 of 21000 on a page 52 pixels wide gives 6. Negative values,
    // including the -1 for unreadable text, count as 0, so the sample still draws while the user
    // types.
    RECT inner{page.left + static_cast<LONG>(std::max<LONG>(0, m.left) * static_cast<double>(pw) / uw),
               page.top + static_cast<LONG>(std::max<LONG>(0, m.top) * static_cast<double>(ph) / uh),
               page.right - static_cast<LONG>(std::max<LONG>(0, m.right) * static_cast<double>(pw) / uw),
               page.bottom - static_cast<LONG>(std::max<LONG>(0, m.bottom) * static_cast<double>(ph) / uh)};
    // Margins that leave no room end the drawing with the empty page, and the hook gets no further
    // calls.
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    RECT minRect = page;
    // Sent to inform the hook; the dialog draws nothing for this part, so the answer is not used.
    ask(WM_PSD_MINMARGINRECT, &minRect);
    if (!ask(WM_PSD_MARGINRECT, &inner)) {
      HPEN dots = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
      HGDIOBJ op = SelectObject(dc, dots);
      // The hollow brush leaves the inside of the rectangle unpainted, so only the dotted outline
      // is added.
      HGDIOBJ ob = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
      Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
      SelectObject(dc, ob);
      // The old pen must be back in the DC before dots is deleted.
      SelectObject(dc, op);
      DeleteObject(dots);
    }
    RECT text = inner;
    InflateRect(&text, -1, -1);
    if (!ask(WM_PSD_GREEKTEXTRECT, &text)) {
      HBRUSH grey = CreateSolidBrush(RGB(160, 160, 160));
      // Lines one pixel high, every third row, stand for text. Each step of 3 moves y / 3 on by
      // one, so the right ends are cut by 0, 2, 4 and 6 pixels in turn and look ragged.
      for (int y = text.top + 1; y + 1 < text.bottom; y += 3) {
        RECT line{text.left + 1, y, text.right - 1 - ((y / 3) % 4) * 2, y + 1};
        if (line.right > line.left) FillRect(dc, &line, grey);
      }
      DeleteObject(grey);
    }
  }

  LPPAGESETUPDLGA psd_;
  bool thousandthsInch_;
};

const DLGTEMPLATE* PageSetupTemplate() {
  static TemplateBuilder t = [] {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, "Page Setup", 240, 240);
    // SS_OWNERDRAW makes this control send WM_DRAWITEM, which is what leads to DrawSample.
    b.Add(kStatic, "", rct1, 80, 8, 80, 80, WS_VISIBLE | SS_OWNERDRAW);
    AddPaperGroups(b, 96, 8, 224);
    b.Add(kButton, "Orientation", grp1, 8, 156, 64, 56, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
    b.Add(kButton, "P&ortrait", rad1, 16, 170, 52, 12, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    b.Add(kButton, "L&andscape", rad2, 16, 190, 52, 12, WS_VISIBLE | BS_AUTORADIOBUTTON);
    b.Add(kButton, "Margins", grp4, 80, 156, 152, 56, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
    b.Add(kStatic, "&Left:", stc15, 88, 172, 32, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt4, 120, 170, 36, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP);
    b.Add(kStatic, "&Right:", stc16, 160, 172, 32, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt6, 192, 170, 36, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP);
    b.Add(kStatic, "&Top:", stc17, 88, 192, 32, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt5, 120, 190, 36, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP);
    b.Add(kStatic, "&Bottom:", stc18, 160, 192, 32, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt7, 192, 190, 36, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP);
    b.Add(kButton, "OK", IDOK, 48, 220, 44, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 96, 220, 44, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "&Printer...", psh3, 144, 220, 44, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "&Help", pshHelp, 192, 220, 44, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    return b;
  }();
  return t.Get();
}

}  // namespace
}  // namespace platform::ctl::cdlg

using namespace platform::ctl::cdlg;

// Also called from this layer's own dialogs for the set-up dialog. It resets the thread's extended
// error at once, so such callers must save it first.
BOOL WINAPI PrintDlg(LPPRINTDLGA pd) {
  SetError(0);
  if (!pd) {
    SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (pd->lStructSize != sizeof(PRINTDLGA) && pd->lStructSize != PRINTDLG_SIZE_32BIT) {
    SetError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  bool setup = pd->Flags & PD_PRINTSETUP;
  // Returns the default printer's blocks without showing a dialog. Both handles must be null on
  // entry, since they are overwritten; the new blocks are then the caller's to free.
  if (pd->Flags & PD_RETURNDEFAULT) {
    if (pd->hDevMode || pd->hDevNames) {
      SetError(PDERR_RETDEFFAILURE);
      return FALSE;
    }
    Printer p;
    if (!LoadChoice(nullptr, nullptr, &p)) return FALSE;
    pd->hDevMode = StoreDevMode(nullptr, p);
    pd->hDevNames = StoreDevNames(nullptr, p);
    // A full device context is made if PD_RETURNDC is set, even together with PD_RETURNIC.
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) pd->hDC = MakeDC(p, !(pd->Flags & PD_RETURNDC));
    return TRUE;
  }
  DWORD hookFlag = setup ? PD_ENABLESETUPHOOK : PD_ENABLEPRINTHOOK;
  // Set-up and print have separate hook and template members in the record, and only the pair for
  // the dialog being shown is looked at.
  HookProc hook = setup ? pd->lpfnSetupHook : pd->lpfnPrintHook;
  if ((pd->Flags & hookFlag) && !hook) {
    SetError(CDERR_NOHOOK);
    return FALSE;
  }
  const DLGTEMPLATE* t = setup
      ? ChooseTemplate(pd->Flags, PD_ENABLESETUPTEMPLATE, PD_ENABLESETUPTEMPLATEHANDLE, pd->hInstance,
                       pd->lpSetupTemplateName, pd->hSetupTemplate, SetupTemplate())
      : ChooseTemplate(pd->Flags, PD_ENABLEPRINTTEMPLATE, PD_ENABLEPRINTTEMPLATEHANDLE, pd->hInstance,
                       pd->lpPrintTemplateName, pd->hPrintTemplate, PrintTemplate());
  if (!t) return FALSE;
  PrintDialog d(pd, setup);
  // Loaded before the dialog runs because OnInitDialog shows these settings.
  if (!LoadChoice(pd->hDevMode, pd->hDevNames, &d.printer)) return FALSE;
  d.owner = pd->hwndOwner;
  if (pd->Flags & hookFlag) {
    d.hook = hook;
    d.hookParam = reinterpret_cast<LPARAM>(pd);
  }
  // Cancel leaves the caller's blocks as they were; they are rewritten only from here on.
  if (d.RunModal(t, pd->hInstance) != IDOK) return FALSE;
  pd->hDevMode = StoreDevMode(pd->hDevMode, d.printer);
  pd->hDevNames = StoreDevNames(pd->hDevNames, d.printer);
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    // The handles in the record are already the new ones here, so they remain valid for the caller
    // even if making the context fails.
    pd->hDC = MakeDC(d.printer, !(pd->Flags & PD_RETURNDC));
    if (!pd->hDC) {
      SetError(PDERR_CREATEICFAILURE);
      return FALSE;
    }
  }
  return TRUE;
}

// Follows the same course as PrintDlg, but returns paper size and margins in the record and makes
// no device context.
BOOL WINAPI PageSetupDlg(LPPAGESETUPDLGA psd) {
  SetError(0);
  if (!psd) {
    SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (psd->lStructSize != sizeof(PAGESETUPDLGA)) {
    SetError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Either hook flag without its function is refused here, so later code can call the hooks
  // without testing them again.
  if (((psd->Flags & PSD_ENABLEPAGESETUPHOOK) && !psd->lpfnPageSetupHook) ||
      ((psd->Flags & PSD_ENABLEPAGEPAINTHOOK) && !psd->lpfnPagePaintHook)) {
    SetError(CDERR_NOHOOK);
    return FALSE;
  }
  if (!(psd->Flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS)))
    psd->Flags |= PSD_INHUNDREDTHSOFMILLIMETERS;  // the locale's measure is metric
  if (psd->Flags & PSD_RETURNDEFAULT) {
    if (psd->hDevMode || psd->hDevNames) {
      SetError(PDERR_RETDEFFAILURE);
      return FALSE;
    }
    Printer p;
    if (!LoadChoice(nullptr, nullptr, &p)) return FALSE;
    psd->hDevMode = StoreDevMode(nullptr, p);
    psd->hDevNames = StoreDevNames(nullptr, p);
    int w, h;
    p.PaperSize(&w, &h);
    bool inch = psd->Flags & PSD_INTHOUSANDTHSOFINCHES;
    // The same conversion as PageSetupDialog::Unit, needed here because no dialog object exists:
    // A4 is 8268 by 11693 thousandths of an inch or 21000 by 29700 hundredths of a millimetre.
    psd->ptPaperSize = inch ? POINT{static_cast<LONG>(std::lround(w * 1000.0 / 254)), static_cast<LONG>(std::lround(h * 1000.0 / 254))}
                            : POINT{w * 10, h * 10};
    return TRUE;
  }
  const DLGTEMPLATE* t = ChooseTemplate(psd->Flags, PSD_ENABLEPAGESETUPTEMPLATE, PSD_ENABLEPAGESETUPTEMPLATEHANDLE,
                                        psd->hInstance, psd->lpPageSetupTemplateName, psd->hPageSetupTemplate,
                                        PageSetupTemplate());
  if (!t) return FALSE;
  PageSetupDialog d(psd);
  if (!LoadChoice(psd->hDevMode, psd->hDevNames, &d.printer)) return FALSE;
  d.owner = psd->hwndOwner;
  if (psd->Flags & PSD_ENABLEPAGESETUPHOOK) {
    d.hook = psd->lpfnPageSetupHook;
    d.hookParam = reinterpret_cast<LPARAM>(psd);
  }
  if (d.RunModal(t, psd->hInstance) != IDOK) return FALSE;
  // Margins and paper size were already written by the dialog's Accept; the two blocks follow
  // here, and their handles may change.
  psd->hDevMode = StoreDevMode(psd->hDevMode, d.printer);
  psd->hDevNames = StoreDevNames(psd->hDevNames, d.printer);
  return TRUE;
}
