#pragma once
// The quotes of a watch-list ticker bar: the quote record, the rotation list that holds
// one record per symbol, and the readers of the data server's reply rows and of the
// real-time tick body.
#include <cstdint>

#include "terminal.h"
#include "platform/afxwin.h"

struct CODE_TABLE;

namespace ticker {
constexpr int kQuote1110RowSize = 358;  // TR 1110 reply row
constexpr int kQuote1111RowSize = 292;  // TR 1111 reply row
constexpr int kReplyCountSize = 5;      // count text before the rows
constexpr int kSourceSnapshot = 1;
constexpr int kSourceRealtime = 2;

// Rows a reply body may be read for: the count text, but never more whole rows than the
// body holds after it.
TERMINAL_API int ReplyRowCount(const char* pBody, long nBodyLen, int nRowSize);
// Change rate in percent, signed as the change; 0 when price minus change is 0.
TERMINAL_API double ChangeRate(double dPrice, double dChange);
// Sign codes: 1, 2, 6, 7 rise; 4, 5, 8, 9 fall.
TERMINAL_API bool IsRiseSign(int nSign);
TERMINAL_API bool IsFallSign(int nSign);
}  // namespace ticker

class TERMINAL_API CStockData {
 public:
  CStockData();
  CStockData(const CStockData&) = default;
  CStockData& operator=(const CStockData&) = default;
  virtual ~CStockData();

  // The columns shared by the TR 1110 and TR 1111 rows (codes, prices, sign, volume,
  // time, turnover); the change rate is computed and the source set to snapshot. The
  // names, decimals, kind, symbol record and date are the caller's.
  void ReadReplyRow(const char* pRow);
  // A real-time tick body (RT_TICK, read by field name); FALSE when it is shorter than
  // the record, and then nothing is changed.
  BOOL ReadTickBody(const BYTE* pBody, long nBodyLen);
  // Full codes compared over 31 characters without regard to case, blanks ignored at
  // the end.
  bool SameCode(const CStockData& other) const;
  bool SameCode(const char* pszCode) const;
  // The stored quote is newer: same date, later time.
  bool IsNewerThan(const CStockData& incoming) const {
    return m_nDate == incoming.m_nDate && m_nTime > incoming.m_nTime;
  }
  // An update keeps the stored row's symbol record, decimals and names.
  void KeepIdentity(const CStockData& stored) {
    m_pCode = stored.m_pCode;
    m_nDecimals = stored.m_nDecimals;
    m_strName = stored.m_strName;
    m_strDisplayName = stored.m_strDisplayName;
  }
  // The volume as shown: x 1000 for kind '5' snapshots.
  double ShownVolume() const;
  CString GetCode() const;  // trailing blanks cut
  CString CodeKey() const;  // the code in capitals: the lookup key of the lists

  char m_szCode[31];
  char m_szExchange[9];
  CString m_strName;
  CString m_strDisplayName;
  double m_dPrice = 0;
  double m_dChange = 0;
  double m_dRate = 0;
  double m_dTurnover = 0;
  int m_nSign = 0;
  int m_nDecimals = 0;
  int m_nSource = 0;
  char m_cKind = 0;
  int64_t m_nVolume = 0;
  CODE_TABLE* m_pCode = nullptr;  // not owned
  double m_dOpen = 0;
  double m_dHigh = 0;
  double m_dLow = 0;
  double m_dAsk = 0;
  double m_dBid = 0;
  uint32_t m_nTime = 0;  // hhmmssffff; 10 digits do not fit a signed int after 21:47
  int m_nDate = 0;       // yyyymmdd
};

// The rotation list: one owned record per full code and the shown one.
class TERMINAL_API CStockArticle {
 public:
  CStockArticle() = default;
  CStockArticle(const CStockArticle&) = delete;
  CStockArticle& operator=(const CStockArticle&) = delete;
  ~CStockArticle();

  void AddOrUpdate(const CStockData& rec);
  // 1 when applied; 0 for an unknown code or a stale update.
  int Update(const CStockData& rec);
  void MoveFirst();
  CStockData* MoveNext();
  CStockData* GetCurrent() const { return m_pCurrent; }
  int GetCount() const { return static_cast<int>(m_arRecords.GetSize()); }
  CStockData* GetAt(int i) const { return static_cast<CStockData*>(m_arRecords.GetAt(i)); }
  CStockData* Find(const char* pszCode) const;
  void RemoveAll();

 private:
  int m_nIndex = 0;
  CPtrArray m_arRecords;  // CStockData*, owned
  CMapStringToPtr m_index;  // CodeKey -> record
  CStockData* m_pCurrent = nullptr;
};
