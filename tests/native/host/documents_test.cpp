// The host's documents: their lives, rights, trust, name trees and saving.
#include <gmock/gmock.h>

#include "core/plugin_call.h"
#include "core/preferences.h"
#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "pdf/document.h"
#include "pdf/name_tree.h"
#include "support/script_test.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/hyperlinks.h"
#include "tezra/host/utility.h"
#include "viewer/answers.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ElementsAre;

// Opens, changes, saves and closes PDF documents through the calls that plug-ins use, and checks
// handles, permissions, trust, name trees, notifications and progress reports. The fixture writes
// built files into a temporary folder and opens them by name, so a test can open one file twice or
// look at what a save left on disk. Several callbacks are plain functions without captures; they
// reach their test through static variables or a data pointer. Watcher plays both the progress
// monitor and the user who cancels.
class Documents : public testing::Test {
 protected:
  PDDoc Open(const PdfBuilder& pdf, const std::string& name = "a.pdf") {
    pdf.Write(folder_ / name);
    return Open(name);
  }

  // Opens the file as it lies in the folder, without writing it again. A protected file asks for
  // its password, which a test must have queued beforehand.
  PDDoc Open(const std::string& name) {
    return host::OpenDocument(folder_ / name, PasswordPrompt::kWhenNeeded);
  }

  // Closes what a test left open, whether it passed or not, while the folder still exists.
  void TearDown() override { host::CloseRemainingDocuments(); }

  TempFolder folder_;
};

QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }

// Takes the keys from the host's own walk of the tree, in its order, including keys whose value is
// null.
std::vector<std::string> KeysOf(PDNameTree tree) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : host::EntriesOf(host::ObjectOf(tree))) keys.push_back(key);
  return keys;
}

TEST_F(Documents, ClosedOneIsFreedAfterTheCallAndItsHandlesRaise) {
  const PDDoc doc = Open(PdfBuilder());
  // Pages count from 0 here, so 3 is the fourth page, and 5 is past the end.
  const PDPage page = HostDocument_AcquirePage(doc, 3);
  const CosObj object = HostDocument_PageGetObject(page);
  EXPECT_EQ(HostDocument_PageNumberFromObject(object), 3);
  EXPECT_EQ(CatchHostError([&] { HostDocument_AcquirePage(doc, 5); }), kErrorNoSuchPage);

  // This pair cancels out. The hold that came with opening remains, so the page handle still works
  // until the release further down.
  HostDocument_AcquireDocument(doc);
  HostDocument_ReleaseDocument(doc);
  EXPECT_EQ(HostDocument_GetPageNumber(page), 3);
  {
    // The two scopes stand for a plug-in call with host code running inside it. The inner one must
    // end first, since its end is what frees the document.
    const host::CallUnderWay call(host::CallUnderWay::Into::kPlugin);
    {
      // Host code under way, as when a notification reaches a plug-in that closes the document.
      const host::CallUnderWay entry(host::CallUnderWay::Into::kHost);
      HostDocument_ReleaseDocument(doc);
      // While host code is under way, the objects can still be read, but the closed document
      // itself is refused at once.
      EXPECT_EQ(HostObjects_GetType(object), CosType::kDict);
      EXPECT_EQ(CatchHostError([&] { HostDocument_GetPageCount(doc); }), kErrorDocumentClosed);
    }
    // Freed once no host code is under way, though the plug-in's call goes on, so that a script
    // that makes and closes many documents holds one at a time.
    EXPECT_EQ(CatchHostError([&] { HostObjects_GetType(object); }), kErrorDocumentClosed);
  }
  // The new document must not get the old handle, or stale handles could be taken for its own.
  EXPECT_NE(Open("a.pdf"), doc);
  EXPECT_EQ(CatchHostError([&] { HostObjects_GetType(object); }), kErrorDocumentClosed);
  EXPECT_EQ(CatchHostError([&] { HostDocument_GetPageNumber(page); }), kErrorDocumentClosed);
}

