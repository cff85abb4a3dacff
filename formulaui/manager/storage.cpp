// Formula storage: new formulas with the defaults of their kind, loading and saving the
// formula file, records in memory, deep copies, the password prompt and validity.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "formulaui/dialogs.h"
#include "formulaui/manager.h"
#include "platform/afxarch.h"
#include "platform/afxdisp.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winnls.h"
#include "platform/winprofile.h"

namespace {

// Plot colours 10 to 99 of indicators and ShowMe formulas, by plot index.
const COLORREF kPlotColours[100] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x3300FF, 0x777777, 0x9900FF, 0x00CC66, 0x6633CC, 0x0099FF, 0x993300, 0x33CCCC, 0xCC3399, 0x666600,
    0x0066CC, 0x339966, 0xFF3366, 0x996633, 0x3366FF, 0x00AA88, 0xAA0066, 0x5588AA, 0x22BB22, 0x8844CC,
    0xCC6600, 0x4477DD, 0x66AA00, 0xBB3355, 0x0077AA, 0x7755AA, 0x33AA77, 0xDD5500, 0x5500DD, 0x889900,
    0x0099CC, 0xAA5533, 0x3388BB, 0xBB0088, 0x55AA55, 0x7733EE, 0x00BBAA, 0xCC4477, 0x4499EE, 0x996600,
    0x2266AA, 0x88CC33, 0xEE3388, 0x3355AA, 0xAA7700, 0x66BBDD, 0x1188DD, 0xDD7744, 0x5566CC, 0x44CC88,
    0xAA3300, 0x3399AA, 0xCC0066, 0x778844, 0x0055BB, 0x9966DD, 0x22AA66, 0xEE6633, 0x4422AA, 0x66AA99,
    0xBB6600, 0x3377EE, 0x99BB00, 0xCC3366, 0x00AACC, 0x8866BB, 0x44BB44, 0xDD4400, 0x6633DD, 0xAA9933,
    0x0088BB, 0xBB4422, 0x2299CC, 0xAA0099, 0x66BB66, 0x8844EE, 0x11CCBB, 0xDD5588, 0x55AAEE, 0xAA7722,
    0x3377BB, 0x99DD44, 0xFF4499, 0x4466BB, 0xBB8811, 0x77CCEE, 0x2299EE, 0xEE8855, 0x6677DD, 0xFF9999};

const COLORREF kIndicatorColours[10] = {0x800000, 0xFF00FF, 0x008000, 0xCE0000, 0x0202DF,
                                        0x000000, 0x000080, 0x00FF00, 0xFFFF00, 0x008000};
const COLORREF kJapaneseColours[10] = {0x339900, 0x0055EE, 0xCC5500, 0xCC00FF, 0xFF6699,
                                       0x0033BB, 0x009999, 0x880088, 0xFFBB55, 0xCCAA00};
const COLORREF kShowMeColours[10] = {0xFF00FF, 0xFFFF00, 0x008000, 0xCE0000, 0x0202DF,
                                     0x000000, 0x000080, 0x00FF00, 0xFFFF00, 0x008000};
const COLORREF kPaintBarColours[10] = {0xFFFF00, 0xFF00FF, 0x008000, 0xCE0000, 0x0202DF,
                                       0x000000, 0x000080, 0x00FF00, 0xFFFF00, 0x008000};

constexpr char kCompoundFolder[] = "\\TivLang\\Conditionbuilder\\Compound\\";

int FirstDialectKind(int kind) {
  switch (kind) {
    case KIND_OTHER_INDICATOR: return KIND_INDICATOR;
    case KIND_OTHER_FUNCTION: return KIND_FUNCTION;
    case KIND_OTHER_SIGNAL: return KIND_SIGNAL;
    case KIND_OTHER_SEARCH: return KIND_SEARCH;
    case KIND_OTHER_SHOWME: return KIND_SHOWME;
    case KIND_OTHER_PAINTBAR: return KIND_PAINTBAR;
    default: return kind;
  }
}

// Reads the settings of new formulas ("TivLang\FormulaDefault.ini" in the program folder).
class Defaults {
 public:
  Defaults() : m_path(CString(CFormulaManager::GetExcuteDirectory()) + "\\TivLang\\FormulaDefault.ini") {}
  int Get(LPCSTR lpszSection, LPCSTR lpszKey, int nDefault) const {
    return static_cast<int>(::GetPrivateProfileInt(lpszSection, lpszKey, nDefault, m_path));
  }

