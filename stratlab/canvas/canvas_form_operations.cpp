// Saving and applying chart forms: reading a form file into the canvas (what is cleared
// first, the current item carried into a plain form, the reference series requested anew),
// applying a form to the current item, the chart-data files, the named basic forms and the
// form commands of the canvas.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/system.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/detail/paths.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kArchiveBuffer = 4096;
constexpr UINT kStop = MB_ICONSTOP;
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION;
constexpr UINT kStrategyModeLabels = 61042;
constexpr UINT kAskDeleteRunningStrategy = 61043;
constexpr UINT kNoDefaultForm = 62665;
constexpr UINT kAskResetToDefaultForm = 62666;
constexpr UINT kAskResetToDefaultSetting = 62701;
constexpr UINT kNoDefaultSetting = 62702;
// The host kind under which the form version 4.6 is refused.
constexpr int kRefusingHostKind = 5;
const char kRefusedVersionText[] =
    "지원하지 않는 버젼의 차트틀 입니다. \n차트틀을 새로 작성하여 주시기 바랍니다.";

// Takes the text by family of exception: a CTivException returns its message as a string, another
// CException fills a buffer of 512 bytes. The exception is not deleted here, so each caller calls
// Delete after it.
void ShowError(CWnd* pOwner, CException* e) {
  CString text;
  if (auto* tiv = dynamic_cast<CTivException*>(e)) text = tiv->GetErrorMessage();
  else {
    char buffer[512] = {};
    e->GetErrorMessage(buffer, sizeof buffer);
    text = buffer;
  }
  legacykit::ScreenMsgBox(5, 0, pOwner, kStop, text);
}

// The form's own errors name no file: the file read is named in what is shown or raised.
void NameFile(CException* e, const CString& strPath) {
  // Fills the name only where it is still empty, so a name set nearer to the failure stays.
  // Exceptions of other types pass unchanged.
  if (auto* tiv = dynamic_cast<CTivException*>(e)) {
    if (tiv->m_strFileName.IsEmpty()) tiv->m_strFileName = strPath;
  } else if (auto* archive = dynamic_cast<CArchiveException*>(e)) {
    if (archive->m_strFileName.IsEmpty()) archive->m_strFileName = strPath;
  }
}

// The error_code overload turns a failed lookup into false instead of an exception. An empty path
// and a directory give false too.
bool FileExists(const CString& strPath) {
  std::error_code error;
  return !strPath.IsEmpty() && std::filesystem::is_regular_file(platform::ResolvePath(strPath), error);
}

}  // namespace

// ---- Reading a form file --------------------------------------------------------------------

