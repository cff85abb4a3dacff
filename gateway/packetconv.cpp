// Data-server request and reply layouts by TR code, and the converters between the
// screens' records and the wire.
//
// A layout is a list of fields: "R<n>" n bytes unchanged, "C" an instrument code (31
// bytes unchanged), "B" or "B<k>" one or k 32-bit integers (big-endian on the wire, host
// order in the records), "Q" one 64-bit integer (high half first on the wire).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gateway/packetconv.h"

using namespace gateway;

namespace {

struct Field {
  char kind;  // 'R' raw bytes, 'B' 32-bit integers, 'Q' 64-bit integers
  int count;  // bytes for 'R', integers for 'B' and 'Q'
  int Size() const { return kind == 'R' ? count : kind == 'B' ? 4 * count : 8 * count; }
};

struct Layout {
  std::vector<Field> fields;
  int size = 0;
};

Layout Parse(const std::string& text) {
  Layout l;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    char k = text[i++];
    int n = 0;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      n = n * 10 + (text[i++] - '0');
      digits = true;
    }
    Field f{k, digits ? n : 1};
    if (k == 'C') f = Field{'R', 31};
    l.fields.push_back(f);
    l.size += f.Size();
  }
  return l;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

uint32_t GetBE32(const BYTE* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void PutBE32(BYTE* p, uint32_t v) {
  p[0] = BYTE(v >> 24);
  p[1] = BYTE(v >> 16);
  p[2] = BYTE(v >> 8);
  p[3] = BYTE(v);
}

// Host record to wire.
void ToWire(const Layout& l, const BYTE* in, BYTE* out) {
  for (const Field& f : l.fields) {
    if (f.kind == 'R') {
      memcpy(out, in, size_t(f.count));
    } else if (f.kind == 'B') {
      for (int i = 0; i < f.count; ++i) {
        uint32_t v;
        memcpy(&v, in + 4 * i, 4);
        PutBE32(out + 4 * i, v);
      }
    } else {
      for (int i = 0; i < f.count; ++i) {
        uint64_t v;
        memcpy(&v, in + 8 * i, 8);
        PutBE32(out + 8 * i, uint32_t(v >> 32));
        PutBE32(out + 8 * i + 4, uint32_t(v));
      }
    }
    in += f.Size();
    out += f.Size();
  }
}

// Wire to host record.
void FromWire(const Layout& l, const BYTE* in, BYTE* out) {
  for (const Field& f : l.fields) {
    if (f.kind == 'R') {
      memcpy(out, in, size_t(f.count));
    } else if (f.kind == 'B') {
      for (int i = 0; i < f.count; ++i) {
        uint32_t v = GetBE32(in + 4 * i);
        memcpy(out + 4 * i, &v, 4);
      }
    } else {
      for (int i = 0; i < f.count; ++i) {
        uint64_t v = (uint64_t(GetBE32(in + 8 * i)) << 32) | GetBE32(in + 8 * i + 4);
        memcpy(out + 8 * i, &v, 8);
      }
    }
    in += f.Size();
    out += f.Size();
  }
}

// ---- requests ----

enum class Count { None, Digits, HostInt };

struct RequestDef {
  int tr;
  const char* fixed;
  Count count = Count::None;
  int countOffset = 0;
  int countSize = 0;
  int rowSize = 0;
};

const RequestDef kRequests[] = {
    {10, ""},
    {500, ""},
    {59001, ""},
    {1093, ""},
    {103, "R12"},
    {501, "R46"},
    {502, "R47"},
    {503, "R13", Count::Digits, 9, 4, 1},
    {504, "R9"},
    {509, "R29"},
    {510, "R358", Count::Digits, 356, 2, 15},
    {1001, "B R8 R30 B B B8 R12 R32 R40"},
    {1004, "B", Count::HostInt, 0, 4, 31},
    {1026, "B3 C"},
    {1033, "C B B"},
    {1100, "R40"},
    {1110, "R5", Count::Digits, 0, 5, 40},
    {1111, "R9"},
    {1120, "R55"},
    {1121, "R55"},
    {1123, "R52"},
    {1130, "R40"},
    {1140, "R45"},
    {1202, "R40"},
    {1222, "C R1"},
    {1223, "C R1"},
    {1238, "R40"},
    {1239, "B B", Count::HostInt, 4, 4, 31},
    {1271, "R48"},
    {4001, "R211"},
    {4121, "R35 B B B", Count::HostInt, 43, 4, 1},
    {4122, "R35 B B B"},
    {4510, "R10"},
    {4526, "R18"},
    {4530, "R20"},
    {4702, "R15 R8", Count::Digits, 15, 8, 1},
    {4703, "R39 R8", Count::Digits, 39, 8, 1},
    {6001, "R35"},
    {6310, "R356"},
    {6320, "R47"},
    {6440, "R20 R8", Count::Digits, 20, 8, 1},
    {7001, "R10"},
    {7002, "R18"},
    {51000, "C"},
    {59002, "R27"},
};

struct ParsedRequest {
  const RequestDef* def;
  Layout fixed;
};

const ParsedRequest* FindRequest(int tr) {
  static const std::vector<ParsedRequest> table = [] {
    std::vector<ParsedRequest> t;
    for (const RequestDef& d : kRequests) t.push_back(ParsedRequest{&d, Parse(d.fixed)});
    return t;
  }();
  for (const ParsedRequest& p : table)
    if (p.def->tr == tr) return &p;
  return nullptr;
}

// ---- replies ----

enum class Rows {
  None,        // the head only
  All,         // the whole body unchanged
  Padded,      // the head, bytes the body lacks written as 0
  Strict,      // head and exactly the counted rows (or not delivered)
  WholeRows,   // head and the counted rows the body holds
};

struct ReplyDef {
  int tr;
  int minimum;
  const char* head;
  Rows rows = Rows::None;
  Count count = Count::None;
  bool countBigEndian = false;  // with Count::HostInt: the integer travels big-endian
  int countOffset = 0;
  int countSize = 0;
  const char* row = "";
};

const std::string kSnapshotRow =
    "C R1 B R1 B R1 B R1 B " + Repeat("B R1 ", 22) + "B " + Repeat("B R1 ", 5) + "B";

const ReplyDef kReplies[] = {
    {10, 0, "", Rows::None},
    {500, 0, "", Rows::None},
    {101, 132, "R132", Rows::Strict, Count::Digits, false, 128, 4, "R1"},
    {102, 1, "", Rows::All},
    {103, 20, "", Rows::All},
    {501, 62, "", Rows::All},
    {502, 47, "R47"},
    {503, 17, "", Rows::All},
    {504, 13, "R13"},
    {509, 29, "R29"},
    {510, 358, "", Rows::All},
    {1001, 222, "B R8 R30 B10 R12 R32 R40 B14", Rows::Strict, Count::HostInt, true, 218, 4, "B10 Q B9"},
    {1004, 4, "B", Rows::Strict, Count::HostInt, true, 0, 4, kSnapshotRow.c_str()},
    {1026, 311, "B3 R31 R4 R8 B64"},
    {1033, 55, "C B6", Rows::Strict, Count::HostInt, true, 35, 4, "B"},
    {1093, 14, "R16", Rows::Padded},
    {1100, 303, "R303"},
    {1110, 5, "R5", Rows::WholeRows, Count::Digits, false, 0, 5, "R358"},
    {1111, 5, "R5", Rows::WholeRows, Count::Digits, false, 0, 5, "R292"},
    {1120, 55, "R55", Rows::WholeRows, Count::Digits, false, 40, 4, "R90"},
    {1121, 55, "R55", Rows::WholeRows, Count::Digits, false, 40, 4, "R140"},
    {1123, 56, "R56", Rows::Strict, Count::Digits, false, 52, 4, "R168"},
    {1130, 537, "R537"},
    {1140, 45, "R45", Rows::WholeRows, Count::Digits, false, 40, 5, "R83"},
    {1202, 466, "R466"},
    {1222, 94, "C C B8"},
    {1223, 111, "C R40 R40"},
    {1238, 104, "R104"},
    {1239, 8, "B B", Rows::Strict, Count::HostInt, true, 4, 4, "C B12"},
    {1271, 48, "R48", Rows::WholeRows, Count::Digits, false, 44, 4, "R188"},
    {4001, 211, "R211"},
    {4121, 47, "R35 B3"},
    {4122, 47, "R35 B B B", Rows::Strict, Count::HostInt, true, 43, 4, "R1"},
    {4510, 10, "R12", Rows::Padded},
    {4526, 18, "R18", Rows::Strict, Count::Digits, false, 16, 2, "R96"},
    {4530, 89, "R89"},
    {4702, 15, "R15"},
    {4703, 0, ""},
    {6001, 71, "R71"},
    {6310, 56, "R56"},
    {6320, 47, "R47", Rows::WholeRows, Count::Digits, false, 42, 5, "R341"},
    {6440, 36, "R36"},
    {7001, 4, "B", Rows::Strict, Count::HostInt, true, 0, 4, "R113"},
    {7002, 392, "", Rows::All},
    {51000, 4, "R4", Rows::Strict, Count::HostInt, false, 0, 4, "R408"},
    {59000, 4, "", Rows::All},
    {59001, 4, "", Rows::All},
    {59002, 4, "", Rows::All},
};

struct ParsedReply {
  const ReplyDef* def;
  Layout head;
  Layout row;
};

const ParsedReply* FindReply(int tr) {
  static const std::vector<ParsedReply> table = [] {
    std::vector<ParsedReply> t;
    for (const ReplyDef& d : kReplies) t.push_back(ParsedReply{&d, Parse(d.head), Parse(d.row)});
    return t;
  }();
  for (const ParsedReply& p : table)
    if (p.def->tr == tr) return &p;
  return nullptr;
}

void CopyMessage(char* out, const char* in) {
  size_t n = 0;
  while (n < 80 && in[n] != '\0') ++n;
  size_t b = 0;
  while (b < n && in[b] == ' ') ++b;
  while (n > b && in[n - 1] == ' ') --n;
  memset(out, 0, 80);
  memcpy(out, in + b, n - b);
}

// Converts the body of a successful reply into out; false when it is not delivered.
bool ConvertReplyBody(const ParsedReply& r, const BYTE* body, long long len, BYTE* out) {
  const ReplyDef& d = *r.def;
  if (len < d.minimum || (d.rows != Rows::Padded && len < r.head.size)) return false;
  switch (d.rows) {
    case Rows::None:
      if (r.head.size) FromWire(r.head, body, out);
      return true;
    case Rows::All:
      if (len) memcpy(out, body, size_t(len));
      return true;
    case Rows::Padded: {
      const long long have = len < r.head.size ? len : r.head.size;
      memcpy(out, body, size_t(have));
      memset(out + have, 0, size_t(r.head.size - have));
      return true;
    }
    case Rows::Strict:
    case Rows::WholeRows:
      break;
  }
  long long n = 0;
  if (d.count == Count::Digits) {
    n = DecimalCount(reinterpret_cast<const char*>(body) + d.countOffset, d.countSize);
  } else {
    int32_t v;
    if (d.countBigEndian)
      v = static_cast<int32_t>(GetBE32(body + d.countOffset));
    else
      memcpy(&v, body + d.countOffset, 4);
    n = v;
  }
  if (n < 0) return false;
  const long long head = r.head.size, row = r.row.size;
  long long rows = n;
  if (head + n * row > len) {
    if (d.rows == Rows::Strict) return false;
    rows = (len - head) / row;
  }
  FromWire(r.head, body, out);
  if (rows < n) {
    // The count says what is delivered.
    char digits[32];
    snprintf(digits, sizeof digits, "%0*lld", d.countSize, rows);
    memcpy(out + d.countOffset, digits, size_t(d.countSize));
  }
  const bool rawRows = r.row.fields.size() == 1 && r.row.fields[0].kind == 'R';
  if (rawRows) {
    memcpy(out + head, body + head, size_t(rows * row));
  } else {
    for (long long i = 0; i < rows; ++i) FromWire(r.row, body + head + i * row, out + head + i * row);
  }
  return true;
}

}  // namespace

