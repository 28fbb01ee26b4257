// CQSPathName, the owner of one host path together with its file system.
#pragma once

#include <string>

#include "foundation/text.h"
#include "tezra/host/files.h"

class CQSFile;

// It may hold no path; queries then answer false or nothing, and operations do nothing. Host errors
// pass to the caller's frame unless a member says otherwise.
class CQSPathName {
 public:
  enum pathType {
    kDisplay = 0,
    kDeviceIndependent = 1,
    kPlatform = 2,  // On this platform the same as the device-independent form.
    kUrl = 3,
    kFileName = 4,
    kBaseName = 5,
    kExtension = 6,
  };

  enum class PdfKind { kPdf = 0, kFdf = 1, kEither = 2 };

  // Each is the `set` of the same arguments.
  CQSPathName() = default;
  CQSPathName(QSPathName path, QSFileSys fileSys) { set(path, fileSys); }
  CQSPathName(const char* path, bool deviceIndependent) { set(path, deviceIndependent); }
  CQSPathName(QSConstText path, bool deviceIndependent) { set(path, deviceIndependent); }
  explicit CQSPathName(const CQSFile& file) { set(file); }
  // Takes over a path, or none for null.
  static CQSPathName Adopt(QSPathName path, QSFileSys fileSys);

  CQSPathName(const CQSPathName& other) : CQSPathName(other.path_, other.fileSys_) {}
  CQSPathName(CQSPathName&& other) noexcept : fileSys_(other.fileSys_), path_(other.detachPath()) {}
  CQSPathName& operator=(CQSPathName other);
  ~CQSPathName();

  explicit operator bool() const { return path_ != nullptr; }
  QSPathName get() const { return path_; }
  // Never null.
  QSFileSys fileSys() const;

  // Null or empty leaves no path.
  void set(const char* path, bool deviceIndependent);
  void set(QSConstText path, bool deviceIndependent);
  // See HostUtility_CreatePathName.
  void set(QSAtom kind, const void* first, const void* second);
  // The path of an open file.
  void set(const CQSFile& file);
  // `set` copies the path and `put` takes it over. A null file system keeps the present one.
  void set(QSPathName path, QSFileSys fileSys);
  void put(QSPathName path, QSFileSys fileSys);
  // The caller releases what these two answer.
  QSPathName detachPath();
  QSPathName copyOfPath() const;

  // See HostApplication_GetSpecialFolder and its kin.
  QSErrorCode initSpecialFolder(QVSpecialCategory category, QVSpecialFolder folder, bool create);
  QSErrorCode initSpecialFile(QVSpecialCategory category, QVSpecialFolder folder, const char* name);
  QSErrorCode initSpecialFile(QVSpecialCategory category, QVSpecialFolder folder, QSConstText name);
  bool initUserDataFile(QVSpecialFolder folder, QSConstText name);
  // A new temporary path. Never raises.
  bool makeTemp();

  // Holds no text when the path has no such form.
  CQSText getNewQSText(pathType type) const;
  void displayString(QSText text) const;
  std::string diPath() const;
  std::string mdPath() const { return diPath(); }
  std::string urlPath() const;
  std::string getFilename() const;
  CQSPathName getParent() const;

  // The extension has no dot; as a block it is null when there is none.
  bool getBaseNameAndExtension(QSText baseName, HostBlock<char>& extension) const;
  bool getBaseNameAndExtension(HostBlock<char>& baseName, HostBlock<char>& extension) const;
  bool getBaseNameAndExtension(std::string& baseName, std::string& extension) const;
  std::string getBaseName() const;
  std::string getExtension() const;

  bool getProps(QSFileSysItemProps* properties) const;
  bool isExistingFile() const { return Exists(QSFileSysItemType::kFile); }
  bool isExistingFolder() const { return Exists(QSFileSysItemType::kFolder); }
  // False on the file systems of browsers and embedding applications. Never raises.
  bool isLocalPath() const;
  bool haveFullAccess() const { return true; }
  // By the extension, and if asked also by the header among the file's first 1024 bytes.
  bool isPDF(bool checkContent, PdfKind kind) const;

  // Whether both name the same item, or both nothing.
  bool operator==(const CQSPathName& other) const;

  // Step into the folder. A name that is not that of a single item leaves no path.
  void appendFolder(const char* name);
  void appendFolder(QSConstText name);
  // The same; the extension may be null. The text form does not double a dot that starts it.
  void appendFile(const char* name, const char* extension = nullptr);
  void appendFile(QSConstText name, const char* extension = nullptr);
  // Becomes a sibling, keeping the part given as null. A folder becomes a file in it, whose base
  // name is "*" when none is given.
  void replaceParts(const char* baseName, const char* extension);
  void replaceParts(const CQSText& baseName, const char* extension);

  // Never raises.
  bool createFolder(bool withParents) const;
  bool rmFile() const;
  bool setMacTypeAndCreator(uint32_t type, uint32_t creator) const;
  void getMacTypeAndCreator(uint32_t* type, uint32_t* creator) const;

 private:
  bool Exists(QSFileSysItemType type) const;

  QSFileSys fileSys_ = nullptr;  // Null stands for the default one.
  QSPathName path_ = nullptr;
};

// A path of that name, after its last "/", in a new temporary folder of its own; no path on
// failure. The file itself is not made.
CQSPathName miCreateQSTempFile(QSConstText name);
CQSPathName miCreateQSTempFile(const char* name);

// Removes such a file and its folder.
void miDestroyTempFile(const CQSPathName& path);
