// The chart form file: its clear header, the canvas block inside the enciphered archive (the
// options record by the layout of each version, the panes, the x mapping, the series and
// the canvas's own tools) and the result table block of chart-data forms.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property_sheet.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/form_limits.h"
#include "stratlab/graphs/simoptfileman.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winfile.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/tools/lines/line_tools.h"

namespace fs = std::filesystem;

namespace {

// Size of the buffer the archive puts in front of the memory file while WriteChartFormFile stores
// the body.
constexpr UINT kArchiveBuffer = 4096;
// Far above what a real chart holds; counts of records that carry only a few bytes are
// bounded by the bytes left as well.
constexpr int32_t kMaxPanes = 1000;
constexpr int32_t kMaxSeries = 1000;
constexpr int32_t kMaxTools = 100000;

// Copies a run of archive bytes straight over the record, with both ends inclusive: 104 to 152 is
// 49 bytes. The offsets are positions in the packed CANVAS_PROPERTY, so moving or resizing a field
// there changes what old forms load.
void ReadBytes(CArchive& ar, void* pRecord, int nFrom, int nTo) {
  ar.EnsureRead(static_cast<char*>(pRecord) + nFrom, static_cast<UINT>(nTo - nFrom + 1));
}

// These three colours fill bytes 92 to 103 of the record. ReadLayout callers stop the background
// at byte 91 or earlier, so each version except 2.18 needs them set here.
void SetDefaultColours(CANVAS_PROPERTY& p) {
  p.background.UpColor = 0x0202DF;
  p.background.DNColor = 0xCE0000;
  p.background.NNColor = 0x008000;
}

// Stands in for fields that the records of minor 7 and below do not carry. It is called after the
// bytes are read, so its values win over whatever the record held before.
void SetOldDefaults(CANVAS_PROPERTY& p) {
  p.background.BackPreCloseColor = 0x00FF00;
  p.background.BackPreCloseLine = 0;
  p.background.BackGroundColorSystem = 0xFFFFFF;
  p.etc.ShowRSTIME = 0;
  p.etc.UseFixAxis = 0;
  p.etc.IsDrawOrder = 1;
  p.etc.ShowRefText = 1;
  p.etc.AlwaysCrossLine = 0;
  p.etc.DownMarginY = 0;
  p.etc.UpMarginY = 0;
  p.info.ShowDataTip = 0;
  p.info.ShowLimitZone = 0;
  p.info.XAxisHide = 0;
  p.info.XAxisPeriod = 0;
  p.info.XAxisMode = 0;
  p.info.YAxisMode = 1;
  p.etc.FitAllBars = 0;
  p.info.CloseOpt = 0;
  p.etc.EarlyBirdTime = 0;
}

// The four byte ranges most layouts read: info up to nInfoEnd, background up to nBackEnd,
// the font whole, the rest up to nEtcEnd.
void ReadLayout(CArchive& ar, CANVAS_PROPERTY& p, int nInfoEnd, int nBackEnd, int nEtcEnd) {
  // The gaps between the ranges are not touched: with nInfoEnd 51, bytes 52 to 55 keep their old
  // content, so the caller must set those fields itself.
  ReadBytes(ar, &p, 0, nInfoEnd);
  ReadBytes(ar, &p, 56, nBackEnd);
  ReadBytes(ar, &p, 104, 152);
  ReadBytes(ar, &p, 153, nEtcEnd);
}

// Goes through memcpy because the old record is packed and its integers sit at odd offsets such as
// 129.
int32_t IntAt(const char* p, int nOffset) {
  int32_t v = 0;
  std::memcpy(&v, p + nOffset, sizeof v);
  return v;
}

bool IsListedTimeZone(int32_t nZone) {
  for (const stratlab::process::TimeZoneEntry& zone : stratlab::process::TimeZones())
    if (zone.value == nZone) return true;
  return false;
}

}  // namespace

