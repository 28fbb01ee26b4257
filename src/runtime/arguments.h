// Fills a method's variables from its arguments, given in order or as one object of named ones.
//
// What is stored is temporary. Members of our own use Call::Parse, which is built on this.
#pragma once

#include "tezra/script.h"

// Starts at the argument `*index` and advances it. On failure `error` tells what to throw; where an
// argument's own code threw, that exception is pending as well. Never raises: a null list, context,
// object or index fails with GeneralError, and a null `error` is simply not written.
QSBool TZArgParse(_TZArgParseRec* list, TZContext context, TZObject arguments, int32_t* index,
                  _TZArgParseErrorRec* error);
// The named form alone. Leaves the filled flags of absent parameters as they are.
QSBool TZArgParseObject(_TZArgParseRec* list, TZContext context, TZObject object,
                        _TZArgParseErrorRec* error);
_TZArgParseRec* TZArgFromName(_TZArgParseRec* list, const char* name);

// How text arguments are stored: as the C strings of the exported parser, or for our own members
// as a std::u16string, which keeps every unit.
enum class TextForm { kCString, kUnits };
QSBool ParseArguments(_TZArgParseRec* list, TZContext context, TZObject arguments, int32_t* index,
                      _TZArgParseErrorRec* error, TextForm text);
QSBool ParseNamedArguments(_TZArgParseRec* list, TZContext context, TZObject object,
                           _TZArgParseErrorRec* error, TextForm text);

// Adds the global `qorvhelp`, which as an argument asks a method for its parameters.
void QTZArgParseInit(TZContext context);

// "nStartPage" and "nEndPage", in rising order: all pages without either, one page with only the
// first.
// Contract only: nothing in Tezra calls it.
QSBool QTZArgGetPageRange(PDDoc doc, TZContext context, TZObject arguments, int32_t* index,
                          int32_t* first, int32_t* last, _TZArgParseErrorRec* error);
// The next argument, or 0 without one; fails for a page that the document does not have.
// Contract only: nothing in Tezra calls it.
QSBool QTZArgGetPageNumber(PDDoc doc, TZContext context, TZObject arguments, int32_t* index,
                           int32_t* page);
