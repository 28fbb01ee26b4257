// Form XObjects that draw a page, and the content and matrices that place them.
#pragma once

#include <string>

#include "tezra/host/documents.h"
#include "tezra/host/objects.h"

// A new form in the destination that draws the page's contents between "q" and "Q", with the
// page's resources and group copied along. Its box is the given one, or else the bounds of what the
// page draws, widened by the annotations that are drawn in and cut to the crop box (the crop box
// for a blank page); its matrix undoes the page's rotation and centres the box on the origin. The
// null object when the page's document does not allow its pages to be copied, or on a host error.
//
// A white background is painted over the box under the contents. With `flatten`, the normal
// appearances of the annotations that ShouldFlattenAnnot keeps are drawn after the contents, and
// `flattened` receives their number. A given box only sets the form's box: what lies outside it
// stays in the data, clipped away when the form is drawn.
CosObj QFPDFormFromPageEx(CosDoc destination, PDPage page, bool whiteBackground,
                          const QSFixedRect* box, bool flatten, int32_t* flattened);
// The same, choosing annotations without asking their handlers.
// Contract only: nothing in Tezra calls it.
CosObj QFPDFormFromPageExIgnoreLayer(CosDoc destination, PDPage page, bool whiteBackground,
                                     const QSFixedRect* box, bool flatten, int32_t* flattened);
CosObj QFPDFormFromPage(CosDoc destination, PDPage page);
// From the page's dictionary alone, whose box, if none is inherited, is a US letter.
CosObj QFPDFormFromCoPage(CosDoc destination, CosObj page);

// Whether the annotation would be drawn into a form of its page: it is visible and has an
// appearance, and a reply only when it belongs to a group.
bool ShouldFlattenAnnot(PDPage page, PDAnnot annotation, bool skipHandler);
// Whether a document, which may be null, lets its pages serve as appearances.
bool HasPermmissionToBeSourceForCosAppearance(PDDoc doc);

// The content text that draws the named form upright and centred on the page.
std::string QFCreateWrapperContents(CosObj page, const char* name);
// Appends the name as PDF writes one, with "#" and two hexadecimal digits for what needs escaping.
void QFWriteEscapedName(std::string& text, QSAtom name);
// Turns the form's matrix for a stamp rotated by the angle, then applies the extra matrix, if any,
// and moves the turned box back to the origin. Answers the form.
CosObj QFPDFormMakeStampAppearance(CosObj form, int32_t rotation, const QSFixedMatrix* extra);