// Reads a record count and rejects it before the caller loops or allocates. nMinBytes is the least
// a single record can take: with 100 bytes left and 8 per record, 12 passes and 13 (104 bytes)
// throws. A negative RemainingBytes skips that test and leaves just nLimit.
int32_t ReadFormCount(CArchive& ar, int32_t nMinBytes, int32_t nLimit) {
  int32_t count = 0;
  ar >> count;
  const LONGLONG left = ar.RemainingBytes();
  // The product is formed in 64 bits, so a large count cannot wrap round and slip under the limit.
  if (count < 0 || count > nLimit || (left >= 0 && static_cast<LONGLONG>(count) * nMinBytes > left))
    AfxThrowArchiveException(CArchiveException::badIndex);
  return count;
}

// A key is date, time and four more digits in one decimal number. 202403150930000000 splits into
// date 20240315 and hhmmss 93000, that is 09:30:00. Zero is accepted as a key without a date; the
// last four digits are not checked, and day 31 passes in every month.
bool IsFormKey(LONGLONG llKey) {
  if (llKey == 0) return true;
  if (llKey < 0 || llKey > 99991231LL * 10000000000LL + 9999999999LL) return false;
  const LONGLONG date = llKey / 10000000000LL, hhmmss = llKey % 10000000000LL / 10000;
  const LONGLONG month = date / 100 % 100, day = date % 100;
  return date >= 10101 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hhmmss / 10000 <= 23 &&
         hhmmss / 100 % 100 <= 59 && hhmmss % 100 <= 59;
}

// Turns a key kept as a double without its last two digits into the integer form:
// 2024031509300000.0 becomes 202403150930000000. It checks the range alone; whether the digits
// form a real date is the business of IsFormKey.
LONGLONG OldFormKey(double dValue) {
  constexpr double kMaxKeyInHundreds = 99991231.0 * 100000000.0 + 99999999.0;
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too. The
  // test must precede the cast, since converting an out-of-range double to an integer is
  // undefined.
  if (!(dValue >= 0.0 && dValue <= kMaxKeyInHundreds)) AfxThrowArchiveException(CArchiveException::badSchema);
  return static_cast<LONGLONG>(std::trunc(dValue)) * 100;
}

// The limit is inclusive on both sides, and a value beyond it ends the read with badSchema instead
// of being clamped.
int32_t ReadFormCoordinate(CArchive& ar) {
  int32_t value = 0;
  ar >> value;
  if (value > kMaxFormCoordinate || value < -kMaxFormCoordinate) AfxThrowArchiveException(CArchiveException::badSchema);
  return value;
}

RECT ReadFormRect(CArchive& ar) {
  // The fields are filled by separate statements because their order here is the order in the
  // archive.
  RECT rc;
  rc.left = ReadFormCoordinate(ar);
  rc.top = ReadFormCoordinate(ar);
  rc.right = ReadFormCoordinate(ar);
  rc.bottom = ReadFormCoordinate(ar);
  return rc;
}

// ---- The options record by version ----------------------------------------------------------

