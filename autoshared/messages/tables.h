#pragma once
// The two message tables, indexed by message number.
namespace autoshared::messages {

constexpr int kMessageCount = 63;
extern const char* const kKoreanTexts[kMessageCount];
extern const char* const kChineseTexts[kMessageCount];

}  // namespace autoshared::messages
