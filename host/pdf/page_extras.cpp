// What a viewer adds to pages on request: links over the web addresses in their text, and
// thumbnail images.
#include <poppler/cpp/poppler-page-renderer.h>
#include <algorithm>
#include <climits>
#include <unordered_map>

#include "core/atom.h"
#include "core/error.h"
#include "core/progress_steps.h"
#include "pdf/reading.h"
#include "pdf/walk.h"
#include "pdf/words.h"
#include "tezra/host/document.h"
#include "tezra/host/hyperlinks.h"
#include "tezra/numbers.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// The longer side of a thumbnail, in pixels.
constexpr int kThumbnailSize = 106;

constexpr std::string_view kWebPrefixes[] = {"http://", "https://", "ftp://", "www."};

// A web address without the punctuation around it, or nothing.
std::string WebAddressOf(const _t_PDWord& word) {
  std::string text = ToUtf8(word.text);
  // Lowered byte by byte, so a position found here is the same position in the text, and the
  // address keeps its own capitals. The cast matters because tolower is undefined for negative
  // values.
  const std::string lower = [&] {
    std::string l = text;
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  }();
  for (const std::string_view prefix : kWebPrefixes) {
    const size_t at = lower.find(prefix);
    if (at == lower.npos) continue;
    std::string address = text.substr(at);
    // What stood before the prefix, such as an opening bracket, is already cut off. This takes
    // closing marks off the end one at a time, so a bracket followed by a comma goes too.
    while (!address.empty() &&
           std::string_view(".,;:!?)]}>'\"").find(address.back()) != std::string_view::npos) {
      address.pop_back();
    }
    if (address.size() <= prefix.size()) return {};
    return prefix == "www." ? "http://" + address : address;
  }
  return {};
}

// Pages count from 0 and both ends belong to the range. Passing this means the range has at least
// one page, so last - first + 1, the number of progress steps, is at least 1.
void RequireRange(PDDoc doc, int32_t first, int32_t last) {
  const int32_t count = HostDocument_GetPageCount(doc);
  if (first > last) Raise(kErrorBadParameter, "The range of pages is reversed.");
  if (first < 0 || last >= count) Raise(kErrorNoSuchPage, "The document lacks pages of the range.");
}

// Without the slash, as an atom spells it; the slash is added where the PDF name is made.
const std::string kThumbnailBase = "DeviceRGB";

// The entries of an RGB palette, and which of them is nearest a colour.
class Palette {
 public:
  // Keeps the pointer and copies nothing, so the bytes must outlive the palette. The count must be
  // from 1 to 256 for an index to fit the uint8_t answer.
  Palette(const uint8_t* bytes, int32_t count) : bytes_(bytes), count_(count) {}

  // Of equally near entries the first; a colour is 0xRRGGBB.
  uint8_t Nearest(uint32_t colour) {
    // Looks up and reserves the entry in one step. The loop below adds nothing to the map, so the
    // iterator stays good and the answer is written straight through it.
    const auto [found, added] = nearest_.try_emplace(colour, 0);
    if (!added) return found->second;
    const int red = colour >> 16 & 0xFF, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
    int best = INT_MAX;
    for (int32_t i = 0; i < count_; ++i) {
      const uint8_t* entry = bytes_ + 3 * i;
      // The squared distance is at most 3 * 255 * 255 = 195075, far below INT_MAX, so the first
      // entry is always taken to begin with. For 0x808080, black is 3 * 128 * 128 = 49152 away and
      // white 3 * 127 * 127 = 48387, so white is chosen.
      const int distance =
          Square(entry[0] - red) + Square(entry[1] - green) + Square(entry[2] - blue);
      if (distance >= best) continue;
      best = distance;
      found->second = static_cast<uint8_t>(i);
    }
    return found->second;
  }

 private:
  static int Square(int value) { return value * value; }

  const uint8_t* bytes_;
  int32_t count_;
  // Pages have few colours, and most pixels are white.
  std::unordered_map<uint32_t, uint8_t> nearest_;
};

// Goes by the annotation's form alone: a link whose action is /URI counts, whatever its address
// and whether or not this code made it.
bool IsWebLink(const QPDFObjectHandle& annotation) {
  QPDFObjectHandle action = ValueAt(annotation, "/A");
  return ValueAt(annotation, "/Subtype").isNameAndEquals("/Link") &&
         ValueAt(action, "/S").isNameAndEquals("/URI");
}

// Adds an empty array to a page that has none, so it is called only when a link is about to be
// appended. The handle returned shares the page's array, and appending to it changes the page.
QPDFObjectHandle Annotations(QPDFObjectHandle page) {
  QPDFObjectHandle annotations = page.getKey("/Annots");
  if (!annotations.isArray()) {
    annotations = QPDFObjectHandle::newArray();
    page.replaceKey("/Annots", annotations);
  }
  return annotations;
}

