#pragma once
// The protocol between a chart proxy and the chart host program, on the pipe link of
// pipetransport.h: commands from the proxy to the host (target the host's chart id) and
// requests from the host (target the callback token of the chart concerned), with their
// byte-exact little-endian payloads. Texts are single-byte, zero-padded to their fields and
// not necessarily terminated when they fill them.
#include <cstddef>
#include <cstdint>

// Commands to the host.
enum : int {
  PIPECMD_CREATE = 1000,
  PIPECMD_SET_POSITION = 1001,
  PIPECMD_DESTROY = 1002,
  PIPECMD_ACTION = 1003,
  PIPECMD_SET_ASSIST_TOOL = 1004,
  PIPECMD_CHANGE_PERIOD = 1006,
  PIPECMD_GET_PERIOD = 1007,
  PIPECMD_QUERY = 1008,
  PIPECMD_SET_CODE = 1009,
  PIPECMD_SET_DATA = 1010,
  PIPECMD_SET_REQUEST_PERIOD = 1012,
  PIPECMD_GET_REQUEST_PERIOD = 1013,
  PIPECMD_INTEREST_GROUP = 1014,
  PIPECMD_SERIALIZE = 1015,
};

// Requests from the host.
enum : int {
  PIPEREQ_SEND_REQUEST = 3000,
  PIPEREQ_GET_CODE_SELECT = 3001,
  PIPEREQ_GET_CODE_INFO = 3002,
  PIPEREQ_GET_CODE_ITEMS = 3003,
  PIPEREQ_SET_REQUEST_INFO = 3004,
  PIPEREQ_QUERY = 3005,
  PIPEREQ_GET_BASIC_CHART_FORM = 3006,
  PIPEREQ_NOTIFY = 3007,
  PIPEREQ_NOP = 3008,
  PIPEREQ_SET_WINDOW_POS = 3009,
  PIPEREQ_GET_EXT_LIST = 3010,
  PIPEREQ_GET_LIST55 = 3011,
  PIPEREQ_ITEMS_BY_GROUP = 3012,
  PIPEREQ_CLOSE = 4000,
};

// Sub-codes of PIPECMD_ACTION.
enum : int {
  PIPEACT_DATA_VIEW = 0,
  PIPEACT_PERFORMANCE = 1,
  PIPEACT_OPTIMIZED_REPORT = 2,
  PIPEACT_PORTFOLIO_REPORT = 3,
  PIPEACT_SAVE_DATA = 4,
  PIPEACT_LOAD_DATA = 5,
  PIPEACT_SAVE_LOAD = 6,  // also DeleteAllAssistTools
  PIPEACT_SELECT_INDICATOR = 7,
  PIPEACT_SELECT_SYSTEM = 8,
  PIPEACT_SELECT_SHOWME = 9,
  PIPEACT_SELECT_PAINTBAR = 10,
  PIPEACT_DELETE_CANVAS = 11,
  PIPEACT_REF_STOCK_INSERT = 12,
  PIPEACT_ACTIVATE = 13,
  PIPEACT_NETWORK_CANCEL = 14,
  PIPEACT_FORCE_SIMULATION_EXIT = 15,
  PIPEACT_TOGGLE_ITEM = 16,
  PIPEACT_MAIN_BACK_COLOR = 17,
};

// Sub-codes of PIPECMD_QUERY.
enum : int {
  PIPEQ_RESPONSE_WAIT_MODE = 0,
  PIPEQ_STOCK_COUNT = 1,
  PIPEQ_DLL_USAGE = 2,
  PIPEQ_MAIN_FULL_CODE = 3,
  PIPEQ_TOGGLE_STATE = 4,
  PIPEQ_REQUEST_MAIN_CODE = 5,
  PIPEQ_AXIS_MODE = 6,
  PIPEQ_EXIST_SYSTEM = 7,
};

// Sub-codes of PIPEREQ_QUERY.
enum : int {
  PIPEHQ_USER_INFO = 0,
  PIPEHQ_RELEASE_REQUESTS = 1,
  PIPEHQ_MAIN_FRAME_REQUEST = 2,
  PIPEHQ_MAIN_WINDOW = 3,
  PIPEHQ_INTEREST_KIND = 4,
  PIPEHQ_GROUP_LIST = 5,
  PIPEHQ_GROUP_ITEMS = 6,
};

// Kinds of the data that PIPECMD_SET_DATA carries.
enum : int { PIPEDATA_BARS = 9, PIPEDATA_KIND10 = 10, PIPEDATA_KIND91 = 91 };

#pragma pack(push, 1)
struct PIPE_RECT {
  int32_t left, top, right, bottom;
};

struct PIPE_CREATE_INFO {
  char pipeName[100];  // the caller's server pipe when this chart opened the link, else zeros
  int32_t mainWnd;     // the calling thread's main window, 0 when none
  int32_t parentWnd;
  int32_t token;       // the callback token the host puts in its requests
  PIPE_RECT rect;
  int32_t mode;
  int32_t toolBar;
  int32_t usageType;
  int32_t axisMode;    // 1 when the shared axis value is not 17
};

// Sub-code and argument: PIPECMD_ACTION, PIPECMD_QUERY; also kind and mode of
// PIPECMD_SET_ASSIST_TOOL and PIPECMD_CHANGE_PERIOD, and the reply of PIPECMD_GET_PERIOD.
struct PIPE_PAIR {
  int32_t first, second;
};

struct PIPE_SET_CODE {
  char code[40];
  int32_t flag;  // 0 SetCodeInfo, 2 InsertRefCode
  int32_t mode;
  int32_t notRequest;
  char unused[48];
};

