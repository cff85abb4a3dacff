#pragma once
// Identifiers of the studio's resources (its language library) and commands.
#include "platform/afxtypes.h"

namespace autostudio {

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDR_MAINFRAME = 150;
constexpr UINT IDR_STRATEGY = 151;
constexpr UINT IDD_OPEN_STRATEGY = 800;
constexpr UINT IDC_STRATEGY_LIST = 1000;
constexpr UINT IDC_STRATEGY_NAME = 1001;
constexpr UINT IDB_STRATEGY_IMAGES = 700;
constexpr UINT IDD_FIND_IN_FILES = 801;
constexpr UINT IDC_FIND_MATCH_CASE = 1002;
constexpr UINT IDC_FIND_WHOLE_WORD = 1003;
constexpr UINT IDC_FIND_PANE_1 = 1004;
constexpr UINT IDC_FIND_PANE_2 = 1005;
constexpr UINT IDC_FIND_TEXT = 1006;
constexpr UINT IDC_FIND_APPEND = 1007;
constexpr UINT IDC_FIND_RESULT_GRID = 1000;
constexpr UINT IDS_FIND_RESULT_COLUMNS = 60024;
constexpr UINT ID_FIND_IN_FILES = 411;
constexpr UINT ID_FIRST_FIND_RESULT_PANE = 118;  // and 119

constexpr UINT IDS_SOCKETS_FAILED = 104;
constexpr UINT IDS_BASE_TITLE = 150;
constexpr UINT IDS_SAME_STRATEGY = 60001;
constexpr UINT IDS_NO_TERMINAL = 60031;
constexpr UINT IDS_INVALID_NAME = 60058;

constexpr UINT ID_STRATEGY_OPEN = 57601;  // also the open mode of the strategy dialog
constexpr UINT ID_STRATEGY_SAVE = 57603;  // the save mode

// Copy-data codes the studio's main window takes.
constexpr ULONG_PTR COPYDATA_ACCOUNT_LIST = 2001;

}  // namespace autostudio
