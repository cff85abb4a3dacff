// The drawing-tool bar setup dialog.
#include "stratlab/tools/toolbarsetup/assisttbsetupdlg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "basekit/window_messages.h"
#include "legacykit.h"
#include "platform/winres.h"
#include "stratlab/tools/toolbarsetup/toolbarsetup.h"

namespace {

constexpr UINT kToolBarKinds = 62673;
constexpr UINT kFixedItem = 62674;
constexpr UINT kAlreadyInSet = 62675;
constexpr UINT kSetFull = 62676;
constexpr UINT kCannotMove = 62677;
constexpr UINT kCannotInsertHere = 62678;

constexpr UINT kAnalysisTools = 6001;
constexpr UINT kChartSettings = 6059;
constexpr int kSwitchBar = 32999;
constexpr int kEditBar = 33000;
constexpr int kImageSize = 18;

// These two commands hold the front of a set: FillAvailableList never offers them and OnRemove
// refuses to take them out.
bool IsFixedCommand(int nCommand) { return nCommand == kSwitchBar || nCommand == kEditBar; }

// The command ids of a toolbar resource of the resource library, in their order.
std::vector<int> ToolBarCommands(UINT nResource) {
  std::vector<int> commands;
  const LPCSTR name = MAKEINTRESOURCE(nResource);
  HINSTANCE instance = AfxFindResourceHandle(name, RT_TOOLBAR);
  HRSRC found = ::FindResource(instance, name, RT_TOOLBAR);
  if (found == nullptr) return commands;
  // A resource locked this way stays owned by its module, so nothing is freed here.
  const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(instance, found)));
  const DWORD size = ::SizeofResource(instance, found);
  // Version, width, height and count (16 bits each), then one 16-bit id a button.
  if (data == nullptr || size < 8) return commands;
  uint16_t count = 0;
  std::memcpy(&count, data + 6, sizeof count);
  // The loop stops at the stored count or at the end of the resource, whichever comes first. With
  // a size of 14 and a count of 5, the ends 10, 12 and 14 fit and 16 does not, so three ids are
  // read. Ids of 0 are kept here and skipped by FillAvailableList.
  for (DWORD i = 0; i < count && 8 + 2 * (i + 1) <= size; ++i) {
    uint16_t id = 0;
    std::memcpy(&id, data + 8 + 2 * i, sizeof id);
    commands.push_back(id);
  }
  return commands;
}

// Starts an image list afresh. The old list has to go first, because Create expects an object that
// holds no list yet. The new one starts empty and grows by one image at a time.
void MakeImageList(CImageList& images) {
  images.DeleteImageList();
  images.Create(kImageSize, kImageSize, ILC_MASK | ILC_COLORDDB, 0, 1);
}

}  // namespace

// Both bar buttons share OnSwitchSet, which finds out from the radio group which one is checked.
BEGIN_MESSAGE_MAP(CAssistTBSetupDlg, CDefDlg)
ON_CBN_SELCHANGE(CAssistTBSetupDlg::kKindCombo, &CAssistTBSetupDlg::OnSelChangeKind)
ON_BN_CLICKED(CAssistTBSetupDlg::kBar1, &CAssistTBSetupDlg::OnSwitchSet)
ON_BN_CLICKED(CAssistTBSetupDlg::kBar2, &CAssistTBSetupDlg::OnSwitchSet)
ON_BN_CLICKED(CAssistTBSetupDlg::kAdd, &CAssistTBSetupDlg::OnAdd)
ON_BN_CLICKED(CAssistTBSetupDlg::kInsert, &CAssistTBSetupDlg::OnInsert)
ON_BN_CLICKED(CAssistTBSetupDlg::kRemove, &CAssistTBSetupDlg::OnRemove)
ON_BN_CLICKED(CAssistTBSetupDlg::kRemoveAll, &CAssistTBSetupDlg::OnRemoveAll)
ON_BN_CLICKED(CAssistTBSetupDlg::kMoveUp, &CAssistTBSetupDlg::OnMoveUp)
ON_BN_CLICKED(CAssistTBSetupDlg::kMoveDown, &CAssistTBSetupDlg::OnMoveDown)
ON_BN_CLICKED(CAssistTBSetupDlg::kInitialSettings, &CAssistTBSetupDlg::OnInitialSettings)
ON_MESSAGE(WM_IMAGELISTBOX_DBLCLK, &CAssistTBSetupDlg::OnListDoubleClick)
END_MESSAGE_MAP()