TEST_F(Documents, RightsComeFromThePasswordAndTheHandler) {
  using enum PermissionOperation;
  // Gives one letter per request, in the order of the table: modify, rotate a page, copy, print,
  // secure, fill in a form.
  const auto granted = [](PDDoc doc) {
    const std::pair<PermissionObject, PermissionOperation> kRequests[] = {
        {PermissionObject::kDocument, kModify}, {PermissionObject::kPage, kRotate},
        {PermissionObject::kDocument, kCopy},   {PermissionObject::kDocument, kPrintLow},
        {PermissionObject::kDocument, kSecure}, {PermissionObject::kForm, kFillIn}};
    std::string answers;
    for (const auto& [object, operation] : kRequests) {
      const auto status = HostDocument_RequestPermission(doc, object, operation);
      answers += status == PermissionStatus::kGranted ? 'y' : 'n';
    }
    return answers;
  };

  // The answer is used up while the file is being opened, so it has to be queued first.
  host::QueueAnswer("user");
  const PDDoc asUser =
      Open(PdfBuilder().Encrypt("user", "owner", {"--modify=assembly", "--extract=n"}));
  host::QueueAnswer("owner");
  const PDDoc asOwner = Open("a.pdf");
  // The user may rotate pages, which counts as assembly, and print; the owner may do everything.
  EXPECT_EQ(granted(asUser), "nynynn");
  EXPECT_EQ(granted(asOwner), "yyyyyy");

  const PermHandler handler{.authorize = [](PDDoc, PermissionObject, PermissionOperation asked) {
    return asked == kRotate ? PermissionStatus::kDenied : PermissionStatus::kGranted;
  }};
  HostAuxiliary_RegisterPermHandler(&handler, "Upright");
  HostAuxiliary_SetDocPermHandler(asUser, Atom("Upright"));
  // The handler denies rotation and grants all else, yet only the rotation letter changes. A
  // handler can take rights away but cannot add what the password withholds.
  EXPECT_EQ(granted(asUser), "nnnynn");
}

TEST_F(Documents, OnlyWhatReallyLiesInAListedLocationIsTrusted) {
  const auto trusted = [](PDDoc doc) {
    return HostAuxiliary_TrustManagerQuery(doc, TrustAction::kPrivilegedScripts, nullptr);
  };
  // The names cover a file deep inside the folder, a sibling folder that shares its first letters,
  // a name with a space, and a file outside.
  for (const char* name : {"safe/deep/a.pdf", "safe2/a.pdf", "my site/a.pdf", "a.pdf"}) {
    PdfBuilder().Write(folder_ / name);
  }
  // One link leads from the listed folder to a file outside it, the other is a second name for the
  // folder itself.
  fs::create_symlink(folder_ / "a.pdf", folder_ / "safe/out.pdf");
  fs::create_directory_symlink(folder_ / "safe", folder_ / "alias");
  EXPECT_FALSE(trusted(Open("safe/deep/a.pdf")));

  const std::string folders = "TrustManager/TrustedFolders/Privileged/";
  // The folder is listed by its link, but the files are opened by their real path, so links are
  // resolved before the two are compared.
  host::OverridePreference(folders + "1=" + folder_ / "alias/");
  host::OverridePreference(folders + "2=");
  // The site is a file URL whose %20 has to be decoded to match the folder "my site".
  host::OverridePreference("TrustManager/TrustedSites/Privileged/1=file://" +
                           folder_ / "my%20site");
  for (const char* name : {"safe/deep/a.pdf", "my site/a.pdf"}) {
    EXPECT_TRUE(trusted(Open(name))) << name;
  }
  // These share only the beginning of their path with a listed folder; each really lies outside.
  for (const char* name : {"safe2/a.pdf", "safe/out.pdf", "safe/../a.pdf"}) {
    EXPECT_FALSE(trusted(Open(name))) << name;
  }
  // A new document has no file that could lie anywhere, and a null document is answered with no
  // instead of an error.
  EXPECT_FALSE(trusted(HostDocument_NewDocument()));
  EXPECT_FALSE(trusted(nullptr));
}

