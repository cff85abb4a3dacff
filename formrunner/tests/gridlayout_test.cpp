// Column layouts of user-screen grids in the working folder's layout file: a saved layout's
// columns, order and widths at set-up, the widths written back when a sized grid closes,
// nothing for the builder's preview or for widths nobody changed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "screentest.h"

namespace gridlayout_test {

using screentest::CFormWriter;
using screentest::ScreenTest;

class GridLayoutTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(Folder());  // the layout file lives in the working folder
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    ScreenTest::TearDown();
  }

  static CQVGrid* GridOf(CWrappingScreen& facade) {
    for (CIFControl* control : facade.GetScreenManager()->GetControls())
      if (auto* grid = dynamic_cast<CQVGrid*>(control)) return grid;
    return nullptr;
  }
  // A four-column grid "Quotes" with user sizing, columns 80 wide, headings A to D.
  static void WriteForm(const std::string& folder, const std::string& name) {
    CFormWriter form(CSize(420, 260));
    auto* grid = form.AddAs<formparts::CBaseGrid>("Grid", "Quotes", CRect(10, 10, 390, 200), 5);
    grid->SetTHCount(1);
    grid->SetCol(4);
    grid->SetRow(1);
    grid->SetUseColSize(1);
    for (LONG c = 0; c < 4; ++c) {
      grid->GetColumnInfo(static_cast<int>(c))->SetPos(10 + 80 * c, 90 + 80 * c);
      grid->GetCellBase(c, 0)->SetTitle(std::string(1, static_cast<char>('A' + c)).c_str());
    }
    form.Write(folder, name);
  }
  static void WriteLayoutFile(const std::string& text) { std::ofstream("gridCell.xml") << text; }
  static std::string LayoutFile() {
    std::ifstream in("gridCell.xml");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static std::string Headings(CQVGrid* grid) {
    std::string text;
    for (int c = 0; c < grid->GetNumberCols(); ++c)
      text += std::string(grid->QuickGetText(c, -1)) + ":" + std::to_string(grid->GetColWidth(c)) + " ";
    return text;
  }

  std::filesystem::path previous_;
};

TEST_F(GridLayoutTest, ASavedLayoutOfThreeOfFourColumnsIsShownAndItsSizedWidthsAreWrittenBack) {
  WriteForm(Folder(), "layout");
  WriteLayoutFile(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GridCell>"
      "<Grid Name=\"other_Quotes\"><CellInfo Index=\"1\" Size=\"11\"/></Grid>"
      "<Grid Name=\"layout_Quotes\"><CellInfo Index=\"3\" Size=\"50\"/><CellInfo Index=\"0\" Size=\"60\"/>"
      "<CellInfo Index=\"1\" Size=\"70\"/></Grid></GridCell>");
  {
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "layout"), 1);
    CQVGrid* control = GridOf(facade);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(Headings(control), "D:50 A:60 B:70 ");
    EXPECT_EQ(control->GridObject()->GetCell(2, 0)->GetCol(), static_cast<LONG>(0x80000000)) << "column 2 is hidden";
    int width = 95;
    control->SetColWidth(0, width);  // the user drags the first column wider
    control->OnColSized(0, &width);
    EXPECT_EQ(control->GridObject()->GetCellWidth(3), 95) << "a moved column's width lives at its body column";
  }
  const std::string file = LayoutFile();
  EXPECT_NE(file.find("<Grid Name=\"other_Quotes\"><CellInfo Index=\"1\" Size=\"11\"/></Grid>"), std::string::npos)
      << "another screen's grid stays: " << file;
  EXPECT_NE(file.find("<CellInfo Index=\"3\" Size=\"95\"/><CellInfo Index=\"0\" Size=\"60\"/>"
                      "<CellInfo Index=\"1\" Size=\"70\"/>"),
            std::string::npos)
      << file;

  // Loaded again, the grid shows what was written.
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "layout"), 1);
  EXPECT_EQ(Headings(GridOf(facade)), "D:95 A:60 B:70 ");
}

TEST_F(GridLayoutTest, UnsizedWidthsWriteNothingAndTheBuilderPreviewKeepsNoLayout) {
  WriteForm(Folder(), "plain");
  {
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "plain"), 1);
    EXPECT_EQ(Headings(GridOf(facade)), "A:80 B:80 C:80 D:80 ");
  }
  EXPECT_FALSE(std::filesystem::exists("gridCell.xml")) << "nobody sized a column";

  // A file without the grid's element gets one, in form order, when a sized grid closes.
  WriteLayoutFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?><GridCell/>");
  {
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "plain"), 1);
    int width = 33;
    GridOf(facade)->SetColWidth(2, width);
    GridOf(facade)->OnColSized(2, &width);
  }
  EXPECT_NE(LayoutFile().find("<Grid Name=\"plain_Quotes\"><CellInfo Index=\"0\" Size=\"80\"/>"
                              "<CellInfo Index=\"1\" Size=\"80\"/><CellInfo Index=\"2\" Size=\"33\"/>"
                              "<CellInfo Index=\"3\" Size=\"80\"/></Grid>"),
            std::string::npos)
      << LayoutFile();

  // The builder's preview neither reads nor writes a layout.
  std::filesystem::create_directories("map/Builder");
  WriteForm("map/Builder", "Preview");
  std::filesystem::rename("map/Builder/Preview.qsf", "map/Builder/Preview.tmp");
  WriteLayoutFile(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GridCell><Grid Name=\"Preview_Quotes\">"
      "<CellInfo Index=\"1\" Size=\"50\"/></Grid></GridCell>");
  const std::string before = LayoutFile();
  {
    CWrappingScreen facade;
    host_.facade = &facade;
    ASSERT_EQ(facade.LoadScreen(".\\map\\Builder\\Preview.tmp", CRect(0, 0, 0, 0), &parent_, &host_, 100, -1), 1);
    CQVGrid* control = GridOf(facade);
    EXPECT_EQ(control->GetNumberCols(), 4);
    int width = 40;
    control->OnColSized(0, &width);
  }
  EXPECT_EQ(LayoutFile(), before);
}

}  // namespace gridlayout_test
