#pragma once
// A small quote grid of the kind screens derive from CBasicGridCtrl, fed with real-time
// quote records made up by the test: code, price, change with its mark, change ratio,
// volume and time. Shared by the tests and the benchmark.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "symboltable/symboltable.h"
#include "tablekit/quotegrid.h"

namespace quotefeed {

enum Column { kCode, kPrice, kChange, kRatio, kVolume, kTime, kColumns };

// A blank instrument record with a code and the decimals of its price tick.
inline CODE_TABLE MakeCode(const char* code, int decimals) {
  CODE_TABLE t;
  std::memset(&t, ' ', sizeof t);
  std::memset(t.szCode, 0, sizeof t.szCode);
  std::strncpy(t.szCode, code, sizeof t.szCode - 1);
  t.cTickDecimals = static_cast<char>('0' + decimals);
  return t;
}

// Writes a number as the fixed-width, blank-padded text of a record field.
template <size_t N>
void PutField(char (&field)[N], const char* text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text, std::min(N, std::strlen(text)));
}

inline RT_TICK MakeTick(const CODE_TABLE* code, double price, double change, char sign, long volume,
                        const char* hhmmss) {
  RT_TICK t;
  std::memset(&t, ' ', sizeof t);
  char buf[64];
  std::memset(t.szCode, 0, sizeof t.szCode);
  std::strncpy(t.szCode, code->szCode, sizeof t.szCode - 1);
  t.cSign = sign;
  std::snprintf(buf, sizeof buf, "%.4f", price);
  PutField(t.szPrice, buf);
  std::snprintf(buf, sizeof buf, "%.4f", change);
  PutField(t.szChange, buf);
  std::snprintf(buf, sizeof buf, "%ld", volume);
  PutField(t.szVolume, buf);
  std::snprintf(buf, sizeof buf, "%s0000", hhmmss);
  PutField(t.szTime, buf);
  t.pCodeTable = const_cast<CODE_TABLE*>(code);
  return t;
}

// The numeric value of a blank-padded field.
template <size_t N>
double FieldValue(const char (&field)[N]) {
  char buf[N + 1];
  std::memcpy(buf, field, N);
  buf[N] = 0;
  return std::atof(buf);
}

class QuoteGrid : public CBasicGridCtrl {
 public:
  int applied = 0;
  int unknown = 0;

  void OnSetup() override {
    CBasicGridCtrl::OnSetup();
    SetNumberCols(kColumns);
    SetTH_NumberRows(1);
    SetTH_Height(22);
    SetTHTitleString(CString("代码|最新价|涨跌|涨跌幅|成交量|时间"));
    WriteTHTitle();
    const int widths[kColumns] = {80, 90, 80, 70, 80, 70};
    for (int c = 0; c < kColumns; ++c) SetColWidth(c, widths[c]);
  }

  // One row per instrument, in order.
  void Load(const std::vector<const CODE_TABLE*>& codes) {
    codes_ = codes;
    rows_.clear();
    InitialGrid(static_cast<LONG>(codes.size()), -10);
    for (size_t r = 0; r < codes.size(); ++r) {
      rows_[codes[r]->szCode] = static_cast<LONG>(r);
      FillText(kCode, static_cast<LONG>(r), codes[r]->szCode, UG_ALIGNLEFT, m_clrText);
    }
  }

  int RcvAutoData(CPtrArray* records) override {
    if (!records) return 0;
    for (INT_PTR i = 0; i < records->GetSize(); ++i) {
      const auto* tick = static_cast<const RT_TICK*>(records->GetAt(i));
      char code[32] = {};
      std::memcpy(code, tick->szCode, sizeof tick->szCode);
      auto it = rows_.find(code);
      if (it == rows_.end()) {
        ++unknown;
        continue;
      }
      const LONG row = it->second;
      const CODE_TABLE* table = tick->pCodeTable ? tick->pCodeTable : codes_[static_cast<size_t>(row)];
      int decimals = table->cTickDecimals - '0';
      if (decimals < 0 || decimals > 8) decimals = 0;
      const double price = FieldValue(tick->szPrice), change = FieldValue(tick->szChange);
      int mark = 0;
      DWORD colour = 0;
      GetSiseInfoToDrawInfo(tick->cSign, mark, colour);
      DrawTopHokaColumn(kPrice, row, CalcPrevClose(price, change), price, decimals);
      DrawPrevDebiColumn(kChange, row, mark, colour, change, decimals);
      DrawDungrakRatio(kRatio, row, colour, price, change, 0);
      FillNumber(kVolume, row, static_cast<LONG>(FieldValue(tick->szVolume)), 0, QUOTE_NO_COMPARE_LONG);
      char hhmmss[7] = {};
      std::memcpy(hhmmss, tick->szTime, 6);
      FillDateTime(kTime, row, std::atol(hhmmss), 0, 1);
      FillAutoUpdateLine(row);
      ++applied;
    }
    return 1;
  }

 private:
  std::vector<const CODE_TABLE*> codes_;
  std::map<std::string, LONG> rows_;
};

}  // namespace quotefeed