int CCanvas::ReadChartFormFile(const CString& strPath, const CHART_PROPERTY* pCurrent, CDataObjectArray* pBars,
                               CDataObjectArray* pDaily, int nKind) {
  // The two data kinds part from a plain form in two ways: they take no override from the current
  // item, and their read errors are shown here instead of going on to the caller.
  const bool dataForm = nKind == FORM_CHART_DATA || nKind == FORM_SIMULATION_DATA;
  // Kept aside because the read may replace m_CanvasProperty; the value is put back once the bars
  // are converted, so the axis choice of the canvas outlives the form.
  const int32_t fixAxis = m_CanvasProperty.etc.UseFixAxis;
  const int shifted = m_nTimeZoneApplied;
  // The zone in force before the read, needed below when the form names none. Without an applied
  // shift the old BaseGMT does not count and the value is kGmtNotSet.
  const int32_t shiftedZone = shifted == 1 ? m_CanvasProperty.background.BaseGMT : kGmtNotSet;
  // Stands outside the try block so that the catch can still close it after a failure halfway
  // through.
  CFile decoded;
  try {
    CFile source;
    CFileException openError;
    if (!source.Open(strPath, CFile::modeRead | CFile::shareDenyWrite, &openError))
      legacykit::AfxThrowFileTivException(static_cast<UINT>(openError.m_cause), strPath);
    int32_t header[3] = {};
    if (source.Read(header, 8) != 8) legacykit::AfxThrowFileTivException(CFileException::endOfFile, strPath);
    // The header is two 32-bit numbers, and a third follows only when the first is at least 2 and
    // the second at least 8. A header of 4 and 8 has the flag and takes 12 bytes; 4 and 6 has none
    // and takes 8, because both numbers must reach their limit.
    const bool withFlag = header[0] >= 2 && header[1] >= 8;
    if (withFlag && source.Read(&header[2], 4) != 4)
      legacykit::AfxThrowFileTivException(CFileException::endOfFile, strPath);
    // The refusal stands before the canvas is emptied, so the charts on screen stay as they were.
    // It is the one path that returns 0.
    if (legacykit::TIV_AFX_DATA::GetData().nProcessMode == kRefusingHostKind && header[0] == 4 && header[1] == 6) {
      source.Close();
      legacykit::ScreenMsgBox(5, 0, this, kStop, kRefusedVersionText);
      return 0;
    }
    // The header has already been read, so the file is wound back and FileDecode gets it from its
    // start together with the header length.
    source.SeekToBegin();
    FileDecode(source, decoded, withFlag ? 12 : 8);
    source.Close();
    CArchive ar(&decoded, CArchive::load, kArchiveBuffer);

    // The override holds pointers to the caller's bar arrays, not copies, so the caller must keep
    // them alive until this method returns or throws.
    CHART_FORM_OVERRIDE override;
    if (pCurrent) {
      override.property = *pCurrent;
      override.bars = pBars;
      override.daily = pDaily;
    }

    // The canvas starts empty.
    m_pMainStock = nullptr;
    // The main stock pointer is already null at this point, so nothing that runs during the
    // removal finds a main stock through it. The loop ends because RemoveStock takes the head off
    // the list, and the destroy mode is on for this loop alone.
    SetDestoryMode(1);
    while (!m_StockList.IsEmpty()) {
      auto* stock = static_cast<CStock*>(m_StockList.GetHead());
      if (CChartObject* chart = stock->GetPriceChart()) chart->RemoveFromPane();
      RemoveStock(stock);
    }
    SetDestoryMode(0);
    SetComplexTimeZone(0, 0);
    DeleteAllCanvasTools();
    m_pSelectObject = nullptr;

    // An inner try lets a form that breaks off in the middle keep what it has read. With at least
    // one stock on the canvas the error is shown and the method goes on; with none it is thrown on
    // to the outer catch.
    try {
      if (dataForm) m_bLoadingSimulation = 1;
      SerializeChartForm(ar, !dataForm && pCurrent ? &override : nullptr, nKind);
      if (nKind == FORM_SIMULATION_DATA) {
        LoadOptimizeSet(ar);
      } else if (nKind == FORM_CHART_DATA && header[2] == 1) {
        // The simulation table follows the form only when the third header number is 1. A table
        // that gives 0 is reported and does not stop the form from loading.
        if (LoadSimulationTable(ar) == 0) SetSystemReport(this, 67);
      }
    } catch (CException* e) {
      if (m_StockList.IsEmpty()) throw;
      NameFile(e, strPath);
      ShowError(this, e);
      e->Delete();
    }
    ar.Close();
    decoded.Close();
  } catch (CException* e) {
    // Abort closes the file without raising an error of its own, which would hide the one being
    // handled.
    if (decoded.m_hFile != CFile::hFileNull) decoded.Abort();
    m_bSerializeLoading = 0;
    NameFile(e, strPath);
    // A plain form's error leaves the method here, and the caller decides whether to show it. A
    // data form's error is shown at once, and the steps below still run on whatever the canvas
    // holds, ending with a return of 1.
    if (!dataForm) AfxRethrowAsTivException(e);
    ShowError(this, e);
    e->Delete();
  }

  // Bars move between market time and the chosen zone when the shift changed.
  if (m_nTimeZoneApplied != shifted) {
    if (m_StockList.GetCount() > 0) static_cast<CStock*>(m_StockList.GetHead())->ConvBaseGMTTime(m_nTimeZoneApplied);
    if (m_pMainBars && m_pMainBars->GetSize() > 0 && !m_StockList.IsEmpty()) {
      // The zone of the form wins; the zone saved before the read is used only when the form sets
      // none. If the shift was on with zone Z and the form leaves BaseGMT at kGmtNotSet, the bars
      // are converted with Z.
      const int32_t zone = m_CanvasProperty.background.BaseGMT == kGmtNotSet ? shiftedZone
                                                                              : m_CanvasProperty.background.BaseGMT;
      auto* first = static_cast<CStock*>(m_StockList.GetHead());
      first->ConvBaseTimeS(m_pMainBars, m_pDailyBars, zone, first->GetChartCodeTable(), m_nTimeZoneApplied);
    } else {
      MergeTimeAxis();
    }
  }
  m_CanvasProperty.etc.UseFixAxis = fixAxis;

  const int frameMode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  // Formulas without a body get it from their files before CalcFormulaDrawResult draws on them. A
  // frame in mode 1 holds simulation objects in place of strategies, so just one of these two
  // kinds is reloaded.
  ReloadFormulasOfKind(FORMULA_OBJECT_INDICATOR);
  ReloadFormulasOfKind(frameMode == 1 ? FORMULA_OBJECT_SIMULATION : FORMULA_OBJECT_STRATEGY);
  ReloadFormulasOfKind(FORMULA_OBJECT_SHOWME);
  ReloadFormulasOfKind(FORMULA_OBJECT_PAINTBAR);
  CalcFormulaDrawResult(1);
  // A form that names no main stock gets the first of the list. An empty list leaves the pointer
  // null, which is why the steps below test it again.
  if (!m_pMainStock && !m_StockList.IsEmpty()) m_pMainStock = static_cast<CStock*>(m_StockList.GetHead());
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    stock->ReCalcTools();
    if (CChartObject* chart = stock->GetPriceChart()) RenumberPriceChartsByName(chart->GetName());
  }

  // A plain form's reference series are asked for anew.
  int requests = 0;
  if (nKind == FORM_CHART && m_pMainStock) {
    const CHART_PROPERTY mainProperty = m_pMainStock->GetChartProperty();
    const int mainKind = mainProperty.request.chartkind;
    const int mainPeriod = mainProperty.request.bongjugi_kind;
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
      auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
      if (stock == m_pMainStock) continue;
      const CString code = stock->GetFullCode();
      CChartObject* chart = stock->GetPriceChart();
      // The pane index is -1 when the stock has no price chart to take a pane from.
      const int pane = chart ? GetSubCanvasIndex(chart->GetSubCanvas()) : -1;
      CHART_PROPERTY settings = stock->GetChartProperty();
      CHART_REQUEST_INFO& r = settings.request;
      // Outside frame mode 1 such a request gives up its saved dates and takes the bar count of
      // the current item. With a current count of 500, a reference saved with startdaykind 0 ends
      // up with both dates 0, startdaykind 1, enddaykind 0 and bongcount 500.
      if (frameMode != 1 && (r.startdaykind == 0 || r.enddaykind == 1)) {
        r.StartDate = 0;
        r.EndDate = 0;
        r.startdaykind = 1;
        r.enddaykind = 0;
        if (pCurrent) r.bongcount = pCurrent->request.bongcount;
      }
      r.charttype = frameMode == 1 ? 1 : 0;
      CHART_REQUEST* request = AddReferenceRequest(code, &settings, pane, stock);
      ++requests;
      if (!request) continue;
      // A missing code is tested first and wins over the main symbol's state. With a code, a main
      // chart of kind 0 and period 3 leaves the request in the state AddReferenceRequest gave it,
      // while period 0, periods 6 to 8 or another chart kind mark it CHART_REQUEST_MAIN_SYMBOL.
      if (code.IsEmpty()) request->state = CHART_REQUEST_NO_CODE;
      else if (mainKind != 0 || mainPeriod == 0 || (mainPeriod >= 6 && mainPeriod <= 8))
        request->state = CHART_REQUEST_MAIN_SYMBOL;
    }
  }
  if (requests > 0 && m_pMainStock) {
    SetThreadForChartForm(m_pMainStock->GetChartProperty().request.bongjugi_kind);
    // The flag is set before sending, so code that runs inside the send already sees the canvas
    // waiting. A result of 0 is handled as if nothing is to come: the wait is taken back and the
    // steps that follow received data run at once.
    m_bWaitingFormData = 1;
    if (SendRequestData() == 0) {
      m_bWaitingFormData = 0;
      CheckAllRcvBongDataAfter();
      SetSystemReport(this, frameMode == 1 ? 3 : 9);
      SetDataLoadOK();
    }
  }

  // The outer catch clears this flag as well, because an error thrown on to the caller never
  // reaches this line.
  m_bSerializeLoading = 0;
  if (m_pMainStock) {
    // The form's main record becomes the canvas's; a request it changed is sent.
    const CHART_PROPERTY record = m_pMainStock->GetChartProperty();
    // The comparison has to come before StoreMainRequest, which makes the record the canvas's own;
    // afterwards no difference would be left to find. The code counts as changed when its 40 bytes
    // differ.
    const bool requestChanged = std::memcmp(&record.request, &m_ChartProperty.request, sizeof record.request) != 0 ||
                                std::memcmp(record.code.fullCode, m_ChartProperty.code.fullCode, 40) != 0;
    StoreMainRequest(record);
    if (requestChanged && !GetMainFullCode().IsEmpty()) {
      m_nMainReqStatus = 0;
      SendRequestData();
    }
  }
  SetRecalcFlag(1);
  UpdateViewCaption();
  // For a plain form LoadChartForm redraws later, after it has put the price master and the title
  // back.
  if (nKind != FORM_CHART) RedrawAll();
  // LoadOptimizeSet sets the flag only when the optimisation is running again, so a file whose run
  // did not start stays on disk. The flag is cleared afterwards in either case, or a later load
  // would inherit it.
  if (nKind == FORM_SIMULATION_DATA && m_bSimulationFileRestored) {
    // The file's state lives in the canvas now.
    CFile::Remove(strPath);
  }
  m_bSimulationFileRestored = 0;
  return 1;
}

