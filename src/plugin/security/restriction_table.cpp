// Who may use which member of which script class, and with which arguments.
//
// The table covers the classes of other plug-ins too. A member of our own that has no row here has
// no restriction but the tests that it makes itself.
#include "plugin/security/restrictions.h"

namespace {

using JSSec::Class;
using enum Class::BaseDocType;
using enum PermissionObject;
using enum PermissionOperation;
using Param = Class::Property::Param;
using Restriction = Class::Restriction;

// Restrictions refer to these lists of events instead of copying them, so the arrays must live as
// long as the table.
constexpr Class::TriggerPair kUser[] = {kBatchExec, kConsoleExec};
constexpr Class::TriggerPair kUserOrInit[] = {kBatchExec, kConsoleExec, kAppInit};
// Unlike the two lists above, this one leaves batch runs out.
constexpr Class::TriggerPair kConsoleOrInit[] = {kConsoleExec, kAppInit};
constexpr Class::TriggerPair kUserInitOrCalculate[] = {
    kBatchExec, kConsoleExec, kAppInit, {"App", "Calculate"}};

// These four name no permission, so HasPermission gets an empty list and passes, and the event
// alone decides.
constexpr Restriction kByUser{.triggers = kUser};
constexpr Restriction kByUserOrInit{.triggers = kUserOrInit};
constexpr Restriction kByConsoleOrInit{.triggers = kConsoleOrInit};
constexpr Restriction kByUserInitOrCalculate{.triggers = kUserInitOrCalculate};

// One permission that the document must grant.
template <PermissionObject kObject, PermissionOperation kOperation>
constexpr Class::PermEntry kNeeds[] = {{kObject, kOperation}};

// The third value is continueWhenRefused: after a refusal to spawn templates the page permission
// is still asked, and either one is enough.
constexpr Class::PermEntry kSpawnOrDeletePages[] = {{kForm, kSpawnTemplate, true},
                                                    {kPage, kDelete, true}};
// A document that refuses kPrintHigh but grants kPrintLow passes on the second entry.
constexpr Class::PermEntry kAnyPrinting[] = {{kDocument, kPrintHigh, true},
                                             {kDocument, kPrintLow, true}};

// App

constexpr Param kMailMsgParams[] = {
    {.name = "bUI",
     .type = TZValType::kBoolean,
     .position = 1,
     .defaultValue = "true",
     .restrictedValue = "false",
     .forceDefault = true,
     .restriction = &kByUser},
};
// There is no forceDefault here, so a document's script that passes bUseConv as true is refused
// outright. Passing false, or nothing, does not touch the restriction.
constexpr Param kOpenDocParams[] = {
    {.name = "bUseConv",
     .type = TZValType::kBoolean,
     .position = 5,
     .defaultValue = "false",
     .restrictedValue = "true",
     .restriction = &kByUser},
};
// cFS has no test of its own. Its value goes into resolving cPath, so the path is judged on the
// file system that the script names.
constexpr Param kSaveLocationParams[] = {
    {.name = "cPath", .type = TZValType::kString, .position = 1, .extensions = "pdf"},
    {.name = "cFS", .type = TZValType::kString, .position = 2, .namesFileSystem = true},
};
// mailMsg and openDoc have no `call` restriction, so their parameters alone decide. A document's
// script that calls mailMsg with bUI false is not refused: forceDefault turns the argument into
// true and the call goes on.
constexpr Class::Property kApp[] = {
    {.name = "addMenuItem", .call = &kByConsoleOrInit},
    {.name = "endPriv", .call = &kByUserOrInit},
    {.name = "hideMenuItem", .call = &kByConsoleOrInit},
    {.name = "isValidSaveLocation", .call = &kByUser, .params = kSaveLocationParams},
    {.name = "mailMsg", .params = kMailMsgParams},
    {.name = "newFDF", .call = &kByUserOrInit},
    {.name = "openDoc", .params = kOpenDocParams},
    {.name = "openFDF", .call = &kByUserOrInit},
    {.name = "trustedFunction", .call = &kByUserOrInit},
    {.name = "user", .read = &kByUser},
};

// Collab

constexpr Class::PermEntry kMaySaveInFull[] = {{kDocument, kFullSave, true}};
constexpr Restriction kToStream{.permissions = kMaySaveInFull};
// baseDoc makes DocumentToAsk put the permission question to the document passed in, not to the
// one behind the Collab object. documentToStream(doc) is taken by position,
// documentToStream({document: doc}) by name.
constexpr Param kToStreamParams[] = {
    {.name = "document", .type = TZValType::kObject, .position = 1, .baseDoc = kSelf},
};
constexpr Class::Property kCollab[] = {
    {.name = "documentToStream", .call = &kToStream, .params = kToStreamParams},
};

// Doc

constexpr Restriction kAddField{.allowWhenInternal = true, .permissions = kNeeds<kForm, kCreate>};
constexpr Restriction kDeletePages{.permissions = kSpawnOrDeletePages};
constexpr Restriction kExportAttachment{.permissions = kNeeds<kEmbeddedFile, kExport>};
constexpr Restriction kExportForm{.permissions = kNeeds<kForm, kExport>};
constexpr Restriction kPrint{.permissions = kAnyPrinting};
// Both conditions must hold. A document without unsaved changes passes the permission part at
// once, while a changed one needs kFullSave.
constexpr Restriction kSaveAs{.permissions = kNeeds<kDocument, JSSec::kFullSaveIfChanged>,
                              .triggers = kUser};

// kNeverAllowed is a mark, not a real default: enforceArgValue refuses the call whenever cDIPath
// is given, from the console too, and passes when it is left out.
constexpr Param kExportAttachmentParams[] = {
    {.name = "cDIPath",
     .type = TZValType::kString,
     .position = 2,
     .defaultValue = JSSec::kNeverAllowed},
};
// A given path must pass both the event test and the path test, for which one of the two
// extensions is enough. Without cPath neither applies.
constexpr Param kExportFormParams[] = {
    {.name = "cPath",
     .type = TZValType::kString,
     .position = 1,
     .extensions = "xdp, xml",
     .restriction = &kByUser},
};
// Position 0 means by name only: print({fileName: "out.ps"}) is checked here, while no positional
// argument can match these rows.
constexpr Param kPrintParams[] = {
    {.name = "fileName",
     .type = TZValType::kString,
     .position = 0,
     .extensions = "prn,ps",
     .restriction = &kByUser},
    {.name = "printerName",
     .type = TZValType::kString,
     .position = 0,
     .defaultValue = "dummy",
     .restrictedValue = "",
     .restriction = &kByUserOrInit},
};
constexpr Class::Property kDoc[] = {
    {.name = "addField", .call = &kAddField},
    {.name = "deletePages", .call = &kDeletePages},
    {.name = "exportDataObject", .call = &kExportAttachment, .params = kExportAttachmentParams},
    {.name = "exportXFAData", .call = &kExportForm, .params = kExportFormParams},
    {.name = "insertPages", .call = &kByUser},
    {.name = "print", .call = &kPrint, .params = kPrintParams},
    {.name = "replacePages", .call = &kByUser},
    {.name = "saveAs", .call = &kSaveAs},
};

// Field

constexpr Restriction kFillField{.permissions = kNeeds<kForm, kFillIn>};
// Either flag, where it applies, skips the permission, so a script run by a field's event may set
// borderStyle though the document refuses kModify. kFillField has neither flag.
constexpr Restriction kChangeField{.allowWhenInternal = true,
                                   .allowForDocumentEvents = true,
                                   .permissions = kNeeds<kForm, kModify>};
constexpr Class::Property kField[] = {
    {.name = "borderStyle", .write = &kChangeField},
    {.name = "value", .write = &kFillField},
};

// Identity

constexpr Class::Property kIdentity[] = {
    {.name = "name", .read = &kByUserInitOrCalculate},
};

// The second value tells getPDDoc where to find the document whose permissions count. App and
// Identity have kNone, since their rows test events and arguments but no permissions.
constexpr Class kClasses[] = {
    {"Alerter"},
    {"AlternatePresentation"},
    {"Annot3D", kSelf},
    {"App", kNone, kApp},
    {"AppMedia"},
    {"Bookmark", kSelf},
    {"Catalog"},
    {"CatalogJob"},
    {"Certificate"},
    {"Collab", kSelf, kCollab},
    {"Color"},
    {"ColumnInfo"},
    {"Connection"},
    {"Console"},
    {"CreatedQVView"},
    {"Data"},
    {"DataSourceInfo"},
    {"Dbg", kActiveWindow},
    {"debuggerGlobal"},
    {"DirConnection"},
    {"Directory"},
    {"Discovery"},
    {"Discussions"},
    {"Doc", kSelf, kDoc},
    {"DocMedia"},
    {"document"},
    {"DVA"},
    {"Error"},
    {"Event"},
    {"FDF"},
    {"Feat"},
    {"Feat.FileSys"},
    {"Field", kSelf, kField},
    {"Form"},
    {"FSAnnotStore"},
    {"FullScreen"},
    {"Global"},
    {"HTMLDocumentPROTO"},
    {"HTTP"},
    {"Icon"},
    {"Identity", kNone, kIdentity},
    {"Index"},
    {"Info"},
    {"Input"},
    {"Link", kSelf},
    {"Markup", kDocProperty},
    {"MediaPlayer", kDocProperty},
    {"MediaPlayerInfoProto"},
    {"MediaRenditionProto"},
    {"Monitor"},
    {"Monitors"},
    {"navigator"},
    {"Net"},
    {"Net.HTTP", kRunningScript},
    {"Net.SOAP", kRunningScript},
    {"OCG", kSelf},
    {"OMRights"},
    {"PictureObj"},
    {"PlayerInfo"},
    {"PlugIn"},
    {"QDBC"},
    {"RDN"},
    {"RenditionProto", kDocProperty},
    {"Report"},
    {"ReviewInfo"},
    {"Root"},
    {"RSS"},
    {"ScreenAnnotProto", kDocProperty},
    {"ScriptProxy"},
    {"Search"},
    {"Security"},
    {"SecurityHandler"},
    {"SecurityPolicy"},
    {"SigInfo"},
    {"SOAP", kRunningScript},
    {"Sound"},
    {"Spell"},
    {"Statement"},
    {"Stream"},
    {"stringGetterObj"},
    {"TableInfo"},
    {"Template", kSelf},
    {"Thermometer"},
    {"treeItem"},
    {"TTS"},
    {"UIDriverObject"},
    {"UIFeatJST"},
    {"Util"},
    {"WDGDialog"},
    {"WindowProto"},
    {"XFAObject"},
    {"XMLData"},
};

}  // namespace

// constinit has the span set before any dynamic initialiser runs, so those of other files may read
// it. kClasses itself is local to this file.
constinit const std::span<const Class> SecurityStructs = kClasses;
