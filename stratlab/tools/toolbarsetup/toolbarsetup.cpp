// The drawing-tool bar's settings file, command images and default sets.
#include "stratlab/tools/toolbarsetup/toolbarsetup.h"

#include <algorithm>

#include "legacykit.h"
#include "platform/afxgdi.h"
#include "widgetlegacy/common.h"

namespace {

// Pairs a command with its bitmap resource; noneUnderType9 withholds the image when the library
// usage is 9.
struct CommandImage {
  UINT command;
  UINT image;
  bool noneUnderType9;
};

// The analysis tools and the chart settings that can be buttons.
constexpr CommandImage kImages[] = {
    {32999, 724, false}, {33000, 758, false}, {30001, 715, false}, {33024, 792, false}, {32998, 748, false},
    {30003, 745, false}, {30080, 796, false}, {30033, 716, false}, {30076, 717, false}, {33049, 9195, false},
    {30075, 719, false}, {30004, 718, false}, {30007, 705, false}, {30064, 721, false}, {30063, 722, false},
    {30027, 723, false}, {30026, 714, false}, {30025, 734, false}, {30028, 726, false}, {30030, 727, false},
    {30029, 728, false}, {30079, 700, false}, {33070, 793, false}, {33068, 794, false}, {30043, 729, false},
    {30058, 730, false}, {30065, 731, false}, {30066, 732, false}, {30074, 733, false}, {30057, 725, false},
    {30073, 744, false}, {30055, 736, false}, {30049, 737, false}, {30051, 738, false}, {30053, 739, false},
    {30056, 740, false}, {30050, 741, false}, {30052, 742, false}, {30054, 743, false}, {30059, 735, false},
    {30024, 749, false}, {30062, 746, false}, {30046, 747, false},
    {33001, 755, false}, {33002, 756, false}, {33219, 775, true},  {33220, 776, false}, {33223, 777, false},
    {33003, 757, false}, {33004, 750, false}, {33005, 770, true},  {33006, 762, false}, {33007, 763, false},
    {33008, 764, false}, {33009, 765, true},  {33010, 766, true},  {33011, 767, false}, {33012, 768, false},
    {57607, 769, false}, {57605, 761, false}, {8241, 771, false},  {33013, 702, false}, {33041, 778, false},
    {33042, 779, false}, {33043, 780, false}, {33044, 781, false}, {33045, 9196, false}, {8107, 782, false},
    {8251, 783, false},  {8252, 774, false},  {8253, 784, false},  {33047, 753, false}, {26007, 751, false},
    {8074, 752, false},
};

// The order is the button order. Both default sets begin with the fixed commands that the setup
// dialog keeps in front: two here, one in the next set.
constexpr UINT kDefaultSet0[] = {32999, 33000, 30001, 33024, 32998, 30003, 30080, 30033, 30076, 33049, 30075,
                                 30004, 30007, 30027, 30026, 30025, 30028, 30079, 33070, 33068, 30043, 30065,
                                 30066, 30058, 30057, 30073, 30055, 30049, 30059, 30024, 30062, 30046};
constexpr UINT kDefaultSet1[] = {32999, 26007, 33001, 33002, 33047, 33219, 33013, 33220, 33223, 33003, 33004, 33005,
                                 33006, 33007, 33008, 33009, 33010, 33011, 33012, 57607, 57605, 8252,  8253,  33045};

// The array stores plain pointers and does not delete the records; FreeAssistTBItems does.
void Append(CPtrArray* pItems, UINT nCommand, UINT nImage) {
  pItems->Add(new ASSIST_TB_ITEM{static_cast<int>(nCommand), static_cast<int>(nImage)});
}

}  // namespace

// Searches the table from the start and returns 0 for an unlisted command. Command 33005, for
// instance, gives 770, but 0 under usage type 9. Callers take 0 to mean that the command cannot be
// a button.
UINT GetAssistTBImage(UINT nCommand) {
  const bool type9 = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9;
  for (const CommandImage& entry : kImages)
    if (entry.command == nCommand) return entry.noneUnderType9 && type9 ? 0 : entry.image;
  return 0;
}