// ---- Applying a plain form ------------------------------------------------------------------

BOOL CCanvas::LoadChartForm(const CString& strPath) {
  if (strPath.IsEmpty() || !m_pMainStock) return FALSE;
  // The shift is taken off before the bars are copied for the form. ReadChartFormFile therefore
  // starts from shift 0 and converts only if the form brings a shift of its own.
  if (m_nTimeZoneApplied == 1) {
    m_nTimeZoneApplied = 0;
    m_pMainStock->ConvBaseGMTTime(0);
  }
  if (CSystem* system = m_pMainStock->GetSystemChart()) {
    SYSTRADE_INFO* info = system->GetSysTradeInfo();
    // The question comes before anything is removed, since reading the form deletes the strategy.
    // For the same reason SendSMSSetting is called here, while info still points to a living
    // object.
    if (info && info->Setup.Excute > 0) {
      const CString mode =
          legacykit::ConvertStringTable(legacykit::LoadResString(kStrategyModeLabels), info->Setup.Excute);
      CString text;
      text.Format(legacykit::LoadResString(kAskDeleteRunningStrategy).GetString(), system->GetName().GetString(),
                  mode.GetString());
      if (legacykit::ScreenMsgBox(4, 0, this, kQuestion, text) != IDYES) return FALSE;
      SendSMSSetting(info, 2);
    }
  }

  BeginWaitCursor();
  // Settings, bars, daily list, price master and title are all taken now, because
  // ReadChartFormFile removes the main stock they come from. Without a bar list the method gives
  // up with the canvas still full.
  const CHART_PROPERTY settings = m_pMainStock->GetChartProperty();
  BONGLISTSTRUCT* list = m_pMainStock->GetBongList();
  if (!list) {
    EndWaitCursor();
    return FALSE;
  }
  ResetChartDataRequestMemory();
  auto* daily = new CDataObjectArray;
  m_pMainStock->CopyRefDailyList(daily);
  const PRICE_MASTER master = m_pMainStock->GetPriceMaster();
  const CString title = m_strTitle;
  // The list from GetBongList and the daily array belong to this method. They may be freed only
  // after ReadChartFormFile has returned or thrown, because the override points to them during the
  // read.
  auto freeLists = [&]() {
    delete list->bars;
    delete list;
    list = nullptr;
    delete daily;
    daily = nullptr;
  };

  BOOL applied = FALSE;
  try {
    if (ReadChartFormFile(strPath, &settings, list->bars, daily, FORM_CHART)) {
      freeLists();
      // The main stock is a new object after the read, so the price master of the item shown
      // before is set on it again; the title is restored over the one the form may have brought.
      if (m_pMainStock) m_pMainStock->SetPriceMaster(master);
      m_strTitle = title;
      RedrawAll();
      BuildSeriesInfoText();
      applied = TRUE;
    } else {
      // A refused form leaves the canvas untouched, so a redraw is needed only if there is no
      // stock on it.
      freeLists();
      if (m_StockList.IsEmpty()) {
        RedrawAll();
        BuildSeriesInfoText();
      }
    }
  } catch (CException* e) {
    freeLists();
    ResetThreadMemory();
    ShowError(this, e);
    e->Delete();
    RedrawAll();
    BuildSeriesInfoText();
    // The message is posted, not sent, so the frame handles it after this method has finished.
    if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->PostMessage(WM_CANVAS_FRAME_NOTIFY, 0, reinterpret_cast<LPARAM>(this));
  }
  EndWaitCursor();
  return applied;
}