 private:
  CString m_path;
};

void SignalDefaults(LPCSTR lpszSection, FormulaSignalProperty (&properties)[4], FormulaSignalShow& show,
                    FormulaSignalPyramiding& pyramiding, OptimizeKind& optimizeKind) {
  const Defaults ini;
  static const struct {
    const char* prefix;
    COLORREF colour;
  } marks[4] = {{"Buy", 0x0202DF}, {"ExitLong", 0xCE0000}, {"Sell", 0xCE0000}, {"ExitShort", 0x0202DF}};
  for (int i = 0; i < 4; ++i) {
    const CString prefix(marks[i].prefix);
    properties[i].color = static_cast<COLORREF>(ini.Get(lpszSection, prefix + "Color", static_cast<int>(marks[i].colour)));
    properties[i].shape = ini.Get(lpszSection, prefix + "Shape", 0);
    properties[i].size = ini.Get(lpszSection, prefix + "Size", 0);
  }
  pyramiding.pyramiding = ini.Get(lpszSection, "Pyramiding", 0);
  pyramiding.openEntries = ini.Get(lpszSection, "OpenEntries", 20);
  pyramiding.openContracts = ini.Get(lpszSection, "OpenContracts", 100000);
  show.option1 = 1;
  show.option2 = 1;
  show.option3 = 0;
  // The link lines follow the signals' settings for strategies too.
  show.linkSignal = ini.Get("Signal", "LinkSignal", 1);
  show.linkLineType = ini.Get("Signal", "LinkLineType", 2);
  show.linkLineThick = ini.Get("Signal", "LinkLineThick", 0);
  show.linkProfitColor = static_cast<COLORREF>(ini.Get("Signal", "LinkProfitColor", 0x0202DF));
  show.linkLossColor = static_cast<COLORREF>(ini.Get("Signal", "LinkLossColor", 0xCE0000));
  optimizeKind.method = 0;
  optimizeKind.value = 4;
}

template <class Block>
Block* NewBlockWithHead(int kind) {
  auto* block = new Block;
  CFormulaManager::FillFormulaCommonHeader(block->header);
  block->header.typeCode = CFormulaManager::GetFormulaTypeCode(kind);
  CFormulaManager::FillFormulaCommonSecurity(block->security);
  return block;
}

// ---- Deep copies ---------------------------------------------------------------------------------

// A text with a buffer of its own.
CString Own(const CString& text) { return CString(text.GetString(), text.GetLength()); }

void CopyHeader(FormulaHeader& to, const FormulaHeader& from) {
  to = from;
  to.text1 = Own(from.text1);
  to.text2 = Own(from.text2);
  to.description = Own(from.description);
}

void CopySecurity(FormulaSecurity& to, const FormulaSecurity& from) {
  to.flags = from.flags;
  to.text1 = Own(from.text1);
  to.password = Own(from.password);
  to.text3 = Own(from.text3);
  to.text4 = Own(from.text4);
  to.text5 = Own(from.text5);
}

void CopyBody(FormulaBody& to, const FormulaBody& from) {
  to.text = Own(from.text);
  to.code = nullptr;
  to.codeLength = 0;
  if (from.code != nullptr) {
    const int n = from.codeLength > 0 ? from.codeLength : 0;
    to.code = new BYTE[n + 1];
    std::memcpy(to.code, from.code, static_cast<size_t>(n));
    to.code[n] = 0;
    to.codeLength = n;
  }
}

// A copy of a list of records of type T, each record copied whole (its texts are values).
template <class T>
CPtrArray* CopyList(const CPtrArray* from) {
  if (from == nullptr) return nullptr;
  auto* to = new CPtrArray;
  for (INT_PTR i = 0; i < from->GetSize(); ++i) to->Add(new T(*static_cast<const T*>(from->GetAt(i))));
  return to;
}

// A new block of type T that the target owns, with the source's header and security; s the
// source as T.
template <class T>
T* NewBlock(const void* source, _FORMULA_BASICINFO* pTarget, const T** s) {
  *s = static_cast<const T*>(source);
  auto* d = new T;
  pTarget->data = d;
  CopyHeader(d->header, (*s)->header);
  CopySecurity(d->security, (*s)->security);
  return d;
}

