// The edit: its settings and their element of the form file, the 64-bit range, its look in
// the designer, copying and cloning.
#include <functional>

#include "textobjectstest.h"

namespace edit_test {

using formparts::CBaseEdit;
using textobjectstest::Canvas;

// A helper call puts a new document in document_, so the member holds the document of the latest
// call. A test that needs an element from an earlier call must finish with it, or keep its own
// pointer, before it calls a helper again.
class EditTest : public formtest::FormTest {
 protected:
  IXMLDOMElementPtr Element(const std::string& text) {
    document_ = NewDocument();
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so fit only
    // in functions that return void. The text is printed on failure, since the cases pass in
    // different XML.
    EXPECT_EQ(document_->loadXML(_bstr_t(text.c_str())), VARIANT_TRUE) << text;
    return document_->GetdocumentElement();
  }
  // The edit's Property element as written.
  IXMLDOMElementPtr SavedProperty(CBaseEdit& edit) {
    document_ = NewDocument();
    IXMLDOMElementPtr control = document_->createElement("CTRL");
    // CTRL becomes the root before the edit is saved into it, so the element handed back has a
    // parent that LoadObject can later be given.
    document_->appendChild(control);
    edit.SaveObject(control, document_);
    return formparts::FindChildElement(control, "Property");
  }
  static CString Attribute(IXMLDOMElementPtr element, const char* name) {
    return CString(static_cast<const char*>(_bstr_t(element->getAttribute(name))));
  }
  IXMLDOMDocument2Ptr document_;
};

// Compares through the getters, and with EXPECT, so one run lists each setting that differs. The
// name is not among them; the cloning test checks it separately.
void ExpectSameSettings(CBaseEdit& a, CBaseEdit& b) {
  EXPECT_EQ(a.GetLimitLength(), b.GetLimitLength());
  EXPECT_EQ(a.GetDSPKind(), b.GetDSPKind());
  EXPECT_EQ(a.IsReadOnly(), b.IsReadOnly());
  EXPECT_EQ(a.IsUseComma(), b.IsUseComma());
  EXPECT_EQ(a.GetRangeMin(), b.GetRangeMin());
  EXPECT_EQ(a.GetRangeMax(), b.GetRangeMax());
  EXPECT_EQ(a.GetDataFill(), b.GetDataFill());
  EXPECT_EQ(a.GetMaskStr(), b.GetMaskStr());
  EXPECT_EQ(a.IsUseMasK(), b.IsUseMasK());
  EXPECT_EQ(a.IsUseMultiLine(), b.IsUseMultiLine());
  EXPECT_EQ(a.IsUseVScroll(), b.IsUseVScroll());
  EXPECT_EQ(a.IsUseHScroll(), b.IsUseHScroll());
  EXPECT_EQ(a.GetFaceColor(), b.GetFaceColor());
  EXPECT_EQ(a.GetBorderStyle(), b.GetBorderStyle());
}

TEST_F(EditTest, ANewEditAndAPropertyWithoutAttributes) {
  CBaseEdit fresh;
  EXPECT_EQ(fresh.GetFaceColor(), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(fresh.GetBorderStyle(), 1);
  EXPECT_EQ(fresh.GetLimitLength(), 255);
  long long low = 0, high = 0;
  fresh.GetRange(low, high);
  // Each end of the new range stops one short of what 64 bits can hold: the lowest long long is
  // -9223372036854775808 and the highest is 9223372036854775807.
  EXPECT_EQ(low, -9223372036854775807LL);
  EXPECT_EQ(high, 9223372036854775806LL);

  CBaseEdit read;
  read.LoadObject(Element("<CTRL><BaseProperty CTRLID=\"1\"/><PROPERTY/></CTRL>"));
  EXPECT_EQ(read.GetLimitLength(), 255);
  // Reading does not keep the range of a new edit. With RangeMin and RangeMax absent, the reader
  // puts in the 32-bit limits, so an edit built in code and one loaded from a bare element differ
  // here.
  EXPECT_EQ(read.GetRangeMin(), -2147483648LL);
  EXPECT_EQ(read.GetRangeMax(), 2147483647LL);
  EXPECT_EQ(read.GetDSPKind(), 0);
  EXPECT_EQ(read.GetDataFill(), 0);
  EXPECT_EQ(read.GetMaskStr(), "");
  for (BOOL flag : {read.IsReadOnly(), read.IsUseComma(), read.IsUseMasK(), read.IsUseMultiLine(), read.IsUseVScroll(),
                    read.IsUseHScroll()})
    EXPECT_FALSE(flag);
}

TEST_F(EditTest, TheWidestRangeIsWrittenAndReadBack) {
  CBaseEdit cleared;
  IXMLDOMElementPtr p = SavedProperty(cleared);
  ASSERT_NE(p, nullptr);
  // These are the limits of a new edit, taken through text. They need the full 64 bits: a detour
  // through a 32-bit number or a double would change the digits.
  EXPECT_EQ(Attribute(p, "RangeMin"), "-9223372036854775807");
  EXPECT_EQ(Attribute(p, "RangeMax"), "9223372036854775806");
  // Written in the file's order, which puts UseMask before MaskStr.
  IXMLDOMNamedNodeMapPtr attributes = p->Getattributes();
  CString names;
  // A space follows each name, the last one too, which is why the expected string ends in a space.
  // Comparing one joined string checks the set of attributes and their order together.
  for (long i = 0; i < attributes->Getlength(); ++i)
    names += CString(static_cast<const char*>(attributes->Getitem(i)->GetnodeName())) + " ";
  EXPECT_EQ(names,
            "LimitLength DSPKind ReadOnly UseComma RangeMin RangeMax DataFill UseMask MaskStr MultiLine VScroll "
            "HScroll ");

  // The element read back as LoadForm reads it.
  CBaseEdit read;
  // LoadObject expects the control element and looks for Property beneath it, so it gets the
  // parent and not p itself.
  read.LoadObject(p->GetparentNode());
  EXPECT_EQ(read.GetRangeMin(), -9223372036854775807LL);
  EXPECT_EQ(read.GetRangeMax(), 9223372036854775806LL);
}

TEST_F(EditTest, AValueThatDoesNotConvertEndsTheReading) {
  // The first value is one more than the largest 64-bit number, 9223372036854775807. The second
  // has no digits, and the third is a valid number far beyond an integer's range. For LimitLength
  // only the attribute's name is looked for, not the wording of the reason.
  const struct {
    const char* property;
    const char* why;
  } cases[] = {
      {"RangeMin=\"9223372036854775808\"", "RangeMin \"9223372036854775808\" is not a 64-bit number"},
      {"RangeMax=\"ten\"", "RangeMax \"ten\" is not a 64-bit number"},
      {"LimitLength=\"1.5e99\"", "LimitLength"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    CBaseEdit edit;
    try {
      edit.LoadObject(Element(std::string("<CTRL><Property ") + c.property + "/></CTRL>"));
      // Reached only when LoadObject returns normally, so a value that is silently accepted or
      // replaced by a default fails the case.
      ADD_FAILURE() << "no error";
    } catch (const _com_error& e) {
      const CString description = static_cast<const char*>(e.Description());
      // Find gives -1 when the text is absent. The place and the reason are looked for separately,
      // so the words between them may change.
      EXPECT_NE(description.Find("CTRL/Property"), -1) << description.GetString();
      EXPECT_NE(description.Find(c.why), -1) << description.GetString();
    }
  }
}

TEST_F(EditTest, SavedAndLoadedThroughTheFormFile) {
  // The same steps fill the edit that goes through the file and the one it is compared with, so a
  // setting added here is tested without a second list of values.
  const std::function<void(CBaseEdit&)> build = [](CBaseEdit& e) {
    e.SetFixBkgnd(TRUE);  // keeps its face colour in a form
    e.SetFaceColor(RGB(250, 240, 230));
    e.SetBorderStyle(2);
    e.SetLimitLength(12);
    e.SetDSPKind(3);
    e.SetReadOnly(TRUE);
    e.SetUseComma(TRUE);
    // Both ends lie outside 32 bits (-5000000000 is below -2147483648), so a narrowing step in
    // saving or loading would show.
    e.SetRange(-5000000000LL, 7000000000LL);
    e.SetDataFill(-1);
    e.SetUseMask(TRUE);
    // The last character is not ASCII, so the mask also tests the conversion of text on its way to
    // the file and back.
    e.SetMaskStr(CString("####-##-## 日"));
    e.SetMultiLine(TRUE);
    e.SetUseVScroll(TRUE);
    e.SetUseHScroll(TRUE);
  };
  // Declared outside the call so that the form is still there when loaded is compared and when its
  // load error is printed.
  std::unique_ptr<textobjectstest::KindForm> form;
  CBaseEdit* loaded = textobjectstest::SavedAndLoaded(build, Path("edit.qsf"), form);
  ASSERT_NE(loaded, nullptr) << form->GetLoadError().GetString();
  CBaseEdit expected;
  build(expected);
  ExpectSameSettings(*loaded, expected);
}

TEST_F(EditTest, CopyAndCloneKeepEverySetting) {
  CBaseEdit source;
  source.SetName("qty");
  source.SetRange(1, 99);
  source.SetMaskStr("99");
  source.SetUseMask(TRUE);
  source.SetReadOnly(TRUE);
  source.SetDataFill(2);
  source.SetUseHScroll(TRUE);
  // Clone returns a new object through the base class and the caller has to delete it, which the
  // unique_ptr does even if an ASSERT leaves the test early.
  std::unique_ptr<formparts::CBaseObject> clone(source.Clone());
  // The cast gives null if Clone made an object of another class, for instance when a derived
  // class does not override it.
  auto* copy = dynamic_cast<CBaseEdit*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ExpectSameSettings(*copy, source);
  EXPECT_EQ(copy->GetName(), "qty");
}

TEST(EditLookTest, AFieldInItsBorder) {
  const COLORREF face = RGB(200, 220, 240);
  const COLORREF button = ::GetSysColor(COLOR_BTNFACE);
  const struct {
    const char* name;
    BOOL readOnly;
    int border;
    // The colours expected in the middle of the field, at its outermost corner pixel and one pixel
    // further in. A two-pixel edge, as in the sunken and embossed cases, has two different corner
    // colours; the one-pixel frame of border 3 already shows the field at the inner one.
    COLORREF inside, corner, innerCorner;
  } cases[] = {
      {"border 0: the field only", FALSE, 0, face, face, face},
      {"read-only: button face", TRUE, 0, button, button, button},
      {"sunken", FALSE, 1, face, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DDKSHADOW)},
      {"embossed", FALSE, 2, face, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DLIGHT)},
      {"frame in window text", TRUE, 3, button, ::GetSysColor(COLOR_WINDOWTEXT), button},
      {"unknown border", FALSE, 4, face, face, face},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseEdit edit;
    // The face colour is set in the read-only cases as well, so they show that the button face
    // wins over it.
    edit.SetFaceColor(face);
    edit.SetReadOnly(c.readOnly);
    edit.SetBorderStyle(c.border);
    Canvas canvas(40, 20);
    // The right and bottom of a rectangle are exclusive, so the edit may paint columns 2 to 37 and
    // rows 2 to 17. Pixels (1, 1) and (38, 18) are the nearest ones diagonally outside and must
    // keep the paper colour.
    edit.DrawObject(&canvas.dc, CRect(2, 2, 38, 18));
    EXPECT_EQ(canvas.At(20, 10), c.inside);
    EXPECT_EQ(canvas.At(2, 2), c.corner);
    EXPECT_EQ(canvas.At(3, 3), c.innerCorner);
    EXPECT_EQ(canvas.At(1, 1), Canvas::kPaper);
    EXPECT_EQ(canvas.At(38, 18), Canvas::kPaper);
  }
}

}  // namespace edit_test
