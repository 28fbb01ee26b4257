// Bookmark objects: the items of a document's outline, and `bookmarkRoot`.
#include "objects/doc/bookmark/bookmark.h"

#include <unordered_set>
#include <vector>

#include "foundation/atoms.h"
#include "foundation/notifications.h"
#include "hostdata/cos/colors.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/doc_things.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/conversions.h"
#include "runtime/event.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"

namespace {

constexpr char kBookmarkClass[] = "Bookmark";
constexpr char kBookmarkKey[] = "Bookmark";
constexpr char16_t kRootTitle[] = u"Root";
constexpr char16_t kDeadName[] = u"<DEAD BOOKMARK>";
// The kind of event that performing a bookmark's action raises.
constinit const CLazyAtom kBookmarkEvent{"Bookmark"};
constinit const CLazyAtom kMouseUpEvent{"Mouse Up"};

DocThings<PDBookmark>& Objects() {
  static DocThings<PDBookmark> objects;
  return objects;
}

// Walks of the outline end where a damaged file would lead them round in a loop.
class Seen {
 public:
  bool Enter(PDBookmark bookmark) { return seen_.insert(bookmark.bits).second; }

 private:
  std::unordered_set<uint64_t> seen_;
};

bool IsValid(PDBookmark bookmark) {
  return bookmark != PDBookmark() && HostDocument_BookmarkIsValid(bookmark);
}

class BookmarkCall : public DocCall {
 public:
  using DocCall::DocCall;

  // Null once it was removed.
  PDBookmark Bookmark() const {
    const auto* bookmark = GetPrivateValue<PDBookmark>(self(), kBookmarkKey);
    return bookmark && IsValid(*bookmark) ? *bookmark : PDBookmark();
  }

