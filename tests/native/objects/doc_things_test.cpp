// The script objects of the things in documents across collections and closes, and the objects of
// class CosObj, which only other plug-ins make.
#include <gtest/gtest.h>

#include "hostdata/value/script_values.h"
#include "objects/doc/cosobj/cos_object.h"
#include "pdf/document.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "viewer/answers.h"
#include "viewer/notifications.h"

namespace {

class DocThings : public testing::Test {
 protected:
  // The classes are registered when the application has started.
  static void SetUpTestSuite() { host::Broadcast<Notification::kAppDidInitialize>(); }
  ~DocThings() override { host::CloseRemainingDocuments(); }

  PDDoc Open(const PdfBuilder& pdf = PdfBuilder()) {
    pdf.Write(path_);
    const PDDoc doc = host::OpenDocument(path_, PasswordPrompt::kNever);
    LoadDocLevelScripts(doc, /*force=*/false);
    QTZAddPDDocRefCount(doc, 1);
    return doc;
  }

  // The script's value, or the name of what it throws, with a full collection before and after.
  static std::string Eval(PDDoc doc, const std::u16string& script) {
    const TZContext context = TZGetPrivateContext();
    TZDoGC(context);
    std::string value;
    {
      const TempScope scope(context);
      const TZVal result = TZValCreate(context, kTemporary);
      RunScript(doc, u"try { " + script + u" } catch (e) { e.name }",
                NewEvent(context, kConsoleExec), {.result = result});
      value = ValueAs<std::string>(result);
    }
    TZDoGC(context);
    return value;
  }

  TempFolder folder_;
  const std::string path_ = folder_ / "document.pdf";
};

TEST_F(DocThings, ObjectsComeBackAfterCollectionsAndDieWithTheirDocument) {
  const PDDoc doc = Open();
  // Objects that no script holds are collected; their things then get new ones, which work.
  EXPECT_EQ(Eval(doc,
                 u"bookmarkRoot.createChild('A'); createDataObject('d', 'x');"
                 u"addIcon('i', createIcon('')); String(bookmarkRoot.children[0])"),
            R"([object Bookmark="A"])");
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Eval(doc,
                   u"[String(bookmarkRoot.children[0]), String(dataObjects[0]), "
                   u"String(icons[0])].join()"),
              R"([object Bookmark="A"],[object Data="d"],[object Icon="i"])");
  }
  // Held ones stay the same objects.
  EXPECT_EQ(Eval(doc,
                 u"globalThis.kept = [bookmarkRoot.children[0], getDataObject('d'), "
                 u"getIcon('i'), bookmarkRoot]; 'kept'"),
            "kept");
  EXPECT_EQ(Eval(doc,
                 u"kept[0] === bookmarkRoot.children[0] && kept[1] === dataObjects[0] && "
                 u"kept[2] === icons[0] && kept[3] === kept[0].parent"),
            "true");
  const TZContext context = TZGetPrivateContext();
  {
    const TempScope scope(context);
    const TZObject kept = GetProperty<TZObject>(TZDocObjFromPDDoc(doc), "kept");
    TZObjectAcquire(kept);
    HostDocument_ReleaseDocument(doc);
    ASSERT_FALSE(host::IsOpen(doc));
    TZDoGC(context);
    for (uint32_t i = 0; i < 4; ++i) {
      const TZObject thing = GetProperty<TZObject>(kept, i);
      EXPECT_TRUE(IsDead(thing)) << i;
      const TZVal result = TZValCreate(context, kTemporary);
      EXPECT_FALSE(TZObjectCall(thing, "toString", NewArray(context), result)) << i;
      TZClearPendingException(context);
    }
    TZObjectRelease(kept);
  }
  TZDoGC(context);
}

TEST_F(DocThings, LoopedOutlineAndSelfContainingOrderEndInErrors) {
  PdfBuilder pdf;
  const std::string loop =
      pdf.AddObject("<< /Title (L) /Parent @self /First @self /Next @self /Last @self >>");
  const std::string group = pdf.AddObject("<< /Type /OCG /Name (G) >>");
  const std::string order = pdf.AddObject("[" + group + " @self]");
  pdf.Catalog("/Outlines << /First " + loop + " /Last " + loop + " >> /OCProperties << /OCGs [" +
              group + "] /D << /Order " + order + " >> >>");
  const PDDoc doc = Open(pdf);
  EXPECT_EQ(Eval(doc,
                 u"var l = bookmarkRoot.children[0]; l.createChild('x');"
                 u"[l.children.length, getOCGOrder().length]"),
            "1,1");
  EXPECT_EQ(Eval(doc, u"var a = getOCGs(); a.push(a); setOCGOrder(a)"), "GeneralError");
  EXPECT_EQ(Eval(doc,
                 u"var deep = []; for (let i = 0; i < 1000; ++i) deep = [deep];"
                 u"setOCGOrder(deep)"),
            "GeneralError");
  EXPECT_EQ(Eval(doc, u"getOCGOrder().length"), "1");
}

