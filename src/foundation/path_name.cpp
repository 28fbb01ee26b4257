// Builds, spells and examines host paths.
#include "foundation/path_name.h"

#include <utility>

#include "foundation/ascii.h"
#include "foundation/atoms.h"
#include "foundation/file.h"
#include "foundation/host_error.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"

namespace {

constexpr size_t kHeaderReach = 1024;

std::string StringOf(const HostBlock<char>& block) { return block ? block.get() : ""; }

// At least one byte must follow the marker.
bool HasHeader(const CQSPathName& path, bool pdf, bool fdf) {
  const OwnedFile file = OpenFile(path, QSFileMode::kRead);
  char bytes[kHeaderReach];
  const size_t count = HostUtility_ReadFile(file.get(), bytes, sizeof bytes);
  const std::string_view start(bytes, count > 0 ? count - 1 : 0);
  return (pdf && start.find("%PDF-") != start.npos) || (fdf && start.find("%FDF-") != start.npos);
}

}  // namespace

CQSPathName CQSPathName::Adopt(QSPathName path, QSFileSys fileSys) {
  CQSPathName result;
  result.put(path, fileSys);
  return result;
}

CQSPathName& CQSPathName::operator=(CQSPathName other) {
  std::swap(fileSys_, other.fileSys_);
  std::swap(path_, other.path_);
  return *this;
}

CQSPathName::~CQSPathName() {
  if (path_) HostUtility_ReleasePath(fileSys(), path_);
}

QSFileSys CQSPathName::fileSys() const {
  return fileSys_ ? fileSys_ : HostUtility_GetDefaultFileSystem();
}

void CQSPathName::set(const char* path, bool deviceIndependent) {
  set(deviceIndependent ? DIPath_K : Cstring_K, path && *path ? path : nullptr, nullptr);
}

void CQSPathName::set(QSConstText path, bool deviceIndependent) {
  // A zero unit would cut a platform path short, so that it named another file.
  if (TextUnits(path).find(u'\0') != std::u16string_view::npos) {
    put(nullptr, nullptr);
  } else if (deviceIndependent) {
    set(DIPathWithQSText_K, path, nullptr);
  } else {
    set(ToUtf8(TextUnits(path)).c_str(), false);
  }
}

void CQSPathName::set(QSAtom kind, const void* first, const void* second) {
  const bool given = kind != kNullAtom && first;
  put(given ? HostUtility_CreatePathName(fileSys(), kind, first, second) : nullptr, nullptr);
}

void CQSPathName::set(const CQSFile& file) {
  *this = file.get() ? Adopt(HostUtility_AcquireFilePath(file.get()),
                             HostUtility_GetFileFileSystem(file.get()))
                     : CQSPathName();
}

void CQSPathName::set(QSPathName path, QSFileSys fileSys) {
  put(path ? HostUtility_CopyPath(fileSys ? fileSys : this->fileSys(), path) : nullptr, fileSys);
}

void CQSPathName::put(QSPathName path, QSFileSys fileSys) {
  if (path_ && path_ != path) HostUtility_ReleasePath(this->fileSys(), path_);
  path_ = path;
  if (fileSys) fileSys_ = fileSys;
}

QSPathName CQSPathName::detachPath() { return std::exchange(path_, nullptr); }

QSPathName CQSPathName::copyOfPath() const { return CQSPathName(*this).detachPath(); }

QSErrorCode CQSPathName::initSpecialFolder(QVSpecialCategory category, QVSpecialFolder folder,
                                           bool create) {
  *this = {};
  return HostApplication_GetSpecialFolder(category, folder, create, &fileSys_, &path_);
}

QSErrorCode CQSPathName::initSpecialFile(QVSpecialCategory category, QVSpecialFolder folder,
                                         const char* name) {
  *this = {};
  return HostApplication_GetSpecialFile(category, folder, name, &fileSys_, &path_);
}

QSErrorCode CQSPathName::initSpecialFile(QVSpecialCategory category, QVSpecialFolder folder,
                                         QSConstText name) {
  *this = {};
  return HostApplication_GetSpecialFileText(category, folder, name, &fileSys_, &path_);
}

bool CQSPathName::initUserDataFile(QVSpecialFolder folder, QSConstText name) {
  *this = {};
  return HostShell_GetUserDataFile(folder, name, &fileSys_, &path_);
}