void CCanvas::ReadCanvasOptions(CArchive& ar, int nMajor, int nMinor, CANVAS_PROPERTY& p) {
  const int M = nMajor, m = nMinor;
  if (M == 2 && m == 18) {
    ReadBytes(ar, &p, 0, 228);
  } else if ((M == 2 && m == 17) || (M > 2 && m >= 17)) {
    // Compared with the full record, this one stops the background at byte 91, just before the
    // three colours.
    ReadLayout(ar, p, 55, 91, 228);
    SetDefaultColours(p);
  } else if (M == 2 && (m == 15 || m == 16)) {
    ReadLayout(ar, p, 55, 87, 228);
    // The background ends at byte 87 here, so the zone in bytes 88 to 91 has to be marked as not
    // set.
    p.background.BaseGMT = kGmtNotSet;
    SetDefaultColours(p);
  } else if (M == 2 && m == 14) {
    ReadLayout(ar, p, 55, 87, 224);
    p.background.BaseGMT = kGmtNotSet;
    SetDefaultColours(p);
    p.etc.EarlyBirdTime = 0;
  } else if (M == 2 && (m == 12 || m == 13)) {
    ReadLayout(ar, p, 51, 87, 224);
    p.background.BaseGMT = kGmtNotSet;
    SetDefaultColours(p);
    p.info.CloseOpt = 0;
    p.etc.EarlyBirdTime = 0;
  } else if (M == 2 && m == 11) {
    ReadLayout(ar, p, 51, 87, 220);
    p.background.BaseGMT = kGmtNotSet;
    SetDefaultColours(p);
    p.etc.KeepXMargin = 0;
    p.info.CloseOpt = 0;
    p.etc.EarlyBirdTime = 0;
  } else if (M == 2 && (m == 8 || m == 9 || m == 10)) {
    // Minor 10 brought four more bytes at the end: 2.10 reads FitAllBars from bytes 217 to 220,
    // while 2.8 and 2.9 stop at 216 and get 0 below.
    ReadLayout(ar, p, 47, 87, m == 10 ? 220 : 216);
    p.info.InfoReserved = 0;
    p.background.BaseGMT = kGmtNotSet;
    SetDefaultColours(p);
    p.etc.KeepXMargin = 0;
    if (m != 10) p.etc.FitAllBars = 0;
    p.info.CloseOpt = 0;
    p.etc.EarlyBirdTime = 0;
  } else if (M == 2 && (m == 6 || m == 7)) {
    // Minor 7 reads four bytes more than minor 6, up to 188; for minor 6 SaveAssistTool is set to
    // 1 below.
    ReadLayout(ar, p, 23, 75, m == 7 ? 188 : 184);
    p.background.BaseGMT = kGmtNotSet;
    SetDefaultColours(p);
    p.info.InfoReserved = 0;
    p.etc.KeepXMargin = 0;
    SetOldDefaults(p);
    if (m == 6) p.etc.SaveAssistTool = 1;
  } else if (M == 2 && m == 5) {
    // The 185 bytes go into a scratch record and six fields are taken from it. The info part and
    // the font of p therefore stay as they were, apart from what the defaults below set.
    CANVAS_PROPERTY s{};
    ar.EnsureRead(&s, 185);
    p.etc.BarSpace = s.etc.BarSpace;
    p.etc.MaginCount = s.etc.MaginCount;
    p.etc.AutoSize = s.etc.AutoSize;
    p.etc.Partition = s.etc.Partition;
    p.etc.HScrollViewMode = s.etc.HScrollViewMode;
    p.etc.ShowAllChartWindows = s.etc.ShowAllChartWindows;
    SetDefaultColours(p);
    p.etc.SaveInverseY = 0;
    p.etc.SaveAssistTool = 1;
    SetOldDefaults(p);
  } else {
    // The oldest record is 153 packed bytes with its own offsets: its background has four
    // integers, so the font starts at 72 instead of 104, and the fields after it move as well.
    char s[153];
    ar.EnsureRead(s, sizeof s);
    std::memcpy(&p, s, 56);
    p.background.BackGroundColor = IntAt(s, 56);
    p.background.GridType = IntAt(s, 60);
    p.background.GridStyle = IntAt(s, 64);
    p.background.GridColor = IntAt(s, 68);
    std::memcpy(reinterpret_cast<char*>(&p) + 104, s + 72, 49);
    // BarSpace takes the eight bytes from 121 to 128, which is why the integers go on at 129. The
    // four bytes at 141 are passed over.
    std::memcpy(&p.etc.BarSpace, s + 121, sizeof p.etc.BarSpace);
    p.etc.MaginCount = IntAt(s, 129);
    p.etc.AutoSize = IntAt(s, 133);
    p.etc.Partition = IntAt(s, 137);
    p.etc.HScrollViewMode = IntAt(s, 145);
    p.etc.ShowAllChartWindows = IntAt(s, 149);
    p.background.DayChangeLine = 1;
    p.background.BaseGMT = kGmtNotSet;
    SetDefaultColours(p);
    p.etc.SaveInverseY = 0;
    p.etc.SaveAssistTool = 1;
    SetOldDefaults(p);
  }
  // The face name is a zero-terminated field: a damaged one must not run past it.
  p.font.FontKind[sizeof p.font.FontKind - 1] = '\0';
  p.font.FontSize = ValidCanvasFontSize(p.font.FontSize);
}