// A copy of a kind block; the caller's descriptor owns it (so a failure half way is freed
// with it).
void* CopyBlock(int kind, const void* source, _FORMULA_BASICINFO* pTarget) {
  switch (kind) {
    case KIND_INDICATOR: {
      const INDICATOR* s = nullptr;
      auto* d = NewBlock(source, pTarget, &s);
      d->plots = CopyList<FormulaPlotProperty>(s->plots);
      d->fillStyles = CopyList<FormulaFillStyle>(s->fillStyles);
      d->inputs = CopyList<FormulaInput>(s->inputs);
      d->scale = s->scale;
      CopyBody(d->body, s->body);
      return d;
    }
    case KIND_FUNCTION: {
      const FUNCTION* s = nullptr;
      auto* d = NewBlock(source, pTarget, &s);
      d->text1 = Own(s->text1);
      for (int i = 0; i < 9; ++i) d->numbers[i] = s->numbers[i];
      d->text2 = Own(s->text2);
      CopyBody(d->body, s->body);
      return d;
    }
    case KIND_SIGNAL: {
      const SIGNAL* s = nullptr;
      auto* d = NewBlock(source, pTarget, &s);
      d->inputs = CopyList<FormulaInput>(s->inputs);
      for (int i = 0; i < 4; ++i) d->properties[i] = s->properties[i];
      d->show = s->show;
      d->pyramiding = s->pyramiding;
      for (int i = 0; i < 4; ++i) d->orderKinds[i] = s->orderKinds[i];
      CopyBody(d->body, s->body);
      d->optimizeKind = s->optimizeKind;
      d->optimizeInputs = CopyList<OptimizeInput>(s->optimizeInputs);
      return d;
    }
    case KIND_SEARCH: {
      const SEARCH* s = nullptr;
      auto* d = NewBlock(source, pTarget, &s);
      d->inputs = CopyList<FormulaInput>(s->inputs);
      d->minimumBar = s->minimumBar;
      CopyBody(d->body, s->body);
      return d;
    }
    case KIND_STRATEGY: {
      const STRATEGY* s = nullptr;
      auto* d = NewBlock(source, pTarget, &s);
      d->inputs = CopyList<FormulaInput>(s->inputs);
      for (int i = 0; i < 4; ++i) d->properties[i] = s->properties[i];
      d->show = s->show;
      d->pyramiding = s->pyramiding;
      d->signals = CopyList<SignalNameInStrategy>(s->signals);
      CopyBody(d->body, s->body);
      d->optimizeKind = s->optimizeKind;
      d->optimizeInputs = CopyList<OptimizeInput>(s->optimizeInputs);
      d->internalInputs = CopyList<InternalInput>(s->internalInputs);
      return d;
    }
    case KIND_SHOWME:
    case KIND_PAINTBAR: {
      const SHOWME* s = nullptr;
      auto* d = NewBlock(source, pTarget, &s);
      d->plots = CopyList<FormulaPlotProperty>(s->plots);
      d->inputs = CopyList<FormulaInput>(s->inputs);
      d->scale = s->scale;
      CopyBody(d->body, s->body);
      return d;
    }
    default: return nullptr;
  }
}

// The code of a failed file-layer call, from the Win32 last error it left.
int LastErrorCode(LPCSTR lpszPath) {
  const LONG os = static_cast<LONG>(::GetLastError());
  CFileException error(CFileException::OsErrorToException(os), os, lpszPath);
  return CFormulaManager::FormulaException(&error);
}

// Writes the record into a replacement beside the file and renames it over the file.
int WriteReplacing(_FORMULA_BASICINFO* pInfo) {
  const std::string target = platform::ResolvePath(pInfo->path);
  if (target.empty()) return kFormulaFileBadPath;
  platform::AtomicFile replacement;
  if (!replacement.Open(target)) return LastErrorCode(pInfo->path);
  CFile file;
  CFileException opening;
  if (!file.Open(platform::ToSystemPath(replacement.TempPath()).c_str(),
                 CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary, &opening))
    return CFormulaManager::FormulaException(&opening);
  int code = 0;
  try {
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
    code = CFormulaManager::SerializeFormula(ar, pInfo);
    if (code == 0) {
      ar.Close();
      file.Close();
    }
  } catch (CException* e) {
    code = CFormulaManager::FormulaException(e);
    e->Delete();
  } catch (const std::bad_alloc&) {
    code = kFormulaFileNoMemory;
  }
  if (code != 0) {
    file.Abort();
    replacement.Abandon();
    return code;
  }
  if (!replacement.Commit()) return LastErrorCode(pInfo->path);
  return 0;
}