CAssistTBSetupDlg::CAssistTBSetupDlg(CWnd* pParent) : CDefDlg(IDD, pParent) {}

CAssistTBSetupDlg::~CAssistTBSetupDlg() = default;

void CAssistTBSetupDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kKindCombo, m_KindCombo);
  DDX_Control(pDX, kAvailableList, m_AvailableList);
  DDX_Control(pDX, kSetList, m_SetList);
  // DDX_Radio exchanges the index within the group, so kBar1 gives 0 and kBar2 gives 1, the same
  // numbers that the settings functions take as the set.
  DDX_Radio(pDX, kBar1, m_nSet);
  DDX_Radio(pDX, kAlwaysShown, m_nToolBarForm);
}

BOOL CAssistTBSetupDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  CString kinds, kind;
  kinds.LoadString(kToolBarKinds);
  // The string holds the combo entries separated by '|'; AfxExtractSubString returns FALSE past
  // the last one, which ends the loop.
  for (int i = 0; AfxExtractSubString(kind, kinds, i, '|'); ++i) m_KindCombo.AddString(kind);
  // Selecting from code sends no CBN_SELCHANGE, so the available list is filled explicitly below.
  m_KindCombo.SetCurSel(0);
  MakeImageList(m_AvailableImages);
  MakeImageList(m_SetImages);
  m_AvailableList.SetImageList(&m_AvailableImages);
  m_SetList.SetImageList(&m_SetImages);
  FillAvailableList();
  FillSetList();
  UpdateData(FALSE);
  return TRUE;
}

// The list itself is the store of the shown set: the item data of each row is its command id.
// Without a window the result is empty.
std::vector<int> CAssistTBSetupDlg::GetSetCommands() {
  std::vector<int> commands;
  if (m_SetList.GetSafeHwnd() == nullptr) return commands;
  for (int i = 0; i < m_SetList.GetCount(); ++i) commands.push_back(static_cast<int>(m_SetList.GetItemData(i)));
  return commands;
}

std::vector<int> CAssistTBSetupDlg::GetAvailableCommands() {
  std::vector<int> commands;
  if (m_AvailableList.GetSafeHwnd() == nullptr) return commands;
  for (int i = 0; i < m_AvailableList.GetCount(); ++i)
    commands.push_back(static_cast<int>(m_AvailableList.GetItemData(i)));
  return commands;
}

void CAssistTBSetupDlg::FillAvailableList() {
  m_AvailableList.ResetContent();
  MakeImageList(m_AvailableImages);
  m_AvailableList.SetImageList(&m_AvailableImages);
  // Entry 1 of the combo means the chart settings; any other index, including -1 for no selection,
  // gives the analysis tools.
  for (int command : ToolBarCommands(m_KindCombo.GetCurSel() == 1 ? kChartSettings : kAnalysisTools)) {
    if (command == 0 || IsFixedCommand(command)) continue;
    if (!AddAssistTBImage(&m_AvailableImages, GetAssistTBImage(static_cast<UINT>(command)))) continue;
    // The image was just appended, so its index is the count less one. Skipping a command before
    // this point keeps images and rows in step.
    m_AvailableList.AddImageItem(m_AvailableImages.GetImageCount() - 1, command);
  }
  m_AvailableList.SetImageList(&m_AvailableImages);  // the item height follows the images
}

