#pragma once
// The drawing-tool bar's settings: the two button sets and the bar's form in .\AssistTB.ini
// [TB_Property], the image of each command that can be a button, the built-in sets and the
// drawing-tool commands.
#include "platform/afxcoll.h"
#include "platform/wintypes.h"
#include "stratlab/shell/module.h"

class CImageList;

// One button of a set: its command and the bitmap resource of its image.
struct ASSIST_TB_ITEM {
  int command;
  int image;
};

// Keys of .\AssistTB.ini [TB_Property] (%d: the set, and the position from 0).
constexpr char kAssistTBFile[] = ".\\AssistTB.ini";
constexpr char kAssistTBSection[] = "TB_Property";
// A set holds at most this many buttons; a stored count above it reads as the limit.
constexpr int kAssistTBMaxItems = 42;

// Appends the set's stored buttons that have images (new records, freed by the caller with
// FreeAssistTBItems); when none results, the set's default buttons.
STRATLAB_API void LoadAssistTBItems(CPtrArray* pItems, int nSet);
// Appends the default set: set 0 for index 0, set 1 for any other index.
STRATLAB_API void FillDefaultAssistTBItems(CPtrArray* pItems, int nSet);
STRATLAB_API void FreeAssistTBItems(CPtrArray* pItems);
// The bitmap resource of a command's image; 0 for a command that cannot be a button (and,
// under library usage type 9, for volume by price, the limit zone, date separators and the
// previous close line).
STRATLAB_API UINT GetAssistTBImage(UINT nCommand);
STRATLAB_API BOOL IsAssistToolCommand(UINT nCommand);
// "TB_DSP_KIND": 0 always shown, 1 hidden automatically. "TB_DSP_MODE": the set shown.
STRATLAB_API int GetAssistTBDisplayKind();
STRATLAB_API int GetAssistTBDisplayMode();
STRATLAB_API void SetAssistTBDisplayMode(int nMode);
// Loads the bitmap and adds it masked by the colour of its pixel (2, 2); FALSE for id 0 or
// a bitmap that is not there.
STRATLAB_API BOOL AddAssistTBImage(CImageList* pImageList, UINT nBitmapID);