bool InCompoundFolder(const CString& path) {
  CString upper(path);
  upper.MakeUpper();
  CString folder(kCompoundFolder);
  folder.MakeUpper();
  upper.Replace('/', '\\');
  return upper.Find(folder) >= 0;
}

}  // namespace

// ---- New formulas ------------------------------------------------------------------------------

int CFormulaManager::GetFormulaTypeCode(int nKind) {
  switch (nKind) {
    case KIND_INDICATOR: return 1;
    case KIND_FUNCTION: return 4;
    case KIND_SIGNAL: return 2;
    case KIND_SEARCH: return 3;
    case KIND_STRATEGY: return 5;
    case KIND_SHOWME: return 6;
    case KIND_PAINTBAR: return 7;
    default: return 0;
  }
}

void CFormulaManager::FillFormulaCommonHeader(FormulaHeader& header) {
  header.mark = 200;
  header.version = 8;
  header.countedLists = 1;
  header.verified = 0;
  header.readOnly = 0;
  header.dialect = 'Q';
  header.returnType = 'V';
  header.text1.Empty();
  header.text2.Empty();
  header.description.Empty();
}

void CFormulaManager::FillFormulaCommonSecurity(FormulaSecurity& security) {
  security.flags = 0;
  security.text1.Empty();
  security.password.Empty();
  security.text3.Empty();
  security.text4.Empty();
  security.text5.Empty();
}

void CFormulaManager::InitFormulaPropertys(FormulaPlotProperty* pPlot, int nKind, int nIndex) {
  if (pPlot == nullptr) return;
  const int kind = FirstDialectKind(nKind);
  if (kind != KIND_INDICATOR && kind != KIND_SHOWME && kind != KIND_PAINTBAR) return;
  pPlot->value1 = 0;
  pPlot->value5 = 0;
  pPlot->value6 = 0.0f;
  pPlot->value7 = 1;
  pPlot->value8 = 0;
  pPlot->value2 = kind == KIND_SHOWME ? 4 : kind == KIND_PAINTBAR ? 2 : 0;
  pPlot->style = kind == KIND_SHOWME ? 2 : 0;
  COLORREF colour = 0;
  if (nIndex >= 0 && nIndex <= 9) {
    if (kind == KIND_INDICATOR)
      colour = ReadFormulaLanguageSetting().CompareNoCase("JAPAN") == 0 ? kJapaneseColours[nIndex]
                                                                        : kIndicatorColours[nIndex];
    else
      colour = kind == KIND_SHOWME ? kShowMeColours[nIndex] : kPaintBarColours[nIndex];
  } else if (nIndex >= 10 && nIndex <= 99 && kind != KIND_PAINTBAR) {
    colour = kPlotColours[nIndex];
  }
  pPlot->color = colour;
}

void CFormulaManager::LoadNewFormula(_FORMULA_BASICINFO* pInfo) {
  if (pInfo == nullptr) return;
  pInfo->kind = FirstDialectKind(pInfo->kind);
  const int kind = pInfo->kind;
  if (kind < 1 || kind > 7) return;
  DeleteFormulaPointer(pInfo, FALSE);  // a block left over is not leaked
  const Defaults ini;
  switch (kind) {
    case KIND_INDICATOR: {
      auto* b = NewBlockWithHead<INDICATOR>(kind);
      b->scale.scaleMode = 1;
      b->scale.option2 = 0;
      b->scale.pointPlace = ini.Get("Indicator", "PointPlace", 2);
      pInfo->data = b;
      break;
    }
    case KIND_FUNCTION: pInfo->data = NewBlockWithHead<FUNCTION>(kind); break;
    case KIND_SIGNAL: {
      auto* b = NewBlockWithHead<SIGNAL>(kind);
      SignalDefaults("Signal", b->properties, b->show, b->pyramiding, b->optimizeKind);
      pInfo->data = b;
      break;
    }
    case KIND_SEARCH: pInfo->data = NewBlockWithHead<SEARCH>(kind); break;
    case KIND_STRATEGY: {
      auto* b = NewBlockWithHead<STRATEGY>(kind);
      SignalDefaults("Strategy", b->properties, b->show, b->pyramiding, b->optimizeKind);
      pInfo->data = b;
      break;
    }
    default: {
      auto* b = NewBlockWithHead<SHOWME>(kind);
      b->scale.scaleMode = 3;
      b->scale.option2 = 1;
      b->scale.pointPlace = ini.Get(kind == KIND_SHOWME ? "ShowMe" : "PaintBar", "PointPlace", 2);
      pInfo->data = b;
      break;
    }
  }
}

