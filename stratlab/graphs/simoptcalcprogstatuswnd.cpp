/*
 * Shows the progress of an optimisation run and lets the user pause, cancel or save it. The frame
 * creates the form and passes it the worker thread; the form's buttons then act on the run through
 * the thread's run context and on the canvas through its pause and save flags. Cancel and save
 * hold the run first, ask in a modal box, and then either resume the run or request its stop
 * before waking it. Frame and form are heap objects that delete themselves with their windows and
 * clear the pointers kept to them.
 */
#include "stratlab/graphs/simoptcalcprogstatuswnd.h"

#include "platform/afxdlg.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kCaptionString = 60992;
constexpr UINT kButtonTexts = 60945;  // resume|pause|cancelling|saving
constexpr UINT kSaveQuestion = 60959;
constexpr UINT kCancelQuestion = 60942;
constexpr UINT kFormId = 12345;
constexpr UINT kQuestionText = 10591;
enum : int { kFieldResume = 0, kFieldPause = 1, kFieldCancelling = 2, kFieldSaving = 3 };

HWND MainWindow() { return legacykit::TIV_AFX_DATA::GetData().hMainFrame; }

}  // namespace

// ---- The form ----

BEGIN_MESSAGE_MAP(CSimOptCalcProgStatusDlg, legacykit::CFormWnd)
  ON_BN_CLICKED(IDC_OPT_PAUSE, &CSimOptCalcProgStatusDlg::OnPauseResume)
  ON_BN_CLICKED(IDCANCEL, &CSimOptCalcProgStatusDlg::OnCancelRun)
  ON_BN_CLICKED(IDC_OPT_SAVE, &CSimOptCalcProgStatusDlg::OnSaveState)
END_MESSAGE_MAP()

CSimOptCalcProgStatusDlg::CSimOptCalcProgStatusDlg(CCanvas* pCanvas, CSimOptCalcProgStatusWnd* pFrame)
    : legacykit::CFormWnd(IDD), m_pFrame(pFrame), m_pCanvas(pCanvas) {}

CSimOptCalcProgStatusDlg::~CSimOptCalcProgStatusDlg() = default;

CString CSimOptCalcProgStatusDlg::ButtonText(int nField) {
  return legacykit::ConvertStringTable(widgetlegacy::LoadKitString(kButtonTexts), nField);
}

void CSimOptCalcProgStatusDlg::DoDataExchange(CDataExchange* pDX) {
  legacykit::CFormWnd::DoDataExchange(pDX);
  // Relies on the six text controls having consecutive ids, 8019 to 8024, in the order of
  // m_Statics.
  for (int i = 0; i < 6; ++i) DDX_Control(pDX, static_cast<int>(IDC_OPT_PROGRESS_TEXT) + i, m_Statics[i]);
  DDX_Control(pDX, IDC_OPT_PROGRESS_BAR, m_ProgressBar);
}

void CSimOptCalcProgStatusDlg::OnInitialUpdate() {
  legacykit::CFormWnd::OnInitialUpdate();
  EnableSaveButton(FALSE);
  // Clears 8021 to 8024; the progress and strategy texts, 8019 and 8020, are left alone.
  for (UINT id = IDC_OPT_PARAMETERS; id <= IDC_OPT_LAST_RESULT; ++id) SetDlgItemText(static_cast<int>(id), "");
  if (HWND main = MainWindow(); main && ::IsWindow(main)) ::SetForegroundWindow(main);
}

void CSimOptCalcProgStatusDlg::PostNcDestroy() {
  // Has to come before the base call, after which this object no longer exists. It keeps the frame
  // from using a deleted form.
  if (m_pFrame) m_pFrame->m_pForm = nullptr;
  legacykit::CFormWnd::PostNcDestroy();  // deletes the form
}

void CSimOptCalcProgStatusDlg::EnableSaveButton(BOOL bEnable) {
  if (CWnd* save = GetDlgItem(IDC_OPT_SAVE)) save->EnableWindow(bEnable);
}