QPDFObjectHandle::Rectangle BoxOf(const _t_PDWord& word) {
  const QSFixedPoint corners[] = {word.quad.tl, word.quad.tr, word.quad.bl, word.quad.br};
  // Starts inside out, so the first corner sets all four sides. Taking the least and greatest of
  // all corners also gives an upright box for slanted words.
  QPDFObjectHandle::Rectangle box(1e9, 1e9, -1e9, -1e9);
  for (const QSFixedPoint& corner : corners) {
    box.llx = std::min(box.llx, FixedToDouble(corner.h));
    box.urx = std::max(box.urx, FixedToDouble(corner.h));
    box.lly = std::min(box.lly, FixedToDouble(corner.v));
    box.ury = std::max(box.ury, FixedToDouble(corner.v));
  }
  return box;
}

// The page's links to web addresses, with the boxes where they can be clicked.
class WebLinks {
 public:
  explicit WebLinks(const QPDFObjectHandle& page) {
    for (const QPDFObjectHandle& annotation : ValueAt(page, "/Annots").aitems()) {
      if (!IsWebLink(annotation)) continue;
      QPDFObjectHandle address = ValueAt(ValueAt(annotation, "/A"), "/URI");
      QPDFObjectHandle rect = ValueAt(annotation, "/Rect");
      // A link without a string address or a proper rectangle is passed over, and so does not keep
      // a new one from being added.
      if (address.isString() && rect.isRectangle()) {
        Add(address.getStringValue(), rect.getArrayAsRectangle());
      }
    }
  }

  void Add(std::string address, const QPDFObjectHandle::Rectangle& box) {
    links_.emplace_back(std::move(address), box);
  }

  // Whether a link to the address covers the middle of the box.
  bool Cover(const std::string& address, const QPDFObjectHandle::Rectangle& box) const {
    // The middle is tested, not the whole box, so a link slightly smaller than the word still
    // covers it. For a box from 100 to 160 across and 700 to 712 up, that is the point 130, 706.
    const double x = (box.llx + box.urx) / 2, y = (box.lly + box.ury) / 2;
    return std::ranges::any_of(links_, [&](const auto& link) {
      const auto& [linked, area] = link;
      // The address must be the same byte for byte. The min and max let the area's corners come in
      // either order.
      return linked == address && std::min(area.llx, area.urx) <= x &&
             x <= std::max(area.llx, area.urx) && std::min(area.lly, area.ury) <= y &&
             y <= std::max(area.lly, area.ury);
    });
  }

 private:
  std::vector<std::pair<std::string, QPDFObjectHandle::Rectangle>> links_;
};

QPDFObjectHandle NewLink(QPDF& pdf, const QPDFObjectHandle& page,
                         const QPDFObjectHandle::Rectangle& box, const std::string& address) {
  // A border of width 0 draws no frame around the text.
  QPDFObjectHandle link =
      QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>");
  link.replaceKey("/Rect", QPDFObjectHandle::newArray(box));
  QPDFObjectHandle action = QPDFObjectHandle::parse("<< /S /URI >>");
  action.replaceKey("/URI", QPDFObjectHandle::newString(address));
  link.replaceKey("/A", action);
  link.replaceKey("/P", page);
  // Gives the link its own object, but it is on no page until the caller appends it to /Annots.
  return pdf.makeIndirectObject(link);
}

}  // namespace

// Adds links over web addresses or removes the page's web links, and returns how many were added
// or removed.
int32_t HostHyperlinks_UpdateLinks(bool add, PDDoc doc, int32_t first, int32_t last,
                                   const ProgressMonitor* monitor, void* monitorData,
                                   CancelProc cancel, void* cancelData) {
  RequireRange(doc, first, last);
  QPDF& pdf = CosDocOf(doc).pdf();
  ProgressSteps steps(monitor, monitorData, cancel, cancelData, last - first + 1);
  int32_t count = 0;
  for (int32_t number = first; number <= last; ++number) {
    QPDFObjectHandle page = PagesOf(doc)[number];
    if (!add) {
      QPDFObjectHandle annotations = page.getKey("/Annots");
      if (annotations.isArray()) {
        // The links to keep go into a new list, so the array is not altered while it is being
        // walked.
        std::vector<QPDFObjectHandle> kept;
        for (const QPDFObjectHandle& annotation : annotations.aitems()) {
          if (IsWebLink(annotation)) {
            ++count;
          } else {
            kept.push_back(annotation);
          }
        }
        page.replaceKey("/Annots", QPDFObjectHandle::newArray(kept));
      }
    } else {
      // Starts from the links already there, so words they cover get no second link when this is
      // run again.
      WebLinks links(page);
      for (const _t_PDWord& word : ReadWords(doc, number)) {
        const std::string address = WebAddressOf(word);
        const QPDFObjectHandle::Rectangle box = BoxOf(word);
        if (address.empty() || links.Cover(address, box)) continue;
        Annotations(page).appendItem(NewLink(pdf, page, box, address));
        // Later words of the page are then checked against this link too.
        links.Add(address, box);
        ++count;
      }
    }
    // Stops only between pages. What was done up to then stays and is counted, and the change is
    // still noted below.
    if (steps.Step()) break;
  }
  if (count > 0) CosDocOf(doc).NoteChange();
  return count;
}