// A command whose image cannot be added gets no row, so GetSetCommands will not return it
// afterwards either.
void CAssistTBSetupDlg::ShowSet(const std::vector<int>& commands) {
  m_SetList.ResetContent();
  MakeImageList(m_SetImages);
  m_SetList.SetImageList(&m_SetImages);
  for (int command : commands)
    if (AddAssistTBImage(&m_SetImages, GetAssistTBImage(static_cast<UINT>(command))))
      m_SetList.AddImageItem(m_SetImages.GetImageCount() - 1, command);
  m_SetList.SetImageList(&m_SetImages);
}

// Shows the set that m_nSet names and puts the other one in m_Pending. The commands come from the
// defaults after a reset, from m_Pending if the set was shown before, and otherwise from the
// settings file.
void CAssistTBSetupDlg::FillSetList() {
  auto commandsOf = [](CPtrArray& items) {
    std::vector<int> commands;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) commands.push_back(static_cast<ASSIST_TB_ITEM*>(items[i])->command);
    // Frees the records and empties the array, so the same array can be filled again for the other
    // set.
    FreeAssistTBItems(&items);
    return commands;
  };
  CPtrArray items;
  // A reset replaces both sets at once: with m_nSet 1, set 1 is shown and the defaults of set 0
  // wait in m_Pending.
  if (m_nResetCount > 0) {
    FillDefaultAssistTBItems(&items, m_nSet);
    const std::vector<int> shown = commandsOf(items);
    FillDefaultAssistTBItems(&items, 1 - m_nSet);
    m_Pending = commandsOf(items);
    --m_nResetCount;
    ShowSet(shown);
    return;
  }
  std::vector<int> next;
  if (!m_Pending.empty()) {
    // A copy is needed, as m_Pending is overwritten before the commands are shown.
    next = m_Pending;
  } else {
    LoadAssistTBItems(&items, m_nSet);
    next = commandsOf(items);
  }
  // At this point m_nSet already names the new set while the list still holds the old one, so this
  // must run before ShowSet clears it. On the first fill the list is empty and m_Pending stays
  // empty.
  m_Pending = GetSetCommands();  // the set now hidden
  ShowSet(next);
}

void CAssistTBSetupDlg::Refuse(UINT nMessage) {
  legacykit::ScreenMsgBox(5, 0, this, MB_ICONSTOP, legacykit::LoadResString(nMessage), nullptr);
}

// Appends the command when nBefore is negative, otherwise inserts it at that position. A full set
// is reported before a duplicate.
bool CAssistTBSetupDlg::AddToSet(int nCommand, int nBefore) {
  if (m_SetList.GetCount() >= kAssistTBMaxItems) {
    Refuse(kSetFull);
    return false;
  }
  if (m_SetList.FindItemByData(nCommand) >= 0) {
    Refuse(kAlreadyInSet);
    return false;
  }
  // The image is added only after both checks, so a refused command leaves no unused image behind.
  if (!AddAssistTBImage(&m_SetImages, GetAssistTBImage(static_cast<UINT>(nCommand)))) return false;
  const int image = m_SetImages.GetImageCount() - 1;
  if (nBefore < 0)
    m_SetList.AddImageItem(image, nCommand);
  else
    m_SetList.InsertImageItem(nBefore, image, nCommand);
  return true;
}

void CAssistTBSetupDlg::OnSelChangeKind() { FillAvailableList(); }

void CAssistTBSetupDlg::OnSwitchSet() {
  const int before = m_nSet;
  UpdateData(TRUE);
  // A click on the bar already checked must do nothing, since FillSetList would swap the hidden
  // set into view.
  if (m_nSet != before) FillSetList();
}

void CAssistTBSetupDlg::OnAdd() {
  const int chosen = m_AvailableList.GetCurSel();
  if (chosen < 0) return;
  AddToSet(static_cast<int>(m_AvailableList.GetItemData(chosen)), -1);
}

