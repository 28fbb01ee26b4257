// The batch command's handler: its parameters, its description, editing its script and running it.
#include "plugin/scripts/batch_command.h"

#include "foundation/lazy_atom.h"
#include "foundation/local_strings.h"
#include "foundation/memory.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/script_store.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/object.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"

namespace {

// Implements a host command whose state is kept in two cabinets attached to it: the parameters,
// with the script's name and code, and a description derived from the script. SetParams and an
// accepted dialog replace the parameters and clear the description, which
// JavaScriptCommandGetProps rebuilds on demand. Gaps in the parameters are filled from defaults
// that live from Init to Term. JavaScriptCommandWork runs the script under a batch event, whose
// return code decides whether the sequence goes on.
const CLazyAtom JavaScriptCommand_K("JavaScript");
constexpr char kParams[] = "Params";
constexpr char kParamsDesc[] = "ParamsDesc";
constexpr char kScriptCode[] = "ScriptCode";
constexpr char kScriptName[] = "ScriptName";
// Where a command's description holds its line, and its parameters the script of a setup that a
// window showed.
constexpr char kDescriptionKey[] = "2";

QSCabinet s_defaults = nullptr;
// Made at the first request for properties rather than by Init, but destroyed by Term together
// with the defaults.
QSCabinet s_staticProps = nullptr;

// The caller owns the cabinet that is returned.
QSCabinet NewTextCabinet(std::initializer_list<std::pair<const char*, CQSText>> entries) {
  const QSCabinet cabinet = HostData_NewCabinet();
  // Entries of an initializer list are const, so each text is copied and the copy is released to
  // the cabinet.
  for (const auto& [key, text] : entries)
    HostData_CabinetPutText(cabinet, key, CQSText(text).release());
  return cabinet;
}

QSBool Init() {
  const CQSText empty(std::u16string_view{});
  s_defaults = NewTextCabinet({{kScriptName, empty}, {kScriptCode, empty}});
  return true;
}

QSBool Term() {
  for (QSCabinet* cabinet : {&s_defaults, &s_staticProps}) {
    // The exchange leaves null behind, so a second Term destroys nothing and the properties can be
    // made anew.
    if (*cabinet) HostData_DestroyCabinet(std::exchange(*cabinet, nullptr));
  }
  return true;
}

void RegisterCommands(QSAtom) {
  // Keeps a repeated call from registering the command twice.
  if (!HostApplication_FindCommand(JavaScriptCommand_K)) {
    HostApplication_RegisterCommand(HostApplication_NewCommand(JavaScriptCommand_K));
  }
}

void Created(QVCommand command) {
  const QSCabinet params = HostData_NewCabinet();
  HostApplication_SetCommandCabinet(command, kParams, params);
  // Setting the cabinet does not take over this function's hold on it, so it is given up here.
  // SetParams and the dialog do the same.
  HostData_DestroyCabinet(params);
}

// The order matters. A script code stored with the wrong type is dropped by the first merge and
// comes back as empty text in the second; the other way round it would end up missing. Null
// parameters or defaults leave everything as it is.
void CompleteFromDefaults(QSCabinet params) {
  if (!params || !s_defaults) return;
  HostData_MergeCabinet(params, s_defaults, CabinetMerge::kDropMistyped);
  HostData_MergeCabinet(params, s_defaults, CabinetMerge::kAddMissing);
}

CommandStatus SetParams(QVCommand command, QSCabinet params) {
  // The defaults go into a copy, so the caller's cabinet stays unchanged.
  const QSCabinet copy = HostData_CopyCabinet(params);
  CompleteFromDefaults(copy);
  HostApplication_SetCommandCabinet(command, kParams, copy);
  HostData_DestroyCabinet(copy);
  // Without a description, the next request for it builds one from the new script.
  HostApplication_SetCommandCabinet(command, kParamsDesc, nullptr);
  return CommandStatus::kDone;
}

void GetParams(QVCommand command, QSCabinet out) {
  // Whatever the caller had in the cabinet is removed, so only the command's parameters and the
  // defaults come back.
  HostData_ClearCabinet(out);
  HostData_MergeCabinet(out, HostApplication_GetCommandCabinet(command, kParams, true),
                        CabinetMerge::kReplace);
  CompleteFromDefaults(out);
}

CommandStatus Complete(QVCommand command, CommandStatus status) {
  // Completes the command's own cabinet in place, which is why nothing is set afterwards.
  CompleteFromDefaults(HostApplication_GetCommandCabinet(command, kParams, false));
  return status;
}

CommandStatus Cancel(QVCommand command) { return Complete(command, CommandStatus::kStop); }
CommandStatus Reset(QVCommand command) { return Complete(command, CommandStatus::kDone); }

CQSText ScriptOf(QSCabinet params) {
  return params ? CQSText(HostData_CabinetGetText(params, kScriptCode))
                : CQSText(std::u16string_view{});
}

// The script's first line, which ends at CR or LF.
CQSText FirstLine(const CQSText& script) {
  // The script "a();\r\nb();" gives "a();". With no line end the search yields npos and the whole
  // script is taken; a script that starts with a line end gives an empty text.
  const std::u16string units = script.Units();
  return CQSText(std::u16string_view(units).substr(0, units.find_first_of(u"\r\n")));
}

}  // namespace

