#pragma once
// The notice the strategy pane sends the terminal for every change of the strategy list
// (the request "SpotStrategy" of .\autostudio.ipc): one zero-filled record of 1564 bytes,
// its texts zero-terminated in the system code page and cut at the last whole character
// within 259 bytes.
#include <cstddef>

#include "platform/afx.h"

namespace autostudio {

enum StrategyNoticeKind {
  kNoticeGroupAdded = 1,
  kNoticeGroupRenamed = 2,
  kNoticeGroupDeleted = 3,
  kNoticeStrategyAdded = 5,
  kNoticeStrategyRenamed = 6,
  kNoticeStrategyDeleted = 7,
  kNoticeStrategyMoved = 8,
};

#pragma pack(push, 1)
struct SPOT_STRATEGY_NOTICE {
  static constexpr int kTextBytes = 260;
  int nKind;
  char szSourceGroup[kTextBytes];  // kind 8
  char szOldName[kTextBytes];      // kinds 2 and 6; the strategy of kind 8
  char szOldPath[kTextBytes];      // kind 6; the strategy's path of kind 8
  char szTargetGroup[kTextBytes];  // kind 8
  char szName[kTextBytes];         // kinds 1, 3, 5, 7; the new name of kinds 2 and 6
  char szPath[kTextBytes];         // kinds 5 and 7; the new path of kind 6
};
#pragma pack(pop)

static_assert(sizeof(SPOT_STRATEGY_NOTICE) == 1564);
static_assert(offsetof(SPOT_STRATEGY_NOTICE, szSourceGroup) == 4);
static_assert(offsetof(SPOT_STRATEGY_NOTICE, szOldName) == 264);
static_assert(offsetof(SPOT_STRATEGY_NOTICE, szOldPath) == 524);
static_assert(offsetof(SPOT_STRATEGY_NOTICE, szTargetGroup) == 784);
static_assert(offsetof(SPOT_STRATEGY_NOTICE, szName) == 1044);
static_assert(offsetof(SPOT_STRATEGY_NOTICE, szPath) == 1304);

// The texts of one notice; those a kind does not use stay empty.
struct CStrategyNoticeTexts {
  CString strSourceGroup;
  CString strOldName;
  CString strOldPath;
  CString strTargetGroup;
  CString strName;
  CString strPath;
};

// A cleared record of the kind with the texts, each cut to fit its field.
SPOT_STRATEGY_NOTICE BuildStrategyNotice(int nKind, const CStrategyNoticeTexts& texts);

// Sends the record to the terminal, the studio's window hStudio as wParam; the terminal's
// answer is not read.
void SendStrategyNotice(HWND hStudio, int nKind, const CStrategyNoticeTexts& texts);

}  // namespace autostudio
