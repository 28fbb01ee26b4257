// A document's XMP metadata: the packet in the catalog's metadata stream, read and written with
// libxml2.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <qpdf/Buffer.hh>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "pdf/xmp.h"

#include "core/dates.h"
#include "core/error.h"
#include "core/text.h"
#include "pdf/document.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"
#include "tezra/host/xmp.h"
#include "tezra/owned.h"
#include "tezra/time_records.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// Reads and writes a document's XMP packet, whole or by property and array item, and carries
// changed Info entries into it before a save. Each property call parses the stored stream into a
// tree of its own; a writing call changes that tree and stores it as a new stream at the end, so
// an error on the way leaves the stored packet as it was. A property can stand as an attribute of
// a description or as an element within one, and the lookups must allow for both. For saving,
// MirroredInfoOf takes the earlier state that PrepareInfoForSaving later compares with the present
// one.
constexpr char kRdfNamespace[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr char kDublinCoreNamespace[] = "http://purl.org/dc/elements/1.1/";
constexpr char kPdfNamespace[] = "http://ns.adobe.com/pdf/1.3/";
constexpr char kXmpBasicNamespace[] = "http://ns.adobe.com/xap/1.0/";
// The language of the item that stands for a text in every language.
constexpr char kDefaultLanguage[] = "x-default";
// What a new packet holds: one description, of the document itself.
constexpr char kEmptyPacket[] =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "<rdf:Description rdf:about=\"\"/>\n"
    "</rdf:RDF>\n"
    "<?xpacket end=\"w\"?>\n";

using Packet = Owned<xmlDocPtr, xmlFreeDoc>;

const xmlChar* Xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Takes over a string that libxml2 allocated and frees it once copied. Null, as for a missing
// attribute, gives an empty text.
std::string Text(xmlChar* owned) {
  std::string text = owned ? reinterpret_cast<const char*>(owned) : "";
  xmlFree(owned);
  return text;
}

// Empty if the catalog has no metadata or the entry is no stream. The general filters, such as
// Flate, are undone, so the result is the XML itself.
std::string StoredPacket(PDDoc doc) {
  QPDFObjectHandle stream = ValueAt(CatalogOf(doc), "/Metadata");
  if (!stream.isStream()) return {};
  const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
  return {reinterpret_cast<const char*>(data->getBuffer()), data->getSize()};
}

// Raises unless the bytes are well-formed XML. They are read as UTF-8 whatever encoding they
// declare; the options keep libxml2 off the network and its messages off the error output.
Packet Parse(std::string_view bytes) {
  xmlDoc* packet = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!packet || !xmlDocGetRootElement(packet)) {
    // xmlFreeDoc accepts null, so this serves both a failed parse and a tree without a root.
    xmlFreeDoc(packet);
    Raise(kErrorBadParameter, "The metadata is no well-formed XML.");
  }
  return Packet(packet);
}

// The document's packet, or a new one.
Packet PacketOf(PDDoc doc) {
  const std::string stored = StoredPacket(doc);
  // The new packet exists only in memory until Store, so that reading a property adds nothing to
  // the document.
  if (stored.empty()) return Parse(kEmptyPacket);
  // A damaged packet is read as none, and replaced when a property is written.
  try {
    return Parse(stored);
  } catch (const std::exception&) {
    return Parse(kEmptyPacket);
  }
}

void StoreBytes(PDDoc doc, const std::string& bytes) {
  QPDF& pdf = CosDocOf(doc).pdf();
  // A new stream rather than new data in the old one, so that no entry of the old dictionary
  // carries over.
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, bytes);
  stream.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
  stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
  CatalogOf(doc).replaceKey("/Metadata", stream);
  CosDocOf(doc).NoteChange();
}

void Store(PDDoc doc, xmlDoc* packet) {
  xmlChar* bytes = nullptr;
  int size = 0;
  // Dumps the whole document and not just the root, which keeps the xpacket instructions around
  // it. The buffer is libxml2's and is freed after the copy.
  xmlDocDumpMemoryEnc(packet, &bytes, &size, "UTF-8");
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  xmlFree(bytes);
  StoreBytes(doc, text);
}

// Compares the namespace's address and not its prefix, since a packet may bind any prefix to it.
bool IsElement(const xmlNode* node, const char* namespaceUri, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
         xmlStrEqual(node->ns->href, Xml(namespaceUri)) && xmlStrEqual(node->name, Xml(name));
}