// ---- The canvas block ----------------------------------------------------------------------

CSubCanvas* CCanvas::NewSubCanvas() {
  std::unique_ptr<CSubCanvas> pane;
  try {
    pane.reset(new CSubCanvas(this));
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  m_SubCanvasList.AddTail(pane.get());  // a list that cannot grow frees the pane with the exception
  return pane.release();
}

void CCanvas::DeleteEmptySubCanvases() {
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the pane is deleted, so the walk does not depend on the removed
    // node.
    auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    if (pane->GetObjectCount() > 0) continue;
    DeleteSubCanvas(pane);
    ResetPaneShares(0, 0);
  }
}

// Stores or loads the canvas block, depending on the archive's direction. Both halves must keep
// one order: version, title, options, x-axis pane, panes, x mapping, series, tools. nKind and
// pOverride are handed down to each series. Loading adds to the lists that are already there, and
// a failure leaves as a CTivException.
void CCanvas::SerializeChartForm(CArchive& ar, void* pOverride, int nKind) {
  try {
    if (ar.IsStoring()) {
      ar << int32_t{FORM_MAJOR} << int32_t{FORM_MINOR} << m_strTitle;
      // The current spacing lives in the x mapping, so it is copied into the record before the raw
      // write.
      m_CanvasProperty.etc.BarSpace = m_pXPoint->GetBarSpacing();
      ar.Write(&m_CanvasProperty, sizeof m_CanvasProperty);
      m_pXAxisPane->Serialize(ar);
      ar << static_cast<int32_t>(m_SubCanvasList.GetCount());
      for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;)
        static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos))->Serialize(ar);
      m_pXPoint->Serialize(ar);
      ar << static_cast<int32_t>(m_StockList.GetCount());
      for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
        static_cast<CStock*>(m_StockList.GetNext(pos))->SerializeStock(ar, nullptr, nKind);
      const bool tools = m_CanvasProperty.etc.SaveAssistTool != 0;
      // When tools are not to be saved a count of 0 is still written, because the loader reads a
      // count here in any case.
      ar << static_cast<int32_t>(tools ? m_CanvasTools.GetCount() : 0);
      if (tools)
        for (POSITION pos = m_CanvasTools.GetHeadPosition(); pos;) {
          auto* tool = static_cast<CDrawObject*>(m_CanvasTools.GetNext(pos));
          // The kind goes ahead of the tool's own data, since the loader must know which class to
          // create before it can read the rest.
          ar << static_cast<int32_t>(tool->GetObjectKind());
          tool->Serialize(ar);
        }
      return;
    }

    m_bSerializeLoading = 1;
    SetComplexTimeZone(0, 0);
    int32_t M = 0, m = 0;
    ar >> M >> m;
    // The title entered the block with minor 17: a 2.16 form goes from the version straight to the
    // options, and reading a title there would shift everything after it.
    if (M >= 2 && m > 16) ar >> m_strTitle;
    ReadCanvasOptions(ar, M, m, m_CanvasProperty);
    const int32_t zone = m_CanvasProperty.background.BaseGMT;
    // A zone that is not in the process's list is treated as not set instead of failing the form.
    if (zone != kGmtNotSet && !IsListedTimeZone(zone)) m_CanvasProperty.background.BaseGMT = kGmtNotSet;
    if (CCanvasPropertySheet::GetEarlyBird() == 0) m_CanvasProperty.etc.EarlyBirdTime = 0;
    else SetEarlyBirdTime(m_CanvasProperty.etc.EarlyBirdTime);

    // Forms up to 2.12 keep their panes in the old format, and from 2.13 Serialize reads them. The
    // x-axis pane and the listed panes follow the same choice.
    const bool oldPanes = M <= 2 && m <= 12;
    auto readPane = [&](CSubCanvas* pane) {
      if (oldPanes) pane->LoadOldFormat(ar);
      else pane->Serialize(ar);
    };
    readPane(m_pXAxisPane);
    const int32_t panes = ReadFormCount(ar, 8, kMaxPanes);
    for (int32_t i = 0; i < panes; ++i) {
      CSubCanvas* pane = NewSubCanvas();
      try {
        readPane(pane);
      } catch (CException*) {
        // NewSubCanvas has already listed the pane, so it comes off the list before it is deleted;
        // otherwise the list would keep a dangling pointer. Unlike a failed series, a failed pane
        // ends the whole load.
        m_SubCanvasList.RemoveAt(m_SubCanvasList.Find(pane));
        delete pane;
        throw;
      }
    }
    m_pXPoint->Serialize(ar);

    const int32_t series = ReadFormCount(ar, 8, kMaxSeries);
    for (int32_t i = 0; i < series; ++i) {
      std::unique_ptr<CStock> made(static_cast<CStock*>(NewStock()));
      m_StockList.AddTail(made.get());  // a list that cannot grow frees the series with the exception
      CStock* stock = made.release();
      // Remembered so that a failed series cannot leave the selection pointing at one of its own
      // objects when nothing was selected before.
      CDrawObject* selectionBefore = m_pSelectObject;
      try {
        stock->SerializeStock(ar, pOverride, nKind);
        CheckTimeZone(stock->GetChartCodeTable(), 1, nullptr);
      } catch (CException* e) {
        // The series is dropped; the form goes on with the next one.
        if (CChartObject* chart = stock->GetPriceChart()) chart->RemoveFromPane();
        RemoveStock(stock);
        if (!selectionBefore) m_pSelectObject = nullptr;
        DeleteEmptySubCanvases();
        if (m_StockList.IsEmpty()) DeleteAllCanvasTools();
        // The exception is swallowed here, so this handler has to free it; the other handlers pass
        // theirs on.
        e->Delete();
      }
    }
    // A form none of whose series reads is damaged, not empty: what follows them is no form.
    if (series > 0 && m_StockList.IsEmpty()) AfxThrowArchiveException(CArchiveException::badSchema);

    // Four bytes is the size of the kind alone, the least a tool can occupy.
    const int32_t tools = ReadFormCount(ar, 4, kMaxTools);
    for (int32_t i = 0; i < tools; ++i) {
      int32_t kind = 0;
      ar >> kind;
      if (kind != TOOL_KIND_VERT_LINE && kind != TOOL_KIND_BOUNDARY && kind != TOOL_KIND_CROSS_LINE)
        AfxThrowArchiveException(CArchiveException::badClass);
      // A boundary tool is refused when no pane was loaded or all of them were dropped with their
      // series.
      if (kind == TOOL_KIND_BOUNDARY && m_SubCanvasList.IsEmpty())
        AfxThrowArchiveException(CArchiveException::badIndex);
      CToolObject* tool = NewTempTool(kind, 0);
      // Listed before its data is read, so the canvas still holds the tool if reading throws.
      m_CanvasTools.AddTail(tool);
      // Vertical lines in forms up to 2.11 have their own date and time format; a 2.12 form
      // already uses Serialize.
      if (kind == TOOL_KIND_VERT_LINE && M <= 2 && m <= 11) static_cast<CVerticalLine*>(tool)->LoadDateTime(ar);
      else tool->Serialize(ar);
    }

    if (m_pMainStock && m_pMainStock->GetChartProperty().request.chartkind == 0) MergeTimeAxis();
    m_pXPoint->RefreshDataRange();
    CreateCanvasFont();
    // Panes that ended up without objects go before the refresh and the share check, so those work
    // on the final set of panes.
    DeleteEmptySubCanvases();
    RefreshAllStocks();
    CheckPaneShare();
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