// ---- Reading and writing -----------------------------------------------------------------------

int CFormulaManager::SerializeFormula(CArchive& ar, _FORMULA_BASICINFO* pInfo) {
  CQTLFile file;
  return file.Serialize(ar, pInfo, FALSE);
}

int CFormulaManager::SerializeFormulaExceptionBody(CArchive& ar, _FORMULA_BASICINFO* pInfo) {
  if (pInfo == nullptr) return kFormulaFileOtherError;
  // Without the text the password is never needed: the file layer does not see it.
  CString password(pInfo->password);
  pInfo->password.Empty();
  CQTLFile file;
  const int code = file.Serialize(ar, pInfo, TRUE);
  pInfo->password = password;
  WipeText(password);
  return code;
}

int CFormulaManager::FormulaException(const CException* e) {
  if (e == nullptr) return kFormulaFileOtherError;
  if (dynamic_cast<const CUserException*>(e) != nullptr) return kFormulaFileBadValue;
  return FormulaFileExceptionCode(e);
}

int CFormulaManager::SaveFormula(_FORMULA_BASICINFO* pInfo) {
  if (pInfo == nullptr) return kFormulaFileOtherError;
  if (pInfo->securityFlags != 0 && pInfo->password.IsEmpty() && !GetFormInputPass(pInfo, TRUE, FALSE))
    return kFormulaFileCheckMismatch;
  const int code = WriteReplacing(pInfo);
  WipeText(pInfo->password);
  return code;
}

int CFormulaManager::LoadFormula(_FORMULA_BASICINFO* pInfo, BOOL bVerifiedOnly, BOOL bNoPrompt) {
  if (pInfo == nullptr) return kFormulaFileOtherError;
  if (!GetFormInputPass(pInfo, FALSE, bNoPrompt)) {
    WipeText(pInfo->password);
    return kFormulaFileCheckMismatch;
  }
  int code = 0;
  try {
    CFile file(pInfo->path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary);
    if (InCompoundFolder(pInfo->path)) {
      file.Close();
      // A compound formula is built from its file; code 0 whatever the build gives (a
      // document it cannot read included), the block and its verified flag tell.
      DeleteFormulaPointer(pInfo, FALSE);
      try {
        MakeFomulaBasicInfoFromUCF(pInfo);
      } catch (COleException* e) {
        e->Delete();
        DeleteFormulaPointer(pInfo, FALSE);
      }
      code = 0;
    } else {
      CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
      code = SerializeFormula(ar, pInfo);
      ar.Close();
      file.Close();
    }
  } catch (CException* e) {
    DeleteFormulaPointer(pInfo, FALSE);
    code = FormulaException(e);
    e->Delete();
  } catch (const std::bad_alloc&) {
    DeleteFormulaPointer(pInfo, FALSE);
    code = kFormulaFileNoMemory;
  }
  WipeText(pInfo->password);
  if (code != 0) {
    DeleteFormulaPointer(pInfo, FALSE);
    return code;
  }
  if (bVerifiedOnly) {
    if (pInfo->kind < 1 || pInfo->kind > 7) {
      DeleteFormulaPointer(pInfo, FALSE);
      return kFormulaFileOtherError;
    }
    const FormulaHeader* header = GetFormulaHeader(pInfo);
    if (header == nullptr || header->verified == 0) {
      DeleteFormulaPointer(pInfo, FALSE);
      return -7;
    }
  }
  return 0;
}

