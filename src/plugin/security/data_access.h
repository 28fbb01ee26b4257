// Decides whether a document's scripts may take data in from a site, or send data out to one.
#pragma once

#include "plugin/security/origins.h"
#include "tezra/errors.h"
#include "tezra/tzhft.h"

// The origin of a URL, resolved against the document; empty parts for one that names none.
SchemeAndHost GetSchemeAndHost(PDDoc doc, QSConstText url);
// Whether the running script may do what only the user may: console and batch scripts, and those
// of a document that the viewer trusts. Never in a run that another plug-in started for a Feat.
bool IsPriviledgedJavaScript(TZContext context, PDDoc doc);
// Whether a script of the document may not open the URL: one that runs or reads local code or
// data. Always false for a privileged script.
bool IsRestrictedJSScheme(TZContext context, PDDoc doc, QSConstText url);
// Whether two origins differ, ignoring ASCII case.
bool CaseInsensitiveCompare(const SchemeAndHost& a, const SchemeAndHost& b);

// Records what comes in; what goes out to another site than the one that data came from asks the
// user, unless the viewer's policy decides. `ask` lets the viewer refuse any site.
bool TZDocOriginAccessAttempt(PDDoc doc, TZDataAccessType type, const SchemeAndHost& origin,
                              bool ask, bool privilegedPass);
// The same for a URL; one without an origin is for privilege or the viewer to decide.
QSBool TZDocDataAccessAttempt(PDDoc doc, TZDataAccessType type, QSConstText url, QSBool ask,
                              QSBool privilegedPass);
// Records a file that a script read; it is never refused.
bool TZDocPathAccessAttempt(PDDoc doc, QSFileSys fileSys, QSPathName path);

// Remembers, for the saved document, the sites whose data it holds.
void QTZDocDidSave(PDDoc doc, QSErrorCode error);
