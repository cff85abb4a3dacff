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

// The strategy pane: its tool bar, its tree and its commands.
constexpr UINT IDR_STRATEGY_PANE = 154;
constexpr UINT IDC_STRATEGY_TREE = 1000;
constexpr UINT ID_STRATEGY_NEW = 200;
constexpr UINT ID_STRATEGY_OPEN_SELECTED = 201;
constexpr UINT ID_STRATEGY_COPY = 202;
constexpr UINT ID_STRATEGY_RENAME = 203;
constexpr UINT ID_STRATEGY_DELETE = 204;
constexpr UINT ID_STRATEGY_NEW_GROUP = 205;
constexpr UINT ID_STRATEGY_RENAME_GROUP = 206;
constexpr UINT ID_STRATEGY_DELETE_GROUP = 207;
constexpr UINT ID_STRATEGY_RELOAD = 208;
constexpr UINT IDS_NEW_GROUP = 60003;
constexpr UINT IDS_SAME_GROUP = 60004;
constexpr UINT IDS_DELETE_GROUP = 60005;
constexpr UINT IDS_DELETE_STRATEGY = 60016;

constexpr UINT ID_STRATEGY_OPEN = 57601;  // also the open mode of the strategy dialog
constexpr UINT ID_STRATEGY_SAVE = 57603;  // the save mode

// Copy-data codes the studio's main window takes.
constexpr ULONG_PTR COPYDATA_ACCOUNT_LIST = 2001;

}  // namespace autostudio
