// The basic-data block of the report file: the XML form of today's files and the fixed
// records of the older ones.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <variant>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/msxml.h"
#include "stratlab/graphs/reportblocks.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/reports/simbasicdata.h"

namespace {

constexpr UINT kMoneyNamesText = 61154;  // "Pt|元|%": part 1 with PriceUnit below 1, else part 0

// Throws a CArchiveException pointer, which the _com_error handlers below do not catch, so it can
// be called inside their try blocks and still reaches the caller.
[[noreturn]] void Malformed() { AfxThrowArchiveException(CArchiveException::badSchema, NULL); }

// A synchronous document that fetches nothing and refuses a DTD; null when the DOM cannot
// be created (the calling thread initialises COM).
IXMLDOMDocument2Ptr NewDocument() {
  IXMLDOMDocument2Ptr document;
  try {
    // CreateInstance reports failure by its result, while the property calls throw; both end as a
    // null document. The properties have to be set before loadXML parses the text.
    if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) return nullptr;
    document->Putasync(VARIANT_FALSE);
    document->PutresolveExternals(VARIANT_FALSE);
    document->setProperty(_bstr_t("ProhibitDTD"), _variant_t(true));
  } catch (const _com_error&) {
    return nullptr;
  }
  return document;
}

// The attribute's text; a missing attribute makes the block unreadable.
CString Attribute(IXMLDOMElementPtr element, const char* name) {
  // A missing attribute comes back as a null variant, not as a string. An attribute that is
  // present but empty passes here; the number readers refuse it themselves.
  _variant_t value = element->getAttribute(name);
  if (value.vt != VT_BSTR) Malformed();
  return CString(static_cast<const char*>(_bstr_t(value)));
}