// False as well when there is no thread or no run context, so callers then treat the run as not
// paused.
bool CSimOptCalcProgStatusDlg::IsPaused() const {
  OptRunContext* context = m_pThread ? m_pThread->GetRunContext() : nullptr;
  return context && context->state.load() == 1;
}

void CSimOptCalcProgStatusDlg::PauseRun() {
  if (OptRunContext* context = m_pThread ? m_pThread->GetRunContext() : nullptr) context->Pause();
}

void CSimOptCalcProgStatusDlg::ResumeRun() {
  if (OptRunContext* context = m_pThread ? m_pThread->GetRunContext() : nullptr) context->Resume();
}

void CSimOptCalcProgStatusDlg::UpdatePauseButton() {
  if (m_pThread == nullptr) return;
  const bool paused = IsPaused();
  SetDlgItemText(IDC_OPT_PAUSE, ButtonText(paused ? kFieldResume : kFieldPause));
  EnableSaveButton(paused);
}

// Decides by the run's state, not by the button's text. The text names the next action, so it
// reads resume while the run is held.
void CSimOptCalcProgStatusDlg::OnPauseResume() {
  if (m_pThread == nullptr) return;
  if (IsPaused()) {
    ResumeRun();
    SetDlgItemText(IDC_OPT_PAUSE, ButtonText(kFieldPause));
    EnableSaveButton(FALSE);
  } else {
    PauseRun();
    SetDlgItemText(IDC_OPT_PAUSE, ButtonText(kFieldResume));
    EnableSaveButton(TRUE);
  }
}

bool CSimOptCalcProgStatusDlg::Ask(int nKind) {
  CRect rect;
  GetWindowRect(&rect);
  CSysSimSaveQuestionDlg question(rect.left, rect.top, rect.right, rect.bottom, nKind, this);
  return question.DoModal() == IDOK;
}

void CSimOptCalcProgStatusDlg::OnCancelRun() {
  EnableSaveButton(FALSE);
  if (m_pThread == nullptr) {
    UpdateData(FALSE);
    // Destroying the frame deletes both the frame and this form, so no member may be touched
    // afterwards.
    if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->DestroyWindow();  // this form goes with it
    return;
  }
  // A run that is already held needs no second pause, and its button already reads resume.
  if (!IsPaused()) {
    PauseRun();
    SetDlgItemText(IDC_OPT_PAUSE, ButtonText(kFieldResume));
  }
  m_pCanvas->SetOptimizePause(1);  // the run cannot end while the question is open
  if (Ask(CSysSimSaveQuestionDlg::KIND_CANCEL)) {
    SetDlgItemText(IDCANCEL, ButtonText(kFieldCancelling));
    // Stopped before it is woken, so the held worker starts no further sweep.
    m_pThread->RequestStop();
    ResumeRun();
    m_pCanvas->SetOptimizePause(0);
    return;
  }
  // Declining always lets the run go on, even if the user had paused it before pressing cancel.
  // The save button, disabled at the top, then rightly stays so.
  m_pCanvas->SetOptimizePause(0);
  ResumeRun();
  SetDlgItemText(IDC_OPT_PAUSE, ButtonText(kFieldPause));
}

void CSimOptCalcProgStatusDlg::OnSaveState() {
  if (m_pThread == nullptr) return;
  if (!IsPaused()) {
    PauseRun();
    SetDlgItemText(IDC_OPT_PAUSE, ButtonText(kFieldResume));
  }
  m_pCanvas->SetOptimizePause(1);
  CString path;
  if (Ask(CSysSimSaveQuestionDlg::KIND_SAVE)) path = m_pCanvas->SaveSimulationDataAs(1);
  // The path is empty when the question was declined and also when SaveSimulationDataAs returned
  // no path; either way the run goes on as if save had not been pressed.
  if (path.IsEmpty()) {
    m_pCanvas->SetOptimizePause(0);
    ResumeRun();
    SetDlgItemText(IDC_OPT_PAUSE, ButtonText(kFieldPause));
    EnableSaveButton(FALSE);
    return;
  }
  SetDlgItemText(IDC_OPT_SAVE, ButtonText(kFieldSaving));
  // The result file is parked when the run has written what it gathered (the end message).
  m_pCanvas->SetOptimizeSavePending(1);
  // Stopped before it is woken: a further sweep would write rows the saved state does not count.
  m_pThread->RequestStop();
  // Woken only after the pending flag and the stop request are set, since the worker may finish at
  // once and its end message depends on the flag.
  ResumeRun();
  m_pCanvas->SetOptimizePause(0);
}

