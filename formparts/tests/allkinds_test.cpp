// The form with one object of every kind (fixtures/allkinds.xml, every setting away from its
// default): each object's fields against the fixture's text, one table per class; the saved
// file against the fixture's bytes; copies and clones of each object; and a picture of the
// form in the design view.
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "formparts/formparts.h"
#include "kindform.h"
#include "platform/testing/capture.h"
#include "screenobjecttest.h"

namespace allkinds_test {

using formparts::CBaseObject;
using formtest::CKindForm;
using formtest::FixturePath;
using formtest::ReadBytes;
using formtest::ToCodePage;

// The value of one field as the file writes it. The int is the position of the attribute's
// element among its siblings of the same name (a page of a tab, a cell of a grid).
using Getter = std::function<CString(CBaseObject&, int)>;
// "Child.Attribute", or "Child/Grandchild.Attribute" for the items of a list element.
using FieldTable = std::map<std::string, Getter>;

// Flags, bytes and LONG values widen to long long without loss, so one format gives the plain
// decimal text that the file holds.
CString Num(long long value) {
  CString text;
  text.Format("%lld", value);
  return text;
}
// For colours and style bits. A value with the top bit set has to print as written: 0xFF000000
// gives 4278190080 here, but would turn negative through a signed 32-bit type.
CString UNum(unsigned long value) {
  CString text;
  text.Format("%lu", value);
  return text;
}

// The cast to a reference throws std::bad_cast for an object of another class, so a table used on
// the wrong kind fails the test instead of reading a foreign object.
template <class T>
T& As(CBaseObject& object) {
  return dynamic_cast<T&>(object);
}

// Rect and BaseProperty, as the screen-object base reads them.
const FieldTable& BaseFields() {
  // A key has to match the file's names letter for letter, spellings such as Eable included;
  // otherwise the attribute is left without a check, which ExpectFields reports. The index is
  // ignored because these elements belong to the object as a whole. The map is built on first use
  // and then shared.
  static const FieldTable fields = {
      {"Rect.left", [](CBaseObject& o, int) { return Num(o.GetRect().left); }},
      {"Rect.top", [](CBaseObject& o, int) { return Num(o.GetRect().top); }},
      {"Rect.right", [](CBaseObject& o, int) { return Num(o.GetRect().right); }},
      {"Rect.bottom", [](CBaseObject& o, int) { return Num(o.GetRect().bottom); }},
      {"Rect.PositionMode", [](CBaseObject& o, int) { return Num(o.GetPositionMode()); }},
      {"Rect.AutoSizing", [](CBaseObject& o, int) { return Num(o.GetAutoSizing()); }},
      {"BaseProperty.Name", [](CBaseObject& o, int) { return o.GetName(); }},
      {"BaseProperty.Title", [](CBaseObject& o, int) { return o.GetTitle(); }},
      {"BaseProperty.CTRLID", [](CBaseObject& o, int) { return Num(o.GetCtrlID()); }},
      {"BaseProperty.Visible", [](CBaseObject& o, int) { return Num(o.IsVisible()); }},
      {"BaseProperty.Eable", [](CBaseObject& o, int) { return Num(o.IsEnable()); }},
      {"BaseProperty.clrFace", [](CBaseObject& o, int) { return UNum(o.GetFaceColor()); }},
      {"BaseProperty.clrText", [](CBaseObject& o, int) { return UNum(o.GetTextColor()); }},
      {"BaseProperty.TipStr", [](CBaseObject& o, int) { return o.GetCtrlTip(); }},
      {"BaseProperty.HAlign", [](CBaseObject& o, int) { return Num(o.GetHAlign()); }},
      {"BaseProperty.BorderStyle", [](CBaseObject& o, int) { return Num(o.GetBorderStyle()); }},
      {"BaseProperty.TabStop", [](CBaseObject& o, int) { return Num(o.IsTabStop()); }},
      {"BaseProperty.FixBkgnd", [](CBaseObject& o, int) { return Num(o.IsFixBkgnd()); }},
      {"BaseProperty.EKey", [](CBaseObject& o, int) { return o.GetEventKey(); }},
      {"BaseProperty.UseSerialize", [](CBaseObject& o, int) { return Num(o.IsSerialize()); }},
      {"BaseProperty.UseBoldFont", [](CBaseObject& o, int) { return Num(o.IsUseBoldFont()); }},
      {"BaseProperty.UseMyFont", [](CBaseObject& o, int) { return Num(o.IsUseMyFont()); }},
      {"BaseProperty.F_FaceName", [](CBaseObject& o, int) { return CString(o.GetFont().lfFaceName); }},
      {"BaseProperty.F_Height", [](CBaseObject& o, int) { return Num(o.GetFont().lfHeight); }},
      {"BaseProperty.F_Weight", [](CBaseObject& o, int) { return Num(o.GetFont().lfWeight); }},
      {"BaseProperty.F_Italic", [](CBaseObject& o, int) { return Num(o.GetFont().lfItalic); }},
      {"BaseProperty.F_Quality", [](CBaseObject& o, int) { return Num(o.GetFont().lfQuality); }},
      {"BaseProperty.F_ULine", [](CBaseObject& o, int) { return Num(o.GetFont().lfUnderline); }},
      {"BaseProperty.F_StrikeOut", [](CBaseObject& o, int) { return Num(o.GetFont().lfStrikeOut); }},
      {"BaseProperty.TRID", [](CBaseObject& o, int) { return Num(o.GetTRID()); }},
      {"BaseProperty.REQDID", [](CBaseObject& o, int) { return Num(o.GetREQDID()); }},
      {"BaseProperty.RCVDID", [](CBaseObject& o, int) { return Num(o.GetRCVDID()); }},
      {"BaseProperty.AutoREQ", [](CBaseObject& o, int) { return Num(o.IsAutoREQ()); }},
      {"BaseProperty.REQIndex", [](CBaseObject& o, int) { return Num(o.GetREQDataIndex()); }},
      {"BaseProperty.RCVIndex", [](CBaseObject& o, int) { return Num(o.GetRCVDataIndex()); }},
      {"BaseProperty.SPREQIndex", [](CBaseObject& o, int) { return Num(o.GetSPREQDataIndex()); }},
  };
  return fields;
}

// ---- One table per class: the settings of its own children ----

formparts::_BASE_TAB& Page(CBaseObject& o, int i) { return *As<formparts::CBaseTab>(o).GetBaseTab(i); }
// entry is 0 for clrHLight, 1 for clrLight and 2 for clrDark, so the page must hold at least three
// colours. The index is that of the BaseTab element, which makes the order of the pages in the
// file part of the check.
CString PageColour(CBaseObject& o, int i, int entry) { return UNum(Page(o, i).arColor[entry]); }

// A tab has baseElements off, so its name, ID, event key and border have to be listed here under
// Property, though they are read through the common accessors. FixClr is worked out: it is 1 for a
// page with three or more colours and 0 otherwise, and so also covers the size of the colour
// array.
const FieldTable kTabFields = {
    {"Property.Style", [](CBaseObject& o, int) { return Num(As<formparts::CBaseTab>(o).GetStyle()); }},
    {"Property.ItemDestroy", [](CBaseObject& o, int) { return Num(As<formparts::CBaseTab>(o).IsItemDestroy()); }},
    {"Property.MinLength", [](CBaseObject& o, int) { return Num(As<formparts::CBaseTab>(o).GetItemMinLength()); }},
    {"Property.Border", [](CBaseObject& o, int) { return Num(o.GetBorderStyle()); }},
    {"Property.Count", [](CBaseObject& o, int) { return Num(As<formparts::CBaseTab>(o).GetItemCount()); }},
    {"Property.Name", [](CBaseObject& o, int) { return o.GetName(); }},
    {"Property.ID", [](CBaseObject& o, int) { return Num(o.GetCtrlID()); }},
    {"Property.EKey", [](CBaseObject& o, int) { return o.GetEventKey(); }},
    {"TabEX/BaseTab.Title", [](CBaseObject& o, int i) { return Page(o, i).strTitle; }},
    {"TabEX/BaseTab.Screen", [](CBaseObject& o, int i) { return Page(o, i).strScreen; }},
    {"TabEX/BaseTab.FixClr", [](CBaseObject& o, int i) { return Num(Page(o, i).arColor.GetSize() >= 3); }},
    {"TabEX/BaseTab.clrHLight", [](CBaseObject& o, int i) { return PageColour(o, i, 0); }},
    {"TabEX/BaseTab.clrLight", [](CBaseObject& o, int i) { return PageColour(o, i, 1); }},
    {"TabEX/BaseTab.clrDark", [](CBaseObject& o, int i) { return PageColour(o, i, 2); }},
};

// ScrnName arrives in the common title, so GetTitle is the getter for it. The name and ID are
// listed here because the base's BaseProperty does not count for this kind.
const FieldTable kScreenCtrlFields = {
    {"Property.ScrnName", [](CBaseObject& o, int) { return o.GetTitle(); }},
    {"Property.Name", [](CBaseObject& o, int) { return o.GetName(); }},
    {"Property.ID", [](CBaseObject& o, int) { return Num(o.GetCtrlID()); }},
};

// Wraps a function of the concrete class into a Getter. T is given and F deduced; f is copied into
// the returned lambda, so the temporary it was made from may go. The index is dropped, which suits
// elements that occur once per object, such as Property.
template <class T, class F>
Getter Get(F f) {
  return [f](CBaseObject& o, int) { return f(As<T>(o)); };
}

// Values are compared as text, so a number has to come out in decimal just as the file holds it,
// and a string setting such as Image is passed on without conversion.
const FieldTable kButtonFields = {
    {"Property.Style", Get<formparts::CBaseButton>([](auto& b) { return Num(b.GetBtnStyle()); })},
    {"Property.UseMOver", Get<formparts::CBaseButton>([](auto& b) { return Num(b.IsMOverStyle()); })},
    {"Property.clrFaceMOver", Get<formparts::CBaseButton>([](auto& b) { return UNum(b.GetBtnFaceMOverColor()); })},
    {"Property.clrTextMOver", Get<formparts::CBaseButton>([](auto& b) { return UNum(b.GetBtnTextMOverColor()); })},
    {"Property.UseImage", Get<formparts::CBaseButton>([](auto& b) { return Num(b.IsBtnUseImage()); })},
    {"Property.Image", Get<formparts::CBaseButton>([](auto& b) { return b.GetBtnImageStr(); })},
    {"Property.ClickStyle", Get<formparts::CBaseButton>([](auto& b) { return Num(b.GetBtnClickStyle()); })},
    {"Property.ClickStyleSub", Get<formparts::CBaseButton>([](auto& b) { return b.GetBtnClickSub(); })},
};

const FieldTable kCheckBoxFields = {
    {"Property.DefSelect", Get<formparts::CBaseCheckBox>([](auto& c) { return Num(c.GetDefCheck()); })},
    {"Property.BtnStyle", Get<formparts::CBaseCheckBox>([](auto& c) { return Num(c.GetChkStyle()); })},
    {"Property.TransData", Get<formparts::CBaseCheckBox>([](auto& c) { return c.GetChkTransData(); })},
    {"Property.UnTransData", Get<formparts::CBaseCheckBox>([](auto& c) { return c.GetUnChkTransData(); })},
};

const FieldTable kRadioFields = {
    {"Property.SelGroup", Get<formparts::CBaseRadio>([](auto& r) { return Num(r.GetSelGroup()); })},
    {"Property.DefSelect", Get<formparts::CBaseRadio>([](auto& r) { return Num(r.GetDefSelect()); })},
    {"Property.TransData", Get<formparts::CBaseRadio>([](auto& r) { return r.GetTransData(); })},
};

const FieldTable kGroupBoxFields = {
    {"Property.DSPKind", Get<formparts::CBaseGroupBox>([](auto& g) { return Num(g.GetDSPKind()); })},
    {"Property.FixWidth", Get<formparts::CBaseGroupBox>([](auto& g) { return Num(g.GetFixKind()); })},
};

// Border is a BOOL that the class saves as a number, so it is compared in its numeric form.
const FieldTable kPictureFields = {
    {"Property.FileName", Get<formparts::CBasePicture>([](auto& p) { return p.GetFileName(); })},
    {"Property.Border", Get<formparts::CBasePicture>([](auto& p) { return Num(p.IsUseBorder()); })},
};

const FieldTable kHtmlViewFields = {
    {"Property.URL", Get<formparts::CBaseHtmlView>([](auto& h) { return h.GetHtmlViewRUL(); })},
};

const FieldTable kEditFields = {
    {"Property.LimitLength", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.GetLimitLength()); })},
    {"Property.DSPKind", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.GetDSPKind()); })},
    {"Property.ReadOnly", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.IsReadOnly()); })},
    {"Property.UseComma", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.IsUseComma()); })},
    {"Property.RangeMin", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.GetRangeMin()); })},
    {"Property.RangeMax", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.GetRangeMax()); })},
    {"Property.DataFill", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.GetDataFill()); })},
    {"Property.UseMask", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.IsUseMasK()); })},
    {"Property.MaskStr", Get<formparts::CBaseEdit>([](auto& e) { return e.GetMaskStr(); })},
    {"Property.MultiLine", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.IsUseMultiLine()); })},
    {"Property.VScroll", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.IsUseVScroll()); })},
    {"Property.HScroll", Get<formparts::CBaseEdit>([](auto& e) { return Num(e.IsUseHScroll()); })},
};