// Every description in the packet, however deep.
std::vector<xmlNode*> Descriptions(xmlDoc* packet) {
  std::vector<xmlNode*> found;
  // A list of pending nodes in place of recursion, so deep nesting does not use up the call stack.
  // Siblings are found in document order, and an outer description before those inside it, which
  // decides what "first" means for the callers.
  std::vector<xmlNode*> pending{xmlDocGetRootElement(packet)};
  while (!pending.empty()) {
    xmlNode* node = pending.back();
    pending.pop_back();
    for (; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      if (IsElement(node, kRdfNamespace, "Description")) found.push_back(node);
      // Null for an element without children; the inner loop then does nothing.
      pending.push_back(node->children);
    }
  }
  return found;
}

xmlNode* ChildElement(xmlNode* parent, const char* namespaceUri, const char* name) {
  for (xmlNode* child = parent->children; child; child = child->next) {
    if (IsElement(child, namespaceUri, name)) return child;
  }
  return nullptr;
}

// Finds the element form only and looks at direct children of descriptions. Callers that must also
// see the attribute form test for it themselves.
xmlNode* PropertyElement(xmlDoc* packet, const char* namespaceUri, const char* name) {
  for (xmlNode* description : Descriptions(packet)) {
    if (xmlNode* element = ChildElement(description, namespaceUri, name)) return element;
  }
  return nullptr;
}

xmlNode* FirstDescription(xmlDoc* packet) {
  const std::vector<xmlNode*> found = Descriptions(packet);
  if (!found.empty()) return found.front();
  xmlNode* root = xmlDocGetRootElement(packet);
  // Uses the prefix that the root already gives the RDF namespace, and declares "rdf" only if
  // there is none.
  xmlNs* rdf = xmlSearchNsByHref(packet, root, Xml(kRdfNamespace));
  if (!rdf) rdf = xmlNewNs(root, Xml(kRdfNamespace), Xml("rdf"));
  xmlNode* description = xmlNewChild(root, rdf, Xml("Description"), nullptr);
  xmlNewNsProp(description, rdf, Xml("about"), Xml(""));
  return description;
}

// Accepts "dc" and "dc:" alike. Null, "" and ":" become "ns", so that a namespace is not declared
// without a prefix.
std::string Prefix(const char* prefix) {
  std::string text = prefix ? prefix : "";
  if (text.ends_with(':')) text.pop_back();
  return text.empty() ? "ns" : text;
}

// In a description that already knows the namespace, or else in the first one.
xmlNode* NewProperty(xmlDoc* packet, const char* namespaceUri, const char* prefix,
                     const char* name) {
  for (xmlNode* description : Descriptions(packet)) {
    // The search covers the description's ancestors too, so a namespace declared on the root is
    // found from the first description. The packet's own prefix is then used and the caller's
    // ignored.
    if (xmlNs* space = xmlSearchNsByHref(packet, description, Xml(namespaceUri))) {
      return xmlNewChild(description, space, Xml(name), nullptr);
    }
  }
  xmlNode* description = FirstDescription(packet);
  xmlNs* space = xmlNewNs(description, Xml(namespaceUri), Xml(Prefix(prefix).c_str()));
  return xmlNewChild(description, space, Xml(name), nullptr);
}

void SetText(xmlNode* element, const std::string& text) {
  // Done in two steps because xmlNodeSetContent reads entity references in its text, while
  // xmlNodeAddContent takes it literally: "Fish & Chips" must go through the second. The first
  // call also removes all child nodes, so pointers to them, such as array items, are invalid
  // afterwards.
  xmlNodeSetContent(element, nullptr);
  xmlNodeAddContent(element, Xml(text.c_str()));
}

void RequireName(const char* namespaceUri, const char* name) {
  Require(namespaceUri && *namespaceUri && name && *name, "A property needs a namespace and name.");
}

// The array's items, and the element that holds them.
std::vector<xmlNode*> ItemsOf(xmlNode* property, xmlNode** container = nullptr) {
  std::vector<xmlNode*> items;
  // Cleared first, so that a caller sees null for a missing property and for one that holds plain
  // text.
  if (container) *container = nullptr;
  if (!property) return items;
  for (xmlNode* child = property->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    // The first child element is taken as the container whatever its name, be it Seq, Bag or Alt;
    // the break below leaves any later ones unread.
    if (container) *container = child;
    for (xmlNode* item = child->children; item; item = item->next) {
      if (IsElement(item, kRdfNamespace, "li")) items.push_back(item);
    }
    break;
  }
  return items;
}

}  // namespace

void HostXmp_GetMetadata(PDDoc doc, QSText text) { SetUnits(text, FromUtf8(StoredPacket(doc))); }