int CFormulaManager::GetFrameInfo(_FORMULA_BASICINFO* pInfo, const BYTE* lpBytes, int nLength) {
  if (pInfo == nullptr) return kFormulaFileOtherError;
  DeleteFormulaPointer(pInfo, FALSE);
  if (lpBytes == nullptr || nLength < 0) return kFormulaFileNotFound;
  if (nLength == 0) return kFormulaFileOtherError;
  int code = 0;
  try {
    CMemFile memory(const_cast<BYTE*>(lpBytes), static_cast<UINT>(nLength), 0);
    CArchive ar(&memory, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    code = SerializeFormula(ar, pInfo);
    ar.Close();
    memory.Detach();
  } catch (CException* e) {
    code = dynamic_cast<CArchiveException*>(e) != nullptr ? kFormulaFileArchiveError : kFormulaFileOtherError;
    e->Delete();
    DeleteFormulaPointer(pInfo, FALSE);
  }
  return code;
}

int CFormulaManager::GetFomulaCommonData(_OPEN_ITEM_STRUCT* pItem, FormulaHeader* pHeader,
                                         FormulaSecurity* pSecurity, BOOL bSignalMarks) {
  CQTLFile file;
  return file.ReadCommonData(pItem, pHeader, pSecurity, bSignalMarks ? 1 : 0);
}

// ---- Copies --------------------------------------------------------------------------------------

int CFormulaManager::CopyFormulaPointer(_FORMULA_BASICINFO* pTarget, const _FORMULA_BASICINFO* pSource) {
  if (pTarget == nullptr || pSource == nullptr || pTarget == pSource) return 0;
  DeleteFormulaPointer(pTarget, FALSE);
  pTarget->name = Own(pSource->name);
  pTarget->kind = pSource->kind;
  pTarget->path = Own(pSource->path);
  WipeText(pTarget->password);
  pTarget->password = Own(pSource->password);
  pTarget->securityFlags = pSource->securityFlags;
  if (pSource->kind < 1 || pSource->kind > 7) {
    pTarget->data = pSource->data;  // such descriptors carry no block of their own
    return 1;
  }
  if (pSource->data == nullptr) return 1;
  try {
    CopyBlock(pSource->kind, pSource->data, pTarget);
  } catch (const std::bad_alloc&) {
    DeleteFormulaPointer(pTarget, FALSE);
    return 0;
  } catch (CException* e) {
    e->Delete();
    DeleteFormulaPointer(pTarget, FALSE);
    return 0;
  }
  return 1;
}

// ---- Protection ----------------------------------------------------------------------------------

void CFormulaManager::SecurityTempSet(CString& text, int nDirection) {
  const int n = text.GetLength();
  if (n <= 0) return;
  CZMC builtIn;
  builtIn.SetKey(nullptr, 1, 0);
  builtIn.Scramble(reinterpret_cast<BYTE*>(text.GetBuffer()), n, nDirection ? 1 : 0);
  text.ReleaseBuffer(n);
}

int CFormulaManager::IsSecuritySet(LPCSTR lpszPath, LPCSTR lpszPassword) {
  CQTLFile file;
  return file.ReadSecurity(lpszPath, lpszPassword);
}

int CFormulaManager::GetFormInputPass(_FORMULA_BASICINFO* pInfo, BOOL bSaving, BOOL bNoPrompt) {
  if (pInfo == nullptr) return 0;
  if (pInfo->kind == KIND_FUNCTION || pInfo->kind == KIND_SEARCH) return 1;
  if (bSaving) {
    if (!(pInfo->securityFlags & FORMULA_SECURITY_PASSWORD)) return 1;
    CCheckPWDlg dlg;
    dlg.SetValue("", pInfo->kind, pInfo->name, 1);
    if (dlg.DoModal() != IDOK) return 0;
    WipeText(pInfo->password);
    pInfo->password = Own(dlg.password);
    return 1;
  }
  // A damaged record answers a negative code, not flags: the load reports it.
  const int flags = IsSecuritySet(pInfo->path, "");
  pInfo->securityFlags = flags < 0 ? 0 : flags;
  if (!(pInfo->securityFlags & FORMULA_SECURITY_PASSWORD)) return 1;
  if (bNoPrompt) return 0;
  CCheckPWDlg dlg;
  dlg.SetValue("", pInfo->kind, pInfo->name, 0);
  if (dlg.DoModal() != IDOK) return 0;
  WipeText(pInfo->password);
  pInfo->password = Own(dlg.password);
  pInfo->securityFlags = flags;
  return 1;
}

// ---- Validity ------------------------------------------------------------------------------------

void CFormulaManager::GetFormulaState(_FORMULA_BASICINFO* pInfo, LPCSTR, int* pState) {
  if (pState == nullptr) return;
  if (pInfo == nullptr) {
    *pState = kFormulaFileOtherError;
    return;
  }
  _OPEN_ITEM_STRUCT item;
  item.kind = pInfo->kind;
  item.path = pInfo->path;
  FormulaHeader header;
  FormulaSecurity security;
  CQTLFile file;
  *pState = file.ReadCommonData(&item, &header, &security, 0);
  WipeText(security.password);
}

int CFormulaManager::GetFomulaValidCheck(_FORMULA_BASICINFO* pInfo, LPCSTR lpszText) {
  if (pInfo != nullptr && InCompoundFolder(pInfo->path)) return LoadFormula(pInfo, FALSE, FALSE);
  int state = 0;
  GetFormulaState(pInfo, lpszText, &state);
  return state;
}
