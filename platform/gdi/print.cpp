// Printing: the one "PDF" printer, printer DCs with paper size and resolution, and
// documents rendered page by page into a PDF file through cairo.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "gdi_internal.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/testing/printers.h"
#include "platform/winkernel.h"

#define ERROR_INVALID_PRINTER_NAME 1801L

namespace platform::gdi {

// One document in progress, owned by the DC from StartDoc until EndDoc or AbortDoc. The destructor
// body runs before the members are destroyed, so file is still alive if destroying the surface
// makes cairo write its last bytes through WriteToJob.
struct PrintJob {
  platform::AtomicFile file;  // the PDF, put in place at EndDoc
  cairo_surface_t* surface = nullptr;
  bool inPage = false;
  int pages = 0;
  ABORTPROC abort = nullptr;
  ~PrintJob() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Placed after the full definition of PrintJob so that delete runs its destructor on a complete
// type.
void PrintJobFree::operator()(PrintJob* p) const { delete p; }

namespace {

constexpr const char* kPrinterName = "PDF";

// Stream callback for the PDF surface. The closure must be the address of an AtomicFile, because
// the cast from void* is unchecked. A failed write puts the cairo surface into an error state,
// which is how EndDoc learns of it.
cairo_status_t WriteToJob(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<AtomicFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Paper sizes in tenths of a millimetre.
void PaperSize(const DEVMODEA& dm, int* w, int* h) {
  // A4 is the starting point and also the result for a paper code the switch does not list.
  int pw = 2100, ph = 2970;
  if (dm.dmFields & DM_PAPERSIZE) {
    switch (dm.dmPaperSize) {
      case DMPAPER_LETTER: pw = 2159; ph = 2794; break;
      case DMPAPER_LEGAL: pw = 2159; ph = 3556; break;
      case DMPAPER_A3: pw = 2970; ph = 4200; break;
      case DMPAPER_A5: pw = 1480; ph = 2100; break;
      case DMPAPER_B5: pw = 1820; ph = 2570; break;
      default: break;
    }
  }
  // An explicit width or length overrides the named paper, each on its own, so one side can be
  // custom while the other comes from dmPaperSize.
  if ((dm.dmFields & DM_PAPERWIDTH) && dm.dmPaperWidth > 0) pw = dm.dmPaperWidth;
  if ((dm.dmFields & DM_PAPERLENGTH) && dm.dmPaperLength > 0) ph = dm.dmPaperLength;
  // The swap comes last and so turns custom sizes too. Letter in landscape goes from 2159 x 2794
  // to 2794 x 2159.
  if ((dm.dmFields & DM_ORIENTATION) && dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(pw, ph);
  *w = pw;
  *h = ph;
}

DEVMODEA DefaultDevMode() {
  DEVMODEA dm{};
  std::strcpy(reinterpret_cast<char*>(dm.dmDeviceName), kPrinterName);
  dm.dmSpecVersion = 0x0401;
  dm.dmSize = sizeof(DEVMODEA);
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmCopies = 1;
  dm.dmPrintQuality = 300;
  dm.dmYResolution = 300;
  dm.dmColor = DMCOLOR_COLOR;
  dm.dmScale = 100;
  dm.dmDefaultSource = DMBIN_AUTO;
  dm.dmDuplex = DMDUP_SIMPLEX;
  dm.dmCollate = DMCOLLATE_FALSE;
  dm.dmFields |= DM_SCALE | DM_DEFAULTSOURCE | DM_COLLATE | DM_FORMNAME;
  std::strcpy(reinterpret_cast<char*>(dm.dmFormName), "A4");
  return dm;
}

// Rebuilds the DC's mode from the defaults and then overlays the fields that the caller flagged in
// dmFields. Anything unflagged returns to its default rather than keeping the DC's earlier value,
// and a null mode gives plain A4 portrait at 300 dpi.
void ApplyDevMode(DC* d, const DEVMODEA* in) {
  DEVMODEA dm = DefaultDevMode();
  if (in) {
    DWORD f = in->dmFields;
    if (f & DM_ORIENTATION) dm.dmOrientation = in->dmOrientation;
    if (f & DM_PAPERSIZE) dm.dmPaperSize = in->dmPaperSize;
    if (f & DM_PAPERWIDTH) dm.dmPaperWidth = in->dmPaperWidth;
    if (f & DM_PAPERLENGTH) dm.dmPaperLength = in->dmPaperLength;
    if (f & DM_PRINTQUALITY) dm.dmPrintQuality = in->dmPrintQuality;
    if (f & DM_YRESOLUTION) dm.dmYResolution = in->dmYResolution;
    if (f & DM_COPIES) dm.dmCopies = in->dmCopies;
    if (f & DM_COLOR) dm.dmColor = in->dmColor;
    if ((f & DM_SCALE) && in->dmScale > 0) dm.dmScale = in->dmScale;
    if (f & DM_DEFAULTSOURCE) dm.dmDefaultSource = in->dmDefaultSource;
    if (f & DM_DUPLEX) dm.dmDuplex = in->dmDuplex;
    if (f & DM_COLLATE) dm.dmCollate = in->dmCollate;
    if (f & DM_FORMNAME) std::memcpy(dm.dmFormName, in->dmFormName, sizeof dm.dmFormName);
    // The copy above takes the whole array, terminated or not, so the last byte is forced to zero.
    dm.dmFormName[sizeof dm.dmFormName - 1] = 0;
    // The other flags are already set by DefaultDevMode. The custom paper flags must be carried
    // over here, because PaperSize ignores the width and length without them.
    dm.dmFields |= f & (DM_PAPERWIDTH | DM_PAPERLENGTH | DM_SCALE | DM_DEFAULTSOURCE | DM_DUPLEX | DM_COLLATE |
                        DM_FORMNAME);
  }
  d->devmode = dm;
  // One resolution serves both axes. Windows uses negative dmPrintQuality values for named
  // qualities such as draft or high, and these, like zero, become 300 dpi.
  int dpi = dm.dmPrintQuality > 0 ? dm.dmPrintQuality : 300;
  d->dpi = std::clamp(dpi, 72, 600);
  int pw, ph;
  PaperSize(dm, &pw, &ph);
  // Bounds each side to between 1 cm and 1 m, which together with the 600 dpi cap limits the page
  // bitmap to 23622 pixels a side.
  pw = std::clamp(pw, 100, 10000);
  ph = std::clamp(ph, 100, 10000);
  // There are 254 tenths of a millimetre in an inch. A4 at 300 dpi gives 2100 * 300 / 254 = 2480
  // pixels across and 3507 down, with fractions dropped.
  d->pageWidth = static_cast<int>(static_cast<int64_t>(pw) * d->dpi / 254);
  d->pageHeight = static_cast<int>(static_cast<int64_t>(ph) * d->dpi / 254);
}

}  // namespace

// A printer port ("FILE:", "LPT1:") rather than a file: a name ending in a colon with
// no folder in it.
static bool IsPort(const std::string& out) {
  // An empty name counts as a port, so callers fall through to their next choice of file. Callers
  // test for null first, since a std::string cannot be built from a null pointer.
  return out.empty() || (out.back() == ':' && out.find_first_of("/\\") == std::string::npos);
}

// Puts back the pixels under text that nothing drew over since, latest first, and says
// which texts go to the PDF as glyphs.
static std::vector<bool> LiftText(DC* d) {
  std::vector<bool> lifted(d->pageText.size(), false);
  // Going backwards matters where texts overlap: removing the later one restores the pixels the
  // earlier one left, so the earlier one can then match its own after values. Going forwards, the
  // earlier text would look overdrawn and stay in the bitmap.
  for (size_t i = d->pageText.size(); i-- > 0;) {
    PrintText& t = d->pageText[i];
    bool intact = true;
    for (size_t k = 0; intact && k < t.at.size(); ++k) intact = d->page[t.at[k]] == t.after[k];
    // A text that was partly overdrawn keeps its pixels and is printed as part of the picture, so
    // what covered it still covers it.
    if (!intact) continue;
    for (size_t k = 0; k < t.at.size(); ++k) d->page[t.at[k]] = t.before[k];
    lifted[i] = true;
  }
  return lifted;
}

// Records a solid fill so that EndPage can repeat it as a vector shape. It needs an open page, and
// R2_COPYPEN because other raster operations may depend on what was underneath, which a flat
// colour cannot reproduce.
void KeepPrintFill(DC* d, const RECT& r, const Paint& p, int rop2) {
  if (d->dcKind != DCKind::Printer || d->page.empty() || p.none || p.kind != 0 || rop2 != R2_COPYPEN) return;
  PrintFill f;
  f.color = p.color & 0xFFFFFF;
  Region clip = DeviceClip(d);
  clip.Intersect(r);
  // IntactFills indexes the page directly with these rectangles, so after clipping they must lie
  // inside the page.
  f.rects = clip.Rects();
  if (f.rects.empty()) return;
  // The sequence number is taken only for a fill that is kept. EndPage compares it with the
  // numbers of the texts to restore the drawing order.
  f.seq = d->pageSeq++;
  d->pageFills.push_back(std::move(f));
}

// Fills whose pixels still hold their colour (after LiftText).
static std::vector<bool> IntactFills(DC* d) {
  std::vector<bool> out(d->pageFills.size(), false);
  for (size_t i = 0; i < d->pageFills.size(); ++i) {
    const PrintFill& f = d->pageFills[i];
    bool ok = true;
    for (const RECT& r : f.rects)
      for (int y = r.top; ok && y < r.bottom; ++y) {
        const uint32_t* row = d->page.data() + static_cast<size_t>(y) * d->pageWidth;
        for (int x = r.left; x < r.right; ++x)
          if ((row[x] & 0xFFFFFF) != f.color) {
            ok = false;
            break;
          }
      }
    out[i] = ok;
  }
  return out;
}

// Draws a kept text on the PDF page as glyphs (cr is in device pixels).
static void ShowText(cairo_t* cr, const PrintText& t) {
  cairo_save(cr);
  cairo_new_path(cr);
  // The clip is set before the translation and rotation below, because its rectangles are in page
  // pixels. With no rectangles the clip is empty and nothing is drawn.
  for (const RECT& r : t.clip) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, ((t.color >> 16) & 0xFF) / 255.0, ((t.color >> 8) & 0xFF) / 255.0, (t.color & 0xFF) / 255.0);
  cairo_translate(cr, t.ox, t.oy);
  // Cairo's positive angles turn clockwise on a page whose y axis points down, so the sign is
  // flipped to make positive degrees turn counter-clockwise.
  if (t.degrees != 0) cairo_rotate(cr, -t.degrees * M_PI / 180.0);
  PangoLayout* l = pango_cairo_create_layout(cr);
  // Fixes how point sizes in the font description become drawing units, whatever the surface's own
  // resolution: at 96, 12 points become 16 units.
  pango_cairo_context_set_resolution(pango_layout_get_context(l), 96);
  pango_layout_set_single_paragraph_mode(l, TRUE);
  pango_layout_set_font_description(l, static_cast<const PangoFontDescription*>(t.desc.get()));
  PangoAttrList* attrs = pango_attr_list_new();
  if (t.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (t.strike) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_attributes(l, attrs);
  // The layout holds its own reference to the list, so ours is dropped here. The attributes have
  // no range set and so cover the full text of each piece.
  pango_attr_list_unref(attrs);
  for (const PrintText::Piece& p : t.pieces) {
    pango_layout_set_text(l, p.utf8.data(), static_cast<int>(p.utf8.size()));
    double baseline = pango_layout_get_baseline(l) / static_cast<double>(PANGO_SCALE);
    // Pango places the top of the layout at the current point, so the move is corrected to put the
    // baseline at p.y + t.ascent. With y 0, ascent 20 and a layout baseline of 18.5, the top goes
    // to 1.5.
    cairo_move_to(cr, p.x, p.y + t.ascent - baseline);
    pango_cairo_show_layout(cr, l);
  }
  g_object_unref(l);
  cairo_restore(cr);
}

// Accepts the printer name in any letter case; null or another name fails with an error code. An
// info DC gets the same page metrics, but StartDoc refuses it.
HDC CreatePrinterDC(LPCSTR device, LPCSTR output, const DEVMODEA* mode, bool info) {
  if (!device || strcasecmp(device, kPrinterName) != 0) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  HDC h = NewDC(info ? DCKind::Info : DCKind::Printer);
  Lock lock(Mutex());
  DC* d = GetDC(h);
  ApplyDevMode(d, mode);
  // Kept as the fallback for StartDoc when the document names no file itself.
  if (output && !IsPort(output)) d->output = output;
  return h;
}

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

HDC WINAPI ResetDC(HDC dc, const DEVMODEA* mode) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || (d->dcKind != DCKind::Printer && d->dcKind != DCKind::Info)) return nullptr;
  // An open page has a bitmap sized for the current width and height, and EndPage reads it with
  // those values, so they must not change until the page ends.
  if (d->job && d->job->inPage) return nullptr;
  ApplyDevMode(d, mode);
  return dc;
}

// Opens the output and the PDF surface, and hands the job to the DC only once both work. On
// failure the local job is destroyed and the DC stays free for another try. One DC holds one job
// at a time.
int WINAPI StartDoc(HDC dc, const DOCINFOA* di) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || d->dcKind != DCKind::Printer || d->job) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  std::string out;
  // The file is chosen in order: the document's own output, the DC's output, then a name made from
  // the title. A port name in the first place is skipped.
  if (di && di->lpszOutput && !IsPort(di->lpszOutput)) {
    out = ResolvePath(di->lpszOutput);
  } else if (!d->output.empty()) {
    out = ResolvePath(d->output.c_str());
  } else {
    std::string name = di && di->lpszDocName && *di->lpszDocName ? AcpToUtf8(di->lpszDocName) : "document";
    // Path separators and colons would change where the file lands, so a title "a/b:c" becomes
    // "a_b_c.pdf".
    for (char& c : name)
      if (c == '/' || c == '\\' || c == ':') c = '_';
    out = name + ".pdf";
  }
  auto job = std::unique_ptr<PrintJob, PrintJobFree>(new PrintJob);
  if (!job->file.Open(out)) return SP_ERROR;
  // PDF sizes are in points, 72 to the inch: 2480 pixels at 300 dpi make 595.2 points.
  double wpt = d->pageWidth * 72.0 / d->dpi, hpt = d->pageHeight * 72.0 / d->dpi;
  // The surface keeps the address of job->file. Moving the unique_ptr into the DC later does not
  // move the PrintJob, so that address stays valid.
  job->surface = cairo_pdf_surface_create_for_stream(WriteToJob, &job->file, wpt, hpt);
  if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
    SetLastError(ERROR_CANNOT_MAKE);
    return SP_ERROR;
  }
  d->job = std::move(job);
  static int nextJob = 1;
  return nextJob++;
}

