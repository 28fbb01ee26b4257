// The permission question as scripts may ask it: whether the document allows an operation on a
// kind of its objects.
#include <algorithm>
#include <charconv>
#include <string>

#include "foundation/host_error.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "tezra/host/document.h"

namespace {

// Names of the permission question's numbers, in table order.
constexpr const char* kPermissionObjects[] = {
    "Document", "Page", "Link", "Bookmark", "Thumbnail", "Annot", "Form", "Signature", "EF"};
constexpr const char* kPermissionOperations[] = {
    "All",           "Create",     "Delete",      "Modify",
    "Copy",          "Accessible", "Select",      "Open",
    "Secure",        "PrintHigh",  "PrintLow",    "FillIn",
    "Rotate",        "Crop",       "Summarize",   "Insert",
    "Replace",       "Reorder",    "FullSave",    "Import",
    "Export",        "Any",        "UnknownOpr",  "SubmitStandalone",
    "SpawnTemplate", "Online",     "SummaryView", "BarcodePlaintext"};

// The code of an unknown name, and of a number outside the table.
constexpr QSErrorCode kUnknownPermission = 5;

template <size_t kSize>
int32_t PermissionNumber(const std::string& text, const char* const (&names)[kSize]) {
  int32_t number = 0;
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    std::from_chars(text.data(), text.data() + text.size(), number);
  } else {
    const auto found = std::ranges::find(names, text);
    if (found != std::end(names)) number = static_cast<int32_t>(found - std::begin(names)) + 1;
  }
  if (number < 1 || number > static_cast<int32_t>(kSize)) {
    throw ScriptError::Raise(kUnknownPermission);
  }
  return number;
}

int32_t RequestPermission(DocCall& call) {
  std::string type, operation, excluded;
  call.Parse(Required("cType", type), Required("cOperation", operation),
             Optional("cExcludePermHandler", excluded));
  const PDDoc doc = call.Document();
  const auto object = PermissionObject{PermissionNumber(type, kPermissionObjects)};
  const auto what = PermissionOperation{PermissionNumber(operation, kPermissionOperations)};
  if (!excluded.empty()) throw ScriptError::Raise(kUnknownPermission);
  return static_cast<int16_t>(HostDocument_RequestPermission(doc, object, what));
}

constexpr Member kMembers[] = {
    Method<RequestPermission>("requestPermission"),
};

}  // namespace

constinit const MemberList kDocPermissionsMembers = kMembers;
