// The catalogue of the scripts the system knows, each filed under a label of kind ":" name: those
// of the active document by where they live, the folder-level files, the newest console and batch
// scripts, and those that other plug-ins deliver through the sources they register.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/progress.h"
#include "foundation/text.h"
#include "tezra/host/documents.h"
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
  TZSetScriptProc setter = nullptr;  // Takes an edited script of a registered source back.

  std::u16string label() const { return kind + u':' + name; }
  bool hasAction() const;
};

// One task's view of the program-wide catalogue, with the progress bar of its collecting, which
// ends with the task.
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
  // False when the user cancelled or the document may not show its scripts. What was filed
  // before a cancel stays filed.
  bool storePDFScripts(QVDoc window);
  // Files what every registered source delivers for the window's document (none without a window);
  // false when the user cancelled or a host error ended the walk.
  bool storeExternalScripts(QVDoc window);
  // Once per load of the folder scripts: the debugger's source delivers its scripts, if the
  // debugger is on, and is then dropped either way.
  void storeAllFEATScripts();

  const std::vector<CScriptRecord>& records() const;

 private:
  void storeDocLevelScripts(QVDoc window);
  void storeDocActionsScripts(QVDoc window);
  void storeBookmarkScripts(QVDoc window);
  // False when the user cancelled between pages.
  bool storeLinksScripts(QVDoc window);
  bool storePageScripts(QVDoc window);
  // Files each script action of the chain as name ":Action" n, n counting every action of it.
  void storeActionScripts(PDAction action, const std::u16string& name, std::u16string_view kind,
                          ScriptType type, QVDoc window);
  // False when the user declines to scan the links and pages of a very long document.
  static bool ContinueStorage(QVDoc window);
  // Counts work done and shows the next text, if any; false when the user cancelled.
  bool step(int32_t amount, const CQSText& text = {});

  Progress progress_;
};

// Adds a source of scripts for the store, and so for the editor of all scripts.
QSBool TZRegisterEditAllJavaScripts(TZNextScriptProc next, TZSetScriptProc setter, const char* name,
                                    void* data);

// Whether the host lets the document's scripts be seen, and changed.
bool DocPermitsViewScripts(PDDoc document);
bool DocPermitsEditScripts(PDDoc document);
bool OkToViewScripts(QVDoc window);
bool ActiveDocPermitsEditScripts();

// Runs once at start-up: finds the end of the viewer's group of advanced script tools.
QSBool AdvancedJSMenuGroupCleanup();