namespace gateway {

long long DecimalCount(const char* pField, int nSize) {
  if (!pField || nSize <= 0) return 0;
  int i = 0;
  long long v = 0;
  while (i < nSize && pField[i] >= '0' && pField[i] <= '9') v = v * 10 + (pField[i++] - '0');
  if (i == 0) return 0;
  for (int j = i; j < nSize; ++j)
    if (pField[j] != '\0' && pField[j] != ' ') return 0;
  return v;
}

int RequestBaseSize(int nTrCode) {
  const ParsedRequest* p = FindRequest(nTrCode);
  return p ? p->fixed.size : -1;
}

int ReplyMinimumSize(int nTrCode) {
  const ParsedReply* p = FindReply(nTrCode);
  return p ? p->def->minimum : -1;
}

}  // namespace gateway

int MakeDataServerSndPacket(HWND, DATA_REQRECORD* pRequest, BYTE* pOutBuf, int* pnOutLen, int* pnSpare) {
  if (pnOutLen) *pnOutLen = 0;
  if (pnSpare) *pnSpare = 0;
  if (!pRequest || !pOutBuf || !pnOutLen) return 0;
  DATA_REQHEADER& hdr = pRequest->hdr;
  const ParsedRequest* p = FindRequest(hdr.nTrCode);
  if (!p) return 0;
  const RequestDef& d = *p->def;
  const BYTE* in = static_cast<const BYTE*>(pRequest->pInData);
  const long long fixed = p->fixed.size;
  if (fixed > 0 && !in) return 0;
  long long n = 0;
  if (d.count == Count::Digits) {
    n = DecimalCount(reinterpret_cast<const char*>(in) + d.countOffset, d.countSize);
  } else if (d.count == Count::HostInt) {
    int32_t v;
    memcpy(&v, in + d.countOffset, 4);
    if (v < 0) return 0;
    n = v;
  }
  const long long total = fixed + n * d.rowSize;
  if (total > kMaxRequestBody) return 0;  // it would not fit the request buffer
  const BYTE* rows = nullptr;
  if (n > 0) {
    memcpy(&rows, in + fixed, sizeof rows);  // the pointer after the fixed bytes
    if (!rows) return 0;
  }
  if (fixed > 0) ToWire(p->fixed, in, pOutBuf);
  if (n > 0) memcpy(pOutBuf + fixed, rows, size_t(n * d.rowSize));
  *pnOutLen = static_cast<int>(total);
  if (hdr.nTrCode == 1093) {
    hdr.nOption = 3;
    hdr.szFlags[0] = 'Y';
  } else if (hdr.nTrCode == 4526 || hdr.nTrCode == 4530) {
    hdr.nDeviceID = kDeviceOwnServer;
    hdr.nOption = 0;
    hdr.szFlags[0] = 'N';
    hdr.nReserved = 1;
  }
  return 1;
}

int ConvDataServerRcvPacket(const DATA_RCVITEM* pItem, BYTE* pOutBuf, long nDeviceID, long nDeviceNo) {
  if (!pItem || !pOutBuf) return 0;
  const ParsedReply* r = FindReply(pItem->head.nTrCode);
  if (!r) return 0;
  DATA_RCVHEADER out;
  out.nDeviceID = static_cast<int>(nDeviceID);
  out.nDeviceNo = static_cast<int>(nDeviceNo);
  out.cStatus = pItem->appHead.cStatus;
  memcpy(out.szReqTag, pItem->head.szReqTag, sizeof out.szReqTag);
  out.nResult = pItem->head.nResult;
  out.nTrCode = pItem->head.nTrCode;
  CopyMessage(out.szMessage, pItem->appHead.szMessage);
  memcpy(pOutBuf, &out, sizeof out);
  if (out.nResult != 0) return 1;
  long long len = pItem->head.nBodyLen;
  if (len < 0 || (len > 0 && !pItem->pBody)) return 0;
  return ConvertReplyBody(*r, pItem->pBody, len, pOutBuf + sizeof out) ? 1 : 0;
}