// Accepts only a whole decimal number within low and high. The text is trimmed because a trailing
// blank would stop the parse before the end, and an empty text is refused first because strtoll
// would give 0 for it with nothing left over. For a 32-bit field "12a" fails on the rest "a", and
// 2147483648 parses but fails on the upper limit.
int64_t IntegerAttribute(IXMLDOMElementPtr element, const char* name, int64_t low, int64_t high) {
  CString text = Attribute(element, name);
  text.Trim();
  if (text.IsEmpty()) Malformed();
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old value would be taken for an
  // error of this call.
  errno = 0;
  const long long value = std::strtoll(text.GetString(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) Malformed();
  return value;
}

int Int32Attribute(IXMLDOMElementPtr element, const char* name) {
  return static_cast<int>(IntegerAttribute(element, name, INT32_MIN, INT32_MAX));
}

double RealAttribute(IXMLDOMElementPtr element, const char* name) {
  CString text = Attribute(element, name);
  text.Trim();
  if (text.IsEmpty()) Malformed();
  char* end = nullptr;
  const double value = std::strtod(text.GetString(), &end);
  if (*end != '\0') Malformed();
  return value;
}

// A fixed text field up to its first zero byte, never beyond its width.
CString FixedText(const char* field, size_t width) {
  const void* zero = std::memchr(field, 0, width);
  const size_t length = zero ? static_cast<const char*>(zero) - field : width;
  return CString(field, static_cast<int>(length));
}

// A date-time of the older form (date * 10^8 + time part) in the 64-bit form.
int64_t OlderDateTime(double value) { return static_cast<int64_t>(value * 100.0); }

// Copies the bytes because the field sits unaligned in a packed record (offset 36 or 44), where
// access through a double pointer would not be valid.
double RealAt(const uint8_t* bytes) {
  double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Fills only the fields of the common head; the callers supply the rest. olderTimes states how the
// two time fields are stored and has to match the record, since the bytes themselves do not tell.
void ReadHead(const StoredBasicHead& head, bool olderTimes, SimBasicData& basic) {
  basic.DataKind = head.DataKind;
  basic.Period = head.Period;
  basic.PeriodKind = head.PeriodKind;
  basic.DayCount = head.DayCount;
  basic.MonthCount = head.MonthCount;
  basic.YearCount = head.YearCount;
  basic.TotalBars = head.TotalBars;
  basic.ChangePeriod = head.ChangePeriod;
  if (olderTimes) {
    // Multiplying by 100 widens the time part from 8 to 10 digits: date 20240105 with time part
    // 09300000 is stored as 2024010509300000 and becomes 202401050930000000.
    basic.FirstTime = OlderDateTime(RealAt(head.FirstTime));
    basic.LastTime = OlderDateTime(RealAt(head.LastTime));
  } else {
    std::memcpy(&basic.FirstTime, head.FirstTime, 8);
    std::memcpy(&basic.LastTime, head.LastTime, 8);
  }
  basic.FirstClose = head.FirstClose;
  basic.LastClose = head.LastClose;
  basic.ModifiedStock = head.ModifiedStock;
}

// Used for minor versions 0 and 1, which both start with this record. EnsureRead throws when the
// archive ends early, so a short record is never copied. Price unit, base price, exchange rate and
// the like are not in it and are left to ReadBasicData.
void Read595(CArchive& ar, SimBasicData& basic) {
  StoredBasic595 record;
  ar.EnsureRead(&record, sizeof record);
  ReadHead(record.Head, true, basic);
  basic.ItemName = FixedText(record.ItemName, sizeof record.ItemName);
  basic.SystemName = FixedText(record.SystemName, sizeof record.SystemName);
  basic.Cycle = FixedText(record.Cycle, sizeof record.Cycle);
}

// Takes the record instead of the archive so that Read638 can pass the base of its larger record.
// Exchange rate and Orderable stay untouched.
void Read616(const StoredBasic616& record, SimBasicData& basic) {
  ReadHead(record.Head, true, basic);
  basic.ItemName = FixedText(record.ItemName, sizeof record.ItemName);
  basic.SystemName = FixedText(record.SystemName, sizeof record.SystemName);
  basic.Cycle = FixedText(record.Cycle, sizeof record.Cycle);
  basic.PriceUnit = record.PriceUnit;
  basic.BasePrice = record.BasePrice;
  basic.UseSecond = record.UseSecond;
}

void Read638(const StoredBasic638& record, SimBasicData& basic) {
  Read616(record.Base, basic);
  basic.MoneyName = FixedText(record.MoneyName, sizeof record.MoneyName);
  basic.ExchangeRate = record.ExchangeRate;
  basic.Orderable = record.Orderable;
}

// The attributes of the XML block in their order, written from and read into one field each
// by its type (the market kind as a number from -128 to 255).
struct BasicAttribute {
  const char* name;
  // The alternative held by the variant is the field's type, and it alone decides how the
  // attribute is converted. A field of a new type needs a branch in both visitors, as their last
  // branch takes whatever is left.
  std::variant<int SimBasicData::*, double SimBasicData::*, int64_t SimBasicData::*, CString SimBasicData::*,
               char SimBasicData::*>
      field;
};
// Writer and reader both walk this table, which keeps them in step. Order matters only for the
// written text, since reading goes by name. An attribute added here becomes required: a block
// written without it is refused.
const BasicAttribute kBasicAttributes[] = {
    {"DataKind", &SimBasicData::DataKind},         {"Period", &SimBasicData::Period},
    {"PeriodKind", &SimBasicData::PeriodKind},     {"DayCount", &SimBasicData::DayCount},
    {"MonthCount", &SimBasicData::MonthCount},     {"YearCount", &SimBasicData::YearCount},
    {"TotalBars", &SimBasicData::TotalBars},       {"ChangePeriod", &SimBasicData::ChangePeriod},
    {"FirstTime", &SimBasicData::FirstTime},       {"LastTime", &SimBasicData::LastTime},
    {"FirstClose", &SimBasicData::FirstClose},     {"LastClose", &SimBasicData::LastClose},
    {"ModifiedStock", &SimBasicData::ModifiedStock}, {"ItemName", &SimBasicData::ItemName},
    {"SystemName", &SimBasicData::SystemName},     {"Cycle", &SimBasicData::Cycle},
    {"PriceUnit", &SimBasicData::PriceUnit},       {"BasePrice", &SimBasicData::BasePrice},
    {"UseSecond", &SimBasicData::UseSecond},       {"MoneyName", &SimBasicData::MoneyName},
    {"ExchangeRate", &SimBasicData::ExchangeRate}, {"Orderable", &SimBasicData::Orderable},
    {"MarketKind", &SimBasicData::MarketKind},     {"PriceScale", &SimBasicData::PriceScale},
    {"Bases", &SimBasicData::Bases},               {"BasesLength", &SimBasicData::BasesLength},
};

}  // namespace

// Gives an empty text when the document cannot be created or a DOM call fails; WriteBasicDataXml
// takes that as its failure sign.
CString CSimOptFileMan::BuildBasicDataXml(const SimBasicData& basic) {
  IXMLDOMDocument2Ptr document = NewDocument();
  if (document == nullptr) return CString();
  try {
    document->appendChild(document->createProcessingInstruction("xml", "version='1.0'"));
    document->appendChild(document->createProcessingInstruction("encoding", "UTF-8"));
    IXMLDOMElementPtr root = document->createElement("BasicData");
    document->appendChild(root);
    for (const BasicAttribute& attribute : kBasicAttributes) {
      std::visit(
          [&](auto field) {
            using Field = std::decay_t<decltype(basic.*field)>;
            // The branches are chosen at compile time because each field type needs its own
            // variant constructor. The cast to long long selects the 64-bit one whatever type
            // int64_t stands for.
            if constexpr (std::is_same_v<Field, CString>)
              root->setAttribute(attribute.name, _variant_t((basic.*field).GetString()));
            else if constexpr (std::is_same_v<Field, int64_t>)
              root->setAttribute(attribute.name, _variant_t(static_cast<long long>(basic.*field)));
            else
              root->setAttribute(attribute.name, _variant_t(basic.*field));
          },
          attribute.field);
    }
    // Written even without any bands, because the reader refuses a block that lacks this element.
    IXMLDOMElementPtr scales = document->createElement("PriceScales");
    root->appendChild(scales);
    for (const PriceScaleBand& band : basic.PriceScales) {
      IXMLDOMElementPtr step = document->createElement("PriceScale");
      scales->appendChild(step);
      step->setAttribute("Scale", _variant_t(band.TickSize));
      step->setAttribute("Below", _variant_t(band.UpperBound));
    }
    return CString(static_cast<const char*>(document->Getxml()));
  } catch (const _com_error&) {
    return CString();
  }
}

// Returns 0 before anything reaches the archive when the XML could not be built. Flush moves the
// buffered text into the file, so the file's own position then stands behind the block.
int CSimOptFileMan::WriteBasicDataXml(CArchive& ar, const SimBasicData& basic) {
  const CString text = BuildBasicDataXml(basic);
  if (text.IsEmpty()) return 0;
  ar << text;
  ar.Flush();
  return 1;
}

int CSimOptFileMan::ReadBasicDataXml(CArchive& ar, SimBasicData& basic) {
  CString text;
  ar >> text;
  IXMLDOMDocument2Ptr document = NewDocument();
  if (document == nullptr) Malformed();
  // Everything is gathered in a local record and moved to the caller's at the end, so a block that
  // fails halfway leaves basic as it was.
  SimBasicData read;
  try {
    // loadXML reports ill-formed text by its result, not by an exception.
    if (document->loadXML(_bstr_t(text.GetString())) != VARIANT_TRUE) Malformed();
    IXMLDOMElementPtr root = document->selectSingleNode("BasicData");
    if (root == nullptr) Malformed();
    for (const BasicAttribute& attribute : kBasicAttributes) {
      std::visit(
          [&](auto field) {
            using Field = std::decay_t<decltype(read.*field)>;
            // The last branch serves the one char field. Its range covers signed and unsigned
            // spellings of a byte: where char is signed, 200 and -56 both give -56.
            if constexpr (std::is_same_v<Field, int>)
              read.*field = Int32Attribute(root, attribute.name);
            else if constexpr (std::is_same_v<Field, double>)
              read.*field = RealAttribute(root, attribute.name);
            else if constexpr (std::is_same_v<Field, int64_t>)
              read.*field = IntegerAttribute(root, attribute.name, INT64_MIN, INT64_MAX);
            else if constexpr (std::is_same_v<Field, CString>)
              read.*field = Attribute(root, attribute.name);
            else
              read.*field = static_cast<char>(IntegerAttribute(root, attribute.name, -128, 255));
          },
          attribute.field);
    }
    IXMLDOMNodePtr scales = root->selectSingleNode("PriceScales");
    if (scales == nullptr) Malformed();
    IXMLDOMNodeListPtr steps = scales->GetchildNodes();
    const LONG count = steps ? steps->Getlength() : 0;
    for (LONG i = 0; i < count; ++i) {
      IXMLDOMElementPtr step = steps->Getitem(i);
      // Assigning a node to an element pointer asks it for that interface; a comment or text node
      // has none, gives null and is skipped.
      if (step == nullptr) continue;
      PriceScaleBand band;
      band.TickSize = RealAttribute(step, "Scale");
      band.UpperBound = RealAttribute(step, "Below");
      read.PriceScales.push_back(band);
    }
  } catch (const _com_error&) {
    Malformed();
  }
  // When loading, Flush moves the file position back over bytes the archive has buffered but not
  // consumed, so direct reads of the file go on right after this block.
  ar.Flush();
  basic = std::move(read);
  return 1;
}

void CSimOptFileMan::ReadBasicData(CFile*, CArchive& ar, int nMajor, int nMinor, SimBasicData& basic) {
  if (nMinor == 0) {
    Read595(ar, basic);
    basic.BasePrice = 1.0;
    basic.ExchangeRate = 1.0;
    basic.Orderable = 1;
    basic.PriceUnit = 0;
    basic.UseSecond = 0;
  } else if (nMinor == 1) {
    Read595(ar, basic);
    int32_t priceUnit;
    double basePrice;
    // These ten bytes are read only to move past them; the block of minor 1 is 595 + 4 + 8 + 10 =
    // 617 bytes long.
    char skipped[10];
    ar.EnsureRead(&priceUnit, sizeof priceUnit);
    ar.EnsureRead(&basePrice, sizeof basePrice);
    ar.EnsureRead(skipped, sizeof skipped);
    basic.PriceUnit = priceUnit;
    basic.BasePrice = basePrice;
    basic.ExchangeRate = 1.0;
    basic.Orderable = 1;
    basic.UseSecond = 0;
  } else if (nMajor > 2 || nMinor > 7) {
    ReadBasicDataXml(ar, basic);
  } else if (nMinor >= 2 && nMinor <= 4) {
    StoredBasic616 record;
    ar.EnsureRead(&record, sizeof record);
    Read616(record, basic);
    basic.ExchangeRate = 1.0;
    basic.Orderable = 1;
  } else if (nMinor == 5 || nMinor == 6) {
    StoredBasic638 record;
    ar.EnsureRead(&record, sizeof record);
    Read638(record, basic);
  } else if (nMinor == 7) {
    StoredBasic655 record;
    ar.EnsureRead(&record, sizeof record);
    Read638(record.Base, basic);
    // Must follow Read638, which ends in ReadHead with the older time form and so converts these
    // 64-bit times as if they were reals. This second pass overwrites them with the stored values.
    ReadHead(record.Base.Base.Head, false, basic);
    basic.MarketKind = record.MarketKind;
    basic.PriceScale = record.PriceScale;
    basic.Bases = record.Bases;
    basic.BasesLength = record.BasesLength;
  } else {
    Malformed();  // a negative minor version
  }
  // Runs last because it needs the final PriceUnit. A money name read from the 638-byte record of
  // minor 5 or 6 is replaced here, while that of version 2.7 is kept.
  if (nMajor < 2 || nMinor < 7)
    basic.MoneyName = legacykit::ExtractSubString(kMoneyNamesText, basic.PriceUnit < 1 ? 1 : 0);
}
