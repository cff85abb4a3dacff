// Fuzz target: the ticker's readers of server replies. The first byte chooses the reader:
// a reply body of TR 1110 rows, one of TR 1111 rows (a count text, then the rows), or a
// run of real-time tick bodies; every row read goes into the rotation list, which is then
// turned once round.
#include <cstddef>
#include <cstdint>

#include "bars/ticker/ticker_quotes.h"
#include "symboltable/symboltable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* body = reinterpret_cast<const char*>(data + 1);
  const long length = static_cast<long>(size - 1);
  CStockArticle article;
  if (data[0] % 3 < 2) {
    const int rowSize = data[0] % 3 == 0 ? ticker::kQuote1110RowSize : ticker::kQuote1111RowSize;
    const int rows = ticker::ReplyRowCount(body, length, rowSize);
    for (int i = 0; i < rows; ++i) {
      CStockData row;
      row.ReadReplyRow(body + ticker::kReplyCountSize + static_cast<long>(i) * rowSize);
      article.AddOrUpdate(row);
    }
  } else {
    for (long at = 0; at < length; at += static_cast<long>(sizeof(RT_TICK))) {
      CStockData tick;
      if (!tick.ReadTickBody(reinterpret_cast<const BYTE*>(body + at), length - at)) break;
      if (article.Update(tick) == 0) article.AddOrUpdate(tick);
    }
  }
  article.MoveFirst();
  for (int i = 0; i <= article.GetCount(); ++i)
    if (CStockData* shown = article.MoveNext()) {
      shown->ShownVolume();
      shown->CodeKey();
    }
  return 0;
}