// ---- The basic chart form of a new symbol --------------------------------------------------------

int CCanvas::IsCheckBasicChartForm(const CString& strCode) {
  if (!m_StockList.IsEmpty()) return 0;
  const int frameMode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  // The host-driven modes take their series from the frame, not from a form.
  if (frameMode == 2 || frameMode == 3) return 0;
  const CString path = GetBasicFormPath(0);
  if (!FileExists(path)) return 0;

  // Two bars stepping up from the newest received close, on fixed dates, until the real
  // bars arrive.
  double base = 1.0;
  if (m_pMainBars && m_pMainBars->GetSize() > 0) base = (*m_pMainBars)[m_pMainBars->GetSize() - 1].close;
  CDataObjectArray bars, daily;
  bars.SetSize(2);
  for (int i = 0; i < 2; ++i) {
    DATA_OBJECT& bar = bars[i];
    std::memset(&bar, 0, sizeof bar);
    bar.open = bar.high = bar.low = bar.close = base + i;
    bar.businessDate = 20000101 + i;
    // The date moves up six digits to leave room for a time of zero: 20000101 becomes
    // 20000101000000. That does not fit in 32 bits, hence the LL constants.
    bar.firstKey = bar.secondKey = bar.alignKey = (20000101LL + i) * 1000000LL;
  }
  CHART_PROPERTY settings = m_ChartProperty;
  (void)strCode;  // the main request's record already names the code
  try {
    ReadChartFormFile(path, &settings, &bars, &daily, FORM_CHART);
  } catch (CException* e) {
    // No message is shown here: the form is an extra for a new symbol, and the caller learns the
    // outcome from the stock count alone.
    e->Delete();
    m_bSerializeLoading = 0;
  }
  return m_StockList.GetCount() >= 2 ? 1 : 0;
}

