// Page content as elements that can be looked at, taken out, put in and written back: the content
// tables' way of editing what a page draws.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/fixed.h"
#include "core/stream.h"
#include "pdf/content_bounds.h"
#include "pdf/content_object.h"
#include "pdf/objects.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/kernel.h"
#include "tezra/host/utility.h"

namespace host {
namespace {

// How deeply arrays of content streams may nest.
constexpr int kMaxContentNesting = 32;

// Both virtual methods are answered afresh at each call, so an element that is edited after it was
// placed in a content shows its new state the next time the content is written or measured.
struct Element : _t_ContentObject {
  // Whole operators, which leave the state as they found it unless the content relies on that.
  virtual std::string Text() const = 0;
  virtual Extent Bounds() const = 0;

  bool placed = false;  // In a content, which holds a reference.
};

// Text and bounds both come from SplitContent and never change afterwards, so parsed content is
// written back operator for operator.
struct ParsedElement final : Element {
  explicit ParsedElement(ContentPiece piece) : piece_(std::move(piece)) {}
  std::string Text() const override { return piece_.text; }
  Extent Bounds() const override { return piece_.extent; }

 private:
  ContentPiece piece_;
};

struct ColorSpace final : _t_ContentObject {
  ColorSpace(const char* name, int components) : name(name), components(components) {}
  const char* name;  // As content names it.
  int components;
};

// Values beyond the count that the segment's operator takes are stored but neither written nor
// measured.
struct Segment {
  PathSegment kind;
  std::array<QSFixed, 6> values;
};

// The operator of each segment, and how many of its coordinates it takes.
struct SegmentForm {
  PathSegment kind;
  const char* op;
  int count;
};
// FormOf raises for a kind without a row here, so a new path segment needs one before a path can
// hold it.
constexpr SegmentForm kSegmentForms[] = {
    {PathSegment::kMoveTo, "m", 2},     {PathSegment::kLineTo, "l", 2},
    {PathSegment::kCurveTo, "c", 6},    {PathSegment::kClose, "h", 0},
    {PathSegment::kRectangle, "re", 4},
};

const SegmentForm& FormOf(PathSegment kind) {
  const auto* form = std::ranges::find(kSegmentForms, kind, &SegmentForm::kind);
  Require(form != std::end(kSegmentForms), "There is no such path segment.");
  return *form;
}

// The painting operator of each combination of bits.
const char* PaintOperator(uint32_t paint) {
  // The even-odd bit matters only together with a fill: stroke plus even-odd still gives "S", and
  // even-odd alone gives "n".
  const bool evenOdd = paint & kPathEvenOdd;
  switch (paint & (kPathStroke | kPathFill)) {
    case kPathStroke:
      return "S";
    case kPathFill:
      return evenOdd ? "f*" : "f";
    case kPathStroke | kPathFill:
      return evenOdd ? "B*" : "B";
    default:
      return "n";
  }
}

// A path of the builder's making, drawn in a state of its own.
struct BuiltPath final : Element {
  // The colour space may be unset, which Release accepts as null.
  ~BuiltPath() override { HostContentInspector_Release(fillSpace); }

  // A rectangle filled in gray comes out as "q /DeviceGray cs g sc x y w h re f Q". The enclosing
  // q and Q keep the colour from reaching the elements that follow. Only device spaces can be set
  // here, and content may name those without an entry in the resources.
  std::string Text() const override {
    std::string text = "q";
    if (fillSpace) text += std::string(" /") + fillSpace->name + " cs";
    if (fillColor) {
      // The colour space decides how many values are written: one for DeviceGray, three for
      // DeviceRGB. SetGraphicState refuses a colour without a space, so the pointer is set
      // whenever fillColor is.
      for (int i = 0; i < fillSpace->components; ++i) text += ' ' + FixedToText(fill[i]);
      text += " sc";
    }
    for (const Segment& segment : segments) {
      const SegmentForm& form = FormOf(segment.kind);
      for (int i = 0; i < form.count; ++i) text += ' ' + FixedToText(segment.values[i]);
      text += std::string(" ") + form.op;
    }
    return text + ' ' + PaintOperator(paint) + " Q";
  }