// A new name for an attribute in the class's saving code needs the same change here: the keys are
// tied to the file's text and not to the accessors.
const FieldTable kStaticFields = {
    {"Property.Length", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.GetLimitLength()); })},
    {"Property.DSP", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.GetDSPKind()); })},
    {"Property.DateDSP", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.GetDateDSPKind()); })},
    {"Property.DateOPT", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.GetDateOPTKind()); })},
    {"Property.TimeOPT", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.GetTimeOPTKind()); })},
    {"Property.UComma", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.IsUseComma()); })},
    {"Property.USign", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.IsUseSign()); })},
    {"Property.UPSign", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.IsUsePSign()); })},
    {"Property.UDObj", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.IsDrawObject()); })},
    {"Property.UNumCLR", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.IsUseNumColor()); })},
    {"Property.clrPlus", Get<formparts::CBaseStatic>([](auto& s) { return UNum(s.GetPlusColor()); })},
    {"Property.clrMinus", Get<formparts::CBaseStatic>([](auto& s) { return UNum(s.GetMinusColor()); })},
    {"Property.clrZero", Get<formparts::CBaseStatic>([](auto& s) { return UNum(s.GetZeroColor()); })},
    {"Property.ZeroDSP", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.GetZeroDSPKind()); })},
    {"Property.bSaveRcvData", Get<formparts::CBaseStatic>([](auto& s) { return Num(s.IsSaveRcvData()); })},
    {"Property.DisplayData", Get<formparts::CBaseStatic>([](auto& s) { return s.GetDisplayData(); })},
    {"Property.TransData", Get<formparts::CBaseStatic>([](auto& s) { return s.GetTransData(); })},
};