void CAssistTBSetupDlg::OnInsert() {
  const int chosen = m_AvailableList.GetCurSel();
  const int at = m_SetList.GetCurSel();
  if (chosen < 0 || at < 0) return;
  // Checked here as well as in AddToSet, so that a full set is reported ahead of a bad position.
  if (m_SetList.GetCount() >= kAssistTBMaxItems) {
    Refuse(kSetFull);
    return;
  }
  // In set 0 positions 0 and 1 are taken by fixed items, so 2 is the lowest allowed; in set 1 it
  // is 1.
  if (at < FirstFreePosition()) {
    Refuse(kCannotInsertHere);
    return;
  }
  AddToSet(static_cast<int>(m_AvailableList.GetItemData(chosen)), at);
}

void CAssistTBSetupDlg::OnRemove() {
  const int at = m_SetList.GetCurSel();
  if (at < 0) return;
  if (IsFixedCommand(static_cast<int>(m_SetList.GetItemData(at)))) {
    Refuse(kFixedItem);
    return;
  }
  m_SetList.RemoveImageItem(at);
}

// What remains are the fixed items, two in set 0 and one in set 1, matching FirstFreePosition.
void CAssistTBSetupDlg::OnRemoveAll() {
  if (m_nSet == 0)
    ShowSet({kSwitchBar, kEditBar});
  else
    ShowSet({kSwitchBar});
}

void CAssistTBSetupDlg::OnMoveUp() {
  const int at = m_SetList.GetCurSel();
  if (at < 0) return;
  // The item at the first free position has no place above it to go to: in set 0 an item at 2 is
  // refused and one at 3 moves to 2.
  if (at <= FirstFreePosition()) {
    Refuse(kCannotMove);
    return;
  }
  m_SetList.MoveImageItem(at, 1);
  // The selection follows the item, so repeated clicks keep moving the same one.
  m_SetList.SetCurSel(at - 1);
  m_SetList.RedrawWindow();
}

void CAssistTBSetupDlg::OnMoveDown() {
  const int at = m_SetList.GetCurSel();
  if (at < 0) return;
  // The first free item may move down, hence < here where OnMoveUp has <=. In set 0 with five
  // items, positions 2 and 3 can move and 4 cannot.
  if (at < FirstFreePosition() || at >= m_SetList.GetCount() - 1) {
    Refuse(kCannotMove);
    return;
  }
  m_SetList.MoveImageItem(at, 0);
  m_SetList.SetCurSel(at + 1);
  m_SetList.RedrawWindow();
}

// Requests one reset, which FillSetList uses up. Both sets return to their defaults, but the file
// stays as it is until OK.
void CAssistTBSetupDlg::OnInitialSettings() {
  m_nResetCount = 1;
  m_Pending.clear();
  m_SetList.ResetContent();
  FillSetList();
}

// The message carries the handle of the list in wParam; a double click acts like the Add or Remove
// button, with the same refusals.
LRESULT CAssistTBSetupDlg::OnListDoubleClick(WPARAM wParam, LPARAM) {
  const auto list = reinterpret_cast<HWND>(wParam);
  if (list == m_AvailableList.GetSafeHwnd())
    OnAdd();
  else if (list == m_SetList.GetSafeHwnd())
    OnRemove();
  return 0;
}

void CAssistTBSetupDlg::OnOK() {
  UpdateData(TRUE);
  legacykit::CProfile profile(kAssistTBFile, kAssistTBSection);
  profile.WriteProfileInt("TB_DSP_KIND", m_nToolBarForm);
  auto write = [&profile](int nSet, const std::vector<int>& commands) {
    CString key;
    key.Format("TB%d_CNT", nSet);
    // Item keys beyond a smaller new count stay in the file, but LoadAssistTBItems reads no
    // further than the count.
    profile.WriteProfileLong(key, static_cast<LONG>(commands.size()));
    for (size_t i = 0; i < commands.size(); ++i) {
      key.Format("TB%d_ITEM%d", nSet, static_cast<int>(i));
      profile.WriteProfileLong(key, commands[i]);
    }
  };
  write(m_nSet, GetSetCommands());
  // An empty m_Pending means the other set was never shown or reset, so its stored buttons are
  // left alone.
  if (!m_Pending.empty()) write(1 - m_nSet, m_Pending);
  EndDialog(IDOK);
}
