// Split forms (.chf: the views' arrangement), the split-form and chart-form menus, the default
// chart-form path and the chart's whole archive.
#include <cstring>
#include <string>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/afxcdlg.h"
#include "platform/afxfile.h"
#include "platform/afxfilefind.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/toolbars/toptoolbar.h"
#include "widgetlegacy/common.h"

namespace {

enum : UINT {
  kStringTooManyCanvases = 62482,  // the form has fewer views than the chart has canvases
  kStringCannotCreate = 62485,
  kStringCannotOpen = 62486,
  kStringBasicFormPath = 60098,    // "/DATA/CHARTFORM/图表基本模板."
  ID_SPLIT_FORM_MENU = 8086,
  ID_SAVE_SPLIT_FORM = 32961,
  ID_CHART_FORM_MENU = 33047,
  ID_CHART_FORM_MENU_AT_CORNER = 33048,
  ID_FIRST_SPLIT_FORM = 50000,
  ID_FIRST_CHART_FORM = 60000,
};

CString Backslashed(CString path) {
  path.Replace('/', '\\');
  return path;
}

// The current directory in the system's own form: its separators stay as they are, so an
// absolute folder stays absolute; only the parts added to it use backslashes.
CString CurrentFolder() {
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  return CString(folder);
}

void ShowFileError(CWnd* pOwner, UINT nString, const CString& strPath) {
  const CString text = widgetlegacy::LoadKitString(nString) + strPath;
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_ICONSTOP, text, nullptr);
}

// A bounded reader of a split form's bytes: every read checks what is left.
class FormReader {
 public:
  FormReader(const unsigned char* pData, size_t nSize) : data_(pData), size_(nSize) {}
  bool Int(int& value) {
    if (size_ - at_ < 4) return false;
    std::memcpy(&value, data_ + at_, 4);
    at_ += 4;
    return true;
  }
  bool Skip(size_t n) {
    if (size_ - at_ < n) return false;
    at_ += n;
    return true;
  }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t at_ = 0;
};

// Walks one node record as the splitter loads it; false when the bytes end inside it. The
// depth bound keeps a crafted file from recursing without end.
bool CheckNode(FormReader& in, int& nViews, int nDepth) {
  if (nDepth > CChartCraft::kMaxDepth) return false;
  int version = 0, again = 0;
  if (!in.Int(version) || !in.Int(again)) return false;
  if (version != 1 || again != 1) return true;  // the splitter stops reading this node
  int position = 0, stacked = 0, childMask = 0, viewMask = 0;
  if (!in.Int(position) || !in.Skip(sizeof(RECT)) || !in.Int(stacked) || !in.Int(childMask) || !in.Int(viewMask))
    return false;
  for (int i = 0; i < 2; ++i)
    if ((childMask & (1 << i)) && !CheckNode(in, nViews, nDepth + 1)) return false;
  for (int i = 0; i < 2; ++i) {
    if (!(viewMask & (1 << i))) continue;
    ++nViews;
    int viewVersion = 0;
    if (!in.Int(viewVersion)) return false;
    if (viewVersion == 0 && !in.Skip(8)) return false;
  }
  return true;
}

// The layout after the form's header, as the splitter reads it: {1, 2, 1, root node}, the
// grid header {1, 2, kind, columns, rows}, or an older header and the root node at once.
bool CheckLayout(FormReader& in, int& nViews) {
  int a = 0, b = 0;
  if (!in.Int(a) || !in.Int(b)) return false;
  if (a != 1 || b != 2) return CheckNode(in, nViews, 0);
  int kind = 0;
  if (!in.Int(kind)) return false;
  if (kind == 1) return CheckNode(in, nViews, 0);
  int columns = 0, rows = 0;
  if (!in.Int(columns) || !in.Int(rows)) return false;
  if (columns < 1 || columns > CChartSplitter::kMaxGridColumns || rows < 0 || rows > CChartSplitter::kMaxGridRows)
    return false;
  nViews += rows > 0 ? rows * columns : columns - 1;
  return true;
}

}  // namespace

CString CStratlabChart::GetFormFolder() { return CurrentFolder() + "\\Data\\chartform\\"; }

INT_PTR CStratlabChart::RunSplitFormDialog(CFileDialog& dialog) { return dialog.DoModal(); }

