// What the runtime needs of the layers above it, which define these.
#pragma once

#include <span>

#include "runtime/restrictions.h"
#include "tezra/script.h"

// The procedures and contents of the contexts that the plug-in makes.
void ConsoleWriteCallBack(TZContext context, const char* text);
QSBool ErrorCallBack(TZContext context, int32_t line, int32_t column, const char* message,
                     void* data);
QSBool QTZBranchCallback(TZContext context);
void QJSInitContextObjects(TZContext context);
// Runs the scripts of one folder, or for nulls those of the JavaScript folders, once per context.
void TZLoadScripts(TZContext context, QSFileSys fileSystem, QSPathName folder);
// Runs the document-level scripts that were held back while the private context was being made.
void TZRunHeldDocumentScripts();
// Whether the user may be asked to switch JavaScript on. Answers the previous setting.
bool TZSetEnableJSWarningFlag(bool mayAsk);
bool QJSGetTerminatedFlag();

// Appends to the console, without a newline.
QSBool miPrintToJSConsole(QSConstText text);

// The document's script object, made on demand. No reference is taken.
TZObject TZDocObjFromPDDoc(PDDoc doc);

// Whether an administrator's black list refuses the member.
bool IsJSPropUnSafe(const char* className, const char* member);

extern const std::span<const JSSec::Class> SecurityStructs;

namespace JSSec {

// Whether a member may run; if not, an error is pending or thrown. `restriction` may be null for a
// call whose row restricts only arguments, and `arguments` is null unless it is a call.
bool enforceRestrictions(Class::BaseDocType baseDoc, const Class::Property& row,
                         const Class::Restriction* restriction, TZObject object, const char* member,
                         TZObject arguments);

}  // namespace JSSec
