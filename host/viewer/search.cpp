// The list of search indexes, and searches, which the viewer records but does not run.
#include <filesystem>
#include <list>

#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include "tezra/host/data.h"
#include "tezra/host/lookup.h"
#include "tezra/host/utility.h"
#include "tezra/unicode.h"
#include "viewer/recorded.h"

namespace fs = std::filesystem;

struct _t_IndexList {
  struct Entry {
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { host::HostUtility_ReleasePath(nullptr, ref.path); }

    IndexRef ref;  // What plug-ins are handed; it owns its path.
    fs::path file;
    bool selected = false;
  };
  // Stable, since plug-ins keep the references.
  std::list<Entry> entries;
};

namespace host {
namespace {

_t_IndexList s_indexes;

fs::path Canonical(QSPathName path) {
  std::error_code ignored;
  return fs::weakly_canonical(PathOf(path), ignored);
}

_t_IndexList::Entry* Find(const fs::path& file) {
  for (auto& entry : s_indexes.entries) {
    if (entry.file == file) return &entry;
  }
  return nullptr;
}

_t_IndexList::Entry* Find(const IndexRef* index) {
  return Deref(index).path ? Find(Canonical(index->path)) : nullptr;
}

IndexList Live(IndexList list) {
  Require(list == &s_indexes, "That is not the list of indexes.");
  return list;
}

std::string DescribeScope(const LookupQuery& query) {
  switch (query.scope) {
    case SearchScope::kActiveDoc:
      return "the active document";
    case SearchScope::kFolder:
      return "the folder " + PathOf(query.path).string();
    case SearchScope::kIndexFile:
      return "the index " + PathOf(query.path).string();
    case SearchScope::kSelectedIndexes:
      break;
  }
  return "the selected indexes";
}

}  // namespace

bool HostLookup_IsLegacySearch() { return false; }

IndexList HostLookup_GetIndexList() { return &s_indexes; }

int32_t HostLookup_CountIndexes(IndexList list) {
  return static_cast<int32_t>(Live(list)->entries.size());
}

const IndexRef* HostLookup_GetNthIndex(IndexList list, int32_t number) {
  if (number < 0 || number >= HostLookup_CountIndexes(list)) return nullptr;
  return &std::next(list->entries.begin(), number)->ref;
}

const IndexRef* HostLookup_AddIndex(IndexList list, QSFileSys, QSPathName path, uint32_t flags) {
  Live(list);
  const fs::path file = Canonical(path);
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return nullptr;
  _t_IndexList::Entry* entry = Find(file);
  if (!entry) {
    entry = &list->entries.emplace_back();
    entry->ref = {NewPathName(file), DefaultFileSystem()};
    entry->file = file;
  }
  if (flags & kIndexSelected) entry->selected = true;
  return &entry->ref;
}

const IndexRef* HostLookup_FindIndex(IndexList list, QSFileSys, QSPathName path) {
  Live(list);
  _t_IndexList::Entry* entry = Find(Canonical(path));
  return entry ? &entry->ref : nullptr;
}

void HostLookup_RemoveIndex(IndexList list, const IndexRef* index) {
  Live(list);
  const _t_IndexList::Entry* entry = Find(index);
  if (!entry) return;
  list->entries.remove_if([&](const auto& candidate) { return &candidate == entry; });
}

// An index is named for its file.
QSText HostLookup_GetIndexName(const IndexRef* index) {
  const _t_IndexList::Entry* entry = Find(index);
  return entry ? NewText(FromUtf8(entry->file.stem().string())) : nullptr;
}

uint32_t HostLookup_GetIndexFlags(const IndexRef* index) {
  const _t_IndexList::Entry* entry = Find(index);
  if (!entry) return 0;
  std::error_code error;
  const bool available = fs::is_regular_file(entry->file, error);
  uint32_t flags = 0;
  if (available) flags |= kIndexAvailable;
  if (entry->selected) flags |= kIndexSelected;
  return flags;
}

void HostLookup_SetIndexFlags(const IndexRef* index, uint32_t flags) {
  if (_t_IndexList::Entry* entry = Find(index)) entry->selected = (flags & kIndexSelected) != 0;
}

int32_t HostLookup_Query(const LookupQuery* query) {
  Require(Deref(query).size == sizeof *query, "The query record has the wrong size.");
  Record("search " + DescribeScope(*query) + " for \"" + Utf8Of(query->text) + "\"");
  return 1;
}

}  // namespace host
