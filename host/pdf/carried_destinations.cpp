// Carries the destinations of copied pages over to their copies.
//
// The copies are made before their links are looked at, so that a link may lead forward as well as
// back; each link is judged by its original, since the copy of a reference to a page that was not
// copied yet no longer tells where it led. A link that leads nowhere in the copy is removed.
#include "pdf/carried_destinations.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/report.h"
#include "pdf/destinations.h"
#include "pdf/name_tree.h"
#include "pdf/walk.h"

namespace host {
namespace {

// The copies by the object of their originals.
using CopyOfPage = std::map<QPDFObjGen, QPDFObjectHandle>;
// The names that the document gives the source's named destinations, by their names there.
using NewNames = std::map<std::string, std::string>;

// The copy of the page that a destination array leads to; null when that page was not copied.
QPDFObjectHandle CopiedPageOf(QPDFObjectHandle array, const CopyOfPage& copies) {
  if (!array.isArray() || array.getArrayNItems() == 0) return QPDFObjectHandle::newNull();
  QPDFObjectHandle page = array.getArrayItem(0);
  if (!page.isIndirect()) return QPDFObjectHandle::newNull();
  const auto found = copies.find(page.getObjGen());
  return found != copies.end() ? found->second : QPDFObjectHandle::newNull();
}

// A destination array of the document, leading to the copy as the original leads to its page.
QPDFObjectHandle Repointed(QPDFObjectHandle array, const QPDFObjectHandle& copy) {
  std::vector<QPDFObjectHandle> items{copy};
  for (int i = 1; i < array.getArrayNItems(); ++i) {
    QPDFObjectHandle item = array.getArrayItem(i);
    items.push_back(item.isScalar() ? item.shallowCopy() : QPDFObjectHandle::newNull());
  }
  return QPDFObjectHandle::newArray(items);
}

QPDFObjectHandle ArrayOf(QPDFObjectHandle destination) {
  return destination.isDictionary() ? destination.getKey("/D") : destination;
}

// The entries of the older dictionary of named destinations, keyed as libqpdf spells names.
NameTreeEntries EntriesOfDictionary(QPDFObjectHandle dictionary) {
  NameTreeEntries entries;
  if (!dictionary.isDictionary()) return entries;
  for (const auto& [key, value] : dictionary.ditems()) entries.emplace(key, value);
  return entries;
}

// Named destinations by the object of the page that they lead to.
using NamesByPage = std::multimap<QPDFObjGen, const NameTreeEntries::value_type*>;

NamesByPage ByPage(const NameTreeEntries& named) {
  NamesByPage byPage;
  for (const auto& entry : named) {
    QPDFObjectHandle array = ArrayOf(entry.second);
    if (!array.isArray() || array.getArrayNItems() == 0) continue;
    QPDFObjectHandle page = array.getArrayItem(0);
    if (page.isIndirect()) byPage.emplace(page.getObjGen(), &entry);
  }
  return byPage;
}

// A source's named destinations, of its tree and of its older dictionary, by their pages. They
// are kept while the source is unchanged, so that copying a few of its pages at a time costs what
// their own destinations cost rather than what all of them do.
struct SourceNames {
  NameTreeEntries tree;
  NameTreeEntries dictionary;
  NamesByPage treeByPage;
  NamesByPage dictionaryByPage;
};

const SourceNames& SourceNamesOf(PDDoc source) {
  _t_CosDoc& objects = CosDocOf(source);
  return objects.Keep<ReadWhileUnchanged<SourceNames>>().At(objects.changeCount(), [&] {
    SourceNames names{.tree = NamedDestinationsOf(source),
                      .dictionary = EntriesOfDictionary(ValueAt(CatalogOf(source), "/Dests"))};
    names.treeByPage = ByPage(names.tree);
    names.dictionaryByPage = ByPage(names.dictionary);
    return names;
  });
}

// The numbers last given to names that a document had already, by the name, so that a name that
// every manual brings, such as that of its first page, takes its next number at once rather than
// trying all those taken before. The number is only where the search starts: whether a name is free
// is asked of the document each time.
struct LastNumbers {
  std::map<std::string, int> tree;
  std::map<std::string, int> dictionary;
};

// The named destinations of copied pages, each given to `add` under its name, or where `add` finds
// that name taken, under the name with the first number after it that it takes; answers their
// names there.
NewNames CarryNames(
    const NamesByPage& byPage, const CopyOfPage& copies, std::map<std::string, int>& numbers,
    const std::function<bool(const std::string& name, const QPDFObjectHandle& destination)>& add) {
  std::map<std::string_view, const NameTreeEntries::value_type*> found;
  for (const auto& [page, copy] : copies) {
    const auto [first, last] = byPage.equal_range(page);
    for (auto at = first; at != last; ++at) found.emplace(at->second->first, at->second);
  }
  NewNames names;
  for (const auto& [key, entry] : found) {
    const auto& [name, destination] = *entry;
    QPDFObjectHandle array = ArrayOf(destination);
    const QPDFObjectHandle carried = Repointed(array, CopiedPageOf(array, copies));
    std::string newName = name;
    if (!add(newName, carried)) {
      int& number = numbers.try_emplace(name, 1).first->second;
      do {
        newName = name + "-" + std::to_string(++number);
      } while (!add(newName, carried));
    }
    names.emplace(name, newName);
  }
  return names;
}

class Carrier {
 public:
  Carrier(PDDoc doc, PDDoc source, const CopyOfPage& copies) : source_(source), copies_(copies) {
    _t_CosDoc& objects = CosDocOf(doc);
    // Strings name the entries of the tree, names those of the dictionary. Each is edited in
    // place, so that carrying a few names costs what they cost, not what all the document's do.
    const SourceNames& from = SourceNamesOf(source);
    LastNumbers& numbers = objects.Keep<LastNumbers>();
    std::optional<NameTreeAdder> tree;
    treeNames_ = CarryNames(from.treeByPage, copies, numbers.tree,
                            [&](const std::string& name, const QPDFObjectHandle& destination) {
                              if (!tree) tree.emplace(objects.pdf(), EnsureNameTree(doc, "/Dests"));
                              return tree->Add(name, destination);
                            });

    QPDFObjectHandle dictionary = ValueAt(CatalogOf(doc), "/Dests");
    dictionaryNames_ = CarryNames(
        from.dictionaryByPage, copies, numbers.dictionary,
        [&](const std::string& name, const QPDFObjectHandle& destination) {
          if (!dictionary.isDictionary()) {
            dictionary = objects.pdf().makeIndirectObject(QPDFObjectHandle::newDictionary());
            CatalogOf(doc).replaceKey("/Dests", dictionary);
          }
          if (dictionary.hasKey(name)) return false;
          dictionary.replaceKey(name, destination);
          return true;
        });
    if (!treeNames_.empty() || !dictionaryNames_.empty()) objects.NoteChange();
  }