// ---- The result table block ------------------------------------------------------------------

CString CCanvas::GetSimulationTablePath() { return CSimOptFileMan::GetResultTablePath(this); }

// Looks for at least one entry in the result folder, not for the table itself. A yes is thus just
// a first guess, which StoreSimulationTable may still overturn. A missing or unreadable folder
// counts as no results.
bool CCanvas::HasSimulationResults() {
  const CString folder = CSimOptFileMan::GetResultFolder(this);
  if (folder.IsEmpty()) return false;
  std::error_code error;
  fs::directory_iterator it(platform::ResolvePath(folder), error);
  return !error && it != fs::directory_iterator();
}

// Each way to fail comes before the first write to the archive, so false means that nothing was
// added and the caller can clear its flag. An empty table is stored as length 0 and counts as
// success.
bool CCanvas::StoreSimulationTable(CArchive& ar) {
  const CString path = GetSimulationTablePath();
  if (path.IsEmpty()) return false;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
  const ULONGLONG length = file.GetLength();
  // The length is stored as a signed 32-bit number, so 2147483647 bytes is the most it can
  // express.
  if (length > 0x7FFFFFFF) return false;
  std::vector<char> bytes(static_cast<size_t>(length));
  if (length && file.Read(bytes.data(), static_cast<UINT>(length)) != length) return false;
  ar << static_cast<int32_t>(length);
  if (length) ar.Write(bytes.data(), static_cast<UINT>(length));
  return true;
}

