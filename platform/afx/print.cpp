// Printing: the print job state, the view's print loop and the application's choice of
// printer. Pages go to the layer's PDF printer; the file is the one the print dialog
// chose (the output of its DEVNAMES), handed to StartDoc.
#include <cstring>

#include "afximpl.h"
#include "platform/afxext.h"
#include "platform/winglobal.h"

namespace {

// A printer whose port has this name needs a file name from the user. OutputOf turns it into an
// empty string, so OnFilePrint compares the port name itself to tell this case from a printer that
// names no output.
constexpr const char* kFileOutput = "FILE:";

// The output the printer's DEVNAMES names ("" for none).
CString OutputOf(const CPrintDialog& pd) {
  CString port = pd.GetPortName();
  return port == kFileOutput ? CString() : port;
}

// The file of a "print to file" job, asked for with a save dialog; FALSE when cancelled.
BOOL AskOutputFile(CWnd* pOwner, CString& path) {
  CFileDialog dlg(FALSE, "pdf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                  "PDF files (*.pdf)|*.pdf|All files (*.*)|*.*||", pOwner);
  if (dlg.DoModal() != IDOK) return FALSE;
  path = dlg.GetPathName();
  // An accepted dialog without a path counts as cancelled, so TRUE comes with a non-empty path.
  return !path.IsEmpty();
}

}  // namespace

// ---- CPrintInfo ----------------------------------------------------------------------------

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)),
      m_strPageDesc("Page %u\nPages %u-%u\n") {
  // The maximum 0xFFFF means that the length is not known. DoPreparePrinting and OnPrepareDC both
  // test for it, so a view that can count its pages sets the real maximum before it calls
  // DoPreparePrinting.
  SetMinPage(1);
  SetMaxPage(0xFFFF);
  m_pPD->m_pd.nFromPage = 1;
  m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() {
  // The print info owns the printer DC. OnFilePrint's early returns, such as a cancelled file
  // dialog, rely on this delete.
  if (m_pPD->m_pd.hDC) {
    ::DeleteDC(m_pPD->m_pd.hDC);
    m_pPD->m_pd.hDC = nullptr;
  }
  // The DEVMODE and DEVNAMES blocks are the application's.
  delete m_pPD;
}

// The dialog's from and to fields count only while PD_PAGENUMS is set; otherwise the document's
// own limits apply and the fields may hold leftovers.
UINT CPrintInfo::GetFromPage() const {
  return (m_pPD->m_pd.Flags & PD_PAGENUMS) ? m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT CPrintInfo::GetToPage() const {
  return (m_pPD->m_pd.Flags & PD_PAGENUMS) ? m_pPD->m_pd.nToPage : GetMaxPage();
}

// ---- The view's printing -----------------------------------------------------------------

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

// OnFilePrint calls this ahead of each page and stops when m_bContinuePrinting comes back FALSE.
// An override that finds the end while printing clears the flag after calling this version, which
// sets it afresh each time.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
  // A document whose length is not known prints one page.
  if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

// On TRUE the print dialog's record holds a printer DC, which OnFilePrint takes from there. FALSE
// means cancelled or no printer, and no job is begun.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !pInfo) return FALSE;
  CPrintDialog* pPD = pInfo->m_pPD;
  PRINTDLG& pd = pPD->m_pd;
  if (pInfo->m_bPreview || pInfo->m_bDirect) {
    // No dialog: the application's printer, every page.
    if (!pApp->GetPrinterDeviceDefaults(&pd)) return FALSE;
    // The application's defaults bring the DEVMODE and DEVNAMES handles but no DC, so one is
    // created unless the record already has it.
    if (!pd.hDC && !pPD->CreatePrinterDC()) return FALSE;
    pd.Flags &= ~PD_PAGENUMS;
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
  } else {
    // The dialog shows the document's page range when it is known.
    if (pInfo->GetMaxPage() != 0xFFFF) {
      // For a document of pages 1 to 12, the initial nToPage of 0xFFFF is out of range and becomes
      // 12, while nFromPage stays 1.
      if (pd.nFromPage < pd.nMinPage || pd.nFromPage > pd.nMaxPage) pd.nFromPage = pd.nMinPage;
      if (pd.nToPage < pd.nMinPage || pd.nToPage > pd.nMaxPage) pd.nToPage = pd.nMaxPage;
      pd.Flags &= ~PD_NOPAGENUMS;
    }
    if (pApp->DoPrintDialog(pPD) != IDOK) return FALSE;
    if (!pd.hDC) return FALSE;
  }
  return TRUE;
}

void CView::OnFilePrint() {
  CPrintInfo printInfo;
  const MSG* pMsg = AfxGetCurrentMessage();
  // Both print commands can arrive here, and the command id in the current message is what tells
  // the direct one apart.
  if (pMsg && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
    printInfo.m_bDirect = TRUE;
  if (!OnPreparePrinting(&printInfo)) return;
  HDC hDC = printInfo.m_pPD->m_pd.hDC;
  if (!hDC) return;

  // The document's name and the PDF file.
  CString title;
  if (CDocument* pDoc = GetDocument()) title = pDoc->GetTitle();
  if (title.IsEmpty()) {
    if (CFrameWnd* pFrame = GetParentFrame()) title = pFrame->GetTitle();
  }
  if (title.IsEmpty()) title = "Document";
  if (title.GetLength() > 31) title = title.Left(31);
  CString output = OutputOf(*printInfo.m_pPD);
  // Asked before the DC is attached and the job started, so cancelling has nothing to undo.
  if ((printInfo.m_pPD->m_pd.Flags & PD_PRINTTOFILE) || printInfo.m_pPD->GetPortName() == kFileOutput) {
    if (!AskOutputFile(this, output)) return;
  }
  DOCINFO docInfo{};
  docInfo.cbSize = sizeof docInfo;
  // DOCINFO holds bare pointers into title and output, so both strings must stay unchanged until
  // StartDoc has returned.
  docInfo.lpszDocName = title;
  docInfo.lpszOutput = output.IsEmpty() ? nullptr : static_cast<LPCSTR>(output);

  CDC dcPrint;
  dcPrint.Attach(hDC);
  dcPrint.m_bPrinting = TRUE;
  OnBeginPrinting(&dcPrint, &printInfo);
  printInfo.m_nJobNumber = dcPrint.StartDoc(&docInfo);
  if (printInfo.m_nJobNumber <= 0) {
    // OnBeginPrinting has already run, so its counterpart runs on this path too, while the DC is
    // still attached.
    OnEndPrinting(&dcPrint, &printInfo);
    dcPrint.Detach();
    AfxMessageBox("The print job could not be started.", MB_OK | MB_ICONEXCLAMATION);
    return;
  }

  UINT nStart = printInfo.GetFromPage(), nEnd = printInfo.GetToPage();
  UINT nMin = printInfo.GetMinPage(), nMax = printInfo.GetMaxPage();
  // Both ends are clamped to the document: pages 3 to 20 of an 8-page document become 3 to 8. A
  // range given backwards, such as 5 to 2, prints 5, 4, 3, 2 through a step of -1.
  if (nStart < nMin) nStart = nMin;
  if (nStart > nMax) nStart = nMax;
  if (nEnd < nMin) nEnd = nMin;
  if (nEnd > nMax) nEnd = nMax;
  int nStep = nEnd >= nStart ? 1 : -1;
  BOOL bError = FALSE;
  try {
    for (printInfo.m_nCurPage = nStart;; printInfo.m_nCurPage += nStep) {
      // The mapping mode may be set in OnPrepareDC, so the page rectangle is converted to logical
      // units after it, and again for each page.
      OnPrepareDC(&dcPrint, &printInfo);
      if (!printInfo.m_bContinuePrinting) break;
      printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
      dcPrint.DPtoLP(&printInfo.m_rectDraw);
      if (dcPrint.StartPage() < 0) {
        bError = TRUE;
        break;
      }
      OnPrint(&dcPrint, &printInfo);
      if (dcPrint.EndPage() < 0) {
        bError = TRUE;
        break;
      }
      // Tested after the page is printed, so a one-page range still prints its page. Equality
      // works for both directions of the step.
      if (printInfo.m_nCurPage == nEnd) break;
    }
  } catch (...) {
    // The job is dropped and the DC detached before the exception travels on; otherwise both
    // dcPrint and printInfo would hold the same handle while unwinding.
    dcPrint.AbortDoc();
    OnEndPrinting(&dcPrint, &printInfo);
    dcPrint.Detach();
    throw;
  }
  // EndDoc runs only when no page failed; after a page error the job is aborted instead.
  if (bError || dcPrint.EndDoc() < 0) {
    if (bError) dcPrint.AbortDoc();
    AfxMessageBox("The document could not be printed.", MB_OK | MB_ICONEXCLAMATION);
  }
  OnEndPrinting(&dcPrint, &printInfo);
  dcPrint.Detach();  // the print info deletes the DC
}

// ---- The application's printer -------------------------------------------------------------

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults) {
  // A printer already chosen is kept unless the caller forces the system default.
  if (m_hDevNames && !bForceDefaults) return;
  CPrintDialog pd(FALSE);
  if (!pd.GetDefaults()) return;
  SelectPrinter(pd.m_pd.hDevNames, pd.m_pd.hDevMode, TRUE);
}

// The handles are lent: the application keeps ownership and the caller must not free them.
BOOL CWinApp::GetPrinterDeviceDefaults(struct tagPDA* pPrintDlg) {
  UpdatePrinterSelection(FALSE);
  if (!m_hDevNames || !pPrintDlg) return FALSE;
  pPrintDlg->hDevMode = m_hDevMode;
  pPrintDlg->hDevNames = m_hDevNames;
  return TRUE;
}

// The application takes over both blocks. A block passed in again is not freed, since it stays in
// use.
void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld) {
  if (bFreeOld) {
    if (m_hDevNames && m_hDevNames != hDevNames) ::GlobalFree(m_hDevNames);
    if (m_hDevMode && m_hDevMode != hDevMode) ::GlobalFree(m_hDevMode);
  }
  m_hDevNames = static_cast<HGLOBAL>(hDevNames);
  m_hDevMode = static_cast<HGLOBAL>(hDevMode);
}