QSBool JSInstallJSCommand() {
  if (HostApplication_GetCommandHandler(JavaScriptCommand_K)) return true;
  // Static because the host is given its address and calls through it long after this function has
  // returned.
  static const QVCommandHandlerRec handler{.init = Init,
                                           .term = Term,
                                           .registerCommands = RegisterCommands,
                                           .created = Created,
                                           .destroyed = [](QVCommand) {},
                                           .setParams = SetParams,
                                           .getParams = GetParams,
                                           .getProps = JavaScriptCommandGetProps,
                                           .showDialog = JavaScriptCommandShowDialog,
                                           .work = JavaScriptCommandWork,
                                           .cancel = Cancel,
                                           .reset = Reset};
  HostApplication_RegisterCommandHandler(JavaScriptCommand_K, &handler);
  return true;
}

void JavaScriptCommandGetProps(QVCommand command, QSCabinet properties) {
  // An empty cabinet asks for every property, a filled one only for the keys it has. This must be
  // read before the merge below can change the number of keys.
  const bool empty = HostData_CountCabinetKeys(properties) == 0;
  if (!s_staticProps) {
    s_staticProps = HostData_NewCabinet();
    for (const char* key : {"CanBatch", "CanShowDialog", "CanDescribeParams"}) {
      HostData_CabinetPutBool(s_staticProps, key, true);
    }
    CQSText title;
    title.set(IDS_JSCOMMAND_TITLE);
    HostData_CabinetPutText(s_staticProps, "GroupTitle", title.release());
  }
  HostData_MergeCabinet(properties, s_staticProps, CabinetMerge::kRefresh);
  for (const char* key : {"GenericTitle", "Title"}) {
    if (empty || HostData_CabinetHasKey(properties, key)) {
      CQSText title;
      title.set(IDS_TITLE_JSBATCH);
      HostData_CabinetPutText(properties, key, title.release());
    }
  }
  // Avoids building a description that was not asked for.
  if (!empty && !HostData_CabinetHasKey(properties, kParamsDesc)) return;
  QSCabinet description = HostApplication_GetCommandCabinet(command, kParamsDesc, false);
  if (!description) {
    CQSText line;
    line.set(IDS_JSCOMMAND_SCRIPT);
    line.replace("%s",
                 FirstLine(ScriptOf(HostApplication_GetCommandCabinet(command, kParams, false))));
    const QSCabinet made = HostData_NewCabinet();
    HostData_CabinetPutText(made, kDescriptionKey, line.release());
    HostApplication_SetCommandCabinet(command, kParamsDesc, made);
    HostData_DestroyCabinet(made);
    // Read back from the command because the cabinet made here has just been destroyed.
    description = HostApplication_GetCommandCabinet(command, kParamsDesc, false);
  }
  // The properties take over what is put into them, so they get a copy and the command keeps its
  // own for later requests.
  HostData_CabinetPutCabinet(properties, kParamsDesc, HostData_CopyCabinet(description));
}

CommandStatus JavaScriptCommandShowDialog(QVCommand command) {
  const QSCabinet params =
      HostData_CopyCabinet(HostApplication_GetCommandCabinet(command, kParams, true));
  CompleteFromDefaults(params);
  // Set up in a window while the host is not asking for the parameters, the command edits the
  // script that its setup holds.
  if (HostApplication_GetCommandWindow(command) && !HostApplication_CommandQuery(command)) {
    const QSConstText setup = HostData_CabinetGetText(params, kDescriptionKey);
    // The setup text still belongs to the parameters, hence the copy; a missing setup becomes an
    // empty script.
    HostData_CabinetPutText(params, kScriptCode,
                            setup ? HostData_CopyText(setup) : HostData_NewText());
  }
  CQSText script = ScriptOf(params);
  // With nothing to edit, the editor opens on a localized text instead.
  if (script.isEmpty()) script.set(IDS_JSBATCH_TITLE);
  char* edited = nullptr;
  const std::string bytes = script.Utf8();
  const bool accepted = TZEditJavaScript(bytes.c_str(), &edited, true);
  if (accepted) HostData_CabinetPutText(params, kScriptCode, CQSText::FromUtf8(edited).release());
  // Freed whether or not the edit was accepted, and only after its text was converted above.
  HostUtility_Free(edited);
  if (accepted) {
    HostApplication_SetCommandCabinet(command, kParams, params);
    HostApplication_SetCommandCabinet(command, kParamsDesc, nullptr);
  }
  HostData_DestroyCabinet(params);
  return accepted ? CommandStatus::kDone : CommandStatus::kStop;
}

CommandStatus JavaScriptCommandWork(QVCommand command) {
  const QSCabinet params = HostApplication_GetCommandCabinet(command, kParams, false);
  if (!params) return CommandStatus::kNoParams;
  const PDDoc document = HostApplication_GetCommandDocument(command);
  const CQSText script = ScriptOf(params);
  const TZObject docObject = document ? TZDocObjFromPDDoc(document) : nullptr;
  // Without a document object the script runs in the private context, and its event gets no
  // target.
  const TZContext context = docObject ? TZObjectGetContext(docObject) : TZGetPrivateContext();
  const TempScope scope(context);
  const TZObject event = NewEvent(context, kBatchExec);
  if (docObject) TZEventSetTarget(event, docObject);
  // Comes before the test for emptiness, so an empty script is stored as well.
  CScriptStore().storeScript(script, u"Exec", u"Batch", ScriptType::kBatch);
  // An empty script runs nothing, so nothing can stop the sequence.
  if (script.isEmpty()) return CommandStatus::kGoOn;
  RunScript(document, script.Units(), event);
  // The default of true lets the sequence go on when the event holds no return code.
  const bool goOn = HostData_CabinetGetBool(TZEventGetCab(event), kEventReturnCodeKey, true);
  return goOn ? CommandStatus::kGoOn : CommandStatus::kStop;
}
