// The formula file: the kind parts of the seven first-dialect kinds over formulacore's sealed
// items and common part, in every older layout, and the readers of the common part alone.
#include <cstdlib>
#include <memory>
#include <new>

#include "formulaui/manager.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"

namespace {

// Bytes the archive can still give, -1 when it cannot tell.
struct ArchiveBytesLeft : CArchive {
  static LONGLONG Of(const CArchive& ar) { return (ar.*&ArchiveBytesLeft::RemainingBytes)(); }
};

#define FF_TRY(expression)              \
  do {                                  \
    const int ffResult = (expression);  \
    if (ffResult != 0) return ffResult; \
  } while (0)

// A new element added to an owning list; freed again when the list cannot grow.
template <class T>
T* AddNew(CPtrArray& list) {
  std::unique_ptr<T> item(new T);
  list.Add(item.get());
  return item.release();
}

// Palette of version-1 colour indexes.
COLORREF PaletteColour(int32_t index) {
  static const COLORREF palette[16] = {
      RGB(0, 0, 0),       RGB(0, 0, 255),   RGB(0, 255, 0),     RGB(0, 255, 255),
      RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0),   RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(0, 0, 128),   RGB(0, 128, 0),     RGB(0, 128, 128),
      RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0),   RGB(128, 128, 128)};
  return index >= 0 && index < 16 ? palette[index] : RGB(0, 0, 0);
}

// One record being read or written, with the descriptor's password for the text item.
class Record {
 public:
  Record(SealedItems& items, const CString& password, int version, BOOL withoutText)
      : s(items), m_password(password), m_version(version), m_withoutText(withoutText) {}

  SealedItems& s;

  // A count of entries each costing at least nMinBytes; a negative count is a bad value and
  // one beyond the bytes left a short archive, before anything is allocated.
  int ReadCount(int32_t& count, int nMinBytes) {
    count = 0;
    FF_TRY(s.ReadNumber(count));
    if (count < 0) return kFormulaFileBadValue;
    const LONGLONG left = ArchiveBytesLeft::Of(s.Archive());
    if (left >= 0 && static_cast<LONGLONG>(count) * nMinBytes > left) return kFormulaFileArchiveError;
    return 0;
  }

  // ---- Inputs --------------------------------------------------------------------------------

  int ReadInputs(CPtrArray*& list, bool counted) {
    int32_t count = 10;
    if (counted) FF_TRY(ReadCount(count, 8));
    list = new CPtrArray;
    for (int32_t i = 0; i < count; ++i) {
      auto* input = AddNew<FormulaInput>(*list);
      FF_TRY(s.ReadText(input->name));
      FF_TRY(s.ReadText(input->value));
    }
    return 0;
  }

  int WriteInputs(const CPtrArray* list) {
    const int32_t count = list ? static_cast<int32_t>(list->GetSize()) : 0;
    FF_TRY(s.WriteNumber(count));
    for (int32_t i = 0; i < count; ++i) {
      const auto* input = static_cast<const FormulaInput*>(list->GetAt(i));
      FF_TRY(s.WriteText(input->name));
      FF_TRY(s.WriteText(input->value));
    }
    return 0;
  }

  // ---- Plots ---------------------------------------------------------------------------------

  int ReadPlots(CPtrArray*& list, bool palette) {
    const bool eight = m_version >= 7;
    int32_t count = 15;
    if (m_version >= 6) FF_TRY(ReadCount(count, eight ? 36 : 28));
    list = new CPtrArray;
    for (int32_t i = 0; i < count; ++i) {
      std::unique_ptr<FormulaPlotProperty> plot(new FormulaPlotProperty);
      FF_TRY(s.ReadText(plot->name));
      FF_TRY(s.ReadNumber(plot->value1));
      FF_TRY(s.ReadNumber(plot->value2));
      FF_TRY(s.ReadValue(&plot->color, 4));
      FF_TRY(s.ReadNumber(plot->style));
      FF_TRY(s.ReadNumber(plot->value5));
      FF_TRY(s.ReadValue(&plot->value6, 4));
      if (eight) {
        FF_TRY(s.ReadNumber(plot->value7));
        FF_TRY(s.ReadNumber(plot->value8));
      } else {
        plot->value7 = 1;
        plot->value8 = 0;
      }
      if (palette && m_version == 1) plot->color = PaletteColour(static_cast<int32_t>(plot->color));
      if (m_version <= 5 && plot->name.IsEmpty()) continue;  // unused slots of old files
      list->Add(plot.get());
      plot.release();
    }
    return 0;
  }