// Damaged data throws, while trouble with the target folder or file returns -1. The bytes are
// taken from the archive before the path is looked at, so even then the archive stands just behind
// the table.
int CCanvas::LoadSimulationTable(CArchive& ar) {
  int32_t length = 0;
  ar >> length;
  const LONGLONG left = ar.RemainingBytes();
  // Checked before the buffer is sized, so a bad length is not turned into a huge or negative
  // allocation.
  if (length < 0 || (left >= 0 && length > left)) AfxThrowArchiveException(CArchiveException::badIndex);
  std::vector<char> bytes(static_cast<size_t>(length));
  if (length) ar.EnsureRead(bytes.data(), static_cast<UINT>(length));
  const CString path = GetSimulationTablePath();
  if (path.IsEmpty()) return -1;
  std::error_code error;
  fs::create_directories(platform::ResolvePath(CSimOptFileMan::GetResultFolder(this)), error);
  if (error) return -1;
  const std::string target = platform::ResolvePath(path);
  return platform::WriteFileAtomically(target, std::string_view(bytes.data(), bytes.size())) ? 0 : -1;
}

// ---- Writing a form file --------------------------------------------------------------------

void CCanvas::WriteChartFormFile(const CString& strPath, int nKind) {
  // Builds the whole form in memory, and strPath is not handed on until the body is complete. The
  // body is a 12-byte header of major, minor and table flag, then the archive with the canvas
  // block and, depending on nKind, the optimize set or the result table.
  CMemFile body;
  try {
    const int32_t header[3] = {FORM_MAJOR, FORM_MINOR, 0};
    body.Write(header, sizeof header);
    int32_t tableFlag = nKind == FORM_CHART_DATA && HasSimulationResults() ? 1 : 0;
    {
      CArchive ar(&body, CArchive::store, kArchiveBuffer);
      SerializeChartForm(ar, nullptr, nKind);
      if (nKind == FORM_SIMULATION_DATA && HasSimOptCalc()) StoreOptimizeSet(ar);
      // The flag says what was stored: a table that cannot be read leaves it 0.
      if (tableFlag && !StoreSimulationTable(ar)) tableFlag = 0;
      // Flushes what the archive still buffers into body, which must happen before the seek below
      // moves the write position.
      ar.Close();
    }
    // Offset 8 is the third header integer, written as 0 at first because the outcome of the table
    // was not known yet.
    body.Seek(8, CFile::begin);
    body.Write(&tableFlag, sizeof tableFlag);
    body.SeekToBegin();
    // 12 is the size of the three header integers and must change along with them.
    FileEncode(body, strPath, 12);
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}