namespace {
// Atomic because FailNextStartPage sets it without taking the lock.
std::atomic<bool> g_failNextStartPage{false};
}  // namespace

namespace platform::test {
void FailNextStartPage() { g_failNextStartPage = true; }
}  // namespace platform::test

int WINAPI StartPage(HDC dc) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !d->job || d->job->inPage) return SP_ERROR;
  // The exchange clears the flag, so one request causes one failure. It comes after the state
  // checks, so a call that would be refused anyway does not use it up.
  if (g_failNextStartPage.exchange(false)) return SP_ERROR;
  // Each page starts as white pixels with no kept text or fills. The size_t cast keeps the
  // multiplication out of int.
  d->page.assign(static_cast<size_t>(d->pageWidth) * d->pageHeight, 0xFFFFFF);
  d->pageText.clear();
  d->pageFills.clear();
  d->pageSeq = 0;
  d->job->inPage = true;
  return 1;
}

// Writes the page in two layers: the bitmap, with intact text removed, and over it the texts and
// fills that survived, as vectors. The two checks must come before the bitmap is painted, because
// LiftText changes its pixels.
int WINAPI EndPage(HDC dc) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !d->job || !d->job->inPage) return SP_ERROR;
  std::vector<bool> lifted = LiftText(d);
  std::vector<bool> fills = IntactFills(d);
  // The image borrows the memory of d->page instead of copying it, so the vector must not be
  // resized or freed while the image is in use.
  cairo_surface_t* img = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(d->page.data()),
                                                             CAIRO_FORMAT_RGB24, d->pageWidth, d->pageHeight,
                                                             d->pageWidth * 4);
  cairo_t* cr = cairo_create(d->job->surface);
  // From here on coordinates are device pixels, which the scale turns into points to match the
  // surface size set in StartDoc.
  cairo_scale(cr, 72.0 / d->dpi, 72.0 / d->dpi);
  cairo_set_source_surface(cr, img, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
  cairo_paint(cr);
  // Vector fills and text over the picture, in the order they were drawn.
  size_t ti = 0, fi = 0;
  while (ti < d->pageText.size() || fi < d->pageFills.size()) {
    // Merges two lists that must each be in rising seq order. Texts 1 and 4 with fills 0 and 2
    // come out as 0, 1, 2, 4. The size tests come first so that an exhausted list is not indexed.
    bool text = fi >= d->pageFills.size() || (ti < d->pageText.size() && d->pageText[ti].seq < d->pageFills[fi].seq);
    if (text) {
      // A text that was not lifted is passed over, as its pixels are already in the picture; the
      // same goes for fills below.
      if (lifted[ti]) ShowText(cr, d->pageText[ti]);
      ++ti;
      continue;
    }
    if (fills[fi]) {
      const PrintFill& f = d->pageFills[fi];
      cairo_set_source_rgb(cr, ((f.color >> 16) & 0xFF) / 255.0, ((f.color >> 8) & 0xFF) / 255.0,
                           (f.color & 0xFF) / 255.0);
      for (const RECT& r : f.rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
      cairo_fill(cr);
    }
    ++fi;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(img);
  d->pageText.clear();
  d->pageFills.clear();
  cairo_surface_show_page(d->job->surface);
  d->job->inPage = false;
  d->job->pages++;
  d->page.clear();
  // clear alone would keep the memory, about 35 MB for A4 at 300 dpi. An empty page also tells
  // KeepPrintFill that no page is open.
  d->page.shrink_to_fit();
  return 1;
}

int WINAPI EndDoc(HDC dc) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !d->job) return SP_ERROR;
  // A page left open is completed first. EndPage takes the lock again, so the mutex has to allow
  // that from the same thread.
  if (d->job->inPage) EndPage(dc);
  // Finishing makes cairo write the rest of the PDF, so the status is read only afterwards and
  // covers those last writes too.
  cairo_surface_finish(d->job->surface);
  bool ok = cairo_surface_status(d->job->surface) == CAIRO_STATUS_SUCCESS;
  // Taking the job off the DC lets a new StartDoc follow whether or not this one succeeds.
  std::unique_ptr<PrintJob, PrintJobFree> job = std::move(d->job);
  if (!ok) {
    job->file.Abandon();
    SetLastError(ERROR_CANTWRITE);
    return SP_ERROR;
  }
  return job->file.Commit() ? 1 : SP_ERROR;
}