  int WritePlots(const CPtrArray* list) {
    const int32_t count = list ? static_cast<int32_t>(list->GetSize()) : 0;
    FF_TRY(s.WriteNumber(count));
    for (int32_t i = 0; i < count; ++i) {
      const auto* plot = static_cast<const FormulaPlotProperty*>(list->GetAt(i));
      FF_TRY(s.WriteText(plot->name));
      FF_TRY(s.WriteNumber(plot->value1));
      FF_TRY(s.WriteNumber(plot->value2));
      FF_TRY(s.WriteValue(&plot->color, 4));
      FF_TRY(s.WriteNumber(plot->style));
      FF_TRY(s.WriteNumber(plot->value5));
      FF_TRY(s.WriteValue(&plot->value6, 4));
      FF_TRY(s.WriteNumber(plot->value7));
      FF_TRY(s.WriteNumber(plot->value8));
    }
    return 0;
  }

  // ---- Indicator fill styles -------------------------------------------------------------------

  int ReadFillStyles(CPtrArray*& list) {
    int32_t count = 0;
    FF_TRY(ReadCount(count, 24));
    list = new CPtrArray;
    for (int32_t i = 0; i < count; ++i) {
      auto* fill = AddNew<FormulaFillStyle>(*list);
      FF_TRY(s.ReadText(fill->text1));
      FF_TRY(s.ReadNumber(fill->number1));
      FF_TRY(s.ReadText(fill->text2));
      FF_TRY(s.ReadValue(&fill->number2, 4));
      FF_TRY(s.ReadNumber(fill->number3));
      FF_TRY(s.ReadText(fill->text3));
      if (m_version == 1) fill->number2 = PaletteColour(static_cast<int32_t>(fill->number2));
    }
    return 0;
  }

  int WriteFillStyles(const CPtrArray* list) {
    const int32_t count = list ? static_cast<int32_t>(list->GetSize()) : 0;
    FF_TRY(s.WriteNumber(count));
    for (int32_t i = 0; i < count; ++i) {
      const auto* fill = static_cast<const FormulaFillStyle*>(list->GetAt(i));
      FF_TRY(s.WriteText(fill->text1));
      FF_TRY(s.WriteNumber(fill->number1));
      FF_TRY(s.WriteText(fill->text2));
      FF_TRY(s.WriteValue(&fill->number2, 4));
      FF_TRY(s.WriteNumber(fill->number3));
      FF_TRY(s.WriteText(fill->text3));
    }
    return 0;
  }

  // ---- Scale ---------------------------------------------------------------------------------

  int ReadScale(FormulaScale& scale) {
    FF_TRY(s.ReadNumber(scale.scaleMode));
    FF_TRY(s.ReadReal(scale.scaleValue1));
    FF_TRY(s.ReadReal(scale.scaleValue2));
    FF_TRY(s.ReadNumber(scale.option1));
    FF_TRY(s.ReadNumber(scale.option2));
    if (m_version >= 5) return s.ReadNumber(scale.pointPlace);
    scale.pointPlace = 2;
    return 0;
  }

  int WriteScale(const FormulaScale& scale) {
    FF_TRY(s.WriteNumber(scale.scaleMode));
    FF_TRY(s.WriteReal(scale.scaleValue1));
    FF_TRY(s.WriteReal(scale.scaleValue2));
    FF_TRY(s.WriteNumber(scale.option1));
    FF_TRY(s.WriteNumber(scale.option2));
    return s.WriteNumber(scale.pointPlace);
  }

  // ---- Signal marks and links ----------------------------------------------------------------

  int ReadProperties(FormulaSignalProperty (&properties)[4], bool palette) {
    for (FormulaSignalProperty& p : properties) {
      FF_TRY(s.ReadNumber(p.shape));
      FF_TRY(s.ReadValue(&p.color, 4));
      FF_TRY(s.ReadNumber(p.size));
      if (palette && m_version == 1) p.color = PaletteColour(static_cast<int32_t>(p.color));
    }
    return 0;
  }