bool CQSPathName::makeTemp() {
  put(nullptr, nullptr);
  CatchHostError([this] { path_ = HostUtility_MakeTempPath(fileSys()); });
  return path_ != nullptr;
}

CQSText CQSPathName::getNewQSText(pathType type) const {
  CQSText text;
  if (path_) {
    switch (type) {
      case kDisplay:
        displayString(text.get());
        break;
      case kDeviceIndependent:
      case kPlatform:
        HostUtility_PathToDIPathText(fileSys(), path_, text.get());
        break;
      case kUrl:
        text = CQSText::FromUtf8(urlPath());
        break;
      case kFileName:
        HostUtility_GetFileNameAsText(fileSys(), path_, text.get());
        break;
      case kBaseName:
        text = CQSText::FromUtf8(getBaseName());
        break;
      case kExtension:
        text = CQSText::FromUtf8(getExtension());
        break;
    }
  }
  if (text.isEmpty()) text.erase();
  return text;
}

void CQSPathName::displayString(QSText text) const {
  HostData_MakeTextEmpty(text);
  if (path_) HostUtility_DisplayStringFromPath(fileSys(), path_, text);
}

std::string CQSPathName::diPath() const {
  return path_ ? StringOf(HostBlock<char>(HostUtility_DIPathFromPath(fileSys(), path_))) : "";
}

std::string CQSPathName::urlPath() const {
  return path_ ? StringOf(HostBlock<char>(HostUtility_UrlFromPath(fileSys(), path_))) : "";
}

std::string CQSPathName::getFilename() const {
  char name[1022];
  return path_ && HostUtility_GetFileName(fileSys(), path_, name, sizeof name) == kNoError ? name
                                                                                           : "";
}

CQSPathName CQSPathName::getParent() const {
  return Adopt(path_ ? HostUtility_GetParentPath(fileSys(), path_) : nullptr, fileSys_);
}

bool CQSPathName::getBaseNameAndExtension(QSText baseName, HostBlock<char>& extension) const {
  char* extensionBlock = nullptr;
  const bool split = path_ && HostApplication_GetBaseNameAndExtensionText(
                                  fileSys(), path_, baseName, &extensionBlock);
  extension.reset(extensionBlock);
  return split;
}

bool CQSPathName::getBaseNameAndExtension(HostBlock<char>& baseName,
                                          HostBlock<char>& extension) const {
  char* baseBlock = nullptr;
  char* extensionBlock = nullptr;
  const bool split = path_ && HostApplication_GetBaseNameAndExtension(fileSys(), path_, &baseBlock,
                                                                      &extensionBlock);
  baseName.reset(baseBlock);
  extension.reset(extensionBlock);
  return split;
}

bool CQSPathName::getBaseNameAndExtension(std::string& baseName, std::string& extension) const {
  HostBlock<char> baseBlock, extensionBlock;
  const bool split = getBaseNameAndExtension(baseBlock, extensionBlock);
  baseName = StringOf(baseBlock);
  extension = StringOf(extensionBlock);
  return split;
}

std::string CQSPathName::getBaseName() const {
  std::string baseName, extension;
  getBaseNameAndExtension(baseName, extension);
  return baseName;
}

std::string CQSPathName::getExtension() const {
  std::string baseName, extension;
  getBaseNameAndExtension(baseName, extension);
  return extension;
}

bool CQSPathName::getProps(QSFileSysItemProps* properties) const {
  return path_ && HostUtility_GetItemProperties(fileSys(), path_, properties) == kNoError;
}

bool CQSPathName::Exists(QSFileSysItemType type) const {
  QSFileSysItemProps properties;
  return getProps(&properties) && properties.exists && properties.type == type;
}

bool CQSPathName::isLocalPath() const {
  return path_ && OrOnHostError(false, [this] {
           const std::string_view name =
               HostKernel_AtomToString(HostShell_GetFileSysName(fileSys()));
           return name != "BrowserFileSys" && name != "OLE";
         });
}

bool CQSPathName::isPDF(bool checkContent, PdfKind kind) const {
  const bool pdf = kind == PdfKind::kPdf || kind == PdfKind::kEither;
  const bool fdf = kind == PdfKind::kFdf || kind == PdfKind::kEither;
  const std::string extension = ToAsciiLower(getExtension());
  if (!(pdf && extension == "pdf") && !(fdf && extension == "fdf")) return false;
  return !checkContent || (isExistingFile() && HasHeader(*this, pdf, fdf));
}

