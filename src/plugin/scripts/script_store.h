// The catalogue of the scripts the system knows, each filed under a label of kind ":" name: those
// of the active document by where they live, the newest console and batch scripts, and those that
// other plug-ins' registered sources deliver.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/string_ids.h"
#include "foundation/text.h"
#include "tezra/host/documents.h"
#include "tezra/host/progress.h"
#include "tezra/host/windows.h"
#include "tezra/tzhft.h"

enum class ScriptType : int32_t {
  kNone = 0,
  kFolderLevel = 1,
  kDocumentLevel = 2,
  kDocumentActions = 3,
  kBookmark = 4,
  kLink = 5,
  kPageActions = 6,
  kConsole = 7,
  kBatch = 8,
  kExternal = 10,
};

struct CScriptRecord {
  std::u16string name;
  std::u16string kind;
  std::optional<CQSText> text;  // Only for scripts that live in no action.
  QVDoc window = nullptr;
  PDDoc document = nullptr;
  PDAction action{};  // The null object for none.
  ScriptType type = ScriptType::kNone;
  TZSetScriptProc setter = nullptr;  // Of a registered source, which takes an edited script.

  std::u16string label() const { return kind + u':' + name; }
  bool hasAction() const;
};

// The viewer's progress bar and the user's way to stop, over one collection of scripts.
class CProgress {
 public:
  CProgress();
  CProgress(const CProgress&) = delete;
  CProgress& operator=(const CProgress&) = delete;
  ~CProgress();

  void begin(int32_t duration, StrIDS text);
  // Advances by the amount and shows the text, if any; false once the user has asked to stop.
  bool step(int32_t amount, const std::u16string* text = nullptr);
  void setText(StrIDS text);

 private:
  // The client data come first, since the host fills them in as the procedures are fetched.
  void* monitorData_ = nullptr;
  void* cancelData_ = nullptr;
  const ProgressMonitor* monitor_;
  CancelProc cancel_;
  int32_t value_ = 0;
  bool begun_ = false;
  bool cancelled_ = false;
};

// One task's view of the program-wide catalogue.
class CScriptStore {
 public:
  using Visit = std::function<void(const CScriptRecord&)>;

  void store(CScriptRecord record);
  // For scripts of no document; a console or batch script replaces the previous one.
  void storeScript(const CQSText& text, std::u16string name, std::u16string kind, ScriptType type);

  const CScriptRecord* find(const std::u16string& label) const;
  // The label of the first record of the action, if any.
  std::optional<std::u16string> getLabel(PDAction action) const;
  // The current script of the record of that label.
  std::optional<CQSText> getScript(const std::u16string& label) const;
  // What the record of the label has; the null action, kNone and null without one.
  bool hasPDAction(const std::u16string& label) const;
  PDAction getAction(const std::u16string& label) const;
  ScriptType getType(const std::u16string& label) const;
  QVDoc getQVDoc(const std::u16string& label) const;
  // Writes the script into the first record's action, and its kept text; false without a record.
  bool setScript(PDAction action, const CQSText& text);

  void clear();
  void clear(PDDoc document);
  void clear(ScriptType type);
  void clearAllDoc();

  // Collects the scripts of the window's document afresh, then visits every record in order.
  void enumScripts(QVDoc window, const Visit& visit);
  // With the viewer's progress bar; false when the user stopped it. A document that may not show
  // its scripts files none.
  bool storePDFScripts(QVDoc window);
  // The scripts of every registered source for the window, which may be null; false when the
  // user stopped.
  bool storeExternalScripts(QVDoc window);
  // With the debugger enabled, files the sources' scripts of no document; then forgets the source
  // named "FEAT", so that it delivers its scripts at most once.
  void storeAllFEATScripts();

  const std::vector<CScriptRecord>& records() const;

 private:
  void storeDocLevelScripts(QVDoc window);
  void storeDocActionsScripts(QVDoc window);
  void storeBookmarkScripts(QVDoc window);
  void storeLinksScripts(QVDoc window);
  void storePageScripts(QVDoc window);
  // Files the script actions of a chain, numbered from 1 among all its actions.
  void storeActionChain(PDAction action, QVDoc window, const std::u16string& name,
                        std::u16string kind, ScriptType type);
  // False when the user declines to scan the pages of a long document.
  bool ContinueStorage(QVDoc window);

  CProgress progress_;
};

// Adds a source of scripts, which the store asks each time it collects. Always 1.
QSBool TZRegisterEditAllJavaScripts(TZNextScriptProc next, TZSetScriptProc setter, const char* name,
                                    void* data);

// Whether the host lets the document's scripts be seen, and changed.
bool DocPermitsViewScripts(PDDoc document);
bool DocPermitsEditScripts(PDDoc document);
bool OkToViewScripts(QVDoc window);
bool ActiveDocPermitsEditScripts();

// Runs once at start-up: finds the end of the viewer's group of advanced script tools.
QSBool AdvancedJSMenuGroupCleanup();
