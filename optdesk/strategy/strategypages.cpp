// The strategy form's template pages: the basic templates by kind and outlook with their
// pictures and explanation, the user's strategies with the manager's button, and the tab
// control that hosts them.
#include <algorithm>

#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/screenback.h"
#include "optdesk/strategytemplates.h"
#include "platform/afxrich.h"
#include "widgetplus/drawing.h"

namespace {

namespace st = optdesk::strategy;

constexpr char kAnalysisFile[] = ".\\SysFiles\\user\\OptAnalysis.cfg";
constexpr char kStrategySection[] = "FuOptStrategySetting";
// Image list and bitmaps share this size; the pictures are stretched to it when they are drawn.
constexpr int kPictureWidth = 62;
constexpr int kPictureHeight = 42;
constexpr int kSheetTop = 28;

// The form window of a page: the page's grandparent (page, sheet, form).
CWnd* FormOf(CWnd* pPage) {
  CWnd* sheet = pPage->GetParent();
  return sheet != nullptr ? sheet->GetParent() : nullptr;
}

}  // namespace

namespace optdesk::strategy {

// The brush stays owned by the terminal data or by the static object below, so a caller must not
// delete it. The text background is set along with it so that labels match the face.
HBRUSH FaceBrush(CDC* pDC) {
  TIV_AFX_DATA& afx = TIV_AFX_DATA::GetData();
  pDC->SetBkColor(afx.clrScreenBack);
  if (afx.hbrScreenBack != nullptr) return afx.hbrScreenBack;
  // Before the terminal has made its brush: one of the face colour, kept for the process.
  static CBrush s_face;
  static COLORREF s_colour = CLR_INVALID;
  // The starting value CLR_INVALID makes the first call create the brush. Later calls rebuild it
  // only when the screen colour has changed.
  if (s_colour != afx.clrScreenBack) {
    s_face.DeleteObject();
    s_face.CreateSolidBrush(afx.clrScreenBack);
    s_colour = afx.clrScreenBack;
  }
  return static_cast<HBRUSH>(s_face.GetSafeHandle());
}

}  // namespace optdesk::strategy


// ---- Tab control ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStrategyTabCtrl, CTivPageTabCtrl)

BEGIN_MESSAGE_MAP(CStrategyTabCtrl, CTivPageTabCtrl)
  ON_WM_SIZE()
  ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CStrategyTabCtrl::CStrategyTabCtrl() = default;
CStrategyTabCtrl::~CStrategyTabCtrl() = default;

void CStrategyTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CTivPageTabCtrl::OnSize(nType, cx, cy);
  PlaceSheet();
}

void CStrategyTabCtrl::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CTivPageTabCtrl::OnWindowPosChanged(lpwndpos);
  // A plain move needs no new layout, because child windows move with their parent.
  if ((lpwndpos->flags & SWP_NOSIZE) == 0) PlaceSheet();
}