TEST_F(Documents, NameTreeSurvivesCyclesAndDepthAndKeepsItsKeysAsBytes) {
  PdfBuilder pdf;
  // The pair 7 7 has no string for a key and "odd" has no value, so neither is listed. The node
  // also names itself as its kid.
  std::string node = pdf.AddObject("<< /Names [(b) 2 <FEFF0061> 3 7 7 (odd)] /Kids [@self] >>");
  // Each level names the one below twice, which makes 2 to the power of 20000 paths. The walk can
  // end only if it enters a node once.
  for (int i = 0; i < 20000; ++i) node = pdf.AddObject("<< /Kids [" + node + ' ' + node + "] >>");
  const std::string loop = pdf.AddObject("[<< /Kids @self /Names [(a) 1 (gone) null] >>]");
  const PDDoc doc = Open(pdf.Names("/Things << /Kids [" + node + " << /Kids " + loop + " >>] >>"));
  const PDNameTree tree = HostDocument_GetNameTree(doc, Atom("Things"));
  // The suffix keeps the zero byte in the string. It is 4 bytes long, and the calls below pass
  // that length instead of relying on a terminator.
  const std::string marked = "\xFE\xFF\0a"s;
  // The keys come sorted by their bytes, though the file has b before a.
  EXPECT_THAT(KeysOf(tree), ElementsAre("a", "b", "gone", marked));

  CosObj value;
  ASSERT_TRUE(HostDocument_NameTreeGet(tree, marked.data(), marked.size(), &value));
  EXPECT_EQ(HostObjects_GetIntegerValue(value), 3);
  EXPECT_FALSE(HostDocument_NameTreeGet(tree, "c", 1, &value));
  // Removing a key that is not there leaves the document unchanged, so it is not marked as needing
  // a save.
  HostDocument_NameTreeRemove(tree, "c", 1);
  EXPECT_EQ(HostDocument_GetFlags(doc), 0u);

  HostDocument_NameTreeRemove(tree, "gone", 4);
  EXPECT_EQ(HostDocument_GetFlags(doc), kDocDirty);
  host::SaveDocument(doc, folder_ / "b.pdf");
  EXPECT_THAT(KeysOf(HostDocument_GetNameTree(Open("b.pdf"), Atom("Things"))),
              ElementsAre("a", "b", marked));
}

TEST_F(Documents, NameTreeIsWalkedAsItWasAtTheStart) {
  const PDDoc doc = HostDocument_NewDocument();
  const CosDoc objects = HostDocument_GetCosDocument(doc);
  EXPECT_FALSE(HostDocument_NameTreeIsValid(HostDocument_GetNameTree(doc, Atom("Things"))));
  // Static, as the visitor below cannot capture it.
  static const PDNameTree tree = HostDocument_CreateNameTree(doc, Atom("Things"));
  // The values are numbered 1, 2 and 3; the second b replaces the first, which leaves a with 2 and
  // b with 3.
  for (int32_t number = 0; const char* key : {"b", "a", "b"}) {
    HostDocument_NameTreePut(tree, HostObjects_NewString(objects, kDirect, key, 1),
                             HostObjects_NewInteger(objects, kDirect, ++number));
  }
  EXPECT_EQ(HostDocument_CreateNameTree(doc, Atom("Things")), tree);

  static std::string seen;
  // The first visit, at a, already removes b, yet b is still visited with its value 3, because the
  // entries to visit are settled before the first call.
  const auto visit = [](CosObj key, CosObj value, void*) {
    HostDocument_NameTreeRemove(tree, "b", 1);
    seen += HostObjects_GetStringValue(key, nullptr);
    seen += std::to_string(HostObjects_GetIntegerValue(value));
    return true;
  };
  HostDocument_EnumNameTree(tree, visit, nullptr);
  EXPECT_EQ(seen, "a2b3");
  EXPECT_THAT(KeysOf(tree), ElementsAre("a"));
}