// The combo's own rect is saved in a child named ComboRect, apart from the Rect that BaseFields
// checks. The edges are read one by one from the same CRect, so exchanged edges show as long as
// the fixture gives them different values.
const FieldTable kComboFields = {
    {"Property.Type", Get<formparts::CBaseCombo>([](auto& c) { return UNum(c.GetType()); })},
    {"Property.DataSource1", Get<formparts::CBaseCombo>([](auto& c) { return Num(c.GetDataSource()); })},
    {"Property.Data", Get<formparts::CBaseCombo>([](auto& c) { return c.GetData(); })},
    {"Property.TransData", Get<formparts::CBaseCombo>([](auto& c) { return c.GetTransData(); })},
    {"Property.ServiceCode", Get<formparts::CBaseCombo>([](auto& c) { return Num(c.GetServiceCode()); })},
    {"Property.FileName", Get<formparts::CBaseCombo>([](auto& c) { return c.GetFileName(); })},
    {"Property.DATAEXPRSS", Get<formparts::CBaseCombo>([](auto& c) { return UNum(c.GetDataExpress()); })},
    {"Property.MaxLength", Get<formparts::CBaseCombo>([](auto& c) { return Num(c.GetMaxLength()); })},
    {"Property.SetCurSel", Get<formparts::CBaseCombo>([](auto& c) { return Num(c.GetCurSel()); })},
    {"ComboRect.ComboLeft", Get<formparts::CBaseCombo>([](auto& c) { return Num(c.GetComboRect().left); })},
    {"ComboRect.ComboRight", Get<formparts::CBaseCombo>([](auto& c) { return Num(c.GetComboRect().right); })},
    {"ComboRect.ComboTop", Get<formparts::CBaseCombo>([](auto& c) { return Num(c.GetComboRect().top); })},
    {"ComboRect.ComboBottom", Get<formparts::CBaseCombo>([](auto& c) { return Num(c.GetComboRect().bottom); })},
};

// ShowTrust is a number in spite of its Is accessor, so the exact value is compared and not just
// whether it is set.
const FieldTable kAccountNoFields = {
    {"Property.AccName", Get<formparts::CBaseAccountNo>([](auto& a) { return Num(a.IsAccNameWndMode()); })},
    {"Property.AccStyle", Get<formparts::CBaseAccountNo>([](auto& a) { return UNum(a.GetAccComboStyle()); })},
    {"Property.ShowTrust", Get<formparts::CBaseAccountNo>([](auto& a) { return Num(a.IsShowTrust()); })},
};