// Lays out from the outside in: the sheet, the tab strip in it, then the active page. In a client
// area of 300 by 200 the sheet starts at 28 and is 172 high, and the strip is 299 wide from x = 1.
void CStrategyTabCtrl::PlaceSheet() {
  CPropertySheet& sheet = Sheet();
  if (sheet.GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  const int height = std::max(0, rc.Height() - kSheetTop);
  sheet.SetWindowPos(nullptr, 0, kSheetTop, rc.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (CTabCtrl* tabs = GetTabControl())
    tabs->SetWindowPos(nullptr, 1, 0, std::max(0, rc.Width() - 1), height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The active page again fills the sheet's page area.
  CPropertyPage* page = GetActivePage();
  CTabCtrl* strip = GetTabControl();
  if (page != nullptr && page->GetSafeHwnd() != nullptr && strip != nullptr) {
    CRect area;
    // The rectangle goes from screen coordinates, through AdjustRect, which cuts off the tabs and
    // borders, to the sheet's client coordinates. It has to be read after the strip has been
    // resized.
    strip->GetWindowRect(&area);
    strip->AdjustRect(FALSE, &area);
    sheet.ScreenToClient(&area);
    page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---- The pages' base ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStrategyPageBase, CPropertyPage)

BEGIN_MESSAGE_MAP(CStrategyPageBase, CPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CStrategyPageBase::CStrategyPageBase(UINT nIDTemplate, int nIndex) : CPropertyPage(nIDTemplate), m_nPageIndex(nIndex) {}

// The form learns of the page change before the base class finishes it. The index in lParam is the
// one given to the constructor, 0 for the basic page and 1 for the user page.
BOOL CStrategyPageBase::OnSetActive() {
  if (CWnd* form = FormOf(this)) form->SendMessage(WM_STRATEGY_PAGE_ACTIVE, 0, m_nPageIndex);
  return CPropertyPage::OnSetActive();
}

// The message carries no template, so the page's current choice has to be set before this is
// called.
void CStrategyPageBase::NotifyTemplateChosen() {
  if (CWnd* form = FormOf(this)) form->SendMessage(WM_STRATEGY_TEMPLATE_CHOSEN, 0, 0);
}

BOOL CStrategyPageBase::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

HBRUSH CStrategyPageBase::OnCtlColor(CDC* pDC, CWnd*, UINT) { return st::FaceBrush(pDC); }

// ---- Basic page -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStrategyBasicPage, CStrategyPageBase)

BEGIN_MESSAGE_MAP(CStrategyBasicPage, CStrategyPageBase)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(CStrategyBasicPage::kKindFirst, CStrategyBasicPage::kVolatilityFirst + 2, &CStrategyBasicPage::OnRadio)
  ON_NOTIFY(LVN_ITEMCHANGED, CStrategyBasicPage::kList, &CStrategyBasicPage::OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, CStrategyBasicPage::kList, &CStrategyBasicPage::OnListDblClk)
END_MESSAGE_MAP()

CStrategyBasicPage::CStrategyBasicPage() : CStrategyPageBase(IDD_STRATEGY_BASIC_PAGE, 0) {}
CStrategyBasicPage::~CStrategyBasicPage() = default;

// The pointer leads into m_arrTemplates and becomes invalid when the templates are reloaded, for
// instance by a radio button. Null means that nothing is chosen.
const STRATEGY_TEMPLATE* CStrategyBasicPage::GetCurrentTemplate() const {
  if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_arrTemplates.size())) return nullptr;
  return &m_arrTemplates[static_cast<size_t>(m_nCurrent)];
}

void CStrategyBasicPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
}

BOOL CStrategyBasicPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The view is created empty in size and gets its place in OnSize.
  m_view.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_WANTRETURN | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE,
                CRect(0, 0, 0, 0), this, kView);
  m_view.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  CProfile profile(kAnalysisFile, kStrategySection);
  // The clamps keep the three values on existing radio buttons whatever the profile holds.
  m_nKind = std::clamp(profile.GetProfileIntA("Basic_Group1", 0), 0, 2);
  m_nDirection = std::clamp(profile.GetProfileIntA("Basic_Group2", 0), 0, 2);
  m_nVolatility = std::clamp(profile.GetProfileIntA("Basic_Group3", 0), 0, 2);
  // Direction and volatility can be chosen only for kind 0. The loop relies on the ids of the two
  // groups following each other, and an id without a control is skipped.
  for (UINT id = kDirectionFirst; id <= kVolatilityFirst + 2; ++id)
    if (CWnd* radio = GetDlgItem(static_cast<int>(id))) radio->EnableWindow(m_nKind == 0);
  m_list.ModifyStyle(LVS_TYPEMASK, LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  // The list starts without images; FillTemplateList sets the number to match the templates.
  m_images.Create(kPictureWidth, kPictureHeight, ILC_COLOR16, 0, 1);
  m_list.SetImageList(&m_images, LVSIL_NORMAL);
  // The stored choices must be in place by now, since they decide which files are listed.
  LoadTemplates();
  ShowRadios();
  return TRUE;
}

void CStrategyBasicPage::ShowRadios() {
  CheckRadioButton(kKindFirst, kKindFirst + 2, kKindFirst + m_nKind);
  CheckRadioButton(kDirectionFirst, kDirectionFirst + 2, kDirectionFirst + m_nDirection);
  CheckRadioButton(kVolatilityFirst, kVolatilityFirst + 2, kVolatilityFirst + m_nVolatility);
}

void CStrategyBasicPage::LoadTemplates() {
  // Full paths from the program folder: the current directory stays as it is.
  m_strProgram = GetCurrentDirectoryA();
  // The folder is built from m_strProgram, which is also used later for the pictures and
  // explanations.
  const CString folder = st::BasicFolder(m_strProgram);
  // Templates are appended without clearing, which is why ReloadTemplates empties the array first.
  // A file that cannot be read is left out, while one read with a fault stays and shows its fault
  // text when selected.
  for (const CString& title : st::ListTemplateTitles(folder, st::BasicPattern(m_nKind, m_nDirection, m_nVolatility))) {
    STRATEGY_TEMPLATE tmpl;
    if (!st::ReadTemplateFile(folder + "/" + title + ".sty", tmpl, 1)) continue;
    m_arrTemplates.push_back(std::move(tmpl));
  }
  FillTemplateList();
}

void CStrategyBasicPage::ReloadTemplates() {
  m_arrTemplates.clear();
  // With -1 here, selecting row 0 counts as a change even if row 0 was current before, and its
  // explanation is shown anew.
  m_nCurrent = -1;
  if (m_images.GetSafeHandle() != nullptr) m_images.SetImageCount(0);
  if (m_list.GetSafeHwnd() != nullptr) m_list.DeleteAllItems();
  LoadTemplates();
}

// List row, image index and index in m_arrTemplates are the same number, and the handlers use the
// row directly as an array index. A template without a picture therefore still needs an image of
// its own.
void CStrategyBasicPage::FillTemplateList() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  // Drawing is held back while the rows are rebuilt and switched on again below, with one repaint
  // for the whole list.
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  const int count = static_cast<int>(m_arrTemplates.size());
  // This only makes room; the new images have no defined content until Replace fills them.
  if (m_images.GetSafeHandle() != nullptr) m_images.SetImageCount(static_cast<UINT>(count));
  CClientDC screen(this);
  for (int i = 0; i < count; ++i) {
    const STRATEGY_TEMPLATE& tmpl = m_arrTemplates[static_cast<size_t>(i)];
    // A picture name that would leave the img folder gets no picture.
    const CString path = st::PictureFolder(m_strProgram) + tmpl.strImage;
    CFile file;
    bool pictured = false;
    // The name is tested before the file is opened, so a rejected name does not reach the disk.
    if (st::IsPlainFileName(tmpl.strImage) && m_images.GetSafeHandle() != nullptr &&
        file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
      CDib dib;
      if (dib.Read(file) != 0) {
        pictured = true;
        CBitmap picture;
        picture.CreateCompatibleBitmap(&screen, kPictureWidth, kPictureHeight);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* old = memory.SelectObject(&picture);
        CPalette* oldPalette = nullptr;
        if (CPalette* palette = dib.GetPalette()) {
          // The picture's own palette has to be selected and realized before painting, or its
          // colours would be matched to the wrong entries on a palette display.
          oldPalette = memory.SelectPalette(palette, FALSE);
          memory.RealizePalette();
        }
        memory.SetStretchBltMode(COLORONCOLOR);
        CRect to(0, 0, kPictureWidth, kPictureHeight);
        CRect from(0, 0, static_cast<int>(dib.Width()), static_cast<int>(dib.Height()));
        dib.Paint(memory.GetSafeHdc(), &to, &from);
        if (oldPalette != nullptr) memory.SelectPalette(oldPalette, FALSE);
        // The bitmap must leave the memory context first, because a bitmap can be selected into
        // only one context at a time and the image list needs it for copying.
        memory.SelectObject(old);
        // The image list copies the pixels, so the local bitmap may go at the end of the block.
        m_images.Replace(i, &picture, nullptr);
      }
      file.Close();
    }
    // Reached when the name is rejected, the file does not open or its content is not a readable
    // picture.
    if (!pictured && m_images.GetSafeHandle() != nullptr) {
      // No picture: the list's own background, not an empty (black) image.
      CBitmap blank;
      blank.CreateCompatibleBitmap(&screen, kPictureWidth, kPictureHeight);
      CDC memory;
      memory.CreateCompatibleDC(&screen);
      CBitmap* old = memory.SelectObject(&blank);
      const COLORREF back = m_list.GetBkColor();
      // CLR_NONE means that the list has no background colour and cannot be painted with, so the
      // window colour is used.
      memory.FillSolidRect(0, 0, kPictureWidth, kPictureHeight, back == CLR_NONE ? ::GetSysColor(COLOR_WINDOW) : back);
      memory.SelectObject(old);
      m_images.Replace(i, &blank, nullptr);
    }
    m_list.InsertItem(i, st::TemplateCaption(tmpl), i);
  }
  m_list.SetRedraw(TRUE);
  m_list.Invalidate();
  if (count > 0) {
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Selecting the row has normally sent OnItemChanged already, which sets m_nCurrent to 0 and
    // fills the view. The test avoids reading the explanation a second time.
    if (m_nCurrent != 0) {
      m_nCurrent = 0;
      ShowTemplateDetail();
    }
  } else {
    // With no templates this call clears the text of the previous choice.
    ShowTemplateDetail();
  }
}

void CStrategyBasicPage::ShowTemplateDetail() {
  if (m_view.GetSafeHwnd() == nullptr) return;
  // Clearing first means that the early return below leaves an empty view and not the text of
  // another template.
  m_view.SetWindowText("");
  if (m_arrTemplates.empty() || m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_arrTemplates.size())) return;
  STRATEGY_TEMPLATE& tmpl = m_arrTemplates[static_cast<size_t>(m_nCurrent)];
  if (tmpl.nFault != STRATEGY_FILE_READ) {
    m_view.SetWindowText(st::TemplateFaultText(tmpl));
    return;
  }
  // One leading blank is removed in the stored template itself, so GetCurrentTemplate also returns
  // the shortened name afterwards.
  if (tmpl.strName.Left(1) == " ") tmpl.strName.Delete(0, 1);
  CString file;
  file.Format("%s.sty", tmpl.strName.GetString());
  const CString folder = st::BasicFolder(m_strProgram);
  CString text;
  // The explanation is looked up by the template's name, not by the title it was loaded under.
  // Texts of several matching files are joined, and without a match the view stays empty.
  for (const CString& title : st::ListTemplateTitles(folder, file))
    text += st::ExplanationText(folder + "/" + title + ".sty", tmpl.strName);
  m_view.SetWindowText(text);
}

