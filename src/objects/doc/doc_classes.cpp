// Starts the classes of the things that documents hold.
#include "objects/doc/doc_classes.h"

#include "objects/doc/bookmark/bookmark.h"
#include "objects/doc/cosobj/cos_object.h"
#include "objects/doc/dataobject/data_object.h"
#include "objects/doc/icon/icon.h"
#include "objects/doc/ocg/ocg.h"
#include "objects/doc/sound/sound.h"
#include "objects/doc/threed/threed.h"

// Calls one start function for each class header included above, in the same order, and returns
// nothing; a further class needs its header and its call here.
void QTZDocClassesInit() {
  QTZBookmarkInit();
  QTZCosObjInit();
  QTZDataObjectInit();
  QTZIconInit();
  QTZOptContInit();
  QTZSoundInit();
  QTZ3DSceneContextInit();
}
