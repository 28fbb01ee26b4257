// Print requests, which this viewer records instead of carrying out, and the printers it knows.
//
// The printers are those of the preferences, in their order:
//
//   Printing/Printers/1="Office"
#include <qpdf/QPDFPageObjectHelper.hh>

#include <array>
#include <set>

#include "core/atom.h"
#include "core/fixed.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/path.h"
#include "core/preferences.h"
#include "core/report.h"
#include "core/text.h"
#include "pdf/document.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/platform_inner.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "viewer/notifications.h"
#include "viewer/request_line.h"
#include "viewer/window.h"

namespace host {
namespace {

using PrinterSlot = std::array<char, kPrinterSlotSize>;

// Checks print requests and reports each as one line of text, and fills print records with
// defaults. The two print calls test the record, the permission and the page range first, then
// Describe builds the line and Record reports it between the two print notifications, so a refused
// request announces nothing. The two default calls reset the caller's records but keep the
// pointers to their sub-records. The printers are read from the preferences at each use, so a
// change there takes effect at the next call.
constexpr const char* kProcessColorants[] = {"Cyan", "Magenta", "Yellow", "Black"};
// The screen angles of the process plates; others get that of black.
constexpr float kProcessAngles[] = {15, 75, 0, 45};
// Each default plate gets this frequency, process or spot.
constexpr float kScreenFrequency = 60;

std::vector<std::string> Printers() {
  std::vector<std::string> names;
  // A missing preference and one of another type both give null here, and so an empty list.
  const auto* printers = std::get_if<BoxedCabinet>(FindPreference("Printing", "Printers"));
  if (!printers) return names;
  for (const std::string& key : printers->get()->Keys()) {
    const auto* name = printers->get()->Find<BoxedText>(key);
    // Entries that are not text, or are empty, are passed over, so a printer's position in the
    // result need not match its key.
    if (name && !UnitsOf(name->get()).empty()) names.push_back(Utf8Of(name->get()));
  }
  return names;
}

// The name must match exactly, including upper and lower case.
bool IsInstalled(std::string_view printer) {
  const std::vector<std::string> printers = Printers();
  return std::ranges::find(printers, printer) != printers.end();
}

template <size_t kSize>
void CopyName(char (&slot)[kSize], std::string_view name) {
  // One place is kept for the terminator, so a slot of 4 takes "Off" from "Office". The fill then
  // clears whatever the slot held after the name.
  const size_t length = std::min(name.size(), kSize - 1);
  std::copy_n(name.data(), length, slot);
  std::fill(slot + length, slot + kSize, '\0');
}

template <size_t kSize>
std::string_view NameIn(const char (&slot)[kSize]) {
  // The search ends with the slot, so a name that fills it without a terminator is not read past
  // its end. The view points into the slot and must not outlive it.
  return {slot, std::find(slot, slot + kSize, '\0')};
}

// A page range as users read it.
std::string PagesText(PDDoc doc, int32_t first, int32_t last) {
  // Pages count from 0 inside and from 1 for users: 0 to 4 reads "1-5". An open end is replaced by
  // the number of the last page.
  const int32_t end = last == kThroughLastPage ? HostDocument_GetPageCount(doc) - 1 : last;
  return std::to_string(first + 1) + "-" + std::to_string(end + 1);
}

void CheckPages(PDDoc doc, int32_t first, int32_t last) {
  const int32_t count = HostDocument_GetPageCount(doc);
  // With 5 pages, 2 to 4 passes, while 2 to 5 and 3 to 2 fail. A document without pages fails for
  // any range, since even page 0 is not below its count.
  const bool lastIsPage = last == kThroughLastPage || (last >= first && last < count);
  if (first < 0 || first >= count || !lastIsPage) {
    Raise(kErrorNoSuchPage, "The document has no pages " + std::to_string(first) + " to " +
                                std::to_string(last) + ".");
  }
}

void CheckPrintingAllowed(PDDoc doc) {
  const auto allows = [doc](PermissionOperation operation) {
    return HostDocument_RequestPermission(doc, PermissionObject::kDocument, operation) ==
           PermissionStatus::kGranted;
  };
  // Either permission is enough; printing is refused only when both are withheld.
  if (!allows(PermissionOperation::kPrintHigh) && !allows(PermissionOperation::kPrintLow)) {
    Raise(kErrorPrintingDenied, "The document does not allow printing.");
  }
}

std::string PathText(QSPathName path) { return path ? PathOf(path).string() : ""; }

std::string Joined(std::initializer_list<std::string> parts) {
  std::string text;
  // The slash is left out as long as the text is empty, so an empty first part leaves no leading
  // slash, but an empty part further on leaves two in a row.
  for (const std::string& part : parts) text += (text.empty() ? "" : "/") + part;
  return text;
}

std::string FixedText(QSFixed value) { return FixedToText(value); }

// The four sub-records are needed even by a request that leaves them at their defaults, because
// values from each go into the line. The printer, the selected area and the path may be null.
std::string Describe(const QVDocPrintParams& params, const std::string& what) {
  const QVPrintTileParams& tile = Deref(params.tile);
  const QVPrintNUpParams& nUp = Deref(params.nUp);
  const QVPrintRasterParams& raster = Deref(params.raster);
  const QVPrintColorParams& color = Deref(params.color);
  std::string area = "none";
  if (const QSFixedRect* rect = params.selectedArea) {
    area = FixedText(rect->left) + "," + FixedText(rect->top) + "," + FixedText(rect->right) + "," +
           FixedText(rect->bottom);
  }
  // Small integers and booleans are promoted by to_string, so they appear as numbers, a true flag
  // as 1, and not as characters.
  const auto number = [](auto value) { return std::to_string(value); };
  RequestLine line(what);
  line.Add("interactive", params.interactive)
      .Add("automatic", params.automatic)
      .Add("psLevel", params.psLevel)
      .Add("printer", params.printer ? std::string(NameIn(params.printer->name)) : "")
      .Add("printerSelected", params.printerSelected)
      .Add("toFile", params.emitToFile)
      .Add("file", PathText(params.outputPath))
      .Add("outputType", params.outputType)
      .AddHex("flags", params.emitFlags)
      .Add("asImage", params.printAsImage)
      .Add("noFarEastFonts", params.noFarEastFontDownload)
      .Add("reverse", params.reversePages)
      .Add("subset", params.pageSubset)
      .Add("profile", std::string(NameIn(params.colorProfile)))
      .Add("handling", params.pageHandling)
      .AddRaw("area", area)
      .AddRaw("tile", Joined({number(tile.overlap), FixedText(tile.scale), number(tile.label),
                              number(tile.marks)}))
      .AddRaw("nUp",
              Joined({number(nUp.pagesHorizontally) + "x" + number(nUp.pagesVertically),
                      number(nUp.pageOrder), number(nUp.pageBorder), number(nUp.autoRotate)}))
      .AddRaw("booklet",
              Joined({number(nUp.bookletBinding), number(nUp.bookletDuplexMode),
                      number(nUp.bookletSubsetStart) + ".." + number(nUp.bookletSubsetEnd)}))
      .AddHex("rasterFlags", raster.flags)
      .AddRaw("raster", Joined({number(raster.transparencyLevel), number(raster.bitmapResolution),
                                number(raster.gradientResolution)}))
      .AddRaw("color", Joined({number(color.colorOverride), number(color.usePrinterCRD),
                               number(color.useT1Conversion)}))
      .Add("copies", params.copies)
      .Add("duplex", params.duplexType);
  return line.Done();
}

std::string Describe(const QVSeparationPlate& plate) {
  char numbers[64];
  // A Cyan plate with action 1 and the default screen reads "Cyan:1@60/15", since %g writes whole
  // values without decimals.
  g_snprintf(numbers, sizeof numbers, ":%u@%g/%g", plate.whatToDo, plate.frequency, plate.angle);
  return std::string(TextOf(plate.colorant)) + numbers;
}

std::string Describe(const QVDocPrintSepsParams& params, const std::string& what) {
  const QVSeparationSpec& spec = Deref(params.spec);
  const QVPrintRasterParams& raster = Deref(params.raster);
  const QVPrintColorParams& color = Deref(params.color);
  std::string plates;
  // The plates are parted by spaces, and none at all gives "[]" in the line.
  for (uint32_t index = 0; index < spec.plateCount; ++index) {
    plates += (index ? " " : "") + Describe(Deref(spec.plates[index]));
  }
  const auto number = [](auto value) { return std::to_string(value); };
  RequestLine line(what);
  line.Add("file", PathText(params.outputPath))
      .Add("encapsulated", params.encapsulated)
      .AddHex("flags", params.emitFlags)
      .Add("handling", params.pageHandling)
      .Add("inRip", params.inRip)
      .Add("psLevel", spec.psLevel)
      .Add("noFarEastFonts", spec.noFarEastFontDownload)
      .Add("profile", std::string(NameIn(spec.colorProfile)))
      .Add("trapping", spec.inRipTrapping)
      .AddHex("rasterFlags", raster.flags)
      .AddRaw("raster", Joined({number(raster.transparencyLevel), number(raster.bitmapResolution),
                                number(raster.gradientResolution)}))
      .AddRaw("color", Joined({number(color.colorOverride), number(color.usePrinterCRD),
                               number(color.useT1Conversion)}))
      .AddRaw("plates", "[" + plates + "]");
  return line.Done();
}

// Announces the print around its line.
void Record(PDDoc doc, const std::string& line) {
  // The result of the broadcast is not needed: a handler that fails has been reported already and
  // does not keep the line from being written.
  Broadcast<Notification::kDocWillPrint>(doc);
  Report(line);
  Broadcast<Notification::kDocDidPrint>(doc, kNoError);
}

// The spot colours of the pages' colour spaces, after the process colours, each once.
std::vector<std::string> Colorants(PDDoc doc) {
  std::vector<std::string> names(std::begin(kProcessColorants), std::end(kProcessColorants));
  // The set starts with the process colours, so a spot colour that bears one of their names is not
  // listed again. The vector keeps the order of discovery, which the set would lose.
  std::set<std::string> seen(names.begin(), names.end());
  const auto add = [&](QPDFObjectHandle name) {
    if (!name.isName()) return;
    // The name comes with its slash, so "/Gold" becomes "Gold".
    const std::string text = name.getName().substr(1);
    // All and None are reserved names that stand for no single ink, so they get no plate.
    if (text != "All" && text != "None" && seen.insert(text).second) names.push_back(text);
  };
  for (const QPDFObjectHandle& page : PagesOf(doc)) {
    // A long document can be interrupted between pages.
    RaiseIfStopRequested();
    // Resources may be inherited from a parent node of the page tree, and getAttribute looks there
    // as well. The false asks it not to copy a shared value, which is only read here.
    QPDFObjectHandle resources = QPDFPageObjectHelper(page).getAttribute("/Resources", false);
    // Without a resource dictionary this takes over the value that is no dictionary, so the next
    // test skips the page.
    QPDFObjectHandle spaces =
        resources.isDictionary() ? resources.getKey("/ColorSpace") : resources;
    if (!spaces.isDictionary()) continue;
    for (auto& [key, space] : spaces.getDictAsMap()) {
      // Device spaces given as a plain name have no colorants to list, and the two items read
      // below must exist.
      if (!space.isArray() || space.getArrayNItems() < 2) continue;
      QPDFObjectHandle family = space.getArrayItem(0);
      // This name hides the result vector inside the loop; add still appends to the outer one.
      QPDFObjectHandle names = space.getArrayItem(1);
      if (family.isNameAndEquals("/Separation")) add(names);
      // A DeviceN space lists several colorants, and each passes through the same filter as a
      // single one.
      if (family.isNameAndEquals("/DeviceN") && names.isArray()) {
        for (const QPDFObjectHandle& name : names.getArrayAsVector()) add(name);
      }
    }
  }
  return names;
}

}  // namespace

int32_t HostPlatformInner_GetPrinterNames(const char (**names)[kPrinterSlotSize]) {
  // The slots outlive the call because the caller gets a pointer into them. The next call clears
  // and refills them, so the pointer is good only until then.
  static std::vector<PrinterSlot> slots;
  slots.clear();
  for (const std::string& printer : Printers()) {
    PrinterSlot& slot = slots.emplace_back();
    const size_t length = std::min(printer.size(), slot.size() - 1);
    std::copy_n(printer.data(), length, slot.data());
    slot[length] = '\0';
  }
  // The slots lie one after another like a plain array of character arrays. When there are no
  // printers, only the count of 0 tells so, whatever the pointer is.
  Deref(names) = reinterpret_cast<const char(*)[kPrinterSlotSize]>(slots.data());
  return static_cast<int32_t>(slots.size());
}

bool HostShell_GetDefaultPrintParams(PDDoc doc, QVDocPrintParams* params) {
  Live(doc);
  // A record of another size is left untouched and answered with false, whereas missing
  // sub-records are an error.
  if (Deref(params).size != sizeof *params) return false;
  Require(params->tile && params->raster && params->color && params->nUp,
          "A print record needs its sub-records.");
  // The new record is complete before it is stored, so the pointers can still be read from the one
  // it replaces. All other fields fall back to their defaults.
  QVPrinterParams* printer = params->printer;
  *params = {.printer = printer,
             .tile = params->tile,
             .raster = params->raster,
             .color = params->color,
             .nUp = params->nUp};
  *params->tile = {};
  *params->raster = {};
  *params->color = {};
  *params->nUp = {.bookletSubsetEnd = kThroughLastPage};
  // The printer record is optional. The first printer of the preferences is the default, and
  // without any the record stays as reset.
  if (printer) {
    const std::vector<std::string> printers = Printers();
    *printer = {};
    if (!printers.empty()) CopyName(printer->name, printers.front());
  }

  // What the document asks for itself.
  QPDFObjectHandle preferences = CatalogOf(doc).getKey("/ViewerPreferences");
  if (!preferences.isDictionary()) return true;
  // Only 1 to 5 copies are taken over; a document that asks for 7 keeps the default. The range is
  // tested on the wide value before it is narrowed to an int.
  if (QPDFObjectHandle copies = preferences.getKey("/NumCopies");
      copies.isInteger() && copies.getIntValue() >= 1 && copies.getIntValue() <= 5) {
    params->copies = copies.getIntValueAsInt();
  }
  // The position of a name is the value of the duplex type, so "/DuplexFlipLongEdge" sets 2. The
  // loop starts at 1, and a missing or unknown name leaves the default.
  constexpr const char* kDuplexNames[] = {"", "/Simplex", "/DuplexFlipLongEdge",
                                          "/DuplexFlipShortEdge"};
  QPDFObjectHandle duplex = preferences.getKey("/Duplex");
  for (int8_t type = 1; type < 4; ++type) {
    if (duplex.isNameAndEquals(kDuplexNames[type])) params->duplexType = type;
  }
  return true;
}

bool HostShell_GetDefaultPrintSepsParams(PDDoc doc, QVDocPrintSepsParams* params) {
  Live(doc);
  if (Deref(params).size != sizeof *params) return false;
  Require(params->raster && params->color && params->spec, "A separations record needs its parts.");
  *params = {.window = params->window,
             .lastPage = HostDocument_GetPageCount(doc) - 1,
             .raster = params->raster,
             .color = params->color,
             .spec = params->spec};
  *params->raster = {};
  *params->color = {};
  *params->spec = {};

  const std::vector<std::string> colorants = Colorants(doc);
  // The process colours come first in the list, so when there are too many colorants it is the
  // last ones found that get no plate.
  const size_t count = std::min<size_t>(colorants.size(), kMaxSeparationPlates);
  auto** plates = static_cast<QVSeparationPlate**>(HostUtility_Allocate(count * sizeof(void*)));
  // The index picks the angle, which works because Colorants starts with the process colours in
  // the order of kProcessAngles: Magenta, at 1, gets 75, and a spot colour, at 4 or later, gets
  // 45.
  for (size_t index = 0; index < count; ++index) {
    auto* plate = static_cast<QVSeparationPlate*>(HostUtility_Allocate(sizeof(QVSeparationPlate)));
    *plate = {.colorant = AtomOf(colorants[index]),
              .frequency = kScreenFrequency,
              .angle = index < std::size(kProcessAngles) ? kProcessAngles[index] : 45};
    plates[index] = plate;
  }
  // The specification receives the array only once every plate is filled. The array and its plates
  // come from HostUtility_Allocate and pass to the caller with the record; nothing here frees
  // them.
  params->spec->plates = plates;
  params->spec->plateCount = count;
  return true;
}

void HostApplication_PrintWithParams(QVDoc window, const QVDocPrintParams* params) {
  const PDDoc doc = Live(window).doc;
  // The size is tested before other fields are read, since a record of another layout would put
  // them elsewhere.
  Require(Deref(params).size == sizeof *params, "The print record has the wrong size.");
  CheckPrintingAllowed(doc);
  CheckPages(doc, params->firstPage, params->lastPage);
  if (params->copies < 1) Raise(kErrorBadParameter, "At least one copy must be printed.");
  // Printing into a file takes precedence, and the printer is then not looked at. Otherwise a
  // printer is checked only if it is marked as selected.
  if (params->emitToFile) {
    Require(params->outputPath != nullptr, "Printing into a file needs its path.");
  } else if (params->printerSelected && params->printer) {
    const std::string_view printer = NameIn(params->printer->name);
    // A selected record with an empty name passes; only a name that is given must be among the
    // printers.
    if (!printer.empty() && !IsInstalled(printer)) {
      Raise(kErrorNoSuchPrinter, "There is no printer \"" + std::string(printer) + "\".");
    }
  }
  Record(doc, Describe(*params, "Print " + TitleOf(window) + " pages " +
                                    PagesText(doc, params->firstPage, params->lastPage)));
}

void HostApplication_PrintSeparations(const QVDocPrintSepsParams* params) {
  // This test must come first, because even the window is taken from the record.
  Require(Deref(params).size == sizeof *params, "The separations record has the wrong size.");
  const PDDoc doc = Live(params->window).doc;
  CheckPrintingAllowed(doc);
  CheckPages(doc, params->firstPage, params->lastPage);
  // The line is built before Record is entered, so a missing sub-record fails before any plug-in
  // hears of the print.
  Record(doc, Describe(*params, "Print separations of " + TitleOf(params->window) + " pages " +
                                    PagesText(doc, params->firstPage, params->lastPage)));
}

}  // namespace host