// A listing that made new key objects each time would fill the document's handle table.
TEST_F(Documents, NameTreeListedAgainGivesTheSameHandles) {
  const PDDoc doc = Open(PdfBuilder().Names("/Things << /Names [(a) 1 (b) << /X 2 >> (a) 3] >>"));
  const PDNameTree tree = HostDocument_GetNameTree(doc, Atom("Things"));
  using Visits = std::vector<std::pair<CosObj, CosObj>>;
  // Collects the handles themselves and not their contents, so that two listings can be compared
  // for identity.
  const auto list = [&] {
    Visits visits;
    HostDocument_EnumNameTree(
        tree,
        [](CosObj key, CosObj value, void* data) {
          static_cast<Visits*>(data)->emplace_back(key, value);
          return true;
        },
        &visits);
    return visits;
  };
  const Visits first = list();
  // The key a occurs twice in the file. It is listed once, with its first value.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(HostObjects_GetIntegerValue(first[0].second), 1);
  EXPECT_EQ(list(), first);
}

TEST_F(Documents, OnlyASuccessfulPlainSaveMovesAndCleansTheDocument) {
  static std::vector<std::string> events;
  RegisterNotification<Notification::kDocWillSave>([](PDDoc, void*) { events.push_back("will"); });
  RegisterNotification<Notification::kDocDidSave>(
      [](PDDoc, QSErrorCode error, void*) { events.push_back(error ? "failed" : "did"); });

  const PDDoc doc = Open(PdfBuilder());
  // Fetched before any save and used again at the end, where it must have followed the document to
  // b.pdf.
  const QSFile file = HostDocument_GetFile(doc);
  const CosObj page = HostDocument_PageGetObject(HostDocument_AcquirePage(doc, 0));
  const auto turn = [&](int32_t degrees) {
    HostObjects_DictPut(page, Atom("Rotate"), HostObjects_NewInteger(nullptr, kDirect, degrees));
  };

  turn(90);
  // Saving a copy writes the change out, but the document stays unsaved and stays with a.pdf. So
  // does a failed save, here into a folder that does not exist.
  host::SaveDocument(doc, folder_ / "copy.pdf", PDSaveFlags::kCopy);
  EXPECT_EQ(CatchHostError([&] { host::SaveDocument(doc, folder_ / "no/b.pdf"); }),
            kErrorFileNotFound);
  EXPECT_EQ(HostDocument_GetFlags(doc), kDocDirty);
  EXPECT_EQ(host::FilePathOf(doc), folder_ / "a.pdf");

  host::SaveDocument(doc, folder_ / "b.pdf");
  EXPECT_EQ(HostDocument_GetFlags(doc), 0u);
  turn(180);
  // No path is given, so this writes to b.pdf, where the save before moved the document.
  HostDocument_Save(doc, PDSaveFlags::kNone, nullptr, nullptr);
  EXPECT_EQ(HostUtility_GetFileEOF(file), static_cast<int64_t>(fs::file_size(folder_ / "b.pdf")));
  // Four saves make four pairs; the failed one is announced as ended too.
  EXPECT_THAT(events, ElementsAre("will", "did", "will", "failed", "will", "did", "will", "did"));
  // The first file was never written again, so it keeps its rotation of 0.
  EXPECT_THAT(PdfInfo(folder_ / "a.pdf"), testing::HasSubstr("Page rot: 0\n"));
  EXPECT_THAT(PdfInfo(folder_ / "copy.pdf"), testing::HasSubstr("Page rot: 90\n"));
  EXPECT_THAT(PdfInfo(folder_ / "b.pdf"), testing::HasSubstr("Page rot: 180\n"));
}

