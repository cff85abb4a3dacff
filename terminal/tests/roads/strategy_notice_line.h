#pragma once
// The watch line of one strategy monitor notice: code, signal number, type, status, filled and
// ordered quantity; nothing of the record's account or password.
#include <cstdio>
#include <string>

#include "autoorders/records.h"

inline std::string StrategyNoticeLine(UINT nCode, const RISE_SIGNAL_INFO* pRecord) {
  char text[160];
  if (pRecord == nullptr) {
    std::snprintf(text, sizeof text, "strategy-notice %u", nCode);
    return text;
  }
  std::snprintf(text, sizeof text, "strategy-notice %u signal=%d type=%d status=%d filled=%d qty=%d", nCode,
                pRecord->Detail.SignalSeq, pRecord->Detail.SignalType, pRecord->Detail.Status,
                pRecord->FilledQuantity, pRecord->Detail.Quantity);
  return text;
}