void CStratlabChart::SaveSplitForm() {
  if (m_nChartMode != CHARTMODE_REALTIME && m_nChartMode != CHARTMODE_SYNTHETIC) return;
  const CString folder = GetFormFolder();
  {
    CFileFind find;
    if (!find.FindFile(folder + "*.*")) {
      ::CreateDirectoryA(CurrentFolder() + "\\Data", nullptr);
      ::CreateDirectoryA(folder, nullptr);
    }
  }
  const CString before = CurrentFolder();
  ::SetCurrentDirectoryA(folder);
  CFileDialog dialog(FALSE, "chf", "UserForm.chf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "labctl Split Form (*.chf)|*.chf|", this);
  dialog.m_ofn.lpstrInitialDir = folder;
  const INT_PTR answer = RunSplitFormDialog(dialog);
  ::SetCurrentDirectoryA(before);
  if (answer != IDOK) return;
  const CString path = dialog.GetPathName();

  // The form is built in memory and put in place whole, so a failed save leaves the old one.
  CMemFile buffer;
  try {
    CArchive ar(&buffer, CArchive::store);
    ar << 0 << m_Splitter.GetViewCount();
    m_Splitter.SerializeViews(ar);
    ar.Close();
  } catch (CException* e) {
    e->Delete();
    return;
  }
  std::string bytes(static_cast<size_t>(buffer.GetLength()), '\0');
  buffer.SeekToBegin();
  buffer.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  const bool written = platform::WriteFileAtomically(platform::ResolvePath(path), bytes);
  if (!written) ShowFileError(this, kStringCannotCreate, path);
}

void CStratlabChart::SetSplitForm(LPCSTR lpszPath) {
  if (m_nChartMode != CHARTMODE_REALTIME && m_nChartMode != CHARTMODE_SYNTHETIC) return;
  const CString path(lpszPath ? lpszPath : "");
  CFile file;
  if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
    ShowFileError(this, kStringCannotOpen, path);
    return;
  }
  std::string bytes;
  try {
    const ULONGLONG length = file.GetLength();
    if (length > (16u << 20)) AfxThrowFileException(CFileException::badSeek);  // no split form is this large
    bytes.resize(static_cast<size_t>(length));
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
      AfxThrowFileException(CFileException::endOfFile);
  } catch (CException* e) {
    e->Delete();
    ShowFileError(this, kStringCannotOpen, path);
    return;
  }
  file.Close();

  FormReader in(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  int version = -1, count = 0;
  if (!in.Int(version)) {
    ShowFileError(this, kStringCannotOpen, path);
    return;
  }
  if (version != 0) return;
  if (!in.Int(count)) {
    ShowFileError(this, kStringCannotOpen, path);
    return;
  }
  if (count < GetCanvasCount()) {
    legacykit::ScreenMsgBox(5, 0, this, MB_ICONSTOP, widgetlegacy::LoadKitString(kStringTooManyCanvases), nullptr);
    return;
  }
  // The whole layout is checked before the views are touched: a form cut short, or one whose
  // views are fewer than it claims, is refused and the chart keeps its views.
  int views = 0;
  if (!CheckLayout(in, views) || views < GetCanvasCount()) {
    ShowFileError(this, kStringCannotOpen, path);
    return;
  }

  CCanvas* active = GetActiveCanvas();
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    if (CCanvasViewWnd* view = canvas->GetViewWnd()) view->AttachCanvas(nullptr);
    if (canvas->GetSafeHwnd()) canvas->SetParent(this);  // the views it sat in go
  }
  m_pActiveView = nullptr;
  CMemFile memory(reinterpret_cast<BYTE*>(bytes.data()) + 8, static_cast<UINT>(bytes.size() - 8));
  try {
    CArchive ar(&memory, CArchive::load);
    m_Splitter.LoadLayout(ar);
  } catch (CException* e) {
    e->Delete();
  }
  CPtrList list;
  m_Splitter.GetViewListByIndex(list);
  POSITION viewPos = list.GetHeadPosition();
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos && viewPos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    static_cast<CCanvasViewWnd*>(static_cast<CCanvasViewWndBase*>(list.GetNext(viewPos)))->AttachCanvas(canvas);
  }
  CCanvasViewWnd* activeView = active ? active->GetViewWnd() : nullptr;
  if (activeView == nullptr) activeView = m_Splitter.GetFirstView();
  SetActiveCanvas(activeView, FALSE);
  RecalcLayout();
}