TEST_F(Documents, NewOneKeepsTheIdentifierOfItsFirstSave) {
  // The first of the two strings in /ID is the one meant to stay the same for the life of a file.
  const auto permanentId = [](PDDoc doc) {
    return host::CosDocOf(doc).pdf().getTrailer().getKey("/ID").getArrayItem(0).getStringValue();
  };
  const PDDoc doc = HostDocument_NewDocument();
  EXPECT_EQ(CatchHostError([&] { HostDocument_Save(doc, PDSaveFlags::kNone, nullptr, nullptr); }),
            kErrorDocumentHasNoFile);
  host::SaveDocument(doc, folder_ / "a.pdf");
  // The open document must take on the identifier written by its first save, or later saves would
  // give the file a different one.
  EXPECT_EQ(permanentId(doc).size(), 16u);
  EXPECT_EQ(permanentId(Open("a.pdf")), permanentId(doc));
}

// A monitor that remembers what it was told, and a user who stops after so many steps.
struct Watcher {
  int32_t duration = 0;
  std::vector<int32_t> values;
  // High enough that Cancel does not stop the short runs that leave it alone.
  size_t stopAfter = 1000;

  static Watcher& Of(void* data) { return *static_cast<Watcher*>(data); }
  static const ProgressMonitor kMonitor;
  // The value 0 reported at the start counts as well. With stopAfter at 1, work stops once 0 and 1
  // have been reported, after one page.
  static bool Cancel(void* data) { return Of(data).values.size() > Of(data).stopAfter; }
};

const ProgressMonitor Watcher::kMonitor{
    .setDuration = [](int32_t duration, void* data) { Of(data).duration = duration; },
    .setCurrentValue = [](int32_t value, void* data) { Of(data).values.push_back(value); }};

TEST_F(Documents, LongWorkOnPagesReportsItsStepsAndStopsWhenTheUserSays) {
  const PDDoc doc = Open(PdfBuilder(3).Text(0, "see https://a.test").Text(1, "and https://b.test"));
  Watcher watcher;
  const auto links = [&](bool add) {
    // The range includes both ends, three pages in all. The watcher is passed twice, once for the
    // monitor and once for Cancel.
    return HostHyperlinks_UpdateLinks(add, doc, 0, 2, &Watcher::kMonitor, &watcher, Watcher::Cancel,
                                      &watcher);
  };
  EXPECT_EQ(links(true), 2);
  EXPECT_EQ(watcher.duration, 3);
  EXPECT_THAT(watcher.values, testing::ElementsAre(0, 1, 2, 3));

  // Links are kept for the pages done; copies and thumbnails are made whole or not at all.
  watcher = {.stopAfter = 1};
  // The first page is finished before the stop, so one of the two links is removed.
  EXPECT_EQ(links(false), 1);
  watcher = {.stopAfter = 2};
  // The stop comes before the third page is copied, and the pages already copied must not stay
  // behind.
  EXPECT_EQ(CatchHostError([&] {
              HostDocument_InsertPages(doc, 2, doc, 0, 3, &Watcher::kMonitor, &watcher,
                                       Watcher::Cancel, &watcher);
            }),
            kErrorCancelled);
  EXPECT_EQ(HostDocument_GetPageCount(doc), 3);
  watcher = {.stopAfter = 2};
  EXPECT_EQ(CatchHostError([&] {
              const uint8_t palette[] = {0, 0, 0, 255, 255, 255};
              HostDocument_CreateThumbnails(doc, 0, 2, Atom("DeviceRGB"), 8, 1, palette,
                                            &Watcher::kMonitor, &watcher, Watcher::Cancel,
                                            &watcher);
            }),
            kErrorCancelled);
  for (QPDFObjectHandle page : host::PagesOf(doc)) EXPECT_FALSE(page.hasKey("/Thumb"));

  watcher = {};
  // Works without a monitor or a cancel function, both of which may be null.
  HostDocument_ReplacePages(doc, 0, doc, 2, 1, nullptr, nullptr, nullptr, nullptr);
  HostDocument_DeletePages(doc, 1, 2, &Watcher::kMonitor, &watcher);
  EXPECT_EQ(HostDocument_GetPageCount(doc), 1);
  // Deleting two pages is reported as a single step.
  EXPECT_THAT(watcher.values, testing::ElementsAre(0, 1));
}

}  // namespace