const FieldTable kDateTimeFields = {
    {"Property.Type", Get<formparts::CBaseDateTime>([](auto& d) { return Num(d.GetDateType()); })},
    {"Property.DSPKind", Get<formparts::CBaseDateTime>([](auto& d) { return Num(d.GetDSPKind()); })},
};

const FieldTable kExchangeFields = {
    {"Property.NationID", Get<formparts::CBaseExchange>([](auto& e) { return Num(e.GetNationCtrlID()); })},
    {"Property.NationCode", Get<formparts::CBaseExchange>([](auto& e) { return Num(e.GetNationCode()); })},
};

const FieldTable kPassWordFields = {
    {"Property.CommitBtn", Get<formparts::CBasePassWord>([](auto& p) { return Num(p.IsCommitBtnMode()); })},
};

const FieldTable kNationFields = {
    {"Property.ExchangeID", Get<formparts::CBaseNation>([](auto& n) { return Num(n.GetExchangeCtrlID()); })},
};

// The stored show-exchange flag, which the accessor gives only in GTS mode.
CString StoredShowExchange(formparts::CBaseJongCode& j) {
  // IsShowExchangeCombo answers 0 outside GTS mode, whatever is stored. With GtsMode 0 and
  // ShowExchange 1 in the file a direct call would give 0; switching the mode on for the moment
  // gives 1. The mode must be put back, because the same object is checked for GtsMode and its
  // other attributes.
  const BOOL gts = j.IsGtsMode();
  j.SetGtsMode(TRUE);
  const CString shown = Num(j.IsShowExchangeCombo());
  j.SetGtsMode(gts);
  return shown;
}

// GtsMode and ShowExchange may be checked in either order, because StoredShowExchange leaves the
// mode as it found it.
const FieldTable kJongCodeFields = {
    {"Property.ItemName", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.IsItemNameWndMode()); })},
    {"Property.ItemNameLength", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.GetItemNameLength()); })},
    {"Property.TabStyle", Get<formparts::CBaseJongCode>([](auto& j) { return UNum(j.GetJongCategory()); })},
    {"Property.CategoryStyle", Get<formparts::CBaseJongCode>([](auto& j) { return UNum(j.GetCategoryStyle()); })},
    {"Property.HistoryBtnMode", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.IsHistoryBtnMode()); })},
    {"Property.GtsMode", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.IsGtsMode()); })},
    {"Property.ShowExchange", Get<formparts::CBaseJongCode>([](auto& j) { return StoredShowExchange(j); })},
    {"Property.GetCodeSelect", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.GetCodeType()); })},
    {"Property.NationCode", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.GetNation()); })},
    {"Property.ExchangeCode", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.GetExchange()); })},
    {"Property.ItemInfo", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.IsShowItemInfo()); })},
    {"Property.ItemInfoLength", Get<formparts::CBaseJongCode>([](auto& j) { return Num(j.GetItemInfoLength()); })},
};

const FieldTable kOrderPriceFields = {
    {"Property.JongCtrlID", Get<formparts::CBaseOrderPrice>([](auto& p) { return Num(p.GetJongCodeCtrlID()); })},
    {"Property.ControlMode", Get<formparts::CBaseOrderPrice>([](auto& p) { return Num(p.GetControlMode()); })},
    {"Property.ShowBtn", Get<formparts::CBaseOrderPrice>([](auto& p) { return Num(p.IsShowBtn()); })},
    {"Property.FullCode", Get<formparts::CBaseOrderPrice>([](auto& p) { return p.GetFullCode(); })},
};

const FieldTable kOrderCountFields = {
    {"Property.JongCtrlID", Get<formparts::CBaseOrderCount>([](auto& c) { return Num(c.GetJongCodeCtrlID()); })},
    {"Property.UseBtn", Get<formparts::CBaseOrderCount>([](auto& c) { return Num(c.IsUseButton()); })},
    {"Property.BtnWidth", Get<formparts::CBaseOrderCount>([](auto& c) { return Num(c.GetBtnWidth()); })},
};

// The attributes of the rect repeat the child's name, as in HokaComboRect.HokaComboLeft, so the
// keys do too.
const FieldTable kHokaTypeFields = {
    {"Property.JongCtrlID", Get<formparts::CBaseHokaType>([](auto& h) { return Num(h.GetJongCodeCtrlID()); })},
    {"Property.TradeKind", Get<formparts::CBaseHokaType>([](auto& h) { return Num(h.GetTradeKind()); })},
    {"Property.OTMarket", Get<formparts::CBaseHokaType>([](auto& h) { return Num(h.IsOTMarket()); })},
    {"Property.DaeJuMode", Get<formparts::CBaseHokaType>([](auto& h) { return Num(h.IsDaejuOrderMode()); })},
    {"HokaComboRect.HokaComboLeft", Get<formparts::CBaseHokaType>([](auto& h) { return Num(h.GetComboRect().left); })},
    {"HokaComboRect.HokaComboRight",
     Get<formparts::CBaseHokaType>([](auto& h) { return Num(h.GetComboRect().right); })},
    {"HokaComboRect.HokaComboTop", Get<formparts::CBaseHokaType>([](auto& h) { return Num(h.GetComboRect().top); })},
    {"HokaComboRect.HokaComboBottom",
     Get<formparts::CBaseHokaType>([](auto& h) { return Num(h.GetComboRect().bottom); })},
};

// The file lists cells row by row, so the element's index gives the column by remainder and the
// row by division. With 5 columns, cell 12 is column 2, row 2. Any other divisor would misplace
// cells from the second row on. An index past the last cell has no object to refer to.
formparts::CBaseGridCell& CellAt(CBaseObject& o, int i) {
  auto& grid = As<formparts::CBaseGrid>(o);
  const LONG columns = grid.GetFullColCount();
  return *grid.GetCellBase(i % columns, i / columns);
}

// The index is the position of the MergeItem element, so the grid must keep its merges in file
// order.
formparts::_MERGECELL& Merged(CBaseObject& o, int i) { return *As<formparts::CBaseGrid>(o).GetMergeInfo(i); }