int CStratlabChart::FillFormMenu(CMenu& menu, LPCSTR lpszExtensions, UINT nFirstId) {
  m_FormMenuFiles.RemoveAll();
  CStringArray extensions;
  for (int i = 0;; ++i) {
    CString ext;
    if (!AfxExtractSubString(ext, lpszExtensions, i, '|')) break;
    if (!ext.IsEmpty()) extensions.Add(ext);
  }
  if (extensions.IsEmpty()) return 0;
  const CString folder = GetFormFolder();
  const CString pattern = extensions.GetSize() == 1 ? "*." + extensions[0] : CString("*.*");
  CFileFind find;
  int count = 0;
  for (BOOL more = find.FindFile(folder + pattern); more && count < kMaxFormMenuFiles;) {
    more = find.FindNextFile();
    if (find.IsDots() || find.IsDirectory()) continue;
    const CString name = find.GetFileName();
    if (extensions.GetSize() > 1) {
      bool listed = false;
      for (INT_PTR i = 0; i < extensions.GetSize() && !listed; ++i) listed = name.Right(3).CompareNoCase(extensions[i]) == 0;
      if (!listed) continue;
    }
    menu.InsertMenu(count, MF_BYPOSITION | MF_STRING, nFirstId + count, name.Left(name.GetLength() - 4));
    m_FormMenuFiles.Add(folder + name);
    ++count;
  }
  return count;
}

UINT CStratlabChart::TrackFormMenu(CMenu& menu, CPoint point) {
  return menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
}

void CStratlabChart::OnSaveSplitForm() { SaveSplitForm(); }

void CStratlabChart::OnSplitFormMenu() {
  if (m_nChartMode != CHARTMODE_REALTIME && m_nChartMode != CHARTMODE_SYNTHETIC) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, ID_SAVE_SPLIT_FORM, "SplitSelect(12)");
  FillFormMenu(menu, "chf", ID_FIRST_SPLIT_FORM);
  // Below the tool bar's button, or at the frame's top left without one.
  CPoint point(-2, 0);
  ClientToScreen(&point);
  if (CRect button; m_pTopToolBar && m_pTopToolBar->GetCommandRect(8086, button)) point = CPoint(button.left, button.bottom);
  if (const UINT chosen = TrackFormMenu(menu, point)) SendMessage(WM_COMMAND, chosen, 0);
}

void CStratlabChart::OnChartFormMenu(UINT nID) {
  CPoint point(-2, 0);
  if (nID == ID_CHART_FORM_MENU) {
    int x = -1, y = -1;
    GetAssistToolState(nID, x, y);
    if (x == -1) return;  // the drawing-tool bar does not show the button
    point = CPoint(x, y);
  }
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  FillFormMenu(menu, "qcf", ID_FIRST_CHART_FORM);
  ClientToScreen(&point);
  if (const UINT chosen = TrackFormMenu(menu, point)) SendMessage(WM_COMMAND, chosen, 0);
}

void CStratlabChart::OnLoadListedSplitForm(UINT nID) {
  const INT_PTR n = static_cast<INT_PTR>(nID) - ID_FIRST_SPLIT_FORM;
  if (n < 0 || n >= m_FormMenuFiles.GetSize()) return;
  const CString path = m_FormMenuFiles[n];
  SetSplitForm(path);
}

void CStratlabChart::OnOpenChartData() {
  CCanvas* canvas = GetActiveCanvas();
  if (!canvas) return;
  canvas->OpenSimulationData();
  if (canvas->GetViewWnd()) canvas->SetToolCursor(0);
}

void CStratlabChart::OnSaveChartData() {
  if (CCanvas* canvas = GetActiveCanvas()) canvas->SaveSimulationDataAs(0);
}

void CStratlabChart::UseNamedChartForm(const CString& strName, int nMode) {
  if (m_nChartMode == 2 || m_nChartMode == 3) return;
  if (CCanvas* canvas = GetActiveCanvas()) canvas->UseNamedChartForm(strName, nMode);
}

void CStratlabChart::OnApplyListedChartForm(UINT nID) {
  const INT_PTR n = static_cast<INT_PTR>(nID) - ID_FIRST_CHART_FORM;
  if (n < 0 || n >= m_FormMenuFiles.GetSize()) return;
  const CString path = m_FormMenuFiles[n];
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;)
    static_cast<CCanvas*>(m_CanvasList.GetNext(pos))->LoadChartForm(path);
}

void CStratlabChart::GetFullPathBasicChtForm(CString& strPath) {
  CString name;
  int fullPath = 0;
  if (m_pHost) m_pHost->TivGetBasicChartForm(name, 0, fullPath);
  if (!name.IsEmpty() && fullPath) {
    strPath = Backslashed(name);
    return;
  }
  const CString part = name.IsEmpty() ? widgetlegacy::LoadKitString(kStringBasicFormPath)
                                      : "/DATA/CHARTFORM/" + name + ".";
  strPath = CurrentFolder() + Backslashed(part + "qbf");
}

void CStratlabChart::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    m_Splitter.SerializeLayout(ar);
    return;
  }
  m_nLoaded = 0;
  // A layout block that cannot be read leaves the views as they were; the caller reports
  // the file as one that cannot be read.
  if (!m_Splitter.LoadLayoutFromForm(ar)) AfxThrowArchiveException(CArchiveException::badSchema);
  CheckLoadedChart();
}