bool CQSPathName::operator==(const CQSPathName& other) const {
  if (!path_ || !other.path_) return path_ == other.path_;
  if (fileSys() == other.fileSys()) return HostUtility_IsSamePath(fileSys(), path_, other.path_);

  // The two local file systems hold the same items, so a path can be carried into the alternate
  // one.
  const QSFileSys alternate = HostUtility_GetAlternateFileSystem();
  if (fileSys() == alternate) return other == *this;
  if (fileSys() != HostUtility_GetDefaultFileSystem() || other.fileSys() != alternate) return false;
  CQSPathName carried = Adopt(nullptr, alternate);
  carried.set(getNewQSText(kDeviceIndependent).get(), /*deviceIndependent=*/true);
  return carried == other;
}

void CQSPathName::appendFolder(const char* name) {
  if (name) set(FolderPathName_K, path_, name);
}

void CQSPathName::appendFolder(QSConstText name) {
  if (name) set(FolderPathNameWithQSText_K, path_, name);
}

void CQSPathName::appendFile(const char* name, const char* extension) {
  if (name) appendFolder(extension ? (std::string(name) + '.' + extension).c_str() : name);
}

void CQSPathName::appendFile(QSConstText name, const char* extension) {
  if (HostData_IsTextEmpty(name)) return;
  std::u16string units(TextUnits(name));
  if (extension) units += (*extension == '.' ? u"" : u".") + FromUtf8(extension);
  appendFolder(CQSText(units).get());
}

void CQSPathName::replaceParts(const char* baseName, const char* extension) {
  if (!baseName && !extension) return;
  if (isExistingFolder()) return appendFile(baseName ? baseName : "*", extension);

  std::string ownBaseName, ownExtension;
  getBaseNameAndExtension(ownBaseName, ownExtension);
  if (!baseName) {
    baseName = ownBaseName.c_str();
    if (*extension == '.') ++extension;
  } else if (!extension && !ownExtension.empty()) {
    extension = ownExtension.c_str();
  }
  *this = getParent();
  appendFile(baseName, extension);
}

void CQSPathName::replaceParts(const CQSText& baseName, const char* extension) {
  replaceParts(baseName.isEmpty() ? nullptr : baseName.Utf8().c_str(), extension);
}

bool CQSPathName::createFolder(bool withParents) const {
  return path_ && OrOnHostError(false, [&] {
           return HostUtility_CreateFolder(fileSys(), path_, withParents) == kNoError;
         });
}

bool CQSPathName::rmFile() const {
  return path_ && HostUtility_RemoveFile(fileSys(), path_) == kNoError;
}

bool CQSPathName::setMacTypeAndCreator(uint32_t type, uint32_t creator) const {
  return path_ && HostUtility_SetTypeAndCreator(fileSys(), path_, type, creator) == kNoError;
}

void CQSPathName::getMacTypeAndCreator(uint32_t* type, uint32_t* creator) const {
  if (path_) HostUtility_GetTypeAndCreator(fileSys(), path_, type, creator);
}

CQSPathName miCreateQSTempFile(QSConstText name) {
  CQSPathName folder = CQSPathName::Adopt(nullptr, HostUtility_GetAlternateFileSystem());
  if (!folder.makeTemp()) return {};
  folder.rmFile();
  const CQSText unique = folder.getNewQSText(CQSPathName::kFileName);
  folder = folder.getParent();
  folder.appendFile(unique.get(), "dir");

  const std::u16string_view units = TextUnits(name);
  CQSPathName file = folder;
  file.appendFolder(CQSText(units.substr(units.rfind('/') + 1)).get());
  return file && folder.createFolder(/*withParents=*/false) ? file : CQSPathName();
}

CQSPathName miCreateQSTempFile(const char* name) {
  return miCreateQSTempFile(CQSText::FromUtf8(name ? name : "").get());
}

void miDestroyTempFile(const CQSPathName& path) {
  path.rmFile();
  if (const CQSPathName folder = path.getParent()) {
    HostUtility_RemoveFolder(folder.fileSys(), folder.get());
  }
}