  int WriteProperties(const FormulaSignalProperty (&properties)[4]) {
    for (const FormulaSignalProperty& p : properties) {
      FF_TRY(s.WriteNumber(p.shape));
      FF_TRY(s.WriteValue(&p.color, 4));
      FF_TRY(s.WriteNumber(p.size));
    }
    return 0;
  }

  int ReadLinks(FormulaSignalShow& show) {
    if (m_version < 8) {
      show.linkSignal = 0;
      show.linkLineType = 2;
      show.linkLineThick = 0;
      show.linkProfitColor = RGB(255, 0, 0);
      show.linkLossColor = RGB(0, 0, 255);
      return 0;
    }
    FF_TRY(s.ReadNumber(show.linkSignal));
    FF_TRY(s.ReadNumber(show.linkLineType));
    FF_TRY(s.ReadNumber(show.linkLineThick));
    FF_TRY(s.ReadValue(&show.linkProfitColor, 4));
    return s.ReadValue(&show.linkLossColor, 4);
  }

  int WriteLinks(const FormulaSignalShow& show) {
    FF_TRY(s.WriteNumber(show.linkSignal));
    FF_TRY(s.WriteNumber(show.linkLineType));
    FF_TRY(s.WriteNumber(show.linkLineThick));
    FF_TRY(s.WriteValue(&show.linkProfitColor, 4));
    return s.WriteValue(&show.linkLossColor, 4);
  }

  int ReadOptions(FormulaSignalShow& show) {
    FF_TRY(s.ReadNumber(show.option1));
    FF_TRY(s.ReadNumber(show.option2));
    return s.ReadNumber(show.option3);
  }

  int WriteOptions(const FormulaSignalShow& show) {
    FF_TRY(s.WriteNumber(show.option1));
    FF_TRY(s.WriteNumber(show.option2));
    return s.WriteNumber(show.option3);
  }

  int ReadPyramiding(FormulaSignalPyramiding& p) {
    int32_t group[3] = {p.pyramiding, p.openEntries, p.openContracts};
    FF_TRY(s.ReadValue(group, 12));
    p.pyramiding = group[0];
    p.openEntries = group[1];
    p.openContracts = group[2];
    return 0;
  }

  int WritePyramiding(const FormulaSignalPyramiding& p) {
    const int32_t group[3] = {p.pyramiding, p.openEntries, p.openContracts};
    return s.WriteValue(group, 12);
  }

  // ---- Formula text --------------------------------------------------------------------------

  // The text item of indicators, signals, ShowMe and PaintBar formulas.
  int ReadProtectedText(FormulaBody& body, int32_t securityFlags) {
    if (m_withoutText) return 0;
    if (securityFlags & FORMULA_SECURITY_PASSWORD) s.UseKeyText(m_password);
    if (securityFlags & FORMULA_SECURITY_CODE) return s.ReadCode(body.code, body.codeLength);
    FF_TRY(s.ReadText(body.text));
    ScrambleWithBuiltInKey(body.text, 1);
    return 0;
  }

  int WriteProtectedText(const FormulaBody& body, int32_t securityFlags) {
    if (m_withoutText) return 0;
    if (securityFlags & FORMULA_SECURITY_PASSWORD) s.UseKeyText(m_password);
    if (securityFlags & FORMULA_SECURITY_CODE) return s.WriteValue(body.code, body.code ? body.codeLength : 0);
    CString plain(body.text.GetString(), body.text.GetLength());  // a copy of its own
    ScrambleWithBuiltInKey(plain, 0);
    const int result = s.WriteText(plain);
    CFormulaManager::WipeText(plain);
    return result;
  }

  int ReadPlainText(FormulaBody& body) { return m_withoutText ? 0 : s.ReadText(body.text); }
  int WritePlainText(const FormulaBody& body) { return m_withoutText ? 0 : s.WriteText(body.text); }

 private:
  const CString& m_password;
  int m_version;
  BOOL m_withoutText;
};

// The optimisation list of a signal or strategy, one entry per input.
void RebuildOptimisation(const CPtrArray* inputs, CPtrArray*& optimizeInputs, OptimizeKind& kind) {
  kind.method = 0;
  kind.value = 4;
  optimizeInputs = new CPtrArray;
  const INT_PTR count = inputs ? inputs->GetSize() : 0;
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* input = static_cast<const FormulaInput*>(inputs->GetAt(i));
    auto* entry = AddNew<OptimizeInput>(*optimizeInputs);
    entry->name = input->name;
    entry->use = 0;
    entry->value = entry->end = std::atof(input->value.GetString());
    entry->start = 1.0;
    entry->step = 1.0;
  }
}