  // For a member that changes the outline.
  void RequirePermission(PermissionOperation operation) const {
    Document(operation, PermissionObject::kBookmark);
  }
};

std::vector<PDBookmark> ChildrenOf(PDBookmark bookmark) {
  std::vector<PDBookmark> children;
  Seen seen;
  // The host answers only valid bookmarks, or the null object.
  for (PDBookmark child = HostDocument_BookmarkGetFirstChild(bookmark);
       child != PDBookmark() && seen.Enter(child); child = HostDocument_BookmarkGetNext(child)) {
    children.push_back(child);
  }
  return children;
}

// The child at that position, walking no further; null when there are fewer children.
PDBookmark NthChild(PDBookmark bookmark, int32_t index) {
  Seen seen;
  PDBookmark child = HostDocument_BookmarkGetFirstChild(bookmark);
  for (; child != PDBookmark() && seen.Enter(child) && index > 0; --index) {
    child = HostDocument_BookmarkGetNext(child);
  }
  return index == 0 ? child : PDBookmark();
}

// Whether `other` is `bookmark` or one of its ancestors.
bool IsSelfOrAncestor(PDBookmark bookmark, PDBookmark other) {
  Seen seen;
  for (; IsValid(bookmark) && seen.Enter(bookmark);
       bookmark = HostDocument_BookmarkGetParent(bookmark)) {
    if (bookmark == other) return true;
  }
  return false;
}

TZObject ObjectFor(TZContext context, PDDoc doc, PDBookmark bookmark) {
  TZBookmarkData data{doc, bookmark};
  return TZObjectNewTZObject(context, kBookmarkClass, &data);
}

std::u16string Title(PDBookmark bookmark) {
  std::string bytes(HostDocument_BookmarkGetTitle(bookmark, nullptr, 0), '\0');
  HostDocument_BookmarkGetTitle(bookmark, bytes.data(), bytes.size());
  std::u16string title = CQSText::FromPdfText(bytes).Units();
  return title.empty() ? kRootTitle : title;
}

void Children(BookmarkCall& call) {
  const PDBookmark bookmark = call.Bookmark();
  const auto children = bookmark != PDBookmark() ? ChildrenOf(bookmark) : std::vector<PDBookmark>();
  ReturnObjects(call, children, [&](PDBookmark child) {
    return ObjectFor(call.context(), call.Document(), child);
  });
}

void Parent(BookmarkCall& call) {
  const PDBookmark bookmark = call.Bookmark();
  const PDBookmark parent =
      bookmark != PDBookmark() ? HostDocument_BookmarkGetParent(bookmark) : PDBookmark();
  if (!IsValid(parent)) return call.Return(nullptr);
  call.Return(ObjectFor(call.context(), call.Document(), parent));
}

std::u16string Name(BookmarkCall& call) {
  const PDBookmark bookmark = call.Bookmark();
  return bookmark != PDBookmark() ? Title(bookmark) : kDeadName;
}

void SetName(BookmarkCall& call, const std::u16string& name) {
  call.RequirePermission(PermissionOperation::kModify);
  const PDBookmark bookmark = call.Bookmark();
  if (bookmark == PDBookmark()) return;
  const std::string title = CQSText(name).PdfText();
  HostDocument_BookmarkSetTitle(bookmark, title.data(), title.size());
}

bool Open(BookmarkCall& call) {
  const PDBookmark bookmark = call.Bookmark();
  return bookmark != PDBookmark() && HostDocument_BookmarkIsOpen(bookmark);
}

void SetOpen(BookmarkCall& call, bool open) {
  if (const PDBookmark bookmark = call.Bookmark(); bookmark != PDBookmark()) {
    HostDocument_BookmarkSetOpen(bookmark, open);
  }
}

void Color(BookmarkCall& call) {
  const PDBookmark bookmark = call.Bookmark();
  if (bookmark == PDBookmark()) return call.Return(nullptr);
  const PDColorValueRec color = HostDocument_BookmarkGetColor(bookmark);
  call.Return(QTZUtilNewColor(call.context(), &color));
}

void SetColor(BookmarkCall& call, TZVal value) {
  call.RequirePermission(PermissionOperation::kModify);
  PDColorValueRec color{};
  if (!QTZUtilUnloadColor(call.context(), value, &color)) return;
  // Reading the colour may have run a script that closed the document.
  call.RequireAlive();
  QFPDColorValueConvert(color, PDColorSpace::kRGB);
  if (const PDBookmark bookmark = call.Bookmark(); bookmark != PDBookmark()) {
    HostDocument_BookmarkSetColor(bookmark, &color);
  }
}

void Style(BookmarkCall& call) {
  const PDBookmark bookmark = call.Bookmark();
  if (bookmark == PDBookmark()) return call.Return(nullptr);
  call.Return(HostDocument_BookmarkGetStyle(bookmark));
}

void SetStyle(BookmarkCall& call, int32_t style) {
  call.RequirePermission(PermissionOperation::kModify);
  if (const PDBookmark bookmark = call.Bookmark(); bookmark != PDBookmark()) {
    HostDocument_BookmarkSetStyle(bookmark, style);
  }
}

void Doc(LiveCall& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  if (!doc) return call.Return(nullptr);
  call.Return(TZDocObjFromPDDoc(doc));
}

void Execute(BookmarkCall& call) {
  call.Return(nullptr);
  const PDBookmark bookmark = call.Bookmark();
  if (bookmark == PDBookmark()) return;
  const PDAction action = HostDocument_BookmarkGetAction(bookmark);
  const QVDoc window = HostApplication_DocFromPDDoc(call.Document());
  if (!window || action == PDAction() || !HostDocument_ActionIsValid(action)) return;
  const QVActionContext context{.object = bookmark, .type = kBookmarkEvent, .name = kMouseUpEvent};
  HostApplication_PerformActionWithContext(window, action, &context);
}

// A new action that runs the script, whose text is a PDF text string.
PDAction NewScriptAction(PDDoc doc, const std::string& script) {
  const PDAction action = HostDocument_ActionNew(doc, JavaScript_K);
  const CosObj text = HostObjects_NewString(HostDocument_GetCosDocument(doc), kDirect,
                                            script.data(), script.size());
  HostObjects_DictPut(HostDocument_ActionGetObject(action), JS_K, text);
  return action;
}

void CreateChild(BookmarkCall& call) {
  call.RequirePermission(PermissionOperation::kCreate);
  call.Return(nullptr);
  std::optional<std::u16string> name;
  std::string script;
  int32_t index = 0;
  call.Parse(Required("cName", name), Optional("cExpr", script), Optional("nIndex", index));
  if (!name || name->empty()) throw ScriptError::Type("cName");
  const PDBookmark bookmark = call.Bookmark();
  if (bookmark == PDBookmark()) return;

  const std::string title = CQSText(*name).PdfText();
  const PDBookmark first = HostDocument_BookmarkGetFirstChild(bookmark);
  const PDBookmark before = index > 0 ? NthChild(bookmark, index - 1) : PDBookmark();
  PDBookmark made;
  if (index <= 0 && first != PDBookmark()) {
    made = HostDocument_BookmarkAddNewChild(bookmark, title.data(), title.size());
    HostDocument_BookmarkUnlink(made);
    HostDocument_BookmarkAddPrev(first, made);
  } else if (before != PDBookmark()) {
    made = HostDocument_BookmarkAddNewSibling(before, title.data(), title.size());
  } else {
    made = HostDocument_BookmarkAddNewChild(bookmark, title.data(), title.size());
  }
  if (!script.empty()) {
    const PDDoc doc = call.Document();
    call.RequireMayStoreScriptsIn(doc);
    HostDocument_BookmarkSetAction(made, NewScriptAction(doc, CQSText::FromUtf8(script).PdfText()));
  }
}

void InsertChild(BookmarkCall& call) {
  call.RequirePermission(PermissionOperation::kModify);
  call.Return(nullptr);
  TZObject other = nullptr;
  int32_t index = 0;
  call.Parse(Required("oBookmark", other), Optional("nIndex", index));
  if (!other || TZObjectGetClassName(other) != std::string_view(kBookmarkClass)) return;
  if (IsDead(other)) throw ScriptError::DeadObject();
  if (GetPrivate<PDDoc>(other, kPDDocKey) != call.Document()) return;
  const auto* moved = GetPrivateValue<PDBookmark>(other, kBookmarkKey);
  const PDBookmark bookmark = call.Bookmark();
  if (!moved || !IsValid(*moved) || bookmark == PDBookmark()) return;
  if (*moved == HostDocument_GetBookmarkRoot(call.Document())) return;

  const PDBookmark before = NthChild(bookmark, std::max(index, 0));
  if (before == PDBookmark()) {
    if (IsSelfOrAncestor(bookmark, *moved)) return;
    HostDocument_BookmarkUnlink(*moved);
    HostDocument_BookmarkAddChild(bookmark, *moved);
  } else {
    if (IsSelfOrAncestor(before, *moved)) return;
    HostDocument_BookmarkUnlink(*moved);
    HostDocument_BookmarkAddPrev(before, *moved);
  }
}

void Remove(BookmarkCall& call) {
  call.RequirePermission(PermissionOperation::kDelete);
  if (const PDBookmark bookmark = call.Bookmark(); bookmark != PDBookmark()) {
    HostDocument_BookmarkDestroy(bookmark);
  }
}

std::u16string ToString(BookmarkCall& call) {
  return u"[object Bookmark=" +
         (call.Bookmark() != PDBookmark() ? u'"' + Name(call) + u'"' : kDeadName) + u"]";
}

void SetAction(BookmarkCall& call) {
  std::u16string script;
  call.Parse(Required("cScript", script));
  call.RequirePermission(PermissionOperation::kModify);
  call.RequireMayStoreScriptsIn(call.Document());
  const PDBookmark bookmark = call.Bookmark();
  if (bookmark == PDBookmark()) return;
  HostDocument_BookmarkSetAction(bookmark,
                                 NewScriptAction(call.Document(), CQSText(script).PdfText()));
}

constexpr Member kBookmarkMembers[] = {
    Getter<Children>("children"),
    Getter<Parent>("parent"),
    Property<Name, SetName>("name"),
    Property<Open, SetOpen>("open"),
    Property<Color, SetColor>("color"),
    Property<Style, SetStyle>("style"),
    Getter<Doc>("doc"),
    Method<Execute>("execute"),
    Method<CreateChild>("createChild"),
    Method<InsertChild>("insertChild"),
    Method<Remove>("remove"),
    Method<ToString>("toString"),
    Method<ToString>("valueOf"),
    Method<SetAction>("setAction"),
};

QSBool BookmarkDestruct(TZObject object, const char*, TZObject, TZVal) {
  FreePrivateValue<PDBookmark>(object, kBookmarkKey);
  return true;
}

TZObject BookmarkConstruct(TZContext context, void* data) {
  const auto& [doc, bookmark] = *static_cast<const TZBookmarkData*>(data);
  if (!doc || bookmark == PDBookmark()) return nullptr;
  return Objects().FindOrMake(doc, bookmark, [&] {
    return NewThingObject(
        context, kBookmarkClass, kBookmarkMembers, doc, BookmarkDestruct,
        [&](TZObject object) { SetPrivateValue(object, kBookmarkKey, bookmark); });
  });
}

void BookmarkDocDidCloseHdl(PDDoc doc, void*) { Objects().EndDocument(doc); }

void BookmarkRoot(Call& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  if (!doc) throw ScriptError::General();
  const PDBookmark root = HostDocument_GetBookmarkRoot(doc);
  call.Return(IsValid(root) ? ObjectFor(call.context(), doc, root) : nullptr);
}

constexpr Member kMembers[] = {
    Getter<BookmarkRoot>("bookmarkRoot"),
};

}  // namespace

constinit const MemberList kDocBookmarkMembers = kMembers;

void QTZBookmarkInit() {
  TZObjectSetConstruct(BookmarkConstruct, kBookmarkClass);
  RegisterNotification<Notification::kDocDidClose>(BookmarkDocDidCloseHdl);
}