  Extent Bounds() const override {
    Extent extent;
    if (!(paint & (kPathStroke | kPathFill))) return extent;
    // Coordinates are 16.16 fixed point, so 98304 becomes 1.5.
    const auto point = [&](QSFixed x, QSFixed y) { extent.Add(x / 65536.0, y / 65536.0); };
    for (const auto& [kind, v] : segments) {
      if (kind == PathSegment::kRectangle) {
        point(v[0], v[1]);
        // The last two values are width and height, not a corner. They are added in 64 bits and
        // clamped, because the sum of two large fixed values would overflow 32 bits.
        point(
            static_cast<QSFixed>(std::clamp<int64_t>(int64_t{v[0]} + v[2], INT32_MIN, INT32_MAX)),
            static_cast<QSFixed>(std::clamp<int64_t>(int64_t{v[1]} + v[3], INT32_MIN, INT32_MAX)));
      } else {
        // A curve gives three points, two of them control points; the curve lies within their
        // hull, so the box may be too large but not too small. A close has no coordinates and adds
        // nothing.
        for (int i = 0; i + 1 < FormOf(kind).count; i += 2) point(v[i], v[i + 1]);
      }
    }
    // A stroke of the width and miter limit that content starts with.
    if ((paint & kPathStroke) && !extent.empty()) {
      // Half the line width times the miter limit is how far a mitred corner can reach: 1 × 10 / 2
      // = 5 units. The first call moves only left and bottom, so the second still starts from the
      // unwidened right and top.
      extent.Add(extent.left - 5, extent.bottom - 5);
      extent.Add(extent.right + 5, extent.top + 5);
    }
    return extent;
  }

  std::vector<Segment> segments;
  uint32_t paint = 0;
  ColorSpace* fillSpace = nullptr;  // Holds a reference.
  bool fillColor = false;
  std::array<QSFixed, 4> fill{};
};

struct PageContent final : _t_ContentObject {
  ~PageContent() override {
    for (Element* element : elements) HostContentInspector_Release(element);
  }