// For choosing a button from code: CheckRadioButton sends no command message, so OnRadio is called
// by hand.
void CStrategyBasicPage::SelectRadio(UINT nID) {
  if (nID >= kKindFirst && nID <= kKindFirst + 2) CheckRadioButton(kKindFirst, kKindFirst + 2, nID);
  if (nID >= kDirectionFirst && nID <= kDirectionFirst + 2) CheckRadioButton(kDirectionFirst, kDirectionFirst + 2, nID);
  if (nID >= kVolatilityFirst && nID <= kVolatilityFirst + 2)
    CheckRadioButton(kVolatilityFirst, kVolatilityFirst + 2, nID);
  OnRadio(nID);
}

// The group is found by comparing ids, which requires kind, direction and volatility to be
// numbered in this order. The second kind button gives m_nKind = 1 and disables the other two
// groups.
void CStrategyBasicPage::OnRadio(UINT nID) {
  if (nID < kDirectionFirst) {
    m_nKind = static_cast<int>(nID - kKindFirst);
    for (UINT id = kDirectionFirst; id <= kVolatilityFirst + 2; ++id)
      if (CWnd* radio = GetDlgItem(static_cast<int>(id))) radio->EnableWindow(nID == kKindFirst);
  } else if (nID < kVolatilityFirst) {
    m_nDirection = static_cast<int>(nID - kDirectionFirst);
  } else {
    m_nVolatility = static_cast<int>(nID - kVolatilityFirst);
  }
  ReloadTemplates();
  ShowTemplateDetail();
}

