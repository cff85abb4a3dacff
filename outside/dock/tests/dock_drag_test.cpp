// The dragged symbol a screen reads from a drag block, its drag image, and a screen that
// sizes its frame while it is being created.
#include <cstring>

#include "docktest.h"
#include "platform/winglobal.h"

using docktest::DockTest;

namespace {

#pragma pack(push, 1)
struct DragBlock {
  DWORD hMainWnd;
  DWORD hSourceWnd;
  DWORD nValue;
  const char* const* ppRecord;
};
#pragma pack(pop)

// A symbol drag record of 159 bytes with the code at 76.
struct DragRecord {
  char bytes[159] = {};
  explicit DragRecord(const char* code) { std::memcpy(bytes + 76, code, std::strlen(code)); }
};

using DragTest = DockTest;

TEST_F(DragTest, TheDraggedSymbolIsReadOnlyFromABlockOfThisProcess) {
  DragRecord symbol("cu2701");
  DragRecord blank("");
  const char* symbolPtr = symbol.bytes;
  const char* blankPtr = blank.bytes;
  const DWORD main = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main_->m_hWnd));
  struct Case {
    DWORD mainWnd;
    DWORD value;
    const char* const* record;
    const char* code;  // nullptr: refused
  } cases[] = {
      {main, 7, &symbolPtr, "cu2701"},
      {0x7777u, 7, &symbolPtr, nullptr},  // no window of this process
      {main, 6, &symbolPtr, nullptr},
      {main, 7, nullptr, nullptr},
      {main, 7, &blankPtr, nullptr},      // a record without a symbol
  };
  for (const Case& c : cases) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DragBlock));
    auto* block = static_cast<DragBlock*>(::GlobalLock(h));
    block->hMainWnd = c.mainWnd;
    block->nValue = c.value;
    block->ppRecord = c.record;
    ::GlobalUnlock(h);
    COleDataSource source;
    source.CacheGlobalData(CTivOleDragDropTarget::GetClipFormat(), h);
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    CString code = "old", text = "old";
    const BOOL read = CTivOleDragDropTarget::GetTivDragDropJongMokFullCode(main_, &data, code, text);
    EXPECT_EQ(read != FALSE, c.code != nullptr) << std::hex << c.mainWnd << " " << c.value;
    EXPECT_EQ(code, c.code != nullptr ? c.code : "");
    EXPECT_EQ(text, code);
  }
  COleDataObject none;
  CString code, text;
  EXPECT_FALSE(CTivOleDragDropTarget::GetTivDragDropJongMokFullCode(main_, &none, code, text));
}

TEST_F(DragTest, TheDragImageIsOneImageOfTheText) {
  CTivOleDragDropTarget target;
  CImageList* image = target.CreateDragImageEx(main_, "cu2701", CPoint(0, 0));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetImageCount(), 1);
  int cx = 0, cy = 0;
  ASSERT_TRUE(image->GetIconSize(&cx, &cy));
  EXPECT_GT(cx, 8);
  EXPECT_GT(cy, 4);
  delete image;
  EXPECT_EQ(target.CreateDragImageEx(main_, "", CPoint(0, 0)), nullptr);
}

// A screen that asks for its size while it is being created, as a user screen's host does.
class SelfSizingScreen : public CScreenBase {
  DECLARE_DYNCREATE(SelfSizingScreen)

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
    ResizeFrame(260, 140);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(SelfSizingScreen, CScreenBase)
BEGIN_MESSAGE_MAP(SelfSizingScreen, CScreenBase)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(DragTest, AScreenSizedWhileItIsCreatedGetsThatSizeInItsFloatingFrame) {
  CScreenBase* screen = station_->AddNewFloat(RUNTIME_CLASS(SelfSizingScreen), 7, 500, 400);
  ASSERT_NE(screen, nullptr);
  docktest::Drain();
  CRect client;
  screen->GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(260, 140));
}

}  // namespace