// Like Get, but hands on the index, since a grid has many Cell elements. The cell is looked up
// anew on each call, and nothing in the returned Getter refers to a particular grid.
template <class F>
Getter CellGet(F f) {
  return [f](CBaseObject& o, int i) { return f(CellAt(o, i)); };
}

// For the grid's settings that occur once; the index is ignored.
template <class F>
Getter GridGet(F f) {
  return [f](CBaseObject& o, int) { return f(As<formparts::CBaseGrid>(o)); };
}

// The grid saves in Property what other kinds keep in BaseProperty, among them GridName, GridID,
// TRID and EKey, so those are listed here and BaseFields is used just for Rect. CellInfo, HD and
// Merge are lists whose items are numbered separately: the third HDItem is compared with
// GetCellWidth(2), the third MergeItem with GetMergeInfo(2).
const FieldTable kGridFields = {
    {"Property.THCnt", GridGet([](auto& g) { return Num(g.GetTHCount()); })},
    {"Property.SHCnt", GridGet([](auto& g) { return Num(g.GetSHCount()); })},
    {"Property.ColCnt", GridGet([](auto& g) { return Num(g.GetCol()); })},
    {"Property.LockCol", GridGet([](auto& g) { return Num(g.GetLockCol()); })},
    {"Property.SizeCol", GridGet([](auto& g) { return Num(g.GetUseColSize()); })},
    {"Property.RowCnt", GridGet([](auto& g) { return Num(g.GetRow()); })},
    {"Property.MaxRowCnt", GridGet([](auto& g) { return Num(g.GetLimitRow()); })},
    {"Property.HHeight", GridGet([](auto& g) { return Num(g.GetHeaderHeight()); })},
    {"Property.Height", GridGet([](auto& g) { return Num(g.GetDefaultRowHeight()); })},
    {"Property.clrLine", GridGet([](auto& g) { return UNum(g.GetLineColor()); })},
    {"Property.clrUpdate", GridGet([](auto& g) { return UNum(g.GetAutoUpdateColor()); })},
    {"Property.selMode", GridGet([](auto& g) { return Num(g.GetSelectMode()); })},
    {"Property.selCnt", GridGet([](auto& g) { return Num(g.GetSelRowCount()); })},
    {"Property.clrSel", GridGet([](auto& g) { return UNum(g.GetSelectionColor()); })},
    {"Property.useExcel", GridGet([](auto& g) { return Num(g.IsUseExportExcel()); })},
    {"Property.fixSize", GridGet([](auto& g) { return Num(g.IsFixSize()); })},
    {"Property.updateType", GridGet([](auto& g) { return Num(g.GetUpdateType()); })},
    {"Property.UpdateData", GridGet([](auto& g) { return Num(g.GetUpdateData()); })},
    {"Property.UpdateCol", GridGet([](auto& g) { return Num(g.GetUpdateCol()); })},
    {"Property.TRID", GridGet([](auto& g) { return Num(g.GetTRID()); })},
    {"Property.drawObj", GridGet([](auto& g) { return Num(g.IsDrawObject()); })},
    {"Property.SCHEIGHT", GridGet([](auto& g) { return Num(g.GetScrollBarHeight()); })},
    {"Property.GREQDID", GridGet([](auto& g) { return Num(g.GetREQDID()); })},
    {"Property.GREQDIdx", GridGet([](auto& g) { return Num(g.GetREQDataIndex()); })},
    {"Property.GRCVDID", GridGet([](auto& g) { return Num(g.GetRCVDID()); })},
    {"Property.GRCVDIdx", GridGet([](auto& g) { return Num(g.GetRCVDataIndex()); })},
    {"Property.GridName", GridGet([](auto& g) { return g.GetName(); })},
    {"Property.GridID", GridGet([](auto& g) { return Num(g.GetCtrlID()); })},
    {"Property.UseClrAuto", GridGet([](auto& g) { return Num(g.IsUseClrAuto()); })},
    {"Property.UpdateCodeMode", GridGet([](auto& g) { return Num(g.GetUpdateCodeMode()); })},
    {"Property.UpdateTR", GridGet([](auto& g) { return Num(g.GetUpdateTR()); })},
    {"Property.EditCell", GridGet([](auto& g) { return Num(g.IsEditCell()); })},
    {"Property.EKey", GridGet([](auto& g) { return g.GetEventKey(); })},
    {"Property.AlwaysSCBar", GridGet([](auto& g) { return Num(g.IsAlwaysScrollBar()); })},
    {"Property.SCPos", GridGet([](auto& g) { return Num(g.GetScrollPos()); })},
    {"Property.VirtualLine", GridGet([](auto& g) { return Num(g.IsVirtualLine()); })},
    {"Property.DrawHori", GridGet([](auto& g) { return Num(g.IsDrawHori()); })},
    {"Property.VirtualFill", GridGet([](auto& g) { return Num(g.IsVirtualFill()); })},
    {"CellInfo/Cell.clrFace", CellGet([](auto& c) { return UNum(c.GetFaceColor()); })},
    {"CellInfo/Cell.clrText", CellGet([](auto& c) { return UNum(c.GetTextColor()); })},
    {"CellInfo/Cell.FixCLRText", CellGet([](auto& c) { return Num(c.IsFixCLRText()); })},
    {"CellInfo/Cell.Titile", CellGet([](auto& c) { return c.GetTitle(); })},
    {"CellInfo/Cell.UseMyFont", CellGet([](auto& c) { return Num(c.IsUseMyFont()); })},
    {"CellInfo/Cell.F_FaceName", CellGet([](auto& c) { return CString(c.GetFont().lfFaceName); })},
    {"CellInfo/Cell.F_Height", CellGet([](auto& c) { return Num(c.GetFont().lfHeight); })},
    {"CellInfo/Cell.F_Weight", CellGet([](auto& c) { return Num(c.GetFont().lfWeight); })},
    {"CellInfo/Cell.F_Italic", CellGet([](auto& c) { return Num(c.GetFont().lfItalic); })},
    {"CellInfo/Cell.F_Quality", CellGet([](auto& c) { return Num(c.GetFont().lfQuality); })},
    {"CellInfo/Cell.F_ULine", CellGet([](auto& c) { return Num(c.GetFont().lfUnderline); })},
    {"CellInfo/Cell.F_StrikeOut", CellGet([](auto& c) { return Num(c.GetFont().lfStrikeOut); })},
    {"CellInfo/Cell.useSort", CellGet([](auto& c) { return Num(c.IsSort()); })},
    {"CellInfo/Cell.updnDID", CellGet([](auto& c) { return Num(c.IsUseUpdn()); })},
    {"CellInfo/Cell.rcvUPDNDID", CellGet([](auto& c) { return Num(c.GetRCVUPDNDID()); })},
    {"CellInfo/Cell.rcvUPDNIndex", CellGet([](auto& c) { return Num(c.GetRCVUPDNDataIndex()); })},
    {"CellInfo/Cell.DSP_SIGN", CellGet([](auto& c) { return Num(c.IsUseUPDNSIGN()); })},
    {"CellInfo/Cell.reqDID", CellGet([](auto& c) { return Num(c.GetREQDID()); })},
    {"CellInfo/Cell.rcvDID", CellGet([](auto& c) { return Num(c.GetRCVDID()); })},
    {"CellInfo/Cell.reqIndex", CellGet([](auto& c) { return Num(c.GetREQDataIndex()); })},
    {"CellInfo/Cell.rcvIndex", CellGet([](auto& c) { return Num(c.GetRCVDataIndex()); })},
    {"CellInfo/Cell.alignH", CellGet([](auto& c) { return Num(c.GetAlign()); })},
    {"CellInfo/Cell.dspKind", CellGet([](auto& c) { return Num(c.GetDSPKind()); })},
    {"CellInfo/Cell.DSP_Unit", CellGet([](auto& c) { return Num(c.GetDSPUnit()); })},
    {"CellInfo/Cell.DSP_UnitEX", CellGet([](auto& c) { return Num(c.GetDSPUnitEX()); })},
    {"CellInfo/Cell.UNumCLR", CellGet([](auto& c) { return Num(c.IsUseNumColor()); })},
    {"CellInfo/Cell.clrPlus", CellGet([](auto& c) { return UNum(c.GetPlusColor()); })},
    {"CellInfo/Cell.clrMinus", CellGet([](auto& c) { return UNum(c.GetMinusColor()); })},
    {"CellInfo/Cell.clrZero", CellGet([](auto& c) { return UNum(c.GetZeroColor()); })},
    {"CellInfo/Cell.ZeroDSP", CellGet([](auto& c) { return Num(c.GetZeroDSPKind()); })},
    {"CellInfo/Cell.BkgDSPKind", CellGet([](auto& c) { return Num(c.GetBkgDSPKind()); })},
    {"CellInfo/Cell.CellType", CellGet([](auto& c) { return Num(c.GetCellType()); })},
    {"CellInfo/Cell.bSaveRcvData", CellGet([](auto& c) { return Num(c.IsSaveRcvData()); })},
    {"CellInfo/Cell.DisplayData", CellGet([](auto& c) { return c.GetDisplayData(); })},
    {"CellInfo/Cell.TransData", CellGet([](auto& c) { return c.GetTransData(); })},
    {"CellInfo/Cell.ExcelSign", CellGet([](auto& c) { return Num(c.IsExcelSign()); })},
    {"HD/HDItem.HDWidht", [](CBaseObject& o, int i) { return Num(As<formparts::CBaseGrid>(o).GetCellWidth(i)); }},
    {"Merge/MergeItem.StartRow", [](CBaseObject& o, int i) { return Num(Merged(o, i).nStartRow); }},
    {"Merge/MergeItem.StartCol", [](CBaseObject& o, int i) { return Num(Merged(o, i).nStartCol); }},
    {"Merge/MergeItem.EndRow", [](CBaseObject& o, int i) { return Num(Merged(o, i).nEndRow); }},
    {"Merge/MergeItem.EndCol", [](CBaseObject& o, int i) { return Num(Merged(o, i).nEndCol); }},
};

