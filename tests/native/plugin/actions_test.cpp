// Actions, triggers and the life of a document's scripts, where no script can reach them.
#include <gmock/gmock.h>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/path_name.h"
#include "foundation/str_class.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/triggers.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/script.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"
#include "viewer/answers.h"
#include "viewer/notifications.h"
#include "viewer/window.h"

namespace {

CTZStr Str(const std::string& utf8) { return {utf8.c_str(), TZEncoding::kPlatform}; }

// The text begins as "none", so three outcomes stay apart: the script itself, "none" where the
// call succeeds but writes nothing, and "failed" where it answers false.
std::string ScriptOf(PDAction action) {
  const CTZStr text = Str("none");
  return TZPDActionGetJavaScript(action, text.get()) ? ToUtf8(TZStrUnits(text.get())) : "failed";
}

// Scripts get `probe(n)`, which calls the n-th of these.
std::vector<std::function<void()>> s_probes;

void Probe(Call& call) {
  int32_t index = 0;
  call.Parse(Required("n", index));
  // The checked `at` throws for a number past the end of the list, where `[]` would be undefined
  // behaviour.
  s_probes.at(index)();
}

constexpr Member kProbe[] = {Method<Probe>("probe")};

class Actions : public testing::Test {
 protected:
  // The body runs once the members are set up, so `context_` is already valid here. The probe goes
  // on the global object of that context, where document scripts find it by its bare name.
  Actions() {
    host::Broadcast<Notification::kAppDidInitialize>();
    AddMembers(TZContextGetGlobalObject(context_), kProbe);
  }
  ~Actions() override { host::CloseAllWindows(); }

  // Without a window, so that its scripts have not run.
  void Open(const PdfBuilder& pdf) {
    // The document is read back from a real file. Until this has run, `doc_` and `objects_` are
    // null, so New, Trigger and Eval must come after it.
    pdf.Write(folder_ / "a.pdf");
    const CQSPathName path((folder_ / "a.pdf").c_str(), true);
    doc_ = HostDocument_OpenDocument(path.get(), path.fileSys(), PasswordPrompt::kNever);
    objects_ = HostDocument_GetCosDocument(doc_);
    catalog_ = HostObjects_GetRoot(objects_);
  }

  PDAction New(const std::string& script) const {
    return TZPDActionNewJavaScript(objects_, Str(script).get());
  }

  // The result owns what it acquired. Edits to it reach the document through TZQVTriggerWrite, so
  // a test that wants to see them there writes first and then acquires again.
  OwnedTrigger Trigger(QSAtom key) const {
    return OwnedTrigger(TZQVTriggerAcquire(catalog_, key, "name", true));
  }

  // The scripts of a trigger's actions, joined.
  std::string Chain(QSAtom key) const {
    const OwnedTrigger trigger = Trigger(key);
    std::string scripts;
    for (const PDAction action : trigger->actions) scripts += ScriptOf(action);
    return scripts;
  }

  // Gives one of three answers: the script's value as text, "failed" where RunScript answers
  // false, or "not run" where it answers true but stores no result, as happens when JavaScript is
  // off for the document. The fresh console event keeps an event left by the test out of the
  // script's view.
  std::string Eval(const std::string& script) const {
    const TZVal value = NewValue(context_, "not run");
    const bool ran =
        RunScript(doc_, FromUtf8(script), NewEvent(context_, kConsoleExec), {.result = value});
    return ran ? ValueAs<std::string>(value) : "failed";
  }