// ---- Kind parts ------------------------------------------------------------------------------

int ReadIndicator(Record& r, INDICATOR& b) {
  const bool counted = b.header.countedLists == 1;
  FF_TRY(r.ReadPlots(b.plots, true));
  if (counted) FF_TRY(r.ReadFillStyles(b.fillStyles));
  FF_TRY(r.ReadInputs(b.inputs, counted));
  FF_TRY(r.ReadScale(b.scale));
  return r.ReadProtectedText(b.body, b.security.flags);
}

int WriteIndicator(Record& r, const INDICATOR& b) {
  FF_TRY(r.WritePlots(b.plots));
  FF_TRY(r.WriteFillStyles(b.fillStyles));
  FF_TRY(r.WriteInputs(b.inputs));
  FF_TRY(r.WriteScale(b.scale));
  return r.WriteProtectedText(b.body, b.security.flags);
}

int ReadSignal(Record& r, SIGNAL& b) {
  const bool counted = b.header.countedLists == 1;
  FF_TRY(r.ReadInputs(b.inputs, counted));
  b.pyramiding = {0, 20, 100000};
  for (int32_t& flag : b.orderKinds) flag = 0;
  if (counted) {
    FF_TRY(r.ReadOptions(b.show));
    if (b.header.version >= 3) {
      FF_TRY(r.ReadPyramiding(b.pyramiding));
      FF_TRY(r.s.ReadValue(b.orderKinds, 16));
    }
  } else {
    b.show.option1 = 1;
    b.show.option2 = 1;
    b.show.option3 = 0;
  }
  FF_TRY(r.ReadProperties(b.properties, true));
  FF_TRY(r.ReadLinks(b.show));
  return r.ReadProtectedText(b.body, b.security.flags);
}

int WriteSignal(Record& r, const SIGNAL& b) {
  FF_TRY(r.WriteInputs(b.inputs));
  FF_TRY(r.WriteOptions(b.show));
  FF_TRY(r.WritePyramiding(b.pyramiding));
  FF_TRY(r.s.WriteValue(b.orderKinds, 16));
  FF_TRY(r.WriteProperties(b.properties));
  FF_TRY(r.WriteLinks(b.show));
  return r.WriteProtectedText(b.body, b.security.flags);
}

int ReadSearch(Record& r, SEARCH& b) {
  FF_TRY(r.ReadInputs(b.inputs, b.header.countedLists == 1));
  FF_TRY(r.s.ReadNumber(b.minimumBar));
  return r.ReadPlainText(b.body);
}

int WriteSearch(Record& r, const SEARCH& b) {
  FF_TRY(r.WriteInputs(b.inputs));
  FF_TRY(r.s.WriteNumber(b.minimumBar));
  return r.WritePlainText(b.body);
}

int ReadStrategy(Record& r, STRATEGY& b) {
  FF_TRY(r.ReadInputs(b.inputs, true));
  FF_TRY(r.ReadOptions(b.show));
  FF_TRY(r.ReadPyramiding(b.pyramiding));
  FF_TRY(r.ReadProperties(b.properties, false));
  int32_t count = 0;
  FF_TRY(r.ReadCount(count, 12));
  b.signals = new CPtrArray;
  for (int32_t i = 0; i < count; ++i) {
    auto* signal = AddNew<SignalNameInStrategy>(*b.signals);
    FF_TRY(r.s.ReadText(signal->name));
    FF_TRY(r.s.ReadText(signal->convertedName));
    FF_TRY(r.s.ReadValue(signal->orderKinds, 16));
  }
  return r.ReadLinks(b.show);
}

int WriteStrategy(Record& r, const STRATEGY& b) {
  FF_TRY(r.WriteInputs(b.inputs));
  FF_TRY(r.WriteOptions(b.show));
  FF_TRY(r.WritePyramiding(b.pyramiding));
  FF_TRY(r.WriteProperties(b.properties));
  const int32_t count = b.signals ? static_cast<int32_t>(b.signals->GetSize()) : 0;
  FF_TRY(r.s.WriteNumber(count));
  for (int32_t i = 0; i < count; ++i) {
    const auto* signal = static_cast<const SignalNameInStrategy*>(b.signals->GetAt(i));
    FF_TRY(r.s.WriteText(signal->name));
    FF_TRY(r.s.WriteText(signal->convertedName));
    FF_TRY(r.s.WriteValue(signal->orderKinds, 16));
  }
  return r.WriteLinks(b.show);
}