// A change of a saved element: what a class's copy makes of the source's element, or the
// part of both elements that is compared; null: none.
using CopyRule = std::function<std::string(std::string)>;

// Changes the first occurrence and returns the element as it is when the text is not there. The
// rule therefore depends on the fixture: if its SetCurSel were changed from 1 to 2, the
// replacement would find nothing and the copy's 0 would no longer match.
CopyRule Replaced(std::string from, std::string to) {
  return [from, to](std::string element) {
    const size_t at = element.find(from);
    return at == std::string::npos ? element : element.replace(at, from.size(), to);
  };
}

// Keeps the text before the cell list and replaces the rest by a count. The space in the search
// text matters: without it CellInfo would be counted too. An element with three cells ends in
// "cells: 3", and whatever the cells or later children contain is not compared. Without a CellInfo
// tag the whole element is kept.
std::string GridShape(std::string element) {
  const size_t cells = element.find("<CellInfo>");
  int count = 0;
  for (size_t at = element.find("<Cell "); at != std::string::npos; at = element.find("<Cell ", at + 1)) ++count;
  return element.substr(0, cells) + " cells: " + std::to_string(count);
}

// What the tests know about one kind. An empty function means that nothing is changed before
// comparing; entries may leave out the last member, which is then empty.
struct KindCheck {
  // Points at one of the tables above, which live as long as the program.
  const FieldTable* fields;
  // When off, a BaseProperty attribute must have a key in the kind's own table, or it is reported
  // as unchecked.
  bool baseElements;  // BaseProperty is the base's (Rect always means the same)
  // Applied to the source's element alone, to predict what the copy saves.
  CopyRule copied;    // the copy's element from the source's
  // Applied to both sides, after copied.
  CopyRule compared;  // the part of the elements a copy keeps
};