// ---- Saving -------------------------------------------------------------------------------

bool CCanvas::WriteFormShowingErrors(const CString& strPath, int nKind) {
  try {
    WriteChartFormFile(strPath, nKind);
    return true;
  } catch (CException* e) {
    ShowError(this, e);
    e->Delete();
    return false;
  }
}

// ---- Chart-data files -----------------------------------------------------------------------

CString CCanvas::SaveSimulationDataAs(int bSimulation) {
  const CString path = AskChartDataFile(1, bSimulation);
  if (path.IsEmpty()) return path;
  // The path is remembered before the write, so it stays the last data path even when writing
  // fails. The caller gets an empty string both for a cancelled dialog and for a failed write.
  m_strLastDataPath = path;
  return WriteFormShowingErrors(path, bSimulation ? FORM_SIMULATION_DATA : FORM_CHART_DATA) ? path : CString();
}

void CCanvas::OpenSimulationData() {
  const CString path = AskChartDataFile(0, 0);
  if (path.IsEmpty()) return;
  ResetThreadMemory();
  BeginWaitCursor();
  // Has to be read before the file, since the read replaces the stocks and with them the strategy.
  const bool hadStrategy = m_pMainStock && m_pMainStock->GetSystemChart();
  try {
    // The extension alone decides the kind, in either letter case: "run.SSD" is read as simulation
    // data, any other ending as chart data.
    const int kind = path.GetLength() >= 3 && path.Right(3).CompareNoCase("ssd") == 0 ? FORM_SIMULATION_DATA
                                                                                      : FORM_CHART_DATA;
    ReadChartFormFile(path, nullptr, nullptr, nullptr, kind);
    BuildSeriesInfoText();
    m_bShowingDataFile = 1;
    int removed = 0;
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
      auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
      // Only stocks without a code need handling. If the main stock has none, the frame is
      // notified and the search ends; a reference without one loses just its price chart. GetNext
      // has moved pos on before the stock is touched.
      if (!stock->GetFullCode().IsEmpty()) continue;
      if (stock == m_pMainStock) {
        if (m_pFrame && m_pFrame->GetSafeHwnd())
          m_pFrame->PostMessage(WM_CANVAS_FRAME_NOTIFY, 0, reinterpret_cast<LPARAM>(this));
        if (GetViewWnd()) SetToolCursor(0);
        SetSystemReport(this, 12);
        break;
      }
      if (CChartObject* chart = stock->GetPriceChart()) {
        chart->RemoveFromPane();
        ++removed;
      }
    }
    // The formulas may have used the series just removed, so they are reloaded. If the strategy
    // did not survive, its trade signals are reset and the loss is reported.
    if (removed && m_pMainStock) {
      m_pMainStock->ReloadAllFormulas();
      if (hadStrategy && !m_pMainStock->GetSystemChart()) {
        InitTradeSignal();
        SetSystemReport(this, 12);
      }
      RedrawAll();
      BuildSeriesInfoText();
      SetRecalcFlag(1);
    }
    CheckTimeZone(nullptr, 0, nullptr);
  } catch (CException* e) {
    ResetThreadMemory();
    ShowError(this, e);
    e->Delete();
    // Stocks that are still there need no new drawing here; only an emptied canvas is redrawn.
    if (m_StockList.IsEmpty()) {
      RedrawAll();
      BuildSeriesInfoText();
    }
  }
  EndWaitCursor();
}