int ReadShowMe(Record& r, SHOWME& b) {
  FF_TRY(r.ReadPlots(b.plots, false));
  FF_TRY(r.ReadInputs(b.inputs, true));
  FF_TRY(r.ReadScale(b.scale));
  return r.ReadProtectedText(b.body, b.security.flags);
}

int WriteShowMe(Record& r, const SHOWME& b) {
  FF_TRY(r.WritePlots(b.plots));
  FF_TRY(r.WriteInputs(b.inputs));
  FF_TRY(r.WriteScale(b.scale));
  return r.WriteProtectedText(b.body, b.security.flags);
}

// A new block of a kind 1 to 7 with the header and security moved in; null otherwise.
void* NewBlock(int kind, FormulaHeader& header, FormulaSecurity& security) {
  auto fill = [&](auto* block) {
    block->header = header;
    block->security = security;
    return static_cast<void*>(block);
  };
  switch (kind) {
    case KIND_INDICATOR: return fill(new INDICATOR);
    case KIND_FUNCTION: return fill(new FUNCTION);
    case KIND_SIGNAL: return fill(new SIGNAL);
    case KIND_SEARCH: return fill(new SEARCH);
    case KIND_STRATEGY: return fill(new STRATEGY);
    case KIND_SHOWME:
    case KIND_PAINTBAR: return fill(new SHOWME);
    default: return nullptr;
  }
}

int ReadKindPart(Record& r, int kind, void* d) {
  switch (kind) {
    case KIND_INDICATOR: return ReadIndicator(r, *static_cast<INDICATOR*>(d));
    case KIND_FUNCTION: return ReadFunctionPart(r.s, *static_cast<FUNCTION*>(d));
    case KIND_SIGNAL: {
      auto* b = static_cast<SIGNAL*>(d);
      FF_TRY(ReadSignal(r, *b));
      RebuildOptimisation(b->inputs, b->optimizeInputs, b->optimizeKind);
      return 0;
    }
    case KIND_SEARCH: return ReadSearch(r, *static_cast<SEARCH*>(d));
    case KIND_STRATEGY: {
      auto* b = static_cast<STRATEGY*>(d);
      FF_TRY(ReadStrategy(r, *b));
      RebuildOptimisation(b->inputs, b->optimizeInputs, b->optimizeKind);
      return 0;
    }
    default: return ReadShowMe(r, *static_cast<SHOWME*>(d));
  }
}

int WriteKindPart(Record& r, int kind, const void* d) {
  switch (kind) {
    case KIND_INDICATOR: return WriteIndicator(r, *static_cast<const INDICATOR*>(d));
    case KIND_FUNCTION: return WriteFunctionPart(r.s, *static_cast<const FUNCTION*>(d));
    case KIND_SIGNAL: return WriteSignal(r, *static_cast<const SIGNAL*>(d));
    case KIND_SEARCH: return WriteSearch(r, *static_cast<const SEARCH*>(d));
    case KIND_STRATEGY: return WriteStrategy(r, *static_cast<const STRATEGY*>(d));
    default: return WriteShowMe(r, *static_cast<const SHOWME*>(d));
  }
}

int Write(CQTLFile& file, CArchive& ar, _FORMULA_BASICINFO* pInfo, BOOL bWithoutText) {
  const int kind = pInfo->kind;
  if (kind < 1 || kind > 7) return kFormulaFileBadKind;
  if (pInfo->data == nullptr) return kFormulaFileOtherError;
  SealedItems items(ar);
  FormulaHeader& header = *CFormulaManager::GetFormulaHeader(pInfo);
  const FormulaSecurity& security = *CFormulaManager::GetFormulaSecurity(pInfo);
  FF_TRY(WriteFormulaCommonPart(items, header, security));
  Record record(items, file.keyText, 8, bWithoutText);
  FF_TRY(WriteKindPart(record, kind, pInfo->data));
  items.WriteCheckByte();
  file.check = items.Check();
  return 0;
}

