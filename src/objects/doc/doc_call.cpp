// What the members of documents have in common.
#include "objects/doc/doc_call.h"

#include <string>

#include "foundation/local_strings.h"

#include "tezra/host/application.h"
#include "tezra/host/document.h"

namespace {

// Members reach their document through these checks, which ask the host anew on each call and keep
// nothing. A refused permission throws NotAllowedError from Document but is a plain false from
// IsPermitted. Page arguments go through RequirePage, which compares them with the page count at
// that moment.
bool Permits(PDDoc doc, PermissionOperation operation, PermissionObject object) {
  return HostDocument_RequestPermission(doc, object, operation) == PermissionStatus::kGranted;
}

}  // namespace

PDDoc DocCall::Document(PermissionOperation operation, PermissionObject object) const {
  const PDDoc doc = Document();
  if (!Permits(doc, operation, object)) throw ScriptError::NotAllowed();
  return doc;
}

bool DocCall::IsPermitted(PermissionOperation operation, PermissionObject object) const {
  return Permits(Document(), operation, object);
}

QVDoc DocCall::Window() const {
  const QVDoc window = HostApplication_DocFromPDDoc(Document());
  if (!window) throw Failure();
  return window;
}

void DocCall::RequirePage(int32_t page, const char* name) const {
  const int32_t count = HostDocument_GetPageCount(Document());
  if (page >= 0 && page < count) return;
  throw ScriptError::Type(name).Because(
      LocalText(IDS_NO_SUCH_PAGE,
                {{"%sPAGE%", std::to_string(page)}, {"%sLAST%", std::to_string(count - 1)}}));
}

PageRange DocCall::Range(std::optional<int32_t> start, std::optional<int32_t> end,
                         PageRange byDefault) const {
  PageRange range = byDefault;
  // nStart 3 alone gives {3, 3}, with nEnd 5 it gives {3, 5}, and nEnd alone keeps the first page
  // of `byDefault`.
  if (start) range = {*start, end.value_or(*start)};
  if (end) range.last = *end;
  // The default is checked too: without pages, AllPages gives {0, -1}, which fails here.
  RequirePage(range.first, "nStart");
  RequirePage(range.last, "nEnd");
  return range;
}

PageRange DocCall::AllPages() const { return {0, HostDocument_GetPageCount(Document()) - 1}; }