// What a plug-in gets for an object through the class's construct procedure.
std::string Describe(CosObj object, const char* method = "toString") {
  const TZContext context = TZGetPrivateContext();
  const TempScope scope(context);
  const TZObject made = TZObjectNewTZObject(context, "CosObj", &object);
  const TZVal result = TZValCreate(context, kTemporary);
  if (!TZObjectCall(made, method, NewArray(context), result)) {
    TZClearPendingException(context);
    return "throws";
  }
  return ValueAs<std::string>(result);
}

// A changed document that may not be saved is embedded as its file, once the user agrees.
TEST_F(DocThings, EmbeddingChangesThatCannotBeSavedAsksFirst) {
  const PDDoc doc = Open();
  const std::string sourcePath = folder_ / "source.pdf";
  PdfBuilder(2).Write(sourcePath);
  const PDDoc source = host::OpenDocument(sourcePath, PasswordPrompt::kNever);
  HostApplication_OpenDocWindow(source, nullptr);
  const PermHandler handler{.authorize = [](PDDoc, PermissionObject, PermissionOperation asked) {
    return asked == PermissionOperation::kFullSave ? PermissionStatus::kDenied
                                                   : PermissionStatus::kGranted;
  }};
  HostAuxiliary_RegisterPermHandler(&handler, "NoSaving");
  HostAuxiliary_SetDocPermHandler(source, HostKernel_AtomFromString("NoSaving"));
  HostDocument_SetFlags(source, kDocDirty);
  {
    const TempScope scope(TZGetPrivateContext());
    DefineProperty(TZDocObjFromPDDoc(doc), "source", TZDocObjFromPDDoc(source));
  }
  const auto embed = [&](const char* answer, const char16_t* arguments) {
    host::QueueAnswer(answer);
    return Eval(doc, u"embedDocAsDataObject({oDoc: this.source, " + std::u16string(arguments) +
                         u"}); dataObjects ? dataObjects.length : 0");
  };
  EXPECT_EQ(embed("No", u"cName: 'a', bUI: true"), "0");
  EXPECT_EQ(embed("Yes", u"cName: 'a', bUI: true"), "1");
  // Without the question the file is embedded as it stands, and no answer is taken.
  EXPECT_EQ(embed("No", u"cName: 'b'"), "2");
  EXPECT_EQ(host::TakeAnswer(), "No");
}

TEST_F(DocThings, CosObjObjectsTellTheirObjects) {
  const PDDoc doc = Open();
  const CosDoc objects = HostDocument_GetCosDocument(doc);
  const CosObj dictionary = HostObjects_NewDict(objects, kIndirect);
  const CosObj text = HostObjects_NewString(objects, kDirect, "Hi", 2);
  const std::pair<CosObj, std::string> kRows[] = {
      {HostObjects_NewInteger(objects, kDirect, 42), "[object CosObj=Integer: 42]"},
      {HostObjects_NewName(objects, kDirect, HostKernel_AtomFromString("Foo")),
       "[object CosObj=Name: /Foo]"},
      {text, R"([object CosObj=String: "Hi"])"},
      {dictionary, "[object CosObj=<<Dict>>]"},
      {HostObjects_NewFixed(objects, kDirect, 0x18000), "[object CosObj=Fixed: 1.5]"},
      {HostObjects_NewBoolean(objects, kDirect, true), "[object CosObj=Boolean: true]"},
      {CosObj(), "[object CosObj=Null]"},
  };
  for (const auto& [object, expected] : kRows) EXPECT_EQ(Describe(object), expected);
  EXPECT_EQ(Describe(CosObj(), "valueOf"), "null");
  EXPECT_EQ(Describe(text, "valueOf"), "Hi");

  const TZContext context = TZGetPrivateContext();
  const TempScope scope(context);
  CosObj same = dictionary;
  const TZObject first = TZObjectNewTZObject(context, "CosObj", &same);
  EXPECT_EQ(TZObjectNewTZObject(context, "CosObj", &same), first);
  CosObj other = HostObjects_NewDict(objects, kIndirect);
  EXPECT_NE(TZObjectNewTZObject(context, "CosObj", &other), first);
  EXPECT_EQ(CosObjOf(first), dictionary);
  // As a tagged value it is the same PDF object.
  const TZVal value = TZValCreate(context, kTemporary);
  TZValSetObject(value, first);
  CAgg tagged;
  TZValToCAgg(tagged, value, false);
  EXPECT_EQ(tagged.getType(), CAgg::kCosObj);
  EXPECT_EQ(tagged.toCosObj(), dictionary);

  HostDocument_ReleaseDocument(doc);
  EXPECT_TRUE(IsDead(first));
  EXPECT_EQ(CosObjOf(first), CosObj());
  const TZVal result = TZValCreate(context, kTemporary);
  EXPECT_FALSE(TZObjectCall(first, "toString", NewArray(context), result));
  TZClearPendingException(context);
}

}  // namespace