// The classes the tables cover, by Type.
const std::map<std::string, KindCheck>& Checks() {
  // The keys are the Type texts of the file, such as RadioButton, and not class names. The
  // replacements name values of the fixture: BtnWidth 80 becomes the 106 of a new object, because
  // Copy does not carry it. Grid, ScreenCtrl and Tab list their common settings in their own
  // tables.
  static const std::map<std::string, KindCheck> checks = {
      {"Button", {&kButtonFields, true, nullptr}},
      {"Edit", {&kEditFields, true, nullptr}},
      // A copied grid has the source's shape and settings with default cells.
      {"Grid", {&kGridFields, false, nullptr, GridShape}},
      {"Static", {&kStaticFields, true, nullptr}},
      {"GroupBox", {&kGroupBoxFields, true, nullptr}},
      // The show-exchange flag is copied as the source shows it, 0 outside GTS mode.
      {"JongCode", {&kJongCodeFields, true, Replaced("ShowExchange=\"1\"", "ShowExchange=\"0\"")}},
      {"AccountNo", {&kAccountNoFields, true, nullptr}},
      {"PassWord", {&kPassWordFields, true, nullptr}},
      {"ScreenCtrl", {&kScreenCtrlFields, false, nullptr}},
      // The current selection is not copied.
      {"ComboBox", {&kComboFields, true, Replaced("SetCurSel=\"1\"", "SetCurSel=\"0\"")}},
      {"DateTime", {&kDateTimeFields, true, nullptr}},
      {"CheckBox", {&kCheckBoxFields, true, nullptr}},
      {"RadioButton", {&kRadioFields, true, nullptr}},
      {"Tab", {&kTabFields, false, nullptr}},
      {"HtmlView", {&kHtmlViewFields, true, nullptr}},
      {"OrderPrice", {&kOrderPriceFields, true, nullptr}},
      // The button width is not copied.
      {"OrderCount", {&kOrderCountFields, true, Replaced("BtnWidth=\"80\"", "BtnWidth=\"106\"")}},
      {"HokaType", {&kHokaTypeFields, true, nullptr}},
      {"Nation", {&kNationFields, true, nullptr}},
      {"Exchange", {&kExchangeFields, true, nullptr}},
      {"Picture", {&kPictureFields, true, nullptr}},
  };
  return checks;
}

// Every attribute of every element under the object's element, against the tables.
void ExpectFields(CBaseObject& object, IXMLDOMElementPtr control, const KindCheck& check) {
  // Counts the elements met so far under each path, which gives the index for the getters. The
  // third Cell in CellInfo is met with 2 under CellInfo/Cell, while Property is met with 0. The
  // map lives for one object, so the counting starts again with the next.
  std::map<std::string, int> seen;
  auto visit = [&](IXMLDOMNodePtr element, const std::string& path) {
    const int index = seen[path]++;
    IXMLDOMNamedNodeMapPtr attributes = element->Getattributes();
    for (LONG a = 0; a < attributes->Getlength(); ++a) {
      IXMLDOMNodePtr attribute = attributes->Getitem(a);
      const std::string key = path + "." + static_cast<const char*>(attribute->GetnodeName());
      const CString expected(static_cast<const char*>(_bstr_t(attribute->GetnodeValue())));
      const Getter* get = nullptr;
      // The kind's own table comes first, so it can read an attribute differently from the base.
      // The base's table is the fallback when the kind uses BaseProperty, and for Rect in any
      // case; rfind with position 0 tests for that prefix. The pointer stays valid because neither
      // map changes once it is built.
      if (const auto own = check.fields->find(key); own != check.fields->end())
        get = &own->second;
      else if (const auto base = BaseFields().find(key);
               base != BaseFields().end() && (check.baseElements || key.rfind("Rect.", 0) == 0))
        get = &base->second;
      if (get == nullptr) {
        // An attribute that no table knows is a failure, so a setting added to the fixture cannot
        // go unchecked. The loop goes on, to report the others in the same run.
        ADD_FAILURE() << "no check for " << key;
        continue;
      }
      EXPECT_EQ((*get)(object, index), expected) << key << " [" << index << "]";
    }
  };
  // Two levels are walked, as deep as the keys of the tables go. A child is visited before its
  // items. Items are filtered by type because text and comments have no attribute map to read.
  for (IXMLDOMNodePtr child = control->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    const std::string name = static_cast<const char*>(child->GetnodeName());
    visit(child, name);
    for (IXMLDOMNodePtr item = child->GetfirstChild(); item != nullptr; item = item->GetnextSibling())
      if (item->GetnodeType() == NODE_ELEMENT) visit(item, name + "/" + static_cast<const char*>(item->GetnodeName()));
  }
}

// A new object of the kind, made by the library's table of kinds; null while it has no class.
CBaseObject* NewOfKind(const CString& type) { return CKindForm().GetNewBaseObject(type); }

// The fixture's text with the controls of the kinds that have no class removed.
std::string WithoutKindsUnbuilt(std::string text) {
  // Walks the text control by control. After an erase the next control starts at the same
  // position, so at stays; otherwise it moves past the closing tag. Whether a kind has a class is
  // found out by making one object of it, which is deleted at the end of the turn.
  for (size_t at = text.find("<CTRL Type=\""); at != std::string::npos; at = text.find("<CTRL Type=\"", at)) {
    // 12 is the length of the search text up to and including the opening quote, and 7 further
    // down that of the closing tag.
    const size_t typeStart = at + 12;
    const std::string type = text.substr(typeStart, text.find('"', typeStart) - typeStart);
    std::unique_ptr<CBaseObject> made(NewOfKind(type.c_str()));
    // The first closing tag after the start belongs to this control, as long as controls are not
    // nested.
    const size_t end = text.find("</CTRL>", at) + 7;
    if (made == nullptr)
      text.erase(at, end - at);
    else
      at = end;
  }
  return text;
}

