// The members that read and change pages one by one: boxes, labels, rotations, deletion.
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/atoms.h"
#include "foundation/local_strings.h"
#include "foundation/progress.h"
#include "foundation/text.h"
#include "hostdata/cos/smart_page.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "runtime/conversions.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/hyperlinks.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"
#include "tezra/host/utility.h"

namespace {

// Lets scripts read and change page boxes, labels and rotations, delete pages, and add or remove
// thumbnails and web links. Members parse their arguments, check the page number or range, and
// only then touch pages. Boxes are stored in user space but given to scripts as the page is shown,
// so reading and writing pass through the same matrix in opposite directions, and both look up box
// names in one table. Work on ranges reports to a progress monitor; where a loop here is stopped
// early, the pages already done stay changed.
enum class BoxKind { kArt, kBBox, kBleed, kCrop, kMedia, kTrim };

struct BoxRow {
  BoxKind kind;
  const char* name;
  const char* key;  // Of the page's own entry, for the boxes that fall back to the media box.
};

// A null key marks a box that BoxOf reads with a host call of its own. A row added without a key
// therefore needs its own case there, because the default path makes an atom of the key.
constexpr BoxRow kPageBoxNames[] = {
    {BoxKind::kArt, "Art", "ArtBox"},       {BoxKind::kBBox, "BBox", nullptr},
    {BoxKind::kBleed, "Bleed", "BleedBox"}, {BoxKind::kCrop, "Crop", nullptr},
    {BoxKind::kMedia, "Media", nullptr},    {BoxKind::kTrim, "Trim", "TrimBox"},
};

// Names must match exactly, case included: "crop" gives a TypeError for cBox. The reference points
// into the constant table, so callers may keep it.
const BoxRow& BoxNamed(const std::string& name) {
  const auto found = std::ranges::find(kPageBoxNames, name, &BoxRow::name);
  if (found == std::end(kPageBoxNames)) throw ScriptError::Type("cBox");
  return *found;
}

// Art, Bleed and Trim fall back to the media box.
QSFixedRect BoxOf(PDPage page, const BoxRow& box) {
  switch (box.kind) {
    case BoxKind::kBBox:
      return HostDocument_PageGetBBox(page);
    case BoxKind::kCrop:
      return HostDocument_PageGetCropBox(page);
    case BoxKind::kMedia:
      return HostDocument_PageGetMediaBox(page);
    // Left over are Art, Bleed and Trim, the rows that have a key.
    default:
      break;
  }
  const CosObj dictionary = HostDocument_PageGetObject(page);
  const QSAtom key = HostKernel_AtomFromString(box.key);
  const CosObj array = HostObjects_DictGet(dictionary, key);
  // An entry of another type or length counts as absent.
  if (HostObjects_GetType(array) != CosType::kArray || HostObjects_ArrayLength(array) != 4) {
    return HostDocument_PageGetMediaBox(page);
  }
  QSFixed values[4];
  for (int32_t i = 0; i < 4; ++i)
    values[i] = HostObjects_GetFixedValue(HostObjects_ArrayGet(array, i));
  // The two corners may be stored in either order: 300 400 100 200 gives left 100, bottom 200,
  // right 300 and top 400.
  return {.left = std::min(values[0], values[2]),
          .top = std::max(values[1], values[3]),
          .right = std::max(values[0], values[2]),
          .bottom = std::min(values[1], values[3])};
}

// Between user space and the page as it is shown, where boxes are given to scripts.
QSFixedRect Shown(PDPage page, const QSFixedRect& rect, bool inverse = false) {
  // The default matrix leads from user space to the shown page, as GetPageBox needs; its inverse
  // leads back, for storing what a script gave to SetPageBoxes.
  QSFixedMatrix matrix = HostDocument_PageGetDefaultMatrix(page);
  if (inverse) HostUtility_InvertFixedMatrix(&matrix, &matrix);
  QSFixedRect result;
  HostUtility_TransformFixedRect(&result, &matrix, &rect);
  return result;
}

// Without arguments this gives the crop box of page 0. The box name is checked before the page
// number, so a call with both wrong complains of cBox.
TZObject GetPageBox(DocCall& call) {
  std::string name = "Crop";
  int32_t number = 0;
  call.Parse(Optional("cBox", name), Optional("nPage", number));
  const PDDoc doc = call.Document();
  const BoxRow& box = BoxNamed(name);
  call.RequirePage(number, "nPage");

  const CSmartPDPage page(doc, number);
  const QSFixedRect shown = Shown(page, BoxOf(page, box));
  return QTZObjectFromFixedRect(call.context(), &shown);
}

std::u16string GetPageLabel(DocCall& call) {
  int32_t number = 0;
  call.Parse(Optional("nPage", number));
  const PDDoc doc = call.Document();
  call.RequirePage(number, "nPage");
  const CQSText text;
  HostDocument_GetPageLabelText(doc, number, text.get());
  return text.Units();
}

int32_t GetPageRotation(DocCall& call) {
  int32_t number = 0;
  call.Parse(Optional("nPage", number));
  const PDDoc doc = call.Document();
  call.RequirePage(number, "nPage");
  // The temporary page object lives until the end of the whole expression, so it outlasts the host
  // call that uses it.
  return HostDocument_PageGetRotate(CSmartPDPage(doc, number));
}

// The permission is asked for before the arguments are parsed, and the document is fetched again
// after the parse for the work itself. Without a range all pages are turned.
void SetPageRotations(DocCall& call) {
  call.Document(PermissionOperation::kRotate, PermissionObject::kPage);
  std::optional<int32_t> start, end;
  int32_t degrees = 0;
  call.Parse(Optional("nStart", start), Optional("nEnd", end), Optional("nRotate", degrees));
  const PDDoc doc = call.Document();
  const PageRange range = call.Range(start, end, call.AllPages());
  // Tested before the loop, so that a bad angle changes no page. Negative angles and those beyond
  // a full turn pass: -90 and 450 are accepted, 45 is not.
  if (degrees % 90 != 0) throw ScriptError::Type("nRotate");
  Progress progress(IDS_PROGRESSMONITOR_PAGEROTATIONS, range.size());
  for (int32_t number = range.first; number <= range.last; ++number) {
    HostDocument_PageSetRotate(CSmartPDPage(doc, number), degrees);
    if (!progress.Advance()) break;
  }
}

// Whether the pages were all made from the document's templates, by a caller who may make them:
// such pages may go where plain deletion is refused.
bool AreSpawnedPages(const DocCall& call, PDDoc doc, PageRange range) {
  if (!call.IsPermitted(PermissionOperation::kSpawnTemplate, PermissionObject::kForm)) return false;
  // The level sits in the upper 16 bits and is compared as a signed number; 0x00020001 gives 2,
  // whatever the lower half holds.
  const auto level = static_cast<int16_t>(HostAuxiliary_QueryDocForms(doc) >> 16);
  if (level < static_cast<int16_t>(DocFormsLevel::kTemplates)) return false;
  // The first page without the mark settles the answer for the whole range, so a mix of spawned
  // and ordinary pages needs the plain delete permission.
  for (int32_t number = range.first; number <= range.last; ++number) {
    if (!HostObjects_DictKnown(HostDocument_PageGetObject(CSmartPDPage(doc, number)),
                               TemplateInstantiated_K))
      return false;
  }
  return true;
}

void DeletePages(DocCall& call) {
  std::optional<int32_t> start, end;
  call.Parse(Optional("nStart", start), Optional("nEnd", end));
  const PDDoc doc = call.Document();
  // Without arguments only the first page is meant, unlike the other range members here, which
  // default to all pages.
  const PageRange range = call.Range(start, end, {0, 0});
  // At least one page must remain. In a document of five pages the range 0 to 4 has size 5 and is
  // refused, while 0 to 3 passes. This comes before the permission, so such a range gives a
  // TypeError even to a caller who may not delete.
  if (range.size() >= HostDocument_GetPageCount(doc)) {
    throw ScriptError::Type("nEnd").Because(LocalText(IDS_LAST_PAGE_STAYS));
  }
  // Both questions are asked, so that a permission handler hears each.
  const bool spawned = AreSpawnedPages(call, doc, range);
  // Calling AreSpawnedPages inside this condition would skip its question whenever deletion is
  // permitted.
  if (!call.IsPermitted(PermissionOperation::kDelete, PermissionObject::kPage) && !spawned) {
    throw ScriptError::NotAllowed();
  }
  const Progress progress(IDS_PROGRESSMONITOR_DELETEPAGES);
  HostDocument_DeletePages(doc, range.first, range.last, progress.monitor(),
                           progress.monitorData());
}

// Four numbers, or nothing for an absent value; TypeError before anything has changed.
std::optional<QSFixedRect> RectOf(DocCall& call, TZVal value) {
  // An argument left out and an explicit undefined both mean no rectangle, which SetPageBoxes
  // takes as a wish to remove the box.
  if (!value || TZValGetType(value) == TZValType::kUndefined) return std::nullopt;
  const TZObject array = ValueAs<TZObject>(value);
  if (!array || TZObjectGetLen(array) != 4) throw ScriptError::Type("rBox");
  for (uint32_t i = 0; i < 4; ++i) {
    const TZVal element = GetProperty<TZVal>(array, i);
    // Elements are not converted: the string "10" is refused like NaN or infinity, so the
    // conversion below starts from four finite numbers.
    if (TZValGetType(element) != TZValType::kNumber || !std::isfinite(TZValGetDouble(element))) {
      throw ScriptError::Type("rBox");
    }
  }
  QSFixedRect rect;
  if (!QTZValueToFixedRect(call.context(), value, &rect)) throw ScriptError::Type("rBox");
  return rect;
}

// Name, range and rectangle are all checked before the first page is touched. A missing rBox
// removes the page's own entry, after which GetPageBox reports the media box for Art, Bleed and
// Trim.
void SetPageBoxes(DocCall& call) {
  call.Document(PermissionOperation::kCrop, PermissionObject::kPage);
  std::string name = "Crop";
  std::optional<int32_t> start, end;
  TZVal rBox = nullptr;
  call.Parse(Optional("cBox", name), Optional("nStart", start), Optional("nEnd", end),
             Optional("rBox", rBox));
  const PDDoc doc = call.Document();
  const BoxRow& box = BoxNamed(name);
  // The bounding box can only be read; its row has no key to write under.
  if (box.kind == BoxKind::kBBox) throw ScriptError::Type("cBox");
  const PageRange range = call.Range(start, end, call.AllPages());
  const std::optional<QSFixedRect> rect = RectOf(call, rBox);
  // The media box is never removed.
  if (box.kind == BoxKind::kMedia && !rect) return;

  const auto setBox = [&](int32_t number) {
    const CSmartPDPage page(doc, number);
    // Converted anew for each page, since each has its own default matrix: one rectangle as shown
    // may be stored as different numbers on a turned page.
    const std::optional<QSFixedRect> stored =
        rect ? std::optional(Shown(page, *rect, /*inverse=*/true)) : std::nullopt;
    if (box.kind == BoxKind::kMedia) {
      // The rectangle is present here, because a media box without one has returned before the
      // loop.
      HostDocument_PageSetMediaBox(page, *stored);
      return;
    }
    // A crop box with no rectangle falls through, to have its entry removed below.
    if (box.kind == BoxKind::kCrop && stored) {
      HostDocument_PageSetCropBox(page, *stored);
      return;
    }
    const CosObj dictionary = HostDocument_PageGetObject(page);
    // The crop row has no key in the table, so its entry is named here for the removal.
    const QSAtom key = HostKernel_AtomFromString(box.kind == BoxKind::kCrop ? "CropBox" : box.key);
    if (!stored) {
      if (HostObjects_DictKnown(dictionary, key)) HostObjects_DictRemove(dictionary, key);
      return;
    }
    const CosDoc objects = HostObjects_GetDocument(dictionary);
    const CosObj array = HostObjects_NewArray(objects, false);
    // Left, bottom, right, top is the order in which BoxOf takes the four values apart again.
    for (const QSFixed value : {stored->left, stored->bottom, stored->right, stored->top}) {
      // The current length is the next free index, so the values land at 0, 1, 2 and 3.
      HostObjects_ArrayPut(array, HostObjects_ArrayLength(array),
                           HostObjects_NewFixed(objects, false, value));
    }
    HostObjects_DictPut(dictionary, key, array);
  };
  Progress progress(IDS_PROGRESSMONITOR_PAGEBOXES, range.size());
  for (int32_t number = range.first; number <= range.last; ++number) {
    setBox(number);
    if (!progress.Advance()) break;
  }
}

// Starts a label at the given page. Without aLabel the style is "D", the prefix is empty and the
// count begins at the page's own number from one: page 4 gets 5.
void SetPageLabels(DocCall& call) {
  int32_t number = 0;
  TZObject label = nullptr;
  call.Parse(Optional("nPage", number), Optional("aLabel", label));
  const PDDoc doc = call.Document(PermissionOperation::kModify);
  call.RequirePage(number, "nPage");

  std::string style = "D";
  std::u16string prefix;
  int32_t first = number + 1;
  if (label) {
    const auto element = [&](uint32_t index) {
      const TZVal value = GetProperty<TZVal>(label, index);
      // Undefined becomes null so that the nested tests below can stop at the first gap. With "r",
      // undefined and 3, the 3 is never read and the first number keeps its default.
      return TZValGetType(value) == TZValType::kUndefined ? nullptr : value;
    };
    if (const TZVal value = element(0)) {
      style = ValueAs<std::string>(value);
      if (const TZVal value = element(1)) {
        prefix = ValueAs<std::u16string>(value);
        if (const TZVal value = element(2)) first = ValueAs<int32_t>(value);
      }
    }
  }
  // Kept in a named variable because the view taken from it must stay valid until the host call
  // below.
  const MarkedText marked(prefix);
  // An empty prefix reaches the host as a null pointer with length 0, not as whatever bytes the
  // marked text holds.
  const std::string_view bytes = prefix.empty() ? std::string_view() : marked.Bytes();
  HostDocument_SetPageLabel(doc, number, HostKernel_AtomFromString(style.c_str()), bytes.data(),
                            bytes.size(), first);
}

// Red, green and blue of 256 entries: the web's cube of six steps a component, the greys that it
// lacks, and white for the rest.
using ThumbnailPalette = std::array<uint8_t, 3 * 256>;
constexpr char kThumbnailBaseSpace[] = "DeviceRGB";

// The cube fills entries 0 to 215, ten greys follow at 216 to 225, and the last 30 entries stay
// white.
ThumbnailPalette BuildThumbnailPalette() {
  ThumbnailPalette palette;
  // Filling everything first is what leaves the unused tail white.
  palette.fill(255);
  uint8_t* entry = palette.data();
  for (int red = 0; red < 6; ++red) {
    for (int green = 0; green < 6; ++green) {
      for (int blue = 0; blue < 6; ++blue) {
        // Blue varies fastest, so an entry's index is 36 * red + 6 * green + blue: steps 1, 2 and
        // 3 give entry 51 with the bytes 51, 102 and 153.
        for (const int step : {red, green, blue}) *entry++ = static_cast<uint8_t>(51 * step);
      }
    }
  }
  for (int grey = 17; grey < 255; grey += 17) {
    // Multiples of 51 are in the cube already, as entries with three equal steps. Of the 14 greys
    // from 17 to 238 this drops 51, 102, 153 and 204.
    if (grey % 51 == 0) continue;
    // The returned end of the filled bytes is where the next grey goes.
    entry = std::fill_n(entry, 3, static_cast<uint8_t>(grey));
  }
  return palette;
}

// addThumbnails and removeThumbnails.
void Thumbnails(DocCall& call) {
  // One function serves both names, and any name but this one means removal, so the text must
  // agree with the member table.
  const bool add = call.name() == "addThumbnails";
  call.Document(add ? PermissionOperation::kCreate : PermissionOperation::kDelete,
                PermissionObject::kThumbnail);
  std::optional<int32_t> start, end;
  call.Parse(Optional("nStart", start), Optional("nEnd", end));
  const PDDoc doc = call.Document();
  const PageRange range = call.Range(start, end, call.AllPages());
  const Progress progress(add ? IDS_PROGRESSMONITOR_ADDTHUMBNAILS
                              : IDS_PROGRESSMONITOR_REMOVETHUMBNAILS);
  if (add) {
    const ThumbnailPalette palette = BuildThumbnailPalette();
    HostDocument_CreateThumbnails(doc, range.first, range.last,
                                  HostKernel_AtomFromString(kThumbnailBaseSpace), 8, 255,
                                  palette.data(), progress.monitor(), progress.monitorData(),
                                  progress.cancel(), progress.cancelData());
  } else {
    // Unlike adding, removal is passed no cancel procedure, only the monitor.
    HostDocument_DeleteThumbnails(doc, range.first, range.last, progress.monitor(),
                                  progress.monitorData());
  }
}

// addWeblinks and removeWeblinks: how many links they made or removed.
int32_t Weblinks(DocCall& call) {
  // Tested before the permission and the arguments, so without the host's table even a wrong call
  // gets this error.
  if (!gHostHyperlinksHFT) throw ScriptError::NotSupportedHFT("HostHyperlinks");
  const bool add = call.name() == "addWeblinks";
  call.Document(add ? PermissionOperation::kCreate : PermissionOperation::kDelete,
                PermissionObject::kLink);
  std::optional<int32_t> start, end;
  call.Parse(Optional("nStart", start), Optional("nEnd", end));
  const PDDoc doc = call.Document();
  const PageRange range = call.Range(start, end, call.AllPages());
  const Progress progress(add ? IDS_PROGRESSMONITOR_ADDHYPERLINKS
                              : IDS_PROGRESSMONITOR_REMOVEHYPERLINKS);
  // A single host call does both jobs, told apart by its first argument, and its count goes to the
  // script unchanged.
  return HostHyperlinks_UpdateLinks(add, doc, range.first, range.last, progress.monitor(),
                                    progress.monitorData(), progress.cancel(),
                                    progress.cancelData());
}

// Thumbnails and Weblinks are each listed under two names and tell them apart by the name called.
// Renaming an "add" entry here without changing the comparison there would turn it into a removal.
constexpr Member kMembers[] = {
    Method<Thumbnails>("addThumbnails"),
    Method<Thumbnails>("removeThumbnails"),
    Method<Weblinks>("addWeblinks"),
    Method<Weblinks>("removeWeblinks"),
    Method<DeletePages>("deletePages"),
    Method<GetPageBox>("getPageBox"),
    Method<SetPageBoxes>("setPageBoxes"),
    Method<GetPageLabel>("getPageLabel"),
    Method<SetPageLabels>("setPageLabels"),
    Method<GetPageRotation>("getPageRotation"),
    Method<SetPageRotations>("setPageRotations"),
};

}  // namespace

// Initialized at compile time, so it is ready before any initializer that runs at startup. The
// extern declaration in the header is what makes this constant visible to other files.
constinit const MemberList kDocPagesMembers = kMembers;
