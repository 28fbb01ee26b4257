// The members of documents that list their optional content groups and the order in which they
// are presented.
#include <set>
#include <vector>

#include "foundation/text.h"
#include "hostdata/cos/smart_page.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/ocg/ocg.h"
#include "tezra/host/document.h"

namespace {

// Nested arrays deeper than this are not read, and refused when written.
constexpr int kMaxOrderDepth = 64;

bool CollectProc(PDOCG group, void* data) {
  static_cast<std::vector<PDOCG>*>(data)->push_back(group);
  return true;
}

// A document member whose document is missing fails with GeneralError.
PDDoc DocumentOf(const Call& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  if (!doc) throw ScriptError::General();
  return doc;
}

// The page is read from the first argument alone, and only a number selects one.
void GetOCGs(LiveCall& call) {
  std::optional<int32_t> page;
  if (TZObjectGetLen(call.arguments()) > 0) {
    const TZVal first = GetProperty(call.arguments(), 0);
    if (TZValGetType(first) == TZValType::kNumber && ValueAs<double>(first) >= 0) {
      page = ValueAs<int32_t>(first);
    }
  }
  call.RequireAlive();
  const PDDoc doc = DocumentOf(call);
  std::vector<PDOCG> groups;
  if (page) {
    const CSmartPDPage pageHandle(doc, *page);
    HostDocument_PageEnumOCGs(pageHandle, CollectProc, &groups);
  } else {
    HostDocument_DocEnumOCGs(doc, CollectProc, &groups);
  }
  if (groups.empty()) return call.Return(nullptr);
  std::vector<TZObject> objects;
  for (PDOCG group : groups) objects.push_back(NewOCGObject(call.context(), group));
  call.Return(objects);
}

// Arrays already on the way down, by their handles, so that a looped file is read once.
using OrderPath = std::set<CosObj>;

// Null when nothing in the array converts.
TZObject OrderToScript(TZContext context, CosObj array, OrderPath& path, int depth) {
  if (depth > kMaxOrderDepth || !path.insert(array).second) return nullptr;
  std::vector<TZVal> values;
  for (int32_t i = 0, count = HostObjects_ArrayLength(array); i < count; ++i) {
    const CosObj element = HostObjects_ArrayGet(array, i);
    switch (HostObjects_GetType(element)) {
      case CosType::kDict:
        if (const PDOCG group = HostDocument_OCGFromObject(element)) {
          values.push_back(NewValue(context, NewOCGObject(context, group)));
        }
        break;
      case CosType::kString:
        values.push_back(NewValue(context, CQSText(element).Units()));
        break;
      case CosType::kArray:
        if (const TZObject nested = OrderToScript(context, element, path, depth + 1)) {
          values.push_back(NewValue(context, nested));
        }
        break;
      default:
        break;
    }
  }
  path.erase(array);
  return values.empty() ? nullptr : NewArray(context, values);
}

void GetOCGOrder(LiveCall& call) {
  const PDOCConfig config = HostDocument_GetOCConfig(DocumentOf(call));
  const CosObj order = config != PDOCConfig() ? HostDocument_OCConfigGetOrder(config) : CosObj();
  OrderPath path;
  const TZObject array =
      order != CosObj() ? OrderToScript(call.context(), order, path, 0) : nullptr;
  array ? call.Return(array) : call.Return(nullptr);
}

// What the order holds, read from the script's arrays before anything is written.
struct OrderItem {
  PDOCG group = nullptr;  // Else a label, else a nested level.
  std::optional<std::string> label;
  std::vector<OrderItem> nested;
};

std::vector<OrderItem> OrderFromScript(PDDoc doc, TZObject array, std::set<TZObject>& path,
                                       int depth) {
  if (depth > kMaxOrderDepth || !path.insert(array).second) {
    throw ScriptError::General("The order holds itself, or is nested too deeply.");
  }
  std::vector<OrderItem> items;
  for (uint32_t i = 0, count = TZObjectGetLen(array); i < count; ++i) {
    const TZVal element = GetProperty(array, i);
    if (TZValGetType(element) == TZValType::kString) {
      items.push_back({.label = CQSText(ValueAs<std::u16string>(element)).PdfText()});
      continue;
    }
    const TZObject object = ValueAs<TZObject>(element);
    if (!object) continue;
    if (TZObjectIsArrayObject(object)) {
      items.push_back({.nested = OrderFromScript(doc, object, path, depth + 1)});
    } else if (const PDOCG group = GroupOfObject(object);
               group && HostDocument_OCGGetDocument(group) == doc) {
      items.push_back({.group = group});
    }
  }
  path.erase(array);
  return items;
}

CosObj OrderObject(CosDoc objects, const std::vector<OrderItem>& items) {
  const CosObj array = HostObjects_NewArray(objects, kDirect);
  int32_t index = 0;
  for (const OrderItem& item : items) {
    CosObj element;
    if (item.group) {
      element = HostDocument_OCGGetObject(item.group);
    } else if (item.label) {
      element = HostObjects_NewString(objects, kDirect, item.label->data(), item.label->size());
    } else {
      element = OrderObject(objects, item.nested);
    }
    HostObjects_ArrayPut(array, index++, element);
  }
  return array;
}

void SetOCGOrder(LiveCall& call) {
  TZObject order = nullptr;
  call.Parse(Required("aOrderArray", order));
  call.Return(nullptr);
  if (!order) throw ScriptError::General();
  const PDDoc doc = DocumentOf(call);
  if (HostDocument_RequestPermission(doc, PermissionObject::kDocument,
                                     PermissionOperation::kModify) != PermissionStatus::kGranted) {
    throw ScriptError::NotAllowed();
  }
  std::optional<std::vector<OrderItem>> items;
  if (TZObjectIsArrayObject(order)) {
    std::set<TZObject> path;
    items = OrderFromScript(doc, order, path, 0);
  }
  // Reading the arrays may have run a script that closed the document.
  call.RequireAlive();
  const PDOCConfig config = HostDocument_GetOCConfig(DocumentOf(call));
  if (config == PDOCConfig()) return;
  HostDocument_OCConfigSetOrder(
      config, items ? OrderObject(HostDocument_GetCosDocument(doc), *items) : CosObj());
}

constexpr Member kMembers[] = {
    Method<GetOCGs>("getOCGs"),
    Method<GetOCGOrder>("getOCGOrder"),
    Method<SetOCGOrder>("setOCGOrder"),
};

}  // namespace

constinit const MemberList kDocOCGMembers = kMembers;