void HostXmp_SetMetadata(PDDoc doc, QSConstText text) {
  const std::string bytes = Utf8Of(text);
  // Parsed only to refuse malformed text before anything is replaced. The tree is dropped and the
  // caller's bytes are stored as they came, with their layout.
  Parse(bytes);
  StoreBytes(doc, bytes);
}

void HostXmp_GetProperty(PDDoc doc, const char* namespaceUri, const char* name, QSText value) {
  RequireName(namespaceUri, name);
  const Packet packet = PacketOf(doc);
  // The attribute form is looked for in every description before any element, so it wins if a
  // packet has both.
  for (xmlNode* description : Descriptions(packet.get())) {
    if (xmlHasNsProp(description, Xml(name), Xml(namespaceUri))) {
      return SetUnits(value,
                      FromUtf8(Text(xmlGetNsProp(description, Xml(name), Xml(namespaceUri)))));
    }
  }
  xmlNode* element = PropertyElement(packet.get(), namespaceUri, name);
  // The content is the text of all nodes inside, so an array gives its items' texts run together.
  // A missing property and an empty one both give an empty value.
  SetUnits(value, element ? FromUtf8(Text(xmlNodeGetContent(element))) : u"");
}

void HostXmp_SetProperty(PDDoc doc, const char* namespaceUri, const char* prefix, const char* name,
                         QSConstText value) {
  RequireName(namespaceUri, name);
  const Packet packet = PacketOf(doc);
  // Attributes go from every description, since HostXmp_GetProperty looks at them first and would
  // go on returning the old value.
  for (xmlNode* description : Descriptions(packet.get())) {
    if (xmlAttr* attribute = xmlHasNsProp(description, Xml(name), Xml(namespaceUri))) {
      xmlRemoveProp(attribute);
    }
  }
  xmlNode* element = PropertyElement(packet.get(), namespaceUri, name);
  if (!element) element = NewProperty(packet.get(), namespaceUri, prefix, name);
  // Replaces whatever the element held, so a property that was an array becomes plain text.
  SetText(element, Utf8Of(value));
  Store(doc, packet.get());
}

int32_t HostXmp_CountArrayItems(PDDoc doc, const char* namespaceUri, const char* name) {
  RequireName(namespaceUri, name);
  const Packet packet = PacketOf(doc);
  // A property that is missing, an attribute or plain text counts as 0 items.
  return std::ssize(ItemsOf(PropertyElement(packet.get(), namespaceUri, name)));
}

void HostXmp_GetArrayItem(PDDoc doc, const char* namespaceUri, const char* name, int32_t index,
                          QSText value) {
  RequireName(namespaceUri, name);
  const Packet packet = PacketOf(doc);
  const std::vector<xmlNode*> items = ItemsOf(PropertyElement(packet.get(), namespaceUri, name));
  // Items count from 1. A missing array has none, so every index raises.
  if (index < 1 || index > std::ssize(items)) {
    Raise(kErrorBadParameter,
          "The array " + std::string(name) + " has no item " + std::to_string(index) + ".");
  }
  SetUnits(value, FromUtf8(Text(xmlNodeGetContent(items[index - 1]))));
}

// A positive index replaces that item, 0 appends one, and a negative index empties the array and
// then appends. With three items, -1 and "x" leave only "x"; -1 and an empty text leave an empty
// container, and 0 with an empty text adds nothing.
void HostXmp_SetArrayItem(PDDoc doc, const char* namespaceUri, const char* prefix, const char* name,
                          int32_t index, QSConstText value) {
  RequireName(namespaceUri, name);
  const Packet packet = PacketOf(doc);
  xmlNode* property = PropertyElement(packet.get(), namespaceUri, name);
  if (!property) property = NewProperty(packet.get(), namespaceUri, prefix, name);
  xmlNode* container = nullptr;
  std::vector<xmlNode*> items = ItemsOf(property, &container);
  xmlNs* rdf = xmlSearchNsByHref(packet.get(), property, Xml(kRdfNamespace));
  // Only a new container is a Seq; an existing Bag or Alt keeps its kind.
  if (!container) container = xmlNewChild(property, rdf, Xml("Seq"), nullptr);

  const std::string text = Utf8Of(value);
  if (index > 0) {
    if (index > std::ssize(items)) {
      // Raised before Store, so a property or container created above is dropped with the tree.
      Raise(kErrorBadParameter,
            "The array " + std::string(name) + " has no item " + std::to_string(index) + ".");
    }
    SetText(items[index - 1], text);
  } else {
    if (index < 0) {
      for (xmlNode* item : items) {
        // xmlFreeNode does not take the node out of the tree, so it must be unlinked first or the
        // tree would point at freed memory.
        xmlUnlinkNode(item);
        xmlFreeNode(item);
      }
    }
    if (!text.empty()) SetText(xmlNewChild(container, rdf, Xml("li"), nullptr), text);
  }
  Store(doc, packet.get());
}