void CStrategyBasicPage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* item = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  *pResult = 0;
  // The list also reports lost selections and focus changes; only an item that is now selected
  // matters here.
  if (item == nullptr || item->iItem < 0 || (item->uNewState & LVIS_SELECTED) == 0) return;
  // Skips the repeated notice for the template already shown, so its files are not read again.
  if (item->iItem == m_nCurrent) return;
  m_nCurrent = item->iItem;
  ShowTemplateDetail();
}

void CStrategyBasicPage::OnListDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // The list allows a single selection, so at most one row is found. With none selected the form
  // is not told.
  for (int i = m_list.GetItemCount() - 1; i >= 0; --i) {
    if ((m_list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    // The current template and its text are brought up to date before the form is told, since the
    // message itself names no template.
    if (i != m_nCurrent) {
      m_nCurrent = i;
      ShowTemplateDetail();
    }
    NotifyTemplateChosen();
    return;
  }
}

// Shares the height between list and view. With cy = 500 and the 150 deduction h is 350: the list
// gets min(175, 154) = 154 and the view 350 - 154 - 3 = 193. With h = 200 they get 100 and 97.
void CStrategyBasicPage::OnSize(UINT nType, int cx, int cy) {
  CPropertyPage::OnSize(nType, cx, cy);
  if ((cx <= 0 && cy <= 0) || m_list.GetSafeHwnd() == nullptr) return;
  const int h = cy - (IsKoreanVersion() == 'C' ? 200 : 150);
  CRect list;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  // Below 140 the list stays at 70, which is exactly half of 140, so its height does not jump at
  // the limit.
  const int listHeight = h < 140 ? 70 : std::min(h / 2, 154);
  const int width = std::max(0, cx - 2 - list.left);
  m_list.SetWindowPos(nullptr, list.left, list.top, width, listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_view.GetSafeHwnd() != nullptr)
    m_view.SetWindowPos(nullptr, list.left, list.top + listHeight + 5, width, std::max(0, h - listHeight - 3),
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

// The choices are stored from the members, so the order relative to the controls' end does not
// matter.
void CStrategyBasicPage::OnDestroy() {
  CProfile profile(kAnalysisFile, kStrategySection);
  profile.WriteProfileInt("Basic_Group1", m_nKind);
  profile.WriteProfileInt("Basic_Group2", m_nDirection);
  profile.WriteProfileInt("Basic_Group3", m_nVolatility);
  CPropertyPage::OnDestroy();
}

// ---- User page --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStrategyUserPage, CStrategyPageBase)

BEGIN_MESSAGE_MAP(CStrategyUserPage, CStrategyPageBase)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
  ON_LBN_DBLCLK(CStrategyUserPage::kList, &CStrategyUserPage::OnListDblClk)
  ON_BN_CLICKED(CStrategyUserPage::kManager, &CStrategyUserPage::OnOpenManager)
END_MESSAGE_MAP()

CStrategyUserPage::CStrategyUserPage() : CStrategyPageBase(IDD_STRATEGY_USER_PAGE, 1) {}
CStrategyUserPage::~CStrategyUserPage() = default;

void CStrategyUserPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
  DDX_Control(pDX, kManager, m_btnManager);
}

BOOL CStrategyUserPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  LoadUserStrategies();
  if (m_list.GetCount() > 0) m_list.SetCurSel(0);
  return TRUE;
}

// -1 stands both for a missing window and for no selection.
int CStrategyUserPage::GetSelection() const { return m_list.GetSafeHwnd() != nullptr ? m_list.GetCurSel() : -1; }

void CStrategyUserPage::LoadUserStrategies() {
  m_arrTemplates.clear();
  if (m_list.GetSafeHwnd() != nullptr) m_list.ResetContent();
  CString pattern;
  pattern.Format("%s*.%s", "", "sty");
  for (const CString& title : st::ListTemplateTitles(st::UserFolder(), pattern)) {
    STRATEGY_TEMPLATE tmpl;
    // An unreadable file gets neither a template nor a list entry, so the array and the list keep
    // the same number of entries.
    if (!st::ReadTemplateFile(st::UserFile(title), tmpl, 0)) continue;
    m_arrTemplates.push_back(std::move(tmpl));
    if (m_list.GetSafeHwnd() != nullptr) m_list.AddString(title);
  }
}

INT_PTR CStrategyUserPage::RunManager(CStrategyManager& dlg) { return dlg.DoModal(); }

// m_strRemembered works in both directions: it takes the selected name into the manager and brings
// back the name to select afterwards. Saving sets it, renaming can change it and deleting can
// empty it.
void CStrategyUserPage::OnOpenManager() {
  CStrategyManager dlg(this);
  const int sel = GetSelection();
  if (m_list.GetSafeHwnd() != nullptr && m_list.GetCount() > 0 && sel >= 0) m_list.GetText(sel, dlg.m_strRemembered);
  if (RunManager(dlg) != IDOK) return;
  // The files may have changed in the dialog, so both the array and the list are rebuilt before a
  // selection is made.
  LoadUserStrategies();
  if (m_list.GetSafeHwnd() == nullptr || m_list.GetCount() == 0) return;
  // Starting at -1 searches the list from its first entry. Without a name or a match the first
  // strategy is selected.
  const int found = dlg.m_strRemembered.IsEmpty() ? LB_ERR : m_list.FindStringExact(-1, dlg.m_strRemembered);
  m_list.SetCurSel(found != LB_ERR ? found : 0);
}

void CStrategyUserPage::OnListDblClk() {
  if (GetSelection() < 0) return;
  NotifyTemplateChosen();
}

void CStrategyUserPage::OnSize(UINT nType, int cx, int cy) {
  CPropertyPage::OnSize(nType, cx, cy);
  if (m_list.GetSafeHwnd() == nullptr) return;
  CRect list;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  // A page 300 high leaves 266 for the list, or 246 when the version letter is 'C'.
  const int height = cy - (IsKoreanVersion() == 'C' ? 54 : 34);
  m_list.SetWindowPos(nullptr, list.left, list.top, std::max(0, cx - 2 - list.left), std::max(0, height),
                      SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_btnManager.GetSafeHwnd() != nullptr) {
    CRect button;
    m_btnManager.GetWindowRect(&button);
    ScreenToClient(&button);
    // The button keeps its size and top and moves so that its right edge ends 2 pixels before the
    // page's. The zero sizes are ignored because of SWP_NOSIZE.
    m_btnManager.SetWindowPos(nullptr, cx - 2 - button.Width(), button.top, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CStrategyUserPage::OnDestroy() {
  UpdateData(TRUE);
  CPropertyPage::OnDestroy();
}

HBRUSH CStrategyUserPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The list box keeps its standard colours; the other controls get the face brush from the base
  // page.
  if (nCtlColor == CTLCOLOR_LISTBOX) return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
  return CStrategyPageBase::OnCtlColor(pDC, pWnd, nCtlColor);
}