// The head of PIPECMD_SET_DATA; the kind's record follows.
struct PIPE_SET_DATA {
  int32_t window;
  int32_t kind;
};

struct PIPE_REQUEST_PERIOD {
  int32_t kind, count, startDate, endDate;
};

struct PIPE_INTEREST_ITEM {
  char code[40];
  char zero1;
  char text[52];
  char zero2;
};

struct PIPE_INTEREST_GROUP {
  int32_t kind;
  char name[100];
  int32_t count;  // at most 100 items follow
};

struct PIPE_SERIALIZE {
  int32_t direction;  // 0 store the chart into the file, 1 load it from the file
  char path[260];
};

// The head of PIPEREQ_SEND_REQUEST; the request's own bytes follow.
struct PIPE_SEND_REQUEST {
  int32_t window;
  int32_t kind;
};

struct PIPE_REQUEST_INFO {
  int32_t p[8];
};

struct PIPE_WINDOW_POS {
  int32_t window, left, top, right, bottom;
};

struct PIPE_CODE_SELECT {
  char code[40];
  int32_t kind;
};

struct PIPE_PRICE_STEP {
  double upper, step;
};

struct PIPE_CHART_FORM {
  int32_t fullPath;
  char text[1024];
};

struct PIPE_EXT_ENTRY {
  char text[100];
  int32_t value;
};

struct PIPE_LIST55_ENTRY {
  int32_t folder;
  char hasText;  // '1' or '0'
  char text[50]; // blank-filled
};

struct PIPE_GROUP_NAME {
  char name[100];
};
#pragma pack(pop)

static_assert(sizeof(PIPE_RECT) == 16, "1001");
static_assert(sizeof(PIPE_CREATE_INFO) == 144 && offsetof(PIPE_CREATE_INFO, mainWnd) == 100 &&
                  offsetof(PIPE_CREATE_INFO, token) == 108 && offsetof(PIPE_CREATE_INFO, rect) == 112 &&
                  offsetof(PIPE_CREATE_INFO, mode) == 128 && offsetof(PIPE_CREATE_INFO, axisMode) == 140,
              "1000");
static_assert(sizeof(PIPE_PAIR) == 8, "1003, 1004, 1006, 1007, 1008, 1013 request");
static_assert(sizeof(PIPE_SET_CODE) == 100 && offsetof(PIPE_SET_CODE, flag) == 40 &&
                  offsetof(PIPE_SET_CODE, mode) == 44 && offsetof(PIPE_SET_CODE, notRequest) == 48,
              "1009");
static_assert(sizeof(PIPE_SET_DATA) == 8, "1010 head");
static_assert(sizeof(PIPE_REQUEST_PERIOD) == 16, "1012 and the reply of 1013");
static_assert(sizeof(PIPE_INTEREST_ITEM) == 94 && offsetof(PIPE_INTEREST_ITEM, text) == 41, "1014 item");
static_assert(sizeof(PIPE_INTEREST_GROUP) == 108 && offsetof(PIPE_INTEREST_GROUP, count) == 104, "1014 head");
static_assert(sizeof(PIPE_SERIALIZE) == 264, "1015");
static_assert(sizeof(PIPE_SEND_REQUEST) == 8, "3000 head");
static_assert(sizeof(PIPE_REQUEST_INFO) == 32, "3004");
static_assert(sizeof(PIPE_WINDOW_POS) == 20, "3009");
static_assert(sizeof(PIPE_CODE_SELECT) == 44, "the code chosen for 3001");
static_assert(sizeof(PIPE_PRICE_STEP) == 16, "3003 reply item");
static_assert(sizeof(PIPE_CHART_FORM) == 1028, "3006 reply");
static_assert(sizeof(PIPE_EXT_ENTRY) == 104, "3010 reply item");
static_assert(sizeof(PIPE_LIST55_ENTRY) == 55 && offsetof(PIPE_LIST55_ENTRY, text) == 5, "3011 reply item");
static_assert(sizeof(PIPE_GROUP_NAME) == 100, "3005 sub-code 5 reply item, 3012");

// Sizes of the variable payloads.
constexpr int kPipeBarHeadBytes = 179;     // the fixed part of a bar reply page
constexpr int kPipeBarRecordBytes = 116;
constexpr int kPipeKind10HeadBytes = 171;  // its count at byte 161
constexpr int kPipeKind10ItemBytes = 24;
constexpr int kPipeKind91ItemBytes = 121;
constexpr int kPipeCodeInfoBytes = 561;
constexpr int kPipeCodeInfoReplyBytes = 4 + kPipeCodeInfoBytes;
constexpr int kPipeMaxGroupItems = 100;    // 1014
constexpr int kPipeMaxList55 = 20;
constexpr int kPipeMaxGroupNames = 50;     // 3005 sub-code 5
constexpr int kPipeMaxItemGroups = 20;     // 3005 sub-code 6
constexpr int kPipeMaxGroupMembers = 50;

// How a PIPECMD_SET_DATA kind is laid out from payload byte 8: its fixed bytes, where its
// item count sits in them and the size of one item; false for a kind the link does not carry.
inline bool PipeDataLayout(int nKind, int* pFixed, int* pCountAt, int* pItem) {
  switch (nKind) {
    case PIPEDATA_BARS:
      *pFixed = kPipeBarHeadBytes, *pCountAt = 157, *pItem = kPipeBarRecordBytes;
      return true;
    case PIPEDATA_KIND10:
      *pFixed = kPipeKind10HeadBytes, *pCountAt = 161, *pItem = kPipeKind10ItemBytes;
      return true;
    case PIPEDATA_KIND91:
      *pFixed = 4, *pCountAt = 0, *pItem = kPipeKind91ItemBytes;
      return true;
    default:
      return false;
  }
}