// Both ends of a range belong to it: 30050 matches 30049 to 30059, while 30060 falls in the gap
// before 30062.
BOOL IsAssistToolCommand(UINT nCommand) {
  struct Range {
    UINT first, last;
  };
  static constexpr Range kTools[] = {{30001, 30001}, {30003, 30004}, {30007, 30007}, {30024, 30030}, {30033, 30033},
                                     {30043, 30043}, {30046, 30046}, {30049, 30059}, {30062, 30066}, {30073, 30076},
                                     {30079, 30079}, {32998, 32998}, {33024, 33024}, {33049, 33049}, {33068, 33068},
                                     {33070, 33070}};
  for (const Range& range : kTools)
    if (nCommand >= range.first && nCommand <= range.last) return TRUE;
  return FALSE;
}

void FillDefaultAssistTBItems(CPtrArray* pItems, int nSet) {
  if (pItems == nullptr) return;
  if (nSet == 0) {
    // None of these commands is flagged noneUnderType9 and all are in the table, so no image needs
    // testing here.
    for (UINT command : kDefaultSet0) Append(pItems, command, GetAssistTBImage(command));
    return;
  }
  // Four of the 24 commands are flagged, so under usage type 9 this set has 20 buttons.
  for (UINT command : kDefaultSet1)
    if (const UINT image = GetAssistTBImage(command)) Append(pItems, command, image);
}

void LoadAssistTBItems(CPtrArray* pItems, int nSet) {
  if (pItems == nullptr) return;
  legacykit::CProfile profile(kAssistTBFile, kAssistTBSection);
  CString key;
  key.Format("TB%d_CNT", nSet);
  // A stored count of 60 becomes 42, and a negative or missing one becomes 0.
  const int count = std::clamp(profile.GetProfileIntA(key, 0), 0, kAssistTBMaxItems);
  // The array may already hold items, so the fallback below compares sizes instead of testing for
  // an empty array.
  const INT_PTR before = pItems->GetSize();
  for (int i = 0; i < count; ++i) {
    key.Format("TB%d_ITEM%d", nSet, i);
    const LONG command = profile.GetProfileLong(key, 0);
    // A missing item key reads as 0 and is passed over, as is a negative value, which would turn
    // into a huge id when cast to UINT.
    if (command <= 0) continue;
    // Commands without an image are dropped, so fewer buttons than the stored count may result.
    if (const UINT image = GetAssistTBImage(static_cast<UINT>(command))) Append(pItems, static_cast<UINT>(command), image);
  }
  // Reached with nothing added when no count is stored, when it is 0, or when every entry was
  // dropped. A set stored as empty therefore comes back as the default.
  if (pItems->GetSize() == before) FillDefaultAssistTBItems(pItems, nSet);
}

// The cast matters, because deleting through the void pointer of the array would be undefined. The
// array ends up empty, so it can be reused and a second call does nothing.
void FreeAssistTBItems(CPtrArray* pItems) {
  if (pItems == nullptr) return;
  for (INT_PTR i = 0; i < pItems->GetSize(); ++i) delete static_cast<ASSIST_TB_ITEM*>(pItems->GetAt(i));
  pItems->RemoveAll();
}

// Reads the value that the setup dialog writes on OK; 0 when there is none.
int GetAssistTBDisplayKind() {
  legacykit::CProfile profile(kAssistTBFile, kAssistTBSection);
  return profile.GetProfileIntA("TB_DSP_KIND", 0);
}

int GetAssistTBDisplayMode() {
  legacykit::CProfile profile(kAssistTBFile, kAssistTBSection);
  return profile.GetProfileIntA("TB_DSP_MODE", 0);
}

// Written to the file at once, independently of the dialog, which does not touch this key.
void SetAssistTBDisplayMode(int nMode) {
  legacykit::CProfile profile(kAssistTBFile, kAssistTBSection);
  profile.WriteProfileInt("TB_DSP_MODE", nMode);
}

BOOL AddAssistTBImage(CImageList* pImageList, UINT nBitmapID) {
  if (pImageList == nullptr || nBitmapID == 0) return FALSE;
  HBITMAP handle = widgetlegacy::LoadKitBitmap(nBitmapID);
  if (handle == nullptr) return FALSE;
  const COLORREF mask = legacykit::GetMaskColor(handle, CPoint(2, 2));
  CBitmap bitmap;
  // From here the CBitmap owns the handle and deletes it on return. That is fine for the image
  // list, which copies the pixels in Add.
  bitmap.Attach(handle);
  // Add returns the index of the new image, or -1 on failure.
  return pImageList->Add(&bitmap, mask) >= 0;
}