int Read(CQTLFile& file, CArchive& ar, _FORMULA_BASICINFO* pInfo, BOOL bWithoutText) {
  SealedItems items(ar);
  FormulaHeader header;
  FormulaSecurity security;
  FF_TRY(ReadFormulaCommonPart(items, header, security));
  const int kind = pInfo->kind;
  void* block = NewBlock(kind, header, security);
  if (block == nullptr) return kFormulaFileBadKind;
  pInfo->data = block;
  Record record(items, file.keyText, header.version, bWithoutText);
  FF_TRY(ReadKindPart(record, kind, block));
  pInfo->securityFlags = security.flags;
  file.check = items.Check();
  if (header.mark == 200) return items.VerifyCheckByte();
  return 0;
}

// Opens a formula file for reading; FALSE when it cannot be opened or is shorter than 8 bytes.
BOOL OpenRecord(CFile& file, LPCSTR lpszPath) {
  if (lpszPath == nullptr || !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
    return FALSE;
  if (file.GetLength() < 8) {
    file.Close();
    return FALSE;
  }
  return TRUE;
}

}  // namespace

CQTLFile::CQTLFile() = default;

CQTLFile::~CQTLFile() { CFormulaManager::WipeText(keyText); }

int CQTLFile::Serialize(CArchive& ar, _FORMULA_BASICINFO* pInfo, BOOL bWithoutText) {
  if (pInfo == nullptr) return kFormulaFileOtherError;
  check = 0;
  keyText = pInfo->password;
  const BOOL storing = ar.IsStoring();
  if (!storing) CFormulaManager::DeleteFormulaPointer(pInfo, FALSE);
  const int result = GuardedFormulaFileStep([&] {
    return storing ? Write(*this, ar, pInfo, bWithoutText) : Read(*this, ar, pInfo, bWithoutText);
  });
  CFormulaManager::WipeText(keyText);
  // A failed read leaves no block, whether a code or an exception ended it.
  if (result != 0 && !storing) CFormulaManager::DeleteFormulaPointer(pInfo, FALSE);
  return result;
}

int CQTLFile::ReadCommonData(_OPEN_ITEM_STRUCT* pItem, FormulaHeader* pHeader, FormulaSecurity* pSecurity,
                             int nMode) {
  if (pItem == nullptr || pHeader == nullptr || pSecurity == nullptr) return kFormulaFileOtherError;
  CFile file;
  if (!OpenRecord(file, pItem->path)) return 0;
  return GuardedFormulaFileStep([&] {
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    SealedItems items(ar);
    FF_TRY(ReadFormulaCommonPart(items, *pHeader, *pSecurity));
    if (nMode != 1 || pItem->kind != KIND_SIGNAL || pHeader->version < 3 || pHeader->countedLists != 1)
      return 0;
    Record record(items, keyText, pHeader->version, TRUE);
    // The inputs are read past only; the owner frees them however the read ends, an
    // exception from a cut file included.
    struct InputsOwner {
      CPtrArray* list = nullptr;
      ~InputsOwner() {
        for (INT_PTR i = 0; list != nullptr && i < list->GetSize(); ++i) delete static_cast<FormulaInput*>(list->GetAt(i));
        delete list;
      }
    } inputs;
    FF_TRY(record.ReadInputs(inputs.list, true));
    FormulaSignalShow show;
    FF_TRY(record.ReadOptions(show));
    FormulaSignalPyramiding pyramiding;
    FF_TRY(record.ReadPyramiding(pyramiding));
    int32_t flags[4] = {};
    FF_TRY(items.ReadValue(flags, 16));
    pItem->orderKinds[0] = flags[0];
    pItem->orderKinds[1] = flags[2];
    pItem->orderKinds[2] = flags[1];
    pItem->orderKinds[3] = flags[3];
    return 0;
  });
}

int CQTLFile::ReadSecurity(LPCSTR lpszPath, LPCSTR lpszCandidate) {
  CFile file;
  if (!OpenRecord(file, lpszPath)) return 0;
  const bool compare = lpszCandidate != nullptr && *lpszCandidate != '\0';
  return GuardedFormulaFileStep([&] {
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    SealedItems items(ar);
    FormulaHeader header;
    FormulaSecurity security;
    FF_TRY(ReadFormulaCommonPart(items, header, security, compare ? 18 : 14));
    if (!compare) return static_cast<int>(security.flags);
    const int result = security.password == lpszCandidate ? 0 : kFormulaFileCheckMismatch;
    CFormulaManager::WipeText(security.password);
    return result;
  });
}