// Holds the same form twice: as XML text parsed into a document, and as a form that the library
// read from the qsf file. The tests compare one with the other, so the two fixture files must be
// changed together. GoogleTest makes a new fixture object for each test, so one test cannot alter
// another's form.
class AllKindsTest : public formtest::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // In the code page of the saved files, because SavedItGivesTheSameBytes compares this string
    // with the saved text.
    text_ = ToCodePage(ReadBytes(FixturePath("allkinds.xml")));
    document_ = NewDocument();
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a parsed
    // document and a loaded form.
    ASSERT_EQ(document_->loadXML(_bstr_t(text_.c_str())), VARIANT_TRUE);
    form_.LoadForm(FixturePath("allkinds.qsf").c_str());
    ASSERT_EQ(form_.GetLoadError(), "");
  }
  // The fixture's control elements, in file order.
  IXMLDOMNodeListPtr Controls() { return document_->selectNodes("/Form/Controls/CTRL"); }

  std::string text_;
  IXMLDOMDocument2Ptr document_;
  CKindForm form_;
};

TEST_F(AllKindsTest, EveryObjectHoldsWhatTheFileSays) {
  IXMLDOMNodeListPtr controls = Controls();
  // The tests count on the fixture's 21 controls; a change of their number has to be made here and
  // in the saving test.
  ASSERT_EQ(controls->Getlength(), 21);
  int made = 0;
  int checked = 0;
  for (LONG i = 0; i < controls->Getlength(); ++i) {
    IXMLDOMElementPtr control = controls->Getitem(i);
    const CString type(static_cast<const char*>(_bstr_t(control->getAttribute("Type"))));
    SCOPED_TRACE(type.GetString());
    // The probe answers two questions: whether the kind has a class, and which dynamic type the
    // form's object must have.
    std::unique_ptr<CBaseObject> probe(NewOfKind(type));
    if (probe == nullptr) continue;  // the kind has no class yet
    // made is the position in the form and i that in the file. The form has no object for a kind
    // without a class, so if control 0 were of such a kind, control 1 would be object 0.
    CBaseObject* object = form_.GetBaseObject(made++);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTypeName(), type);
    EXPECT_EQ(typeid(*object), typeid(*probe));
    const auto check = Checks().find(type.GetString());
    // A kind without a table is printed and not failed, but its place in the form and its type
    // have been checked by then.
    if (check == Checks().end()) {
      std::cout << "[ kinds    ] " << type.GetString() << " has no field table here yet\n";
      continue;
    }
    ExpectFields(*object, control, check->second);
    ++checked;
  }
  // Catches objects the form holds beyond the controls of the file, which the loop would not look
  // at.
  EXPECT_EQ(made, form_.Count());
  std::cout << "[ kinds    ] " << checked << " of 21 kinds checked field by field\n";
}

TEST_F(AllKindsTest, SavedItGivesTheSameBytes) {
  const std::string saved = Path("allkinds.qsf");
  form_.SaveForm(saved.c_str());
  // With an object for each control the file must come back byte for byte, ciphered as it is.
  // Otherwise the saved bytes are turned back into text and compared with the fixture's text minus
  // the controls that have no class.
  if (form_.Count() == 21) {
    EXPECT_EQ(ReadBytes(saved), ReadBytes(FixturePath("allkinds.qsf")));
  } else {
    // Until every kind has its class, the kinds that have one keep their text.
    EXPECT_EQ(formtest::Ciphered(ReadBytes(saved), 0), WithoutKindsUnbuilt(text_));
  }
}

TEST_F(AllKindsTest, CopiesAndClonesKeepWhatTheirClassCopies) {
  for (int i = 0; i < form_.Count(); ++i) {
    CBaseObject& source = *form_.GetBaseObject(i);
    SCOPED_TRACE(source.GetTypeName().GetString());
    // The comparison is made on saved text, so a setting that the class does not save is not
    // covered here.
    const std::string element = formtest::SavedElement(source);
    const auto check = Checks().find(source.GetTypeName().GetString());
    // A kind without a table gets no rules, and its copy must then match the source's element in
    // full.
    const KindCheck* rules = check != Checks().end() ? &check->second : nullptr;
    const CopyRule none = [](std::string e) { return e; };
    const CopyRule copied = rules && rules->copied ? rules->copied : none;
    const CopyRule kept = rules && rules->compared ? rules->compared : none;
    // First the rule that predicts the copy, then the part to compare. For the combo box SetCurSel
    // turns from 1 into 0 and the whole element is compared; for the grid nothing is predicted and
    // the text is cut down to what GridShape returns.
    const std::string expected = kept(copied(element));

    // Clone has to make the object itself, so its dynamic type is checked; Copy below fills an
    // object made beforehand.
    std::unique_ptr<CBaseObject> clone(source.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(typeid(*clone), typeid(source));
    EXPECT_EQ(clone->GetTypeName(), source.GetTypeName());
    EXPECT_EQ(kept(formtest::SavedElement(*clone)), expected);

    // Not null: the form holds an object of this type, so the library knows the kind.
    std::unique_ptr<CBaseObject> copy(NewOfKind(source.GetTypeName()));
    copy->Copy(&source);
    EXPECT_EQ(kept(formtest::SavedElement(*copy)), expected);
  }
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(AllKindsTest, DISABLED_PictureOfTheFormInTheDesignView) {
  // The DISABLED_ prefix keeps GoogleTest from running this unless disabled tests are asked for.
  const std::string dir = "screenshots/formparts";
  std::filesystem::create_directories(dir);
  const CRect rect = form_.GetRect();
  // The canvas takes the form's own size, so the picture has no margin around the form.
  screenobjecttest::Canvas canvas(rect.Width(), rect.Height());
  form_.Draw(&canvas.dc, rect);
  EXPECT_TRUE(platform::test::SaveBitmapToPng(canvas.Bitmap(), dir + "/all-kinds.png"));
}

}  // namespace allkinds_test