  TempFolder folder_;
  TZContext context_ = TZGetPrivateContext();
  // Declared after `context_`, from which it is built; members are set up in the order of their
  // declaration.
  TempScope scope_{context_};
  PDDoc doc_ = nullptr;
  CosDoc objects_ = nullptr;
  CosObj catalog_;
};

TEST_F(Actions, LongScriptsBecomeStreamsAndUnchangedOnesAreNotWritten) {
  Open(PdfBuilder());
  // The boundary lies between 256 and 257 stored bytes, not characters. "é" takes one byte in a
  // PDF text string, so 1 + 255 = 256 stays a string. "日" forces UTF-16 with a two-byte mark: 2 +
  // 127 * 2 = 256 is still a string, while 2 + 128 * 2 = 258 becomes a stream.
  const std::pair<std::string, CosType> cases[] = {
      {"é" + std::string(255, 'a'), CosType::kString},
      {std::string(257, 'a'), CosType::kStream},
      {"日" + std::string(126, 'a'), CosType::kString},
      {"日" + std::string(127, 'a'), CosType::kStream}};
  // One action takes the four scripts in turn, so its entry has to change from string to stream,
  // back again and once more to stream, with nothing of the earlier text left.
  const PDAction edited = New("old");
  for (const auto& [script, type] : cases) {
    EXPECT_TRUE(TZPDActionSetJavaScript(edited, Str(script).get()));
    for (const PDAction action : {New(script), edited}) {
      const CosObj stored = HostObjects_DictGet(action, JS_K);
      EXPECT_EQ(HostObjects_GetType(stored), type);
      EXPECT_EQ(ScriptOf(action), script);
      // Setting the same text again must leave the very same object in place, for strings and
      // streams alike; an equal copy would fail the comparison below.
      EXPECT_TRUE(TZPDActionSetJavaScript(action, Str(script).get()));
      EXPECT_EQ(HostObjects_DictGet(action, JS_K), stored);
    }
  }
  // An action without a script reads successfully and leaves the text as it was. An empty script,
  // by contrast, yields no usable action: reading from it and setting a script on it both fail.
  EXPECT_EQ(ScriptOf(HostDocument_ActionNew(doc_, JavaScript_K)), "none");
  EXPECT_EQ(ScriptOf(New("")), "failed");
  EXPECT_FALSE(TZPDActionSetJavaScript(New(""), Str("a").get()));
}

TEST_F(Actions, TriggersAreFlattenedWhateverTheirShapeAndWrittenAsChains) {
  PdfBuilder pdf;
  const std::string loop = pdf.AddObject(JavaScriptAction("e", "/Next @self"));
  // The array holds itself, a number and the same self-referring action twice, so a walk that did
  // not remember where it had been would never end, or would list "e" more than once.
  const std::string list = pdf.AddObject("[@self 5 " + loop + ' ' + loop + ']');
  const std::string c = JavaScriptAction("c", "/Next " + JavaScriptAction("d"));
  std::string many;
  for (int i = 0; i < 1000; ++i) many += JavaScriptAction("z");
  Open(pdf.Catalog("/AA << /WS " +
                   JavaScriptAction("a", "/Next [" + JavaScriptAction("b") + c + list + ']') +
                   " /DS " + JavaScriptAction("y", "/Next [" + many + ']') + " >>"));
  // The walk goes depth first: "a", then the entries of its array, "b", "c" with its own successor
  // "d", and last the list. There the list itself and the 5 are skipped, "e" is taken once, and
  // its link to itself ends the walk.
  EXPECT_EQ(Chain(DocWillSave_K), "abcde");

  const OwnedTrigger trigger = Trigger(DocWillSave_K);
  // Indexes count from zero, so 3 is "d" in "abcde".
  const PDAction d = TZQVTriggerGetAction(trigger.get(), 3);
  // An action can stand in a trigger once. It is refused while "d" is still at index 3 and
  // accepted at the front after its removal, which gives "dabce".
  EXPECT_FALSE(TZQVTriggerAddAction(trigger.get(), 0, d));
  TZQVTriggerDeleteAction(trigger.get(), 3);
  EXPECT_TRUE(TZQVTriggerAddAction(trigger.get(), 0, d));
  TZQVTriggerSetAction(trigger.get(), 2, New("B"));
  // Index 9 lies past the five actions, so this appends instead of replacing. Together with the
  // line before, "dabce" becomes "daBcef".
  TZQVTriggerSetAction(trigger.get(), 9, New("f"));
  EXPECT_TRUE(TZQVTriggerWrite(catalog_, trigger.get(), true));
  EXPECT_EQ(Chain(DocWillSave_K), "daBcef");
  // Next holds the following action itself, not an array, so what was read as a tree is written as
  // a plain chain.
  EXPECT_EQ(ScriptOf(HostObjects_DictGet(TZPDDocGetAction(doc_, DocWillSave_K), Next_K)), "a");

  // The thousand siblings become successive links of one chain, so reading them back follows a
  // thousand Next entries in a row and must not stop short.
  EXPECT_TRUE(TZQVTriggerWrite(catalog_, Trigger(DocDidSave_K).get(), true));
  EXPECT_EQ(Chain(DocDidSave_K), 'y' + std::string(1000, 'z'));

  // An array cannot hold a trigger's entries, so the write is refused.
  EXPECT_FALSE(TZQVTriggerWrite(HostObjects_NewArray(objects_, kDirect), trigger.get(), true));
  // With 65535 entries the trigger is full. One more is refused, as a 16-bit count would wrap
  // round to zero.
  trigger->actions.resize(UINT16_MAX);
  EXPECT_FALSE(TZQVTriggerAddAction(trigger.get(), kAfterLastAction, New("g")));
}

TEST_F(Actions, EachKindOfTriggerHasItsOwnPlace) {
  Open(PdfBuilder());
  const CosObj destination = HostObjects_NewArray(objects_, kIndirect);
  // The place depends on the key and, for a mouse-up, on the value too: an action goes under A, an
  // array, being a destination, under Dest. The remaining keys show an entry of the document's own
  // and one inside AA.
  const std::tuple<QSAtom, PDAction, QSAtom> cases[] = {{DocOpen_K, New("a"), DocOpen_K},
                                                        {MouseUp_K, New("b"), A_K},
                                                        {MouseUp_K, destination, Dest_K},
                                                        {DocWillPrint_K, New("c"), AA_K}};
  for (const auto& [key, action, place] : cases) {
    const OwnedTrigger trigger = Trigger(key);
    TZQVTriggerAddAction(trigger.get(), kAfterLastAction, action);
    EXPECT_TRUE(TZQVTriggerWrite(catalog_, trigger.get(), true));
    EXPECT_TRUE(HostObjects_DictKnown(catalog_, place));
    EXPECT_EQ(TZPDDocGetAction(doc_, key), action);

    // Writing an emptied trigger has to remove its entry, not leave the old one standing. The two
    // mouse-up cases depend on it, since the second would otherwise find the action of the first.
    TZQVTriggerDeleteAction(trigger.get(), 0);
    EXPECT_TRUE(TZQVTriggerWrite(catalog_, trigger.get(), true));
    EXPECT_EQ(TZPDDocGetAction(doc_, key), CosObj());
  }
}

TEST_F(Actions, WithoutAnOccasionAnActionSharesOnlyAHarmlessEvent) {
  Open(PdfBuilder());
  const QVDoc window = host::OpenWindow(doc_);
  const PDAction action = New("seen = event.type + '/' + event.name");
  const auto seenUnder = [&](TZObject event) {
    // Resets the variable, so that an action that does not run shows as "nothing" and not as the
    // result of the round before.
    Eval("this.seen = 'nothing'");
    const PushedEvent pushed(event);
    HostApplication_PerformActionWithContext(window, action, nullptr);
    // Whatever event the action ran under must be off the stack again, and a shared event must not
    // keep the action attached to it, or later scripts would see it as their own.
    EXPECT_EQ(TZEventStackGetTop(), event);
    EXPECT_EQ(TZObjectGetPrivateData(event, kActionKey), nullptr);
    return Eval("this.seen");
  };
  EXPECT_EQ(seenUnder(nullptr), "Doc/Exec");
  // None of these kinds comes from the document, so the action gets a fresh Doc/Exec event
  // although another one is on top of the stack.
  for (const EventKind kind : {kConsoleExec, kBatchExec, kAppInit, kMenuExec, kInternalExec}) {
    EXPECT_EQ(seenUnder(NewEvent(context_, kind)), "Doc/Exec") << kind.type;
  }
  const TZObject click = NewEvent(context_, {"Link", "Mouse Up"});
  // The click may be shared because its target is the document that the action belongs to. Once
  // the target is another document, the same event is passed over for a fresh one.
  TZEventSetTarget(click, TZDocObjFromPDDoc(doc_));
  EXPECT_EQ(seenUnder(click), "Link/Mouse Up");
  TZEventSetTarget(click, TZDocObjFromPDDoc(HostDocument_NewDocument()));
  EXPECT_EQ(seenUnder(click), "Doc/Exec");

  TZSetDocClosing(doc_, true);
  // A closing document's action does not run. Eval still does: it replaced the "Doc/Exec" of the
  // last round with "nothing" and then read that back.
  EXPECT_EQ(seenUnder(nullptr), "nothing");
}

using DocumentLife = Actions;

TEST_F(DocumentLife, ScriptsRunOnceOnAnyDemandAndAgainOnlyWhenForced) {
  // `runs | 0` turns the undefined value of the first run into 0. A repeated `var` keeps the
  // existing value, so the number counts the runs in one document's global object.
  Open(PdfBuilder().Script("a", "var runs = (runs | 0) + 1"));
  host::Broadcast<Notification::kDocWantsScripts>(doc_, false);
  // Neither the broadcast nor this call loads the scripts of a document that nobody has asked for
  // yet. Asking for its object is the first demand; the second call and the window come after it
  // and must add no run.
  QTZDocReInitAll();
  EXPECT_FALSE(DocScriptsAreLoaded(doc_));
  TZDocObjFromPDDoc(doc_);
  QTZDocReInitAll();
  EXPECT_TRUE(DocScriptsAreLoaded(doc_));
  host::OpenWindow(doc_);
  EXPECT_EQ(Eval("runs"), "1");
  TZDocReInit(doc_, /*onlyOnce=*/false);
  EXPECT_EQ(Eval("runs"), "2");
}

TEST_F(DocumentLife, NestedScriptLeavesTheOuterOneLoading) {
  Open(PdfBuilder().Script("outer", "probe(0); probe(1)"));
  std::string names;
  // The first probe runs a script by name while "outer" is loading; the second notes the current
  // name, with "+" while scripts are loading and "-" otherwise.
  s_probes = {[&] {
                EXPECT_TRUE(TZExecDocLevelScript(context_, TZDocObjFromPDDoc(doc_),
                                                 CQSText(u"inner"), New("probe(1)"), doc_));
              },
              [&] {
                const CQSText name;
                TZGetCurrentDocScriptName(name.get());
                names += name.Utf8() + (QJSGetLoadingScriptsFlag() ? "+" : "-");
              }};
  Eval("probe(1)");
  // "inner+" comes from the nested script. "outer+" shows that its end brought back both the name
  // and the loading flag of the outer one. The lone "-" is from Eval, after loading has ended,
  // with no name.
  EXPECT_EQ(names, "inner+outer+-");
}

TEST_F(DocumentLife, DocumentThatClosesWhileLoadingLeavesNothingBehind) {
  Open(PdfBuilder().Script("a", "probe(0)").Script("b", "probe(1)"));
  // The first script releases the document in the middle of its own loading, so the second must
  // not start at all.
  s_probes = {[&] { HostDocument_ReleaseDocument(doc_); }, [] { ADD_FAILURE(); }};
  const TZObject object = TZDocObjFromPDDoc(doc_);
  NewValue(context_, object);  // Keeps it.
  // The released document is passed on purpose: a late call must be refused, and must not create
  // new entries in the maps checked below.
  EXPECT_EQ(Eval("probe(1)"), "failed");
  EXPECT_TRUE(IsDead(object));
  EXPECT_TRUE(DocFlagsMap().empty());
  EXPECT_TRUE(DocObjectMap().empty());
}

TEST_F(DocumentLife, UserDecidesWhetherAnExpiredScriptGoesOnLoading) {
  host::Broadcast<Notification::kAppInitialized>();
  Open(
      PdfBuilder().Script("a", "var done = false; probe(0); while (!asked) probe(1); done = true"));
  const TZObject object = TZDocObjFromPDDoc(doc_);
  // The first probe makes the script expire while it loops, which puts the question to the user.
  // "Yes" lifts the limit, so the time reads 0, `asked` turns true and the loop ends. "No" stops
  // the script inside the loop, before it can set `done`.
  s_probes = {[] { TZSetExecExpireTime(1); },
              [&] { DefineProperty(object, "asked", TZGetExecExpireTime() == 0); }};
  for (const auto& [answer, done] : {std::pair("Yes", "true"), std::pair("No", "false")}) {
    // Must exist before the script reads it, as an undeclared name would throw, and must be false
    // again for the second round.
    DefineProperty(object, "asked", false);
    host::QueueAnswer(answer);
    TZDocReInit(doc_, /*onlyOnce=*/false);
    EXPECT_EQ(Eval("done"), done);
  }
}

TEST_F(DocumentLife, FlagsDecideWhetherScriptsRun) {
  Open(PdfBuilder());
  EXPECT_EQ(Eval("1"), "1");

  TZSetDocScriptsEnabled(doc_, false);
  EXPECT_EQ(Eval("1"), "failed");
  // Disabling leaves the document with a dead object; enabling has to give it a live one again.
  EXPECT_TRUE(IsDead(TZDocObjFromPDDoc(doc_)));
  TZSetDocScriptsEnabled(doc_, true);
  EXPECT_FALSE(IsDead(TZDocObjFromPDDoc(doc_)));

  HostShell_SetPrefFlag("JSPrefs", "EnableJS", false);
  TZSetDocClosing(doc_, true);
  EXPECT_EQ(Eval("1"), "not run");
  // After the refused run the document counts as disabled, and its closing, set just before, as
  // cancelled.
  EXPECT_TRUE(TZJavaScriptDisabledForDoc(doc_) && TZDocClosingCancelled(doc_));
  // The order of precedence: trust in the document outweighs the preference that is off, and the
  // black list outweighs that trust.
  TZSetDocScriptsTrustedForDisabledJS(doc_, true);
  EXPECT_EQ(Eval("1"), "1");
  TZSetDocScriptsBlackListed(doc_, true);
  EXPECT_EQ(Eval("1"), "not run");
}

// Each setter answers what the flag was; black-listing turns JavaScript off, and back on.
TEST_F(DocumentLife, FlagSettersAnswerWhatTheFlagWas) {
  Open(PdfBuilder());
  EXPECT_FALSE(TZSetDocScriptsBlackListed(doc_, true));
  EXPECT_TRUE(TZJavaScriptDisabledForDoc(doc_));
  EXPECT_TRUE(TZSetDocScriptsBlackListed(doc_, false));
  EXPECT_FALSE(TZJavaScriptDisabledForDoc(doc_));
  // This flag starts out true, unlike the black list's, so the first answer is true.
  EXPECT_TRUE(TZDocSetShowEnableJavaScript(doc_, false));
  EXPECT_FALSE(TZDocSetShowEnableJavaScript(doc_, true));
  EXPECT_TRUE(TZDocGetShowEnableJavaScript(doc_));
}

// A closed document, as one never seen, has no flags of its own, and a late setter gives it none.
TEST_F(DocumentLife, FlagSettersLeaveAClosedDocumentAlone) {
  const PDDoc unseen = HostDocument_NewDocument();
  HostDocument_ReleaseDocument(unseen);
  const struct {
    const char* flag;
    bool (*set)(PDDoc, bool);
    bool (*get)(PDDoc);
    bool preset;
  } cases[] = {
      {"black-listed", TZSetDocScriptsBlackListed, TZDocScriptsBlackListed, false},
      {"disabled", TZSetJavaScriptDisabledForDoc, TZJavaScriptDisabledForDoc, false},
      {"trusted", TZSetDocScriptsTrustedForDisabledJS, TZDocScriptsTrustedForDisabledJS, false},
      {"closing", TZSetDocClosing, TZDocClosing, false},
      {"cancelled", TZSetDocClosingCancelled, TZDocClosingCancelled, false},
      {"shows enabling", TZDocSetShowEnableJavaScript, TZDocGetShowEnableJavaScript, true},
  };
  for (const auto& expected : cases) {
    // Each setter is given the opposite of the preset, so a value stored by mistake would show in
    // the getter's answer.
    EXPECT_EQ(expected.set(unseen, !expected.preset), expected.preset) << expected.flag;
    EXPECT_EQ(expected.get(unseen), expected.preset) << expected.flag;
  }
  EXPECT_TRUE(TZSetDocScriptsEnabled(unseen, false));
  EXPECT_TRUE(TZDocScriptsEnabled(unseen));
  // Neither setters nor getters may create an entry for a document that is gone, as nothing would
  // remove it later.
  EXPECT_FALSE(DocFlagsMap().contains(unseen));
}

TEST_F(DocumentLife, EventLeavesTheStackWhenAnErrorPassesThrough) {
  // An object without a cabinet makes RunScript raise an error after it is given as the event. The
  // stack must be empty afterwards, or the next script would find this event on it.
  const TZObject withoutCabinet = NewObject(context_);
  EXPECT_NE(CatchHostError([&] { RunScript(nullptr, u"1", withoutCabinet); }), kNoError);
  EXPECT_EQ(TZEventStackGetTop(), nullptr);
}

TEST_F(DocumentLife, PermissionHandlerForbidsOnlyFillingIn) {
  Open(PdfBuilder());
  HostAuxiliary_SetDocPermHandler(doc_, HostKernel_AtomFromString(kPermHandlerName));
  const auto ask = [&](PermissionOperation operation) {
    return HostDocument_RequestPermission(doc_, PermissionObject::kForm, operation);
  };
  EXPECT_EQ(ask(PermissionOperation::kFillIn), PermissionStatus::kDenied);
  EXPECT_EQ(ask(PermissionOperation::kModify), PermissionStatus::kGranted);
}

TEST_F(DocumentLife, DeletingAPageRemovesEveryNameWithoutOne) {
  Open(PdfBuilder().Names("/Pages << /Names [(a) null (b) " + PdfBuilder::PageReference(0) +
                          " (c) null <FEFF0064> null] >>"));
  const auto length = [&] {
    const CosObj tree = HostDocument_GetNameTree(doc_, Pages_K);
    return HostObjects_ArrayLength(HostObjects_DictGet(tree, HostKernel_AtomFromString("Names")));
  };
  // The tree holds four names with their values, eight entries in all. A deletion that reports an
  // error must leave them alone; a successful one keeps "b" and its page, two entries, whatever
  // the range of deleted pages.
  host::Broadcast<Notification::kDocDidDeletePages>(doc_, 1, 1, kErrorGeneral);
  EXPECT_EQ(length(), 8);
  host::Broadcast<Notification::kDocDidDeletePages>(doc_, 1, 1, kNoError);
  EXPECT_EQ(length(), 2);
}

}  // namespace
