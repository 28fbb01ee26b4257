// Asking the user before a script's write replaces a file.
#include "objects/doc/overwrite.h"

#include "foundation/alert.h"
#include "foundation/local_strings.h"
#include "runtime/errors.h"

void ConfirmOverwrite(const CQSPathName& path, TZErrorType declined) {
  QSFileSysItemProps item;
  if (!path.getProps(&item) || !item.exists) return;
  CQSText name = path.getNewQSText(CQSPathName::kDisplay);
  if (name.isEmpty()) name = path.getNewQSText(CQSPathName::kUrl);
  const auto filled = [&](StrIDS key) {
    CQSText text = CQSText::FromUtf8(LocalText(key));
    text.replace("%sFILENAME%", name);
    return text;
  };
  const AlertAnswer answer = miQVAlert(nullptr, AlertIcon::kQuestion, AlertButtons::kYesNo,
                                       filled(IDS_FILE_EXISTS_CONFIRM).get(), /*beep=*/true);
  if (answer != AlertAnswer::kYes) {
    throw ScriptError(declined).Because(filled(IDS_FILE_REPLACE_DECLINED).Utf8());
  }
}