void HostDocument_CreateThumbnails(PDDoc doc, int32_t first, int32_t last, QSAtom baseSpace,
                                   int32_t bitsPerComponent, int32_t highIndex,
                                   const uint8_t* palette, const ProgressMonitor* monitor,
                                   void* monitorData, CancelProc cancel, void* cancelData) {
  RequireRange(doc, first, last);
  if (TextOf(baseSpace) != kThumbnailBase) {
    Raise(kErrorBadParameter, "Thumbnails are drawn over DeviceRGB only.");
  }
  // One byte for each pixel is what the loop below writes, so no other depth is taken.
  Require(bitsPerComponent == 8, "Thumbnails have 8 bits a pixel.");
  Require(highIndex >= 0 && highIndex <= 255 && palette, "The palette is missing or too long.");
  Palette entries(palette, highIndex + 1);
  ProgressSteps steps(monitor, monitorData, cancel, cancelData, last - first + 1);
  QPDF& pdf = CosDocOf(doc).pdf();
  // Drawn from the document as it was before the first thumbnail is added.
  std::vector<std::pair<int32_t, poppler::image>> images;
  for (int32_t number = first; number <= last; ++number) {
    const PageReading shown = ReadPage(doc, number);
    const poppler::rectf box = shown->page_rect();
    // Fits the longer side to the thumbnail size: a page of 612 by 792 gets 106 / 792, about
    // 0.134, which makes it some 82 by 106 pixels. The 1.0 keeps an empty page box from dividing
    // by zero.
    const double scale = kThumbnailSize / std::max({box.width(), box.height(), 1.0});
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    // At 72 dots an inch a point is one pixel, so the scale is applied to the resolution.
    poppler::image image = renderer.render_page(shown.get(), 72 * scale, 72 * scale);
    if (!image.is_valid()) Raise(kErrorDamagedDocument, "The page cannot be drawn.");
    images.emplace_back(number, std::move(image));
    steps.StepOrRaise();
  }
  // An indexed space is its base, its highest index and a table of 3 bytes an entry. A highIndex
  // of 1 means two colours and 6 bytes.
  QPDFObjectHandle space = QPDFObjectHandle::newArray(std::vector{
      QPDFObjectHandle::newName("/Indexed"), QPDFObjectHandle::newName("/" + kThumbnailBase),
      QPDFObjectHandle::newInteger(highIndex),
      QPDFObjectHandle::newString(std::string(palette, palette + 3 * (highIndex + 1)))});
  for (const auto& [number, image] : images) {
    std::string pixels;
    pixels.reserve(image.width() * image.height());
    ForEachPixel(image, [&](uint32_t argb) {
      // The mask drops the alpha byte and leaves the 0xRRGGBB that Nearest expects.
      pixels += static_cast<char>(entries.Nearest(argb & 0xFFFFFF));
    });
    QPDFObjectHandle thumbnail = QPDFObjectHandle::newStream(&pdf, pixels);
    QPDFObjectHandle dictionary = thumbnail.getDict();
    dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(image.width()));
    dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(image.height()));
    // Each thumbnail gets an array of its own, not one shared between dictionaries.
    dictionary.replaceKey("/ColorSpace", space.shallowCopy());
    dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    // Takes the place of a thumbnail the page already has.
    QPDFObjectHandle(PagesOf(doc)[number]).replaceKey("/Thumb", thumbnail);
  }
  CosDocOf(doc).NoteChange();
}

void HostDocument_DeleteThumbnails(PDDoc doc, int32_t first, int32_t last,
                                   const ProgressMonitor* monitor, void* monitorData) {
  RequireRange(doc, first, last);
  // No cancel function is passed, and the result of each step is ignored, so the whole range is
  // gone through.
  ProgressSteps steps(monitor, monitorData, nullptr, nullptr, last - first + 1);
  for (int32_t number = first; number <= last; ++number) {
    QPDFObjectHandle page = PagesOf(doc)[number];
    if (page.hasKey("/Thumb")) page.removeKey("/Thumb");
    steps.Step();
  }
  CosDocOf(doc).NoteChange();
}

}  // namespace host