BOOL CWinApp::CreatePrinterDC(CDC& dc) {
  UpdatePrinterSelection(FALSE);
  if (!m_hDevNames) return FALSE;
  CPrintDialog pd(FALSE);
  pd.m_pd.hDevNames = m_hDevNames;
  pd.m_pd.hDevMode = m_hDevMode;
  CString output = OutputOf(pd);
  // The DEVMODE is locked just for the CreateDC call, and a missing one is passed as null.
  const DEVMODE* dm = m_hDevMode ? static_cast<const DEVMODE*>(::GlobalLock(m_hDevMode)) : nullptr;
  BOOL ok = dc.CreateDC(pd.GetDriverName(), pd.GetDeviceName(), output.IsEmpty() ? nullptr : static_cast<LPCSTR>(output),
                        dm);
  if (dm) ::GlobalUnlock(m_hDevMode);
  // The handles were borrowed from the application, so they are taken out before the local dialog
  // object goes away.
  pd.m_pd.hDevNames = pd.m_pd.hDevMode = nullptr;
  return ok;
}

// The handles are copied back whatever the result, because even a cancelled dialog may have
// replaced the blocks and the old handles would then be stale.
INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD) {
  UpdatePrinterSelection(FALSE);
  pPD->m_pd.hDevMode = m_hDevMode;
  pPD->m_pd.hDevNames = m_hDevNames;
  INT_PTR nResult = pPD->DoModal();
  // The dialog writes the choice into the blocks, reallocating them when it must.
  m_hDevMode = pPD->m_pd.hDevMode;
  m_hDevNames = pPD->m_pd.hDevNames;
  return nResult;
}

void CWinApp::OnFilePrintSetup() {
  CPrintDialog pd(TRUE);
  DoPrintDialog(&pd);
}
