#pragma once
// The process-wide formula list the chart windows read by kind.
#include <cstddef>

#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "terminal.h"

#pragma pack(push, 1)
struct FORMULA_LIST_RECORD {
  char szKey1[8];
  char szReserved1[10];
  char szKey2[8];
  char szName[64];
  char szZeros[8];
  char cFlag;
  char szReserved2[13];
  char cKind;
};
#pragma pack(pop)
static_assert(sizeof(FORMULA_LIST_RECORD) == 113);
static_assert(offsetof(FORMULA_LIST_RECORD, szKey2) == 18);
static_assert(offsetof(FORMULA_LIST_RECORD, szName) == 26);
static_assert(offsetof(FORMULA_LIST_RECORD, szZeros) == 90);
static_assert(offsetof(FORMULA_LIST_RECORD, cFlag) == 98);
static_assert(offsetof(FORMULA_LIST_RECORD, cKind) == 112);

// The process-wide list of formula records (FORMULA_LIST_RECORD*, owned, append only).
class TERMINAL_API CFormulaArray : public CPtrArray {
 public:
  CFormulaArray() = default;
  ~CFormulaArray() override;
  // Frees every record, from the last to the first, and empties the array.
  void FreeAll();
  // Reads the settings file (a path as the system writes it); the number appended.
  int LoadFile(LPCSTR lpszPath);
  // A data reply (117-byte head, int count, count records); the number appended.
  int AddReply(const BYTE* pReply, int nBodyLength);
  // Appends the records of the kind ('A' every record) to pArray; 0 for a null array.
  int GetByKind(char cKind, CPtrArray* pArray) const;
};

TERMINAL_API CFormulaArray& GetFormulaArray();

inline constexpr int kTrFormulaList = 7001;
inline constexpr LPCSTR kFormulaListFile = "SysFiles\\default\\BuyFormulaList.ini";
