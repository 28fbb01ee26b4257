// Watermarks: a form of text or of another page, drawn over or under pages' content.
//
// The form is placed on the page as it is shown, so that it stands upright on turned pages too.
// Its opacity is an ExtGState of its own; when it is to be seen only on screen or only in print,
// it is drawn in an optional content group that says so.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "core/atom.h"
#include "core/error.h"
#include "core/interrupts.h"
#include "core/report.h"
#include "core/text.h"
#include "pdf/content_nesting.h"
#include "pdf/copied_layers.h"
#include "pdf/document.h"
#include "pdf/fonts.h"
#include "pdf/page_geometry.h"
#include "pdf/stamp_fonts.h"
#include "pdf/walk.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"
#include "tezra/unicode.h"
#include "viewer/notifications.h"

namespace host {
namespace {

// Stamps text or a page onto a range of pages. Each entry point checks the placement, has
// TextStamp or PageStamp build one form in the target document, and passes it to Place. Place
// shares that form, one graphics state and at most one optional content group among the pages, and
// gives each page its own resource names, matrix and content streams. Matrices act on row vectors,
// so Then(m, n) applies m first and n second; Placement relies on that order.
Matrix Then(const Matrix& m, const Matrix& n) {
  return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
          m.c * n.b + m.d * n.d, m.h * n.a + m.v * n.c + n.h, m.h * n.b + m.v * n.d + n.v};
}

// Undoes m, whose determinant must not be 0: the linear part is inverted, then the shift is taken
// through it and negated. Doubling with a shift of (10, 20) gives halving with a shift of (-5,
// -10).
Matrix Inverse(const Matrix& m) {
  const double det = m.a * m.d - m.b * m.c;
  const Matrix r{m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
  return {r.a, r.b, r.c, r.d, -(m.h * r.a + m.v * r.c), -(m.h * r.b + m.v * r.d)};
}

// Writes at most four decimals without trailing zeros. Rounding noise, such as the 6e-17 that the
// cosine of 90 degrees gives, becomes a plain 0 with no sign.
std::string Number(double value) {
  if (std::abs(value) < 1e-9) value = 0;
  return QPDFObjectHandle::newReal(value, 4, true).unparse();
}

QPDFObjectHandle Real(double value) { return QPDFObjectHandle::newReal(value, 4, true); }

// A form that stands by itself: its size and what draws it.
struct Stamp {
  QPDFObjectHandle form;
  // In the form's own units, and equal to the upper right corner of its /BBox, whose lower left is
  // the origin; Placement centres and measures the stamp by them.
  double width;
  double height;
};

void RequirePlacement(const WatermarkParams& placement) {
  // The size comes first, since the other fields can be read only if the caller's record has this
  // layout.
  Require(placement.size == sizeof placement, "The placement record has the wrong size.");
  for (const float value : {placement.horizontalOffset, placement.verticalOffset, placement.scale,
                            placement.rotation, placement.opacity}) {
    Require(std::isfinite(value), "A watermark's numbers must be finite.");
  }
  // A scale of 0 would flatten the form to a point. The opacity needs only to be finite, as Place
  // clamps it.
  Require(placement.scale > 0, "A watermark's scale must be above 0.");
}

// The operators are those for filling, which is how the text is painted. A space other than RGB
// and CMYK is written as grey from the first component; an RGB value of 1, 0, 0 gives "1 0 0 rg".
std::string ColourOperator(const PDColorValueRec& colour) {
  const auto part = [&](int i) { return Number(FixedToDouble(colour.value[i])) + " "; };
  switch (colour.space) {
    case PDColorSpace::kRGB:
      return part(0) + part(1) + part(2) + "rg\n";
    case PDColorSpace::kCMYK:
      return part(0) + part(1) + part(2) + part(3) + "k\n";
    default:
      return part(0) + "g\n";
  }
}

// The box clips, so content must draw between the origin and (width, height). The resources must
// be direct or belong to the same document as the form.
QPDFObjectHandle NewForm(QPDF& pdf, double width, double height, const QPDFObjectHandle& resources,
                         const std::string& content) {
  QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, content);
  QPDFObjectHandle dictionary = form.getDict();
  dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
  dictionary.replaceKey("/BBox", QPDFObjectHandle::newArray(
                                     std::vector{Real(0), Real(0), Real(width), Real(height)}));
  dictionary.replaceKey("/Resources", resources);
  return form;
}

Stamp TextStamp(PDDoc doc, const WatermarkTextParams& params) {
  Require(params.size == sizeof params, "The text record has the wrong size.");
  Require(std::isfinite(params.fontSize) && params.fontSize > 0, "The font size must be above 0.");
  const std::string_view name = TextOf(params.font);
  const MatchedFont& matched = MatchFont(name.empty() ? "Helvetica" : name);
  const std::u16string_view text = UnitsOf(params.text);
  const StampFont font = StampFontFor(doc, matched.font, text);

  // The lines as codes of the font, and their widths.
  std::vector<std::string> lines(1);
  // Grows in step with the lines. Both start with one entry, so that empty text still has a line
  // and the search for the widest has something to find.
  std::vector<double> lineWidths(1);
  const double size = params.fontSize;
  for (std::u16string_view rest = text; !rest.empty();) {
    const char32_t character = TakeCharacter(rest);
    // The line feed that follows makes the break, so a CR LF pair ends one line, not two; a CR
    // alone falls through and breaks by itself.
    if (character == U'\r' && !rest.empty() && rest.front() == u'\n') continue;
    if (IsLineEnd(character)) {
      // A line end that closes the text opens one more, empty line, which counts towards the
      // height.
      lines.emplace_back();
      lineWidths.push_back(0);
    } else {
      lines.back() += font.CodeOf(character);
      // A character of width 500 at size 24 adds 12.
      lineWidths.back() += font.WidthOf(character) * size / 1000;
    }
  }
  // At size 12, an ascent of 750 and a descent of -250 give a leading of 12. Two lines are then 24
  // high, with baselines at 15 and 3, so the last line's descent just reaches the bottom of the
  // box.
  const double leading = (matched.ascent - matched.descent) / 1000 * size;
  const double width = *std::ranges::max_element(lineWidths);
  const double height = leading * lines.size();

  std::string content = "BT\n/F1 " + Number(size) + " Tf\n" + ColourOperator(params.color);
  for (size_t i = 0; i < lines.size(); ++i) {
    const double lineWidth = lineWidths[i];
    const double x = params.alignment == WatermarkAlignment::kCentre ? (width - lineWidth) / 2
                     : params.alignment == WatermarkAlignment::kEnd  ? width - lineWidth
                                                                     : 0;
    const double y = height - matched.ascent / 1000 * size - leading * i;
    // Tm sets the text matrix outright, so each line's place is counted from the form's origin and
    // not from the line before.
    content += "1 0 0 1 " + Number(x) + " " + Number(y) + " Tm " +
               QPDFObjectHandle::newString(lines[i]).unparse() + " Tj\n";
  }
  content += "ET\n";

  QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
  fonts.replaceKey("/F1", font.dictionary);
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/Font", fonts);
  return {NewForm(CosDocOf(doc).pdf(), width, height, resources, content), width, height};
}

// Builds the form in the source page's own document, where its resources live, and copies it over
// only when that is not the document being stamped.
Stamp PageStamp(PDDoc doc, PDPage source) {
  QPDF& pdf = CosDocOf(doc).pdf();
  QPDFObjectHandle page = DictionaryOf(source);
  QPDF& sourcePdf = CosDocOf(Deref(source).doc).pdf();
  // libqpdf walks the tree as it stands.
  CosDocOf(Deref(source).doc).WriteDeferredEdits();
  // The page may inherit its resources from a node above it; once pushed down, they are found on
  // the page itself below.
  sourcePdf.pushInheritedAttributesToPage();
  const Box crop = CropBoxOf(source);
  std::string bytes;
  for (QPDFObjectHandle stream : QPDFPageObjectHelper(page).getPageContents()) {
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    bytes.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    // Keeps the last token of one stream from running into the first of the next, now that they
    // are joined into one.
    bytes += '\n';
  }
  QPDFObjectHandle resources = page.getKey("/Resources");
  if (!resources.isDictionary()) resources = QPDFObjectHandle::newDictionary();
  const Matrix shown = DefaultMatrixOf(source);
  // A quarter turn swaps the sides: a crop box of 612 by 792 turned by 90 degrees is shown as 792
  // by 612.
  const double width = RotationOf(source) % 180 == 0 ? crop.Width() : crop.Height();
  const double height = RotationOf(source) % 180 == 0 ? crop.Height() : crop.Width();
  // The page as it is shown, its crop box's corner at the origin.
  std::string content = Number(shown.a) + " " + Number(shown.b) + " " + Number(shown.c) + " " +
                        Number(shown.d) + " " + Number(shown.h) + " " + Number(shown.v) + " cm\n";
  content += bytes;
  // The form gets a resource dictionary of its own. The source page may itself be stamped, and
  // keys that Place adds to a shared dictionary would turn up in the form's too.
  QPDFObjectHandle form = NewForm(sourcePdf, width, height, resources.shallowCopy(), content);
  if (&sourcePdf != &pdf) {
    const QPDFObjectHandle original = form;
    form = pdf.copyForeignObject(original);
    // Must follow the copying, so that the form no longer depends on the source document for its
    // data.
    OwnStreamData(form);
    CarryLayers(doc, source->doc, original);
  }
  return {form, width, height};
}

// A name that the dictionary does not use yet.
std::string FreeName(QPDFObjectHandle dictionary, const std::string& stem) {
  // Where an earlier watermark took /TzWm0, this gives /TzWm1. The search ends because a
  // dictionary has finitely many keys.
  for (int i = 0;; ++i) {
    const std::string name = "/" + stem + std::to_string(i);
    if (!dictionary.hasKey(name)) return name;
  }
}

// Replaces a value that is absent or no dictionary with an empty one. What is returned is the
// entry itself, so changes reach the document, and also every other page that refers to the same
// indirect dictionary; there FreeName finds a new name for each page.
QPDFObjectHandle SubDictionary(QPDFObjectHandle dictionary, const std::string& key) {
  QPDFObjectHandle value = dictionary.getKey(key);
  if (value.isDictionary()) return value;
  value = QPDFObjectHandle::newDictionary();
  dictionary.replaceKey(key, value);
  return value;
}

// A group that is shown or printed as the placement says, on by default where it is shown.
QPDFObjectHandle VisibilityGroup(QPDF& pdf, const WatermarkParams& placement) {
  QPDFObjectHandle usage = QPDFObjectHandle::parse(
      std::string("<< /View << /ViewState /") + (placement.onScreen ? "ON" : "OFF") +
      " >> /Print << /PrintState /" + (placement.onPrint ? "ON" : "OFF") + " >> >>");
  // Indirect, because the catalog's lists and the pages' /Properties must all refer to this one
  // object.
  QPDFObjectHandle group = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /OCG /Name (Watermark) /Intent [/View /Design] >>"));
  group.replaceKey("/Usage", usage);

  QPDFObjectHandle properties = SubDictionary(pdf.getRoot(), "/OCProperties");
  QPDFObjectHandle groups = properties.getKey("/OCGs");
  if (!groups.isArray()) {
    groups = QPDFObjectHandle::newArray();
    properties.replaceKey("/OCGs", groups);
  }
  groups.appendItem(group);
  QPDFObjectHandle configuration = SubDictionary(properties, "/D");
  const auto appendTo = [&](const std::string& key, const QPDFObjectHandle& item) {
    QPDFObjectHandle array = configuration.getKey(key);
    if (!array.isArray()) {
      array = QPDFObjectHandle::newArray();
      configuration.replaceKey(key, array);
    }
    array.appendItem(item);
  };
  // A group for print only has ViewState OFF and PrintState ON, and is listed here so that it
  // starts out hidden.
  if (!placement.onScreen) appendTo("/OFF", group);
  // The group's /Usage takes effect only through such rules: on each event a viewer applies the
  // state of that category to the groups listed.
  for (const char* event : {"View", "Print"}) {
    QPDFObjectHandle rule = QPDFObjectHandle::parse(std::string("<< /Event /") + event +
                                                    " /Category [/" + event + "] >>");
    rule.replaceKey("/OCGs", QPDFObjectHandle::newArray(std::vector{group}));
    appendTo("/AS", rule);
  }
  return group;
}

// From the form's space to the page's user space, and whether the page shows any of the stamp.
struct Placed {
  Matrix matrix;
  bool shown;
};

// Works on the page as it is shown, upright with its corner at the origin, and only at the end
// goes back to user space through the inverse of the page's default matrix.
Placed Placement(PDPage page, const Stamp& stamp, const WatermarkParams& placement) {
  const Box crop = CropBoxOf(page);
  const bool turned = RotationOf(page) % 180 != 0;
  const double pageWidth = turned ? crop.Height() : crop.Width();
  const double pageHeight = turned ? crop.Width() : crop.Height();
  const double angle = placement.rotation * std::numbers::pi / 180;
  const double cos = std::cos(angle), sin = std::sin(angle), scale = placement.scale;
  // The upright box around the turned and scaled form: 200 by 100 turned by 90 degrees at scale 2
  // takes 200 by 400.
  const double width = scale * (stamp.width * std::abs(cos) + stamp.height * std::abs(sin));
  const double height = scale * (stamp.width * std::abs(sin) + stamp.height * std::abs(cos));

  // The room is negative for a stamp larger than the page; centred, it then hangs over both edges
  // equally.
  const auto along = [](WatermarkAlignment alignment, double room) {
    return alignment == WatermarkAlignment::kStart ? 0
           : alignment == WatermarkAlignment::kEnd ? room
                                                   : room / 2;
  };
  double x = along(placement.horizontalAlignment, pageWidth - width);
  // Vertical alignment counts from the top but y from the bottom. A stamp 100 high on a page of
  // 800 has a room of 700, so start gives 700, centre 350 and end 0.
  double y = pageHeight - height - along(placement.verticalAlignment, pageHeight - height);
  // Positive offsets move the stamp right and up; 10 percent of a page 600 wide is 60.
  x += placement.offsetsArePercentages ? placement.horizontalOffset / 100 * pageWidth
                                       : placement.horizontalOffset;
  y += placement.offsetsArePercentages ? placement.verticalOffset / 100 * pageHeight
                                       : placement.verticalOffset;

  // Brings the form's centre to the origin, so that it turns and scales about its middle, which
  // then goes to the middle of the upright box. A positive rotation turns counter-clockwise.
  const Matrix centred{1, 0, 0, 1, -stamp.width / 2, -stamp.height / 2};
  const Matrix turnedAndScaled{scale * cos, scale * sin,   -scale * sin,
                               scale * cos, x + width / 2, y + height / 2};
  return {.matrix = Then(Then(centred, turnedAndScaled), Inverse(DefaultMatrixOf(page))),
          .shown = x < pageWidth && x + width > 0 && y < pageHeight && y + height > 0};
}

void Place(PDDoc doc, const Stamp& stamp, const WatermarkParams& placement) {
  RequirePlacement(placement);
  const int32_t count = HostDocument_GetPageCount(doc);
  const int32_t first = placement.firstPage;
  // Pages count from 0. In a document without pages the first page already fails the check below,
  // before anything is changed.
  const int32_t last = placement.lastPage == kWatermarkToLastPage ? count - 1 : placement.lastPage;
  if (first < 0 || first >= count || last < 0 || last >= count) {
    Raise(kErrorNoSuchPage, "The document has no page " +
                                std::to_string(first < 0 || first >= count ? first : last) + ".");
  }
  if (last < first) Raise(kErrorBadParameter, "The range of pages is reversed.");

  QPDF& pdf = CosDocOf(doc).pdf();
  CosDocOf(doc).WriteDeferredEdits();
  // Without this, SubDictionary would find no /Resources on a page that inherits them and add an
  // empty dictionary, hiding the inherited fonts and images from the page's own content.
  pdf.pushInheritedAttributesToPage();
  QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
  state.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
  // /ca governs fills and images, /CA strokes; an opacity of 1.5 counts as 1.
  state.replaceKey("/ca", Real(std::clamp(placement.opacity, 0.0F, 1.0F)));
  state.replaceKey("/CA", Real(std::clamp(placement.opacity, 0.0F, 1.0F)));
  state = pdf.makeIndirectObject(state);
  // False only when the stamp is seen both on screen and in print. One seen in neither still gets
  // a group, which is off for both.
  const bool grouped = placement.onScreen != placement.onPrint || !placement.onScreen;
  QPDFObjectHandle group = grouped ? VisibilityGroup(pdf, placement) : QPDFObjectHandle::newNull();

  int32_t unseen = 0;
  for (int32_t number = first; number <= last; ++number) {
    // Asked before the page is touched, so that a stop noticed here falls between pages; those
    // already done keep their stamp.
    RaiseIfStopRequested();
    const PDPage page = PageAt(doc, number);
    QPDFObjectHandle dictionary = DictionaryOf(page);
    QPDFObjectHandle resources = SubDictionary(dictionary, "/Resources");
    QPDFObjectHandle forms = SubDictionary(resources, "/XObject");
    QPDFObjectHandle states = SubDictionary(resources, "/ExtGState");
    const std::string formName = FreeName(forms, "TzWm");
    forms.replaceKey(formName, stamp.form);
    const std::string stateName = FreeName(states, "TzGs");
    states.replaceKey(stateName, state);

    const auto [m, shown] = Placement(page, stamp, placement);
    // The page is stamped all the same; the count serves only the warning at the end.
    if (!shown) ++unseen;
    std::string drawing = "q " + stateName + " gs " + Number(m.a) + " " + Number(m.b) + " " +
                          Number(m.c) + " " + Number(m.d) + " " + Number(m.h) + " " + Number(m.v) +
                          " cm " + formName + " Do Q\n";
    // BDC looks its group up by name in the page's /Properties, and the EMC closes it after the
    // drawing's own restore, so the two pairs nest.
    if (grouped) {
      QPDFObjectHandle properties = SubDictionary(resources, "/Properties");
      const std::string groupName = FreeName(properties, "TzOc");
      properties.replaceKey(groupName, group);
      drawing = "/OC " + groupName + " BDC\n" + drawing + "EMC\n";
    }

    // The page's content is wrapped so that the stamp starts from the page's default state, however
    // the content leaves its saves, text and marked content; a restore too many would pop the
    // wrapping save, so there is one more save for each.
    const ContentNesting nesting = NestingOf(dictionary);
    std::string opening;
    // One save more than the unmatched restores: with two of those, three are written, the content
    // uses up two, and the Q after the closing operators takes the last.
    for (int64_t i = 0; i <= nesting.unmatchedRestores; ++i) opening += "q\n";
    QPDFPageObjectHelper helper(dictionary);
    helper.addPageContents(QPDFObjectHandle::newStream(&pdf, opening), /*first=*/true);
    helper.addPageContents(QPDFObjectHandle::newStream(&pdf, "\n" + nesting.closing + "Q\n"),
                           /*first=*/false);
    // Must come after the two wrapping streams are in place: at the front it then precedes the
    // opening saves, at the end it follows the closing restore, and so lies outside the wrapping
    // either way.
    helper.addPageContents(QPDFObjectHandle::newStream(&pdf, drawing), /*first=*/!placement.onTop);
    CosDocOf(doc).NoteChange();
    // Sent once the page's content is complete, so that listeners find the stamp there.
    Broadcast<Notification::kPageContentsDidChange>(page);
  }
  if (unseen > 0) {
    Report("tezra-host: warning: the stamp lies off " + std::to_string(unseen) + " of the " +
           std::to_string(last - first + 1) + " pages stamped, which do not show it.");
  }
}

}  // namespace

void HostAuxiliary_AddWatermarkFromText(PDDoc doc, const WatermarkTextParams* text,
                                        const WatermarkParams* placement) {
  // Checked before the stamp is built, because building it can already add a font to the document.
  RequirePlacement(Deref(placement));
  Place(doc, TextStamp(doc, Deref(text)), *placement);
}

// The source may be a page of this document or of another, whose deferred edits are then written
// and inherited attributes pushed down as well.
void HostDocument_AddWatermarkFromPage(PDDoc doc, PDPage source, const WatermarkParams* placement) {
  RequirePlacement(Deref(placement));
  Place(doc, PageStamp(doc, source), *placement);
}

}  // namespace host