// ---- The frame ----

BEGIN_MESSAGE_MAP(CSimOptCalcProgStatusWnd, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSimOptCalcProgStatusWnd::CSimOptCalcProgStatusWnd() = default;

CSimOptCalcProgStatusWnd::~CSimOptCalcProgStatusWnd() {
  // The slot is cleared only while it still points to this window, so a newer window stored there
  // is not lost.
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  m_ppSlot = nullptr;
  if (GetSafeHwnd()) {
    // Detaching first keeps the destroy messages from reaching PostNcDestroy, whose delete would
    // run on an object already being destroyed. When PostNcDestroy itself started the deletion,
    // the handle is gone and this block is skipped.
    HWND hWnd = Detach();  // deleted here, not by PostNcDestroy
    ::DestroyWindow(hWnd);
  }
}

int CSimOptCalcProgStatusWnd::CreateProgressWnd(CSimOptCalcProgStatusWnd** ppSlot, const CRect& rect,
                                                CWnd* pParent, CCanvas* pCanvas) {
  HWND parent = pParent ? pParent->GetSafeHwnd() : MainWindow();
  if (!CreateEx(WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0),
                widgetlegacy::LoadKitString(kCaptionString), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION,
                rect.left, rect.top, rect.Width(), rect.Height(), parent, nullptr))
    return 0;
  // The slot is only remembered for clearing; storing the new window in it is up to the caller.
  m_ppSlot = ppSlot;
  CRect client;
  GetClientRect(&client);
  m_pForm = new CSimOptCalcProgStatusDlg(pCanvas, this);
  // The result tells of the frame alone: if the form fails, m_pForm goes back to null and 1 is
  // still returned, which is why the other methods test m_pForm.
  if (!m_pForm->Create(client, this, kFormId)) {
    delete m_pForm;
    m_pForm = nullptr;
  }
  return 1;
}

void CSimOptCalcProgStatusWnd::SetOptContext(CSimOptCalcThread* pThread) {
  if (m_pForm) m_pForm->SetOptContext(pThread);
}

void CSimOptCalcProgStatusWnd::OnDestroy() {
  // A parent gets WM_DESTROY before its children are destroyed, so the form still exists here and
  // can be cut off from the worker.
  if (m_pForm) m_pForm->SetOptContext(nullptr);
  CWnd::OnDestroy();
}

void CSimOptCalcProgStatusWnd::PostNcDestroy() {
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  m_ppSlot = nullptr;
  CWnd::PostNcDestroy();
  // Only the free MainWindow function and API calls may follow, as no member is left.
  delete this;
  if (HWND main = MainWindow(); main && ::IsWindow(main)) ::UpdateWindow(main);
}

// ---- The question box ----

CSysSimSaveQuestionDlg::CSysSimSaveQuestionDlg(int nLeft, int nTop, int nRight, int nBottom, int nKind,
                                               CWnd* pParent)
    : CDefDlg(IDD, pParent), m_nKind(nKind), m_OwnerRect(nLeft, nTop, nRight, nBottom) {}

BOOL CSysSimSaveQuestionDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  // Any kind other than KIND_SAVE gets the cancel question.
  const UINT question = m_nKind == KIND_SAVE ? kSaveQuestion : kCancelQuestion;
  SetDlgItemText(kQuestionText, widgetlegacy::LoadKitString(question));
  CRect box;
  GetWindowRect(&box);
  // Centres by half the difference in size: an owner 400 wide at 100 and a box 300 wide give 100 +
  // 50 = 150. A box larger than its owner extends equally on both sides.
  const int left = m_OwnerRect.left + (m_OwnerRect.Width() - box.Width()) / 2;
  const int top = m_OwnerRect.top + (m_OwnerRect.Height() - box.Height()) / 2;
  SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateData(FALSE);
  return TRUE;
}