int WINAPI AbortDoc(HDC dc) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || !d->job) return SP_ERROR;
  // Finishing can still write through WriteToJob, so it comes before the reset that destroys the
  // file object.
  cairo_surface_finish(d->job->surface);
  d->job.reset();  // the unfinished file goes with it
  d->page.clear();
  d->pageText.clear();
  d->pageFills.clear();
  return 1;
}

// Maps the old escape codes onto the document functions above. An unsupported code, or one sent to
// a DC that is not a printer, returns 0, while a failed operation returns SP_ERROR.
int WINAPI Escape(HDC dc, int escape, int inputSize, LPCSTR input, LPVOID output) {
  const bool printer = GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER;
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!input || inputSize < static_cast<int>(sizeof(int))) return 0;
      int asked = 0;
      // Copied bytewise because the input is a char pointer with no promise of int alignment.
      std::memcpy(&asked, input, sizeof asked);
      const bool known = asked == NEWFRAME || asked == ABORTDOC || asked == QUERYESCSUPPORT || asked == STARTDOC ||
                         asked == ENDDOC || asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET;
      return known && (printer || asked == QUERYESCSUPPORT) ? 1 : 0;
    }
    case NEWFRAME:
      if (!printer) return 0;
      if (EndPage(dc) <= 0) return SP_ERROR;
      // With escapes the caller never starts pages itself, so NEWFRAME opens the next page at
      // once, as STARTDOC does with the first.
      return StartPage(dc) > 0 ? 1 : SP_ERROR;
    case ABORTDOC: return printer ? AbortDoc(dc) : 0;
    case STARTDOC: {
      if (!printer) return 0;
      // The length is bounded by inputSize, so the name need not be zero terminated. The string
      // must outlive the StartDoc call, since info only points to it.
      std::string name = input && inputSize > 0 ? std::string(input, strnlen(input, static_cast<size_t>(inputSize)))
                                                : std::string();
      DOCINFOA info{};
      info.cbSize = sizeof info;
      info.lpszDocName = name.c_str();
      if (StartDoc(dc, &info) <= 0) return SP_ERROR;
      return StartPage(dc) > 0 ? 1 : SP_ERROR;
    }
    case ENDDOC: return printer ? EndDoc(dc) : 0;
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
      if (!printer || !output) return 0;
      const bool size = escape == GETPHYSPAGESIZE;
      POINT pt{GetDeviceCaps(dc, size ? PHYSICALWIDTH : PHYSICALOFFSETX),
               GetDeviceCaps(dc, size ? PHYSICALHEIGHT : PHYSICALOFFSETY)};
      std::memcpy(output, &pt, sizeof pt);
      return 1;
    }
    default: return 0;
  }
}

