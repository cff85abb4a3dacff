// The display-item dialogs on real grids: a registry grid and a settings-file grid take
// the columns chosen in the dialogs, keep them, and take new heading colours. Built when
// the grid library is linked into these tests.
#if __has_include("tablekit/commongrids.h")
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/winprofile.h"
#include "tablekit/commongrids.h"
#include "toolkitex/xtregistry.h"
#include "widgetplus/dialogs.h"
#include "mainframe_fixture.h"

namespace {

// A temp folder holding the registry store and the grids' settings files.
class TempStore {
 public:
  TempStore() {
    char pattern[] = "/tmp/wxlinkXXXXXX";
    const char* made = ::mkdtemp(pattern);
    path_ = made ? made : "";
    if (const char* old = ::getenv("PLATFORM_REGISTRY")) saved_ = old, had_ = true;
    ::setenv("PLATFORM_REGISTRY", (path_ + "/registry.ini").c_str(), 1);
    savedKey_ = AfxGetApp()->m_pszRegistryKey;
    AfxGetApp()->m_pszRegistryKey = "WidgetplusDspTests";
  }
  ~TempStore() {
    AfxGetApp()->m_pszRegistryKey = savedKey_;
    if (had_) ::setenv("PLATFORM_REGISTRY", saved_.c_str(), 1);
    else ::unsetenv("PLATFORM_REGISTRY");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_, saved_;
  bool had_ = false;
  LPCSTR savedKey_ = nullptr;
};

// Drives the modal dialog that is up when the thread timer fires.
std::function<void(CWnd*)> g_drive;

// The timer keeps firing until the modal dialog stands (a loaded machine may run it first
// while the grid's window is still the active one).
void CALLBACK DriveTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = ::GetActiveWindow();
  CWnd* active = dlg ? CWnd::FromHandlePermanent(dlg) : nullptr;
  if (active == nullptr || !active->IsKindOf(RUNTIME_CLASS(CDialog))) return;
  ::KillTimer(nullptr, id);
  if (g_drive) g_drive(active);
}

void DriveNextDialog(std::function<void(CWnd*)> script) {
  g_drive = std::move(script);
  ::SetTimer(nullptr, 0, 10, DriveTimer);
}

void Click(CWnd* dlg, int id) {
  CWnd* button = dlg->GetDlgItem(id);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)(button ? button->m_hWnd : nullptr));
}

void Select(CWnd* dlg, int listId, int item) {
  HWND list = ::GetDlgItem(dlg->m_hWnd, listId);
  ::SendMessage(list, LB_SETSEL, FALSE, -1);
  ::SendMessage(list, LB_SETSEL, TRUE, item);
  ::SendMessage(list, LB_SETCARETINDEX, item, 0);
}

// How the program lets the registry grids open the dialog.
INT_PTR RunDspDialog(TIV_DSP_SETTING_REQUEST& r) {
  CGridDSPSettingDlg dlg(r.parent, r.itemNames, (UINT)r.itemCount, (UINT)r.columns->GetSize(), r.columns,
                         r.lastLeadingFixed, r.trailingFixed);
  return dlg.DoModal();
}

class RegistryGrid : public CTablekitCtrl2 {
 public:
  void DefaultHeaderSize(unsigned count) override {
    delete[] m_pDefaultColumns;
    m_pDefaultColumns = new TIV_GRID_COLUMN[count];
    for (unsigned i = 0; i < count; ++i) m_pDefaultColumns[i] = TIV_GRID_COLUMN{(int)i, 40 + 10 * (int)i};
  }
};

class FileGrid : public CBaseDynamicGridCtrl {
 public:
  void DefaultHeaderSize(unsigned) override {
    delete[] m_pDefaultItems;
    m_pDefaultItems = new TIV_DYNAMIC_ITEM[20];
    for (int i = 0; i < 20; ++i) m_pDefaultItems[i].nWidth = 45;
  }
};

std::vector<std::string> Titles(CUGCtrl& grid) {
  std::vector<std::string> out;
  for (int i = 0; i < grid.GetNumberCols(); ++i) out.emplace_back(grid.QuickGetText(i, -1));
  return out;
}

COLORREF HeadingBack(CUGCtrl& grid, int col) {
  CUGCell cell;
  grid.GetCellIndirect(col, -1, &cell);
  return cell.GetBackColor();
}

class GridLinkTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    lang_ = ::LoadLibrary("termres.dll");
    ASSERT_NE(lang_, nullptr);
    oldRes_ = AfxGetResourceHandle();
    AfxSetResourceHandle(lang_);
    CTablekitCtrl2::SetDisplaySettingDialog(&RunDspDialog);
  }
  void TearDown() override {
    CTablekitCtrl2::SetDisplaySettingDialog(nullptr);
    g_drive = nullptr;
    if (lang_) AfxSetResourceHandle(oldRes_);
    WpTest::TearDown();
  }
  HINSTANCE lang_ = nullptr;
  HINSTANCE oldRes_ = nullptr;
};

const char kNames[] = "代码|名称|现价|涨跌|成交量";

