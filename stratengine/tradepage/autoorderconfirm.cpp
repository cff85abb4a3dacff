// The automatic-order confirmation: the account, symbol, quantity and price kinds of the
// automatic orders, and in usage type 1 the agreement text the user accepts with them.
#include <string>

#include "legacykit.h"
#include "platform/afxfile.h"
#include "stratengine/tradepage.h"

namespace {

// Five consecutive fields in the order of m_strText: account, name, quantity, entry price, exit
// price. DoDataExchange adds the index to this number, so 11074 shows the entry price.
constexpr UINT kFieldFirst = 11071;
constexpr UINT kAccountLabel = 10251;
constexpr UINT kQuantityLabel = 10249;
constexpr UINT kFrame = 10253;
constexpr UINT kAgreementEdit = 5000;
constexpr UINT kQuantityLabels = 62659;  // "数量 : |资产: "
constexpr UINT kNoAgreement = 62660;
constexpr int kAccountLine = 20;   // pixels the account line takes
constexpr int kAgreementHeight = 300;

int LibraryUsage() { return legacykit::TIV_AFX_DATA::GetData().nLibraryUsage; }

// The agreement file whole, lines ended by CR LF for the edit, trailing white space gone;
// false when it cannot be read.
bool ReadAgreement(CString& text) {
  CFile file;
  if (!file.Open(CAutoOrderConfirm::kAgreementFile, CFile::modeRead | CFile::shareDenyNone)) return false;
  // The file is gathered whole before its line ends are changed, because a CR LF pair may be split
  // between two reads of 4096 bytes.
  std::string bytes;
  char buffer[4096];
  for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  file.Close();
  std::string lines;
  lines.reserve(bytes.size() + bytes.size() / 16);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A lone LF gets a CR before it and an existing CR LF stays as it is: "a\nb" becomes "a\r\nb".
    // The test for i == 0 keeps the look back inside the text.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) lines += '\r';
    lines += bytes[i];
  }
  text = CString(lines.c_str(), static_cast<int>(lines.size()));
  text.TrimRight();
  return true;
}

}  // namespace

// A relative path, looked up in the process's current directory both at creation and when the text
// is read.
const char* const CAutoOrderConfirm::kAgreementFile = ".\\AgreementSignal.txt";

BEGIN_MESSAGE_MAP(CAutoOrderConfirm, CDefDlg)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CAutoOrderConfirm::CAutoOrderConfirm(const AUTOORDER_CONFIRM_INFO& info)
    : CDefDlg(IDD, info.Parent), m_nQuantityMode(info.QuantityMode) {
  m_strText[0] = info.Account;
  m_strText[1] = info.Name;
  m_strText[2] = info.Quantity;
  m_strText[3] = info.EnterPrice;
  m_strText[4] = info.ExitPrice;
}

CAutoOrderConfirm::~CAutoOrderConfirm() = default;

// In usage type 1 the dialog must not open without its agreement text. Returning -1 makes the
// creation fail, so DoModal does not return IDOK and the page takes the orders as not confirmed.
int CAutoOrderConfirm::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (LibraryUsage() == 1 && ::GetFileAttributesA(kAgreementFile) == INVALID_FILE_ATTRIBUTES) {
    legacykit::ScreenMsgBox(4, kNoAgreement, this, MB_OK | MB_ICONERROR);
    return -1;
  }
  return CDefDlg::OnCreate(lpCreateStruct);
}

void CAutoOrderConfirm::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  for (int i = 0; i < 5; ++i) DDX_Text(pDX, static_cast<int>(kFieldFirst + i), m_strText[i]);
}

BOOL CAutoOrderConfirm::OnInitDialog() {
  CDefDlg::OnInitDialog();
  // Mode 0 means the quantity field holds an amount, so the label changes to the second part of
  // the text, "资产: ".
  if (m_nQuantityMode == 0) SetDlgItemText(kQuantityLabel, legacykit::ExtractSubString(kQuantityLabels, 1));

  const int usage = LibraryUsage();
  CRect window;
  if (usage == 0 || usage == 1) {
    // No account line: everything below it moves up and the dialog gets shorter.
    for (UINT id : {kAccountLabel, kFieldFirst})
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_HIDE);
    // Walks all direct children, in client coordinates because SetWindowPos places a child that
    // way. A control at top 60 goes to 40; the frame keeps its top and loses 20 in height.
    // SWP_NOZORDER leaves the sibling order, which the walk follows, unchanged.
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
      const UINT id = static_cast<UINT>(child->GetDlgCtrlID());
      if (id == kAccountLabel || id == kFieldFirst) continue;
      CRect r;
      child->GetWindowRect(&r);
      ScreenToClient(&r);
      if (id == kFrame)
        child->SetWindowPos(nullptr, 0, 0, r.Width(), r.Height() - kAccountLine, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      else
        child->SetWindowPos(nullptr, r.left, r.top - kAccountLine, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - kAccountLine, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (usage == 1) {
    CString text;
    ReadAgreement(text);  // its presence was checked at creation
    // Measured again because the height was just reduced by the account line; together the two
    // steps make the dialog 280 pixels taller.
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + kAgreementHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The buttons go below the agreement, which fills the 300 pixels gained, from 145 to 445.
    MoveVertCtrlWnd(IDOK, this, kAgreementHeight);
    MoveVertCtrlWnd(IDCANCEL, this, kAgreementHeight);
    m_editAgreement.CreateEx(0, "EDIT", "",
                             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                             CRect(10, 145, 330, 445), this, kAgreementEdit);
    if (CFont* font = GetFont()) m_editAgreement.SetFont(font);
    m_editAgreement.SetWindowText(text);
  }
  return TRUE;
}