int WINAPI SetAbortProc(HDC dc, ABORTPROC proc) {
  Lock lock(Mutex());
  DC* d = GetDC(dc);
  if (!d || d->dcKind != DCKind::Printer) return SP_ERROR;
  (void)proc;
  return 1;
}

// Describes the one printer at level 1, 2 or 4. Callers can pass a null buffer to learn the size
// from needed, then call again. Flags that name no known group succeed with zero printers.
BOOL WINAPI EnumPrinters(DWORD flags, LPSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                         LPDWORD returned) {
  if (returned) *returned = 0;
  if (!(flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_DEFAULT | PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_NAME))) {
    if (needed) *needed = 0;
    return TRUE;
  }
  static DEVMODEA dm = DefaultDevMode();
  const char* strings[] = {kPrinterName, "PDF file", "FILE:", "PDF", ""};
  size_t fixed = level == 1 ? sizeof(PRINTER_INFO_1A) : level == 2 ? sizeof(PRINTER_INFO_2A)
               : level == 4 ? sizeof(PRINTER_INFO_4A) : 0;
  if (!fixed) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The buffer holds the fixed structure, then a DEVMODEA at level 2, then the strings. Having the
  // strings last keeps their uneven lengths from shifting the DEVMODEA.
  size_t total = fixed + (level == 2 ? sizeof(DEVMODEA) : 0);
  for (const char* s : strings) total += std::strlen(s) + 1;
  if (needed) *needed = static_cast<DWORD>(total);
  if (!buffer || size < total) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memset(buffer, 0, total);
  char* p = reinterpret_cast<char*>(buffer) + fixed + (level == 2 ? sizeof(DEVMODEA) : 0);
  // Appends one string and returns where it landed. There is no bounds check here: the puts below
  // must copy just the entries of strings that were counted into total.
  auto put = [&](const char* s) {
    char* at = p;
    std::strcpy(p, s);
    p += std::strlen(s) + 1;
    return at;
  };
  char* name = put(strings[0]);
  char* desc = put(strings[1]);
  char* port = put(strings[2]);
  char* driver = put(strings[3]);
  char* empty = put(strings[4]);
  if (level == 1) {
    auto* i = reinterpret_cast<PRINTER_INFO_1A*>(buffer);
    i->Flags = 0x00800000;  // PRINTER_ENUM_ICON8
    i->pDescription = desc;
    i->pName = name;
    i->pComment = empty;
  } else if (level == 2) {
    auto* i = reinterpret_cast<PRINTER_INFO_2A*>(buffer);
    // The returned pointers lead into the caller's own buffer, so they are valid as long as that
    // buffer is and must not be freed separately.
    auto* m = reinterpret_cast<DEVMODEA*>(buffer + fixed);
    *m = dm;
    i->pServerName = nullptr;
    i->pPrinterName = name;
    i->pShareName = empty;
    i->pPortName = port;
    i->pDriverName = driver;
    i->pComment = desc;
    i->pLocation = empty;
    i->pDevMode = m;
    i->pSepFile = empty;
    i->pPrintProcessor = empty;
    i->pDatatype = empty;
    i->pParameters = empty;
    i->Attributes = PRINTER_ATTRIBUTE_DEFAULT | PRINTER_ATTRIBUTE_LOCAL;
  } else {
    auto* i = reinterpret_cast<PRINTER_INFO_4A*>(buffer);
    i->pPrinterName = name;
    i->pServerName = nullptr;
    i->Attributes = PRINTER_ATTRIBUTE_DEFAULT | PRINTER_ATTRIBUTE_LOCAL;
  }
  if (returned) *returned = 1;
  return TRUE;
}

// size is both input and output: the room in buffer on entry, and the length needed with the
// terminator on return, which is 4 for "PDF". It is also set when the buffer is null or too small,
// so the caller can retry.
BOOL WINAPI GetDefaultPrinter(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD need = static_cast<DWORD>(std::strlen(kPrinterName) + 1);
  if (!buffer || *size < need) {
    *size = need;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::strcpy(buffer, kPrinterName);
  *size = need;
  return TRUE;
}
