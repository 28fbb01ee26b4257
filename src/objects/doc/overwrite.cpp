// Asking the user before a script's write replaces a file.
#include "objects/doc/overwrite.h"

#include "foundation/alert.h"
#include "foundation/local_strings.h"
#include "runtime/errors.h"

void ConfirmOverwrite(const CQSPathName& path) {
  QSFileSysItemProps item;
  if (!path.getProps(&item) || !item.exists) return;
  CQSText name = path.getNewQSText(CQSPathName::kDisplay);
  if (name.isEmpty()) name = path.getNewQSText(CQSPathName::kUrl);
  CQSText question = CQSText::FromUtf8(LocalText(IDS_FILE_EXISTS_CONFIRM));
  question.replace("%sFILENAME%", name);
  const AlertAnswer answer =
      miQVAlert(nullptr, AlertIcon::kQuestion, AlertButtons::kYesNo, question.get(), /*beep=*/true);
  if (answer != AlertAnswer::kYes) throw ScriptError::NotAllowed();
}