TEST_F(GridLinkTest, RegistryGridTakesAndKeepsTheChosenColumns) {
  TempStore store;
  auto* host = Host(600, 300);
  const CString section = CBaseGridCtrl::HeaderSection("dsplink");
  CXTRegistryManager reg;
  {
    RegistryGrid grid;
    ASSERT_EQ(grid.OnInitGridCtrl2("dsplink", 0, 5), 1);
    grid.m_strItemNames = kNames;
    grid.SetFixHeaderCount(0);  // the code column always leads
    ASSERT_TRUE(grid.Create(host, CRect(0, 0, 560, 240), 701));
    EXPECT_EQ(Titles(grid), (std::vector<std::string>{"代码", "名称", "现价", "涨跌", "成交量"}));

    // Cancel changes nothing.
    DriveNextDialog([](CWnd* d) {
      Select(d, IDC_DSP_SHOWN_LIST, 0);
      Click(d, IDC_DSP_DELETE_ALL);
      Click(d, IDCANCEL);
    });
    grid.DisplaySetting();
    EXPECT_EQ(Titles(grid).size(), 5u);

    // Drop 名称, move 成交量 to the front of the movable columns.
    DriveNextDialog([](CWnd* d) {
      Select(d, IDC_DSP_SHOWN_LIST, 0);
      Click(d, IDC_DSP_DELETE);
      Select(d, IDC_DSP_SHOWN_LIST, 2);
      Click(d, IDC_DSP_TOP);
      Click(d, IDOK);
    });
    grid.DisplaySetting();
    EXPECT_EQ(Titles(grid), (std::vector<std::string>{"代码", "成交量", "现价", "涨跌"}));
    EXPECT_EQ(grid.GetColWidth(1), 80);  // a new column takes the item's default width
    EXPECT_EQ(reg.GetProfileInt(section, "Header_Count", 0), 4u);
    EXPECT_EQ(reg.GetProfileInt(section, "Index_1", 9), 4u);
    grid.ShowWindow(SW_SHOW);
    Shot(&grid, "dsp_registry_grid");
    grid.DestroyWindow();
  }
  // A grid opened later with the same name shows the stored columns.
  RegistryGrid again;
  again.OnInitGridCtrl2("dsplink", 0, 5);
  again.m_strItemNames = kNames;
  ASSERT_TRUE(again.Create(host, CRect(0, 0, 560, 240), 702));
  EXPECT_EQ(Titles(again), (std::vector<std::string>{"代码", "成交量", "现价", "涨跌"}));
  again.DestroyWindow();
}

TEST_F(GridLinkTest, SettingsFileGridFollowsTheFileAndTheSkinColours) {
  TempStore store;
  std::string file = store.File("positions.ini");
  {
    std::ofstream out(file, std::ios::binary);
    out << "[ItemCount]\r\nCount=2\r\nDefaultCount=3\r\n"
        << "[Items]\r\nItem0=3\r\nItemSz0=70\r\nItemName0=收盘\r\nItem1=1\r\nItemSz1=50\r\nItemName1=开盘\r\n"
        << "[DefaultItems]\r\nItem0=1\r\nItemSz0=60\r\nItemName0=开盘\r\nItem1=2\r\nItemSz1=55\r\nItemName1=最高\r\n"
        << "Item2=3\r\nItemSz2=65\r\nItemName2=收盘\r\n";
  }
  auto* host = Host(600, 300);
  FileGrid grid;
  ASSERT_TRUE(grid.Create(host, CRect(0, 0, 560, 240), 703));
  ASSERT_EQ(grid.OnInit("持仓", file.c_str()), 1);
  EXPECT_EQ(Titles(grid), (std::vector<std::string>{"收盘", "开盘"}));

  // The screen opens the dialog on the grid's file, then has the grid rebuild itself.
  DriveNextDialog([](CWnd* d) {
    Select(d, IDC_DSP_BASIC_LIST, 1);  // 最高
    Click(d, IDC_DSP_ADD);
    Select(d, IDC_DSP_SHOWN_LIST, 2);
    Click(d, IDC_DYNDSP_TOP);
    Click(d, IDOK);
  });
  CDynamicGridDSPSettingDlg dlg(host, file.c_str());
  ASSERT_EQ(dlg.DoModal(), IDOK);
  grid.DisplaySetting();
  EXPECT_EQ(Titles(grid), (std::vector<std::string>{"最高", "收盘", "开盘"}));
  EXPECT_EQ(grid.GetColWidth(0), 55);
  EXPECT_EQ(::GetPrivateProfileInt("ItemCount", "Count", 0, file.c_str()), 3u);
  char title[64] = {};
  ::GetPrivateProfileString("GridTitle", "Name", "", title, sizeof(title), file.c_str());
  EXPECT_STREQ(title, "持仓");  // the rest of the file survives the replacement

  // A skin change recolours the headings.
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  const COLORREF saved = data.clrGridTitleBack;
  data.clrGridTitleBack = RGB(200, 222, 250);
  EXPECT_EQ(grid.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(HeadingBack(grid, i), RGB(200, 222, 250)) << i;
  grid.ShowWindow(SW_SHOW);
  grid.RedrawAll();
  Shot(&grid, "dsp_file_grid");
  data.clrGridTitleBack = saved;
  grid.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  grid.DestroyWindow();
}

}  // namespace
#endif