  // The copy of a link or of any other annotation that holds a destination, judged by its
  // original. Answers false for a link that is left leading nowhere, which is to go.
  bool Carry(QPDFObjectHandle original, QPDFObjectHandle copy) {
    if (!original.isDictionary() || !copy.isDictionary()) return true;
    bool dropped = false;
    if (original.hasKey("/Dest") && !CarryInto(original.getKey("/Dest"), copy, "/Dest")) {
      copy.removeKey("/Dest");
      dropped = dropped || LedToAPage(original.getKey("/Dest"));
    }
    QPDFObjectHandle action = original.getKey("/A");
    QPDFObjectHandle copiedAction = copy.getKey("/A");
    if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo") &&
        copiedAction.isDictionary() && !CarryInto(action.getKey("/D"), copiedAction, "/D")) {
      copy.removeKey("/A");
      dropped = dropped || LedToAPage(action.getKey("/D"));
    }
    // Only what led somewhere and no longer does is told; a link that was dead already goes too.
    if (dropped) ++removed_;
    return !copy.getKey("/Subtype").isNameAndEquals("/Link") || copy.hasKey("/Dest") ||
           copy.hasKey("/A");
  }

  int removed() const { return removed_; }

 private:
  // Whether the source's destination led to one of its pages.
  bool LedToAPage(const QPDFObjectHandle& destination) {
    QPDFObjectHandle array = ResolveDestination(source_, destination);
    if (!array.isArray() || array.getArrayNItems() == 0) return false;
    QPDFObjectHandle page = array.getArrayItem(0);
    if (!page.isIndirect()) return false;
    if (sourcePages_.empty()) {
      for (const QPDFObjectHandle& each : PagesOf(source_)) sourcePages_.insert(each.getObjGen());
    }
    return sourcePages_.contains(page.getObjGen());
  }

  // Stores the carried destination under the key of the copy; false when it cannot be kept.
  bool CarryInto(QPDFObjectHandle destination, QPDFObjectHandle holder, const std::string& key) {
    if (destination.isName() || destination.isString()) {
      const NewNames& names = destination.isName() ? dictionaryNames_ : treeNames_;
      const auto found =
          names.find(destination.isName() ? destination.getName() : destination.getStringValue());
      if (found == names.end()) return false;
      holder.replaceKey(key, destination.isName() ? QPDFObjectHandle::newName(found->second)
                                                  : QPDFObjectHandle::newString(found->second));
      return true;
    }
    QPDFObjectHandle array = ArrayOf(destination);
    QPDFObjectHandle copy = CopiedPageOf(array, copies_);
    if (copy.isNull()) return false;
    holder.replaceKey(key, Repointed(array, copy));
    return true;
  }

  PDDoc source_;
  const CopyOfPage& copies_;
  std::set<QPDFObjGen> sourcePages_;  // Found when first needed.
  NewNames treeNames_;
  NewNames dictionaryNames_;
  int removed_ = 0;
};

}  // namespace

void CarryDestinations(PDDoc doc, PDDoc source, const std::vector<QPDFObjectHandle>& originals,
                       const std::vector<QPDFObjectHandle>& copies) {
  CopyOfPage copyOf;
  for (size_t i = 0; i < originals.size(); ++i) {
    copyOf.emplace(originals[i].getObjGen(), copies[i]);
  }
  Carrier carrier(doc, source, copyOf);
  for (size_t i = 0; i < originals.size(); ++i) {
    QPDFObjectHandle original = originals[i];
    QPDFObjectHandle copy = copies[i];
    QPDFObjectHandle annotations = original.getKey("/Annots");
    QPDFObjectHandle copied = copy.getKey("/Annots");
    if (!annotations.isArray() || !copied.isArray()) continue;
    const int count = std::min(annotations.getArrayNItems(), copied.getArrayNItems());
    std::vector<QPDFObjectHandle> kept;
    bool anyGone = false;
    for (int j = 0; j < copied.getArrayNItems(); ++j) {
      const bool keeps =
          j >= count || carrier.Carry(annotations.getArrayItem(j), copied.getArrayItem(j));
      if (keeps) kept.push_back(copied.getArrayItem(j));
      anyGone = anyGone || !keeps;
    }
    if (anyGone) copy.replaceKey("/Annots", QPDFObjectHandle::newArray(kept));
  }
  if (carrier.removed() > 0) {
    CosDocOf(doc).NoteChange();
    Report("tezra-host: warning: " + std::to_string(carrier.removed()) +
           (carrier.removed() == 1 ? " link leads" : " links lead") +
           " to pages that were not copied; the copies are left without them.");
  }
}

}  // namespace host