  std::vector<Element*> elements;  // Each holds a reference.
  CosObj resources;
};

// The decoded data of the contents' streams, one after the other, each ending in a line end. An
// array is entered once at a time and not too deeply; what is not a stream adds nothing.
void AppendContentData(QPDFObjectHandle contents, std::string& data, std::set<QPDFObjGen>& walking,
                       int depth) {
  if (contents.isStream()) {
    data += StreamDataOf(contents, CosStreamForm::kDecoded);
    // Without the line end, the last operator of one stream and the first of the next could run
    // together into one word.
    data += '\n';
  } else if (contents.isArray() && depth < kMaxContentNesting &&
             (!contents.isIndirect() || walking.insert(contents.getObjGen()).second)) {
    for (const QPDFObjectHandle& part : contents.getArrayAsVector()) {
      AppendContentData(part, data, walking, depth + 1);
    }
    // Leaving the array takes it off the set, so one that is listed twice is read twice, while one
    // that contains itself is stopped.
    walking.erase(contents.getObjGen());
  }
}

QSFixed Outward(double value, bool up) {
  return NearestFixed(up ? std::ceil(value * 65536) / 65536 : std::floor(value * 65536) / 65536);
}

}  // namespace

void HostContentInspector_Acquire(ContentObject object) { ++Deref(object).references; }

void HostContentInspector_Release(ContentObject object) {
  // Null is ignored here, whereas Acquire raises for it. The last release deletes through the
  // virtual destructor, so a content then releases its elements and a path its colour space.
  if (object && --object->references == 0) delete object;
}

ContentObject HostContentInspector_ContentFromObjects(CosObj contents, CosObj resources) {
  std::string data;
  std::set<QPDFObjGen> walking;
  AppendContentData(ObjectOf(contents), data, walking, 0);
  QPDFObjectHandle resourceDictionary = ObjectOf(resources);
  auto content = std::make_unique<PageContent>();
  // Anything but a dictionary is kept as the null object, which ContentToObjects later answers as
  // no resources.
  content->resources = resourceDictionary.isDictionary() ? resources : CosObj{};
  for (ContentPiece& piece : SplitContent(data, resourceDictionary)) {
    auto* element = new ParsedElement(std::move(piece));
    // The reference that the element is created with becomes the content's own.
    element->placed = true;
    content->elements.push_back(element);
  }
  return content.release();
}

// An index out of range gives null rather than raising, so a caller can count up until it gets
// null. No reference is added: the caller must acquire the element to keep it beyond its removal
// or the content's end.
ContentObject HostContentInspector_GetElement(ContentObject content, int32_t index) {
  const auto& elements = ContentAs<PageContent>(content).elements;
  return index >= 0 && index < std::ssize(elements) ? elements[index] : nullptr;
}

// Content that cannot be bounded gets the largest box there is. An element that draws nothing gets
// right = -1, left of its left edge, which tells it from a real box of zero width.
void HostContentInspector_GetElementBBox(ContentObject element, QSFixedRect* bounds) {
  const Extent extent = ContentAs<Element>(element).Bounds();
  if (extent.everywhere) {
    *bounds = {.left = INT32_MIN, .top = INT32_MAX, .right = INT32_MAX, .bottom = INT32_MIN};
  } else if (extent.empty()) {
    *bounds = {.left = 0, .top = 0, .right = -1, .bottom = 0};
  } else {
    *bounds = {.left = Outward(extent.left, false),
               .top = Outward(extent.top, true),
               .right = Outward(extent.right, true),
               .bottom = Outward(extent.bottom, false)};
  }
}

ContentObject HostContentBuilder_NewPath() { return new BuiltPath; }

void HostContentBuilder_AddPathSegment(ContentObject path, PathSegment segment, QSFixed a,
                                       QSFixed b, QSFixed c, QSFixed d, QSFixed e, QSFixed f) {
  // Called only for its check: an unknown kind raises here, not later when the path is written.
  FormOf(segment);
  ContentAs<BuiltPath>(path).segments.push_back({segment, {a, b, c, d, e, f}});
}

void HostContentBuilder_SetPathPaintOp(ContentObject path, uint32_t paint) {
  ContentAs<BuiltPath>(path).paint = paint;
}

ContentObject HostContentBuilder_ColorSpaceFromName(const char* name) {
  static constexpr std::pair<const char*, int> kDeviceSpaces[] = {
      {"DeviceGray", 1}, {"DeviceRGB", 3}, {"DeviceCMYK", 4}};
  // Must come before the string_view, which may not be built from null.
  Require(name != nullptr, "A required argument is null.");
  const std::string_view wanted(name);
  for (const auto& [space, components] : kDeviceSpaces) {
    // The object keeps the table's own string, which outlives the caller's name.
    if (wanted == space) return new ColorSpace(space, components);
  }
  Raise(kErrorBadParameter, "There is no device colour space " + std::string(wanted) + ".");
}

void HostContentBuilder_SetGraphicState(ContentObject element,
                                        const ContentGraphicStateRec* state) {
  BuiltPath& path = ContentAs<BuiltPath>(element);
  Require(Deref(state).size == sizeof(ContentGraphicStateRec), "The record has another size.");
  // The space is handled before the colour, so one call can set both. Bits that are not set leave
  // the path's earlier values alone.
  if (state->set & kStateFillSpace) {
    ColorSpace& space = ContentAs<ColorSpace>(state->fillSpace);
    // Acquiring before releasing matters when the path is given the space it already has: the
    // other way round, its last reference could go first.
    HostContentInspector_Acquire(&space);
    HostContentInspector_Release(std::exchange(path.fillSpace, &space));
  }
  if (state->set & kStateFillColor) {
    Require(path.fillSpace != nullptr, "A fill colour needs its colour space.");
    path.fillColor = true;
    std::copy(std::begin(state->fill), std::end(state->fill), path.fill.begin());
  }
}

void HostContentBuilder_AddElement(ContentObject content, int32_t after, ContentObject element) {
  auto& elements = ContentAs<PageContent>(content).elements;
  Element& added = ContentAs<Element>(element);
  Require(!added.placed, "The element is in a content already.");
  // An index of -1 puts the element first, and the last index appends it; 0 makes it the second.
  Require(after >= -1 && after < std::ssize(elements), "There is no element at that index.");
  elements.insert(elements.begin() + (after + 1), &added);
  added.placed = true;
}

void HostContentBuilder_RemoveElement(ContentObject content, int32_t index) {
  auto& elements = ContentAs<PageContent>(content).elements;
  Require(index >= 0 && index < std::ssize(elements), "There is no element at that index.");
  Element* removed = elements[index];
  elements.erase(elements.begin() + index);
  // The flag is cleared before the release, which may delete the element. One that somebody else
  // still holds can then be added again.
  removed->placed = false;
  HostContentInspector_Release(removed);
}

void HostContentBuilder_ContentToObjects(ContentObject content, uint32_t flags, CosDoc destination,
                                         CosObj* contents, CosObj* resources) {
  const PageContent& page = ContentAs<PageContent>(content);
  std::string text;
  // The line end keeps the operators of neighbouring elements apart.
  for (const Element* element : page.elements) text += element->Text() + '\n';

  CosObj attributes;
  if (flags & kContentCompressed) {
    attributes = HostObjects_NewDict(destination, kDirect);
    HostObjects_DictPut(
        attributes, HostKernel_AtomFromString("Filter"),
        HostObjects_NewName(destination, kDirect, HostKernel_AtomFromString("FlateDecode")));
  }
  const QSStm source = NewMemoryStream(std::move(text));
  CosObj stream;
  try {
    // The source holds plain operators even when the attributes name a filter, hence the decoded
    // form.
    stream = HostObjects_NewStream(destination, source, CosStreamForm::kDecoded, attributes);
  } catch (...) {
    HostUtility_CloseStream(source);
    throw;
  }
  HostUtility_CloseStream(source);
  const CosObj copied =
      page.resources == CosObj{} ? CosObj{} : HostObjects_CopyObject(page.resources, destination);
  // Both results are stored only after the stream is made and the resources are copied, so a
  // failure in either leaves the caller's variables as they were.
  Deref(contents) = stream;
  Deref(resources) = copied;
}

}  // namespace host