namespace {

// How a property holds its value when the packet does not show it already.
enum class Form { kText, kLanguageAlternatives, kOrderedList, kDate };

// Ties an Info entry to an XMP property. The infoKey has no slash and also serves as the key in
// MirroredInfo.
struct Mirror {
  const char* infoKey;
  const char* namespaceUri;
  const char* prefix;
  const char* name;
  Form form;
};

constexpr Mirror kMirrors[] = {
    {"Title", kDublinCoreNamespace, "dc", "title", Form::kLanguageAlternatives},
    {"Author", kDublinCoreNamespace, "dc", "creator", Form::kOrderedList},
    {"Subject", kDublinCoreNamespace, "dc", "description", Form::kLanguageAlternatives},
    {"Keywords", kPdfNamespace, "pdf", "Keywords", Form::kText},
    {"Producer", kPdfNamespace, "pdf", "Producer", Form::kText},
    {"ModDate", kXmpBasicNamespace, "xmp", "ModifyDate", Form::kDate},
};
constexpr char kModDate[] = "ModDate";
// Has no Info entry, hence the null key, and must stay out of kMirrors, whose loops use the key.
constexpr Mirror kMetadataDate{nullptr, kXmpBasicNamespace, "xmp", "MetadataDate", Form::kDate};

// The counterpart of PropertyElement for a property held as an attribute.
bool HasAttribute(xmlDoc* packet, const Mirror& property) {
  const std::vector<xmlNode*> descriptions = Descriptions(packet);
  return std::ranges::any_of(descriptions, [&](xmlNode* description) {
    return xmlHasNsProp(description, Xml(property.name), Xml(property.namespaceUri)) != nullptr;
  });
}

// A PDF date as XMP writes dates; nothing for a text that is no date.
std::optional<std::string> XmpDateOf(const std::string& pdfDate) {
  QSTimeRec r{};
  if (!ParsePdfDate(pdfDate, r)) return std::nullopt;
  const int east = r.gmtOffset * kMinutesPerZoneUnit;
  char zone[16] = "Z";
  if (east != 0) {
    // The sign is written apart from the digits, because whole hours alone would lose it: -30
    // minutes gives 0 hours but must read "-00:30". Likewise -330 reads "-05:30", and an offset of
    // 0 stays "Z".
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", east > 0 ? '+' : '-', std::abs(east) / 60,
                  std::abs(east) % 60);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", r.year, r.month, r.date,
                r.hour, r.minute, r.second, zone);
  return text;
}

void RemoveProperty(xmlDoc* packet, const char* namespaceUri, const char* name) {
  for (xmlNode* description : Descriptions(packet)) {
    if (xmlAttr* attribute = xmlHasNsProp(description, Xml(name), Xml(namespaceUri))) {
      xmlRemoveProp(attribute);
    }
    // Looks again from the start after each removal, so repeated elements all go; unlinking is
    // what lets the loop end.
    while (xmlNode* element = ChildElement(description, namespaceUri, name)) {
      xmlUnlinkNode(element);
      xmlFreeNode(element);
    }
  }
}

xmlNode* NewItem(xmlDoc* packet, xmlNode* container, const std::string& text) {
  xmlNs* rdf = xmlSearchNsByHref(packet, container, Xml(kRdfNamespace));
  xmlNode* item = xmlNewChild(container, rdf, Xml("li"), nullptr);
  SetText(item, text);
  return item;
}

// The item for every language of an alternative, or else the first one.
xmlNode* DefaultItem(const std::vector<xmlNode*>& items) {
  for (xmlNode* item : items) {
    // xmlNodeGetLang returns a string to be freed, which Text does. An item without a language
    // compares as empty.
    if (Text(xmlNodeGetLang(item)) == kDefaultLanguage) return item;
  }
  return items.empty() ? nullptr : items.front();
}

