// User-screen files: loading and saving a form of 300 objects, one of them a grid of 40
// columns and 60 rows (2,400 cells), the others the objects of the all-kinds fixture over and
// over. Kinds without a class are left out of the form, so the figures are over the kinds
// built. Beside the whole load and save, the steps they are made of are timed alone:
// deciphering and enciphering the file's bytes, parsing the text into a document and writing
// a document back to text, and reading every attribute by name with its conversion; what is
// left of a load is the objects, what is left of a save is building the document.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "basekit/cipher.h"
#include "formparts/formparts.h"

namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 300;
constexpr int kGridColumns = 40;
constexpr int kGridRows = 60;

// A form that owns the objects it loads.
class CBenchForm : public formparts::CBaseForm {
 public:
  void AddBaseObject(formparts::CBaseObject* pObject) override { objects.emplace_back(pObject); }
  formparts::CBaseObject* GetBaseObject(int nIndex) override {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < objects.size() ? objects[static_cast<size_t>(nIndex)].get()
                                                                       : nullptr;
  }
  formparts::CBaseObject* GetDrawBaseObject(int nIndex) override { return GetBaseObject(nIndex); }
  std::vector<std::unique_ptr<formparts::CBaseObject>> objects;
};

bool HasClass(const std::string& type) {
  std::unique_ptr<formparts::CBaseObject> object(CBenchForm().GetNewBaseObject(type.c_str()));
  return object != nullptr;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-8 in the system code page, as the file holds its text.
std::string ToCodePage(const std::string& utf8) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(n), u'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  const CString text(wide.c_str(), n);
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// The grid: one header row, 59 data rows, 40 data columns, every cell written out.
std::string GridControl() {
  std::string cells;
  for (int row = 0; row < kGridRows; ++row)
    for (int col = 0; col < kGridColumns; ++col)
      cells += std::string("<Cell clrFace=\"16777215\" clrText=\"0\" FixCLRText=\"0\" Titile=\"") +
               (row == 0 ? "H" + std::to_string(col) : std::string()) +
               "\" UseMyFont=\"0\" useSort=\"0\" updnDID=\"0\" rcvUPDNDID=\"0\" rcvUPDNIndex=\"-1\" DSP_SIGN=\"1\" "
               "reqDID=\"0\" rcvDID=\"" +
               std::to_string(row == 0 ? 0 : col + 1) + "\" reqIndex=\"-1\" rcvIndex=\"" +
               std::to_string(row == 0 ? -1 : col) +
               "\" alignH=\"2\" dspKind=\"32\" DSP_Unit=\"0\" DSP_UnitEX=\"0\" UNumCLR=\"1\" clrPlus=\"255\" "
               "clrMinus=\"16711680\" clrZero=\"0\" ZeroDSP=\"0\" BkgDSPKind=\"0\" CellType=\"1\" bSaveRcvData=\"0\" "
               "DisplayData=\"\" TransData=\"\" ExcelSign=\"0\"/>";
  std::string widths;
  for (int col = 0; col < kGridColumns; ++col) widths += "<HDItem HDWidht=\"60\"/>";
  return "<CTRL Type=\"Grid\"><Rect left=\"0\" top=\"0\" right=\"2400\" bottom=\"1200\" PositionMode=\"1\" "
         "AutoSizing=\"0\"/><Property THCnt=\"1\" SHCnt=\"0\" ColCnt=\"" +
         std::to_string(kGridColumns) + "\" LockCol=\"0\" SizeCol=\"0\" RowCnt=\"" + std::to_string(kGridRows - 1) +
         "\" MaxRowCnt=\"-1\" HHeight=\"18\" Height=\"17\" clrLine=\"12087726\" clrUpdate=\"12451839\" "
         "selMode=\"0\" selCnt=\"1\" clrSel=\"11663581\" useExcel=\"1\" fixSize=\"0\" updateType=\"1\" "
         "UpdateData=\"0\" UpdateCol=\"0\" TRID=\"20010\" drawObj=\"0\" SCHEIGHT=\"17\" GREQDID=\"0\" "
         "GREQDIdx=\"-1\" GRCVDID=\"1\" GRCVDIdx=\"0\" GridName=\"grdBig\" GridID=\"9000\" UseClrAuto=\"0\" "
         "UpdateCodeMode=\"1\" UpdateTR=\"0\" EditCell=\"0\" EKey=\"\" AlwaysSCBar=\"0\" SCPos=\"0\" "
         "VirtualLine=\"1\" DrawHori=\"0\" VirtualFill=\"1\"/><CellInfo>" +
         cells + "</CellInfo><HD>" + widths + "</HD></CTRL>";
}

// The form text: the big grid when the grid has its class, then the fixture's other objects
// of the kinds built, over and over, to kObjects in all.
std::string BigFormText(int* objects) {
  const std::string fixture = ToCodePage(ReadFile(fs::path(FORMPARTS_FIXTURE_DIR) / "allkinds.xml"));
  std::vector<std::string> controls;
  for (size_t at = fixture.find("<CTRL Type=\""); at != std::string::npos; at = fixture.find("<CTRL Type=\"", at)) {
    const size_t typeStart = at + 12;
    const std::string type = fixture.substr(typeStart, fixture.find('"', typeStart) - typeStart);
    const size_t end = fixture.find("</CTRL>", at) + 7;
    if (type != "Grid" && HasClass(type)) controls.push_back(fixture.substr(at, end - at));
    at = end;
  }
  std::string all;
  int count = 0;
  if (HasClass("Grid")) {
    all += GridControl();
    ++count;
  }
  for (size_t i = 0; count < kObjects && !controls.empty(); ++i, ++count) all += controls[i % controls.size()];
  *objects = count;
  const size_t open = fixture.find("<Controls>") + 10;
  const size_t close = fixture.find("</Controls>");
  return fixture.substr(0, open) + all + fixture.substr(close);
}

std::string Ciphered(std::string bytes, int mode) {
  CZMCLibrary().Encryption(bytes.data(), static_cast<int>(bytes.size()), mode);
  return bytes;
}

// The big form's text and its file, made once.
struct BigForm {
  BigForm() {
    ::CoInitialize(nullptr);
    text = BigFormText(&objects);
    path = (fs::temp_directory_path() / "formparts_bench.qsf").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Ciphered(text, 1);
  }
  std::string text;
  std::string path;
  int objects = 0;
};

const BigForm& Big() {
  static const BigForm big;
  return big;
}

void Label(benchmark::State& state) {
  state.SetLabel(std::to_string(Big().objects) + " objects" + (HasClass("Grid") ? ", grid 40 x 60" : ", no grid"));
  state.counters["bytes"] = static_cast<double>(Big().text.size());
}

void BM_LoadForm(benchmark::State& state) {
  Big();  // made before the clock runs
  for (auto _ : state) {
    CBenchForm form;
    form.LoadForm(Big().path.c_str());
    if (static_cast<int>(form.objects.size()) != Big().objects) state.SkipWithError("the form lost objects");
    benchmark::DoNotOptimize(form.objects.data());
  }
  Label(state);
}
BENCHMARK(BM_LoadForm)->Unit(benchmark::kMillisecond);

void BM_SaveForm(benchmark::State& state) {
  CBenchForm form;
  form.LoadForm(Big().path.c_str());
  const std::string saved = (fs::temp_directory_path() / "formparts_bench_saved.qsf").string();
  for (auto _ : state) form.SaveForm(saved.c_str());
  Label(state);
}
BENCHMARK(BM_SaveForm)->Unit(benchmark::kMillisecond);

// The steps alone: the cipher both ways and the parse of the text.
void BM_Decipher(benchmark::State& state) {
  const std::string file = ReadFile(Big().path);
  for (auto _ : state) benchmark::DoNotOptimize(Ciphered(file, 0));
  Label(state);
}
BENCHMARK(BM_Decipher)->Unit(benchmark::kMillisecond);

void BM_Encipher(benchmark::State& state) {
  Big();
  for (auto _ : state) benchmark::DoNotOptimize(Ciphered(Big().text, 1));
  Label(state);
}
BENCHMARK(BM_Encipher)->Unit(benchmark::kMillisecond);

void BM_ParseText(benchmark::State& state) {
  const _bstr_t text(Big().text.c_str());
  for (auto _ : state) {
    IXMLDOMDocument2Ptr document;
    document.CreateInstance(CLSID_DOMDocument);
    document->Putasync(VARIANT_FALSE);
    if (document->loadXML(text) != VARIANT_TRUE) state.SkipWithError("the text does not parse");
  }
  Label(state);
}
BENCHMARK(BM_ParseText)->Unit(benchmark::kMillisecond);

// The DOM's share of a save: the parsed document written back to text.
void BM_SerializeText(benchmark::State& state) {
  const BigForm& big = Big();  // COM first
  IXMLDOMDocument2Ptr document;
  document.CreateInstance(CLSID_DOMDocument);
  document->Putasync(VARIANT_FALSE);
  document->loadXML(_bstr_t(big.text.c_str()));
  for (auto _ : state) benchmark::DoNotOptimize(document->Getxml().length());
  Label(state);
}
BENCHMARK(BM_SerializeText)->Unit(benchmark::kMillisecond);

// The conversions' share of a load: every attribute of every control, read by name and
// converted as the readers do (a number where it is one, else a text).
void BM_ReadAttributes(benchmark::State& state) {
  const BigForm& big = Big();  // COM first
  IXMLDOMDocument2Ptr document;
  document.CreateInstance(CLSID_DOMDocument);
  document->Putasync(VARIANT_FALSE);
  document->loadXML(_bstr_t(big.text.c_str()));
  enum Kind { kText, kSigned, kUnsigned };
  struct Attribute {
    IXMLDOMElementPtr element;
    CString name;
    Kind kind;
  };
  std::vector<Attribute> attributes;
  std::function<void(IXMLDOMNodePtr)> collect = [&](IXMLDOMNodePtr parent) {
    for (IXMLDOMNodePtr child = parent->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
      if (child->GetnodeType() != NODE_ELEMENT) continue;
      const IXMLDOMElementPtr element(child);
      IXMLDOMNamedNodeMapPtr map = element->Getattributes();
      for (LONG a = 0; a < map->Getlength(); ++a) {
        IXMLDOMNodePtr node = map->Getitem(a);
        const CString value(static_cast<const char*>(_bstr_t(node->GetnodeValue())));
        const bool number = !value.IsEmpty() && value.SpanIncluding("-0123456789") == value;
        Kind kind = !number ? kText : value[0] == '-' ? kSigned : kUnsigned;
        const CString name(static_cast<const char*>(node->GetnodeName()));
        try {  // a 64-bit number is read as a text here
          if (kind == kSigned) formparts::ReadLong(element, name, 0);
          if (kind == kUnsigned) formparts::ReadULong(element, name, 0);
        } catch (const _com_error&) {
          kind = kText;
        }
        attributes.push_back({element, name, kind});
      }
      collect(child);
    }
  };
  collect(formparts::FindChildElement(formparts::FindChildElement(document, "Form"), "Controls"));
  for (auto _ : state)
    for (const Attribute& a : attributes)
      if (a.kind == kSigned)
        benchmark::DoNotOptimize(formparts::ReadLong(a.element, a.name, 0));
      else if (a.kind == kUnsigned)
        benchmark::DoNotOptimize(formparts::ReadULong(a.element, a.name, 0));
      else
        benchmark::DoNotOptimize(formparts::ReadText(a.element, a.name, "").GetLength());
  Label(state);
  state.counters["attributes"] = static_cast<double>(attributes.size());
}
BENCHMARK(BM_ReadAttributes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