// ---- Named basic forms and the form commands --------------------------------------------------

void CCanvas::UseNamedChartForm(const CString& strName, int nMode) {
  // Modes 0 and 1 save and load a .qbf file, 2 and 3 save and load a .qcf file. The name "Day"
  // with mode 2 writes DATA/CHARTFORM/Day.qcf below the current directory.
  if (strName.IsEmpty() || m_StockList.IsEmpty() || nMode < 0 || nMode > 3) return;
  // The host names a file of the form folder, never a path out of it.
  if (strName.FindOneOf("/\\") >= 0 || strName == "." || strName == "..") return;
  char here[MAX_PATH] = {};
  ::GetCurrentDirectoryA(sizeof here, here);
  const CString path = CString(here) + "/DATA/CHARTFORM/" + strName + (nMode <= 1 ? ".qbf" : ".qcf");
  if (nMode == 1 || nMode == 3) {
    LoadChartForm(path);
    return;
  }
  std::error_code ignored;
  // A failure to create the folder is ignored because the write that follows then fails too and
  // shows its error.
  std::filesystem::create_directories(std::filesystem::path(platform::ResolvePath(path)).parent_path(), ignored);
  WriteFormShowingErrors(path, FORM_CHART);
}

// Overwrites the basic form without asking. IsCheckBasicChartForm reads the same path for a new
// symbol, so the change shows up there next time.
void CCanvas::OnSaveChartForm() {
  const CString path = GetBasicFormPath(0);
  if (path.IsEmpty()) return;
  WriteFormShowingErrors(path, FORM_CHART);
}

void CCanvas::OnSaveChartFormAs() {
  const CString path = AskChartFormFile(1);
  if (path.IsEmpty()) return;
  WriteFormShowingErrors(path, FORM_CHART);
}

void CCanvas::OnOpenChartForm() {
  const CString path = AskChartFormFile(0);
  if (!path.IsEmpty()) LoadChartForm(path);
}

void CCanvas::OnResetToDefaultForm() { ResetToBasicForm(0, kAskResetToDefaultForm, kNoDefaultForm); }

void CCanvas::OnResetToDefaultSetting() { ResetToBasicForm(1, kAskResetToDefaultSetting, kNoDefaultSetting); }

// Asks first and looks for the file second, so a missing file is reported only after a yes.
// LoadChartForm may then ask again if a strategy is running.
void CCanvas::ResetToBasicForm(int nFormKind, UINT nQuestion, UINT nMissing) {
  if (m_StockList.IsEmpty()) return;
  if (legacykit::ScreenMsgBox(4, 0, this, kQuestion, legacykit::LoadResString(nQuestion)) != IDYES) return;
  const CString path = GetBasicFormPath(nFormKind);
  if (!FileExists(path)) {
    legacykit::ScreenMsgBox(5, 0, this, kStop, legacykit::LoadResString(nMissing));
    return;
  }
  LoadChartForm(path);
}