// Writes the text in the form that the packet already gives the property, or else in the form that
// the standard gives it.
void WriteProperty(xmlDoc* packet, const Mirror& mirror, const std::string& text) {
  for (xmlNode* description : Descriptions(packet)) {
    if (xmlHasNsProp(description, Xml(mirror.name), Xml(mirror.namespaceUri))) {
      // An attribute stays an attribute, even for a property that would be a list if newly made.
      xmlNs* space = xmlSearchNsByHref(packet, description, Xml(mirror.namespaceUri));
      xmlSetNsProp(description, space, Xml(mirror.name), Xml(text.c_str()));
      return;
    }
  }
  xmlNode* property = PropertyElement(packet, mirror.namespaceUri, mirror.name);
  xmlNode* container = nullptr;
  std::vector<xmlNode*> items = ItemsOf(property, &container);
  // The form in the table matters only here, for a property that the packet lacks. ItemsOf accepts
  // the null property above and leaves the container null.
  if (!property) {
    property = NewProperty(packet, mirror.namespaceUri, mirror.prefix, mirror.name);
    const char* kind = mirror.form == Form::kLanguageAlternatives ? "Alt"
                       : mirror.form == Form::kOrderedList        ? "Seq"
                                                                  : nullptr;
    if (!kind) return SetText(property, text);
    xmlNs* rdf = xmlSearchNsByHref(packet, property, Xml(kRdfNamespace));
    container = xmlNewChild(property, rdf, Xml(kind), nullptr);
  }
  // An element without a container holds plain text and stays so, whatever its form in the table.
  if (!container) return SetText(property, text);
  if (IsElement(container, kRdfNamespace, "Alt")) {
    // Changes the default text only; items in other languages keep theirs.
    if (xmlNode* item = DefaultItem(items)) return SetText(item, text);
    xmlNodeSetLang(NewItem(packet, container, text), Xml(kDefaultLanguage));
    return;
  }
  // Any other container ends up with one item that holds the whole text: an Author of "A, B" is
  // not split into two.
  for (xmlNode* item : items) {
    xmlUnlinkNode(item);
    xmlFreeNode(item);
  }
  NewItem(packet, container, text);
}

}  // namespace

MirroredInfo MirroredInfoOf(PDDoc doc) {
  MirroredInfo entries;
  QPDFObjectHandle info = CosDocOf(doc).pdf().getTrailer().getKey("/Info");
  if (!info.isDictionary()) return entries;
  for (const Mirror& mirror : kMirrors) {
    QPDFObjectHandle value = info.getKey("/" + std::string(mirror.infoKey));
    // Values are compared as UTF-8, so the same text in another PDF string encoding is no
    // difference. An entry that is no string counts as absent.
    if (value.isString()) entries[mirror.infoKey] = value.getUTF8Value();
  }
  return entries;
}

void PrepareInfoForSaving(PDDoc doc, const MirroredInfo& saved) {
  // Taken once, so that ModDate and the packet's MetadataDate show the same moment.
  const std::string now = PdfDateOf(LocalNow());
  if (HostDocument_GetFlags(doc) & kDocDirty)
    HostDocument_SetInfo(doc, kModDate, now.data(), now.size());
  const std::string stored = StoredPacket(doc);
  if (stored.empty()) return;
  // A damaged packet is left as it is.
  Packet packet;
  // Calls Parse and not PacketOf, which would put a new packet in place of a damaged one.
  if (Try([&] { packet = Parse(stored); })) return;

  // Read after ModDate is set above, so that the new date counts as a difference and reaches the
  // packet.
  const MirroredInfo current = MirroredInfoOf(doc);
  bool changed = false;
  for (const Mirror& mirror : kMirrors) {
    const auto after = current.find(mirror.infoKey);
    const auto before = saved.find(mirror.infoKey);
    const bool present = after != current.end();
    // Unchanged means absent both times, or present both times with equal text. The order of the
    // tests keeps the end iterators from being read.
    if (present == (before != saved.end()) && (!present || after->second == before->second)) {
      continue;
    }
    std::optional<std::string> text;
    if (present) text = mirror.form == Form::kDate ? XmpDateOf(after->second) : after->second;
    // A present date that cannot be read leaves the packet's value alone. Without this line it
    // would look like a removed entry below.
    if (present && !text) continue;
    text ? WriteProperty(packet.get(), mirror, *text)
         : RemoveProperty(packet.get(), mirror.namespaceUri, mirror.name);
    changed = true;
  }
  // With no difference the stream is not rewritten, and keeps its bytes.
  if (!changed) return;
  // The packet's own date must not be older than the document's.
  if (PropertyElement(packet.get(), kXmpBasicNamespace, kMetadataDate.name) ||
      HasAttribute(packet.get(), kMetadataDate)) {
    WriteProperty(packet.get(), kMetadataDate, XmpDateOf(now).value_or(""));
  }
  Store(doc, packet.get());
}

}  // namespace host
