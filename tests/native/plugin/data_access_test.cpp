// Which sites a document may send data to, after taking data in from others, and what a saved
// document remembers of them.
#include "plugin/security/data_access.h"

#include <gtest/gtest.h>

#include "foundation/text.h"
#include "pdf/document.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/upcalls.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "viewer/answers.h"
#include "viewer/notifications.h"

namespace {

using enum TZDataAccessType;

// As for a document's own script, which has no privilege.
class DataAccess : public testing::Test {
 protected:
  // The event is already on the stack when this body runs; giving it its kind here makes the
  // checks see a document's opening script.
  DataAccess() {
    host::Broadcast<Notification::kAppDidInitialize>();
    TZEventSetKind(event_, kDocOpen);
  }
  // Runs before the members are destroyed, so the document goes while the event is still on the
  // stack. It releases whatever `doc_` holds at the end, which lets a test put another document
  // there.
  void TearDown() override { HostDocument_ReleaseDocument(doc_); }

  bool Attempt(TZDataAccessType type, const char* url, QSBool ask = true) {
    return TZDocDataAccessAttempt(doc_, type, CQSText::FromUtf8(url).get(), ask, true);
  }
  const STokenSets& Token() { return EnsureSToken(TZDocObjFromPDDoc(doc_)); }

  TempFolder folder_;
  PDDoc doc_ = HostDocument_NewDocument();
  TZObject event_ = TZEventNew(TZGetPrivateContext(), nullptr);
  // Declared after the event that it pushes, and therefore destroyed, and the event popped, first.
  PushedEvent pushed_{event_};
};

TEST_F(DataAccess, DataGoesOnlyWhereItCameFromUnlessTheUserAgrees) {
  // A document that has taken nothing in may send anywhere, and the site is noted as approved.
  EXPECT_TRUE(Attempt(kOut, "http://anywhere.test/"));
  EXPECT_EQ(Token().approved.size(), 1u);

  EXPECT_TRUE(Attempt(kIn, "http://a.test/form"));
  // Data from a new source drops earlier approvals, since they were given before that data was
  // there to send.
  EXPECT_TRUE(Token().approved.empty());
  // Scheme and host are compared without regard to case, and the path does not count.
  EXPECT_TRUE(Attempt(kOut, "HTTP://A.TEST/submit"));

  // Each differs from the source in one way: the scheme, a host that merely ends like it, and
  // another host.
  for (const char* other : {"https://a.test/", "http://sa.test/", "http://b.test/"}) {
    host::QueueNamedAnswer("Security Warning=No");
    EXPECT_FALSE(Attempt(kOut, other)) << other;
  }
  // Only an answer that names the warning lets the data go.
  host::QueueAnswer("Yes");
  EXPECT_FALSE(Attempt(kOut, "http://b.test/"));
  // The unnamed answer was not used up, so it is taken out before the next question.
  host::TakeAnswer();
  // Asking for details leads back to the same question, so a second answer is needed.
  host::QueueNamedAnswer("Security Warning=Details...");
  host::QueueNamedAnswer("security warning=Yes");
  EXPECT_TRUE(Attempt(kOut, "http://b.test/"));
  EXPECT_TRUE(Attempt(kOut, "http://b.test/again"));  // Approved: no question.

  EXPECT_TRUE(Attempt(kIn, "http://b.test/more"));  // Approved already, so approvals stay.
  EXPECT_TRUE(Attempt(kOut, "http://b.test/"));
  EXPECT_TRUE(Attempt(kIn, "http://c.test/"));
  // Although b.test is a source itself, the data from c.test withdrew its approval, so the user is
  // asked again.
  host::QueueNamedAnswer("Security Warning=No");
  EXPECT_FALSE(Attempt(kOut, "http://b.test/"));
}

TEST_F(DataAccess, PathsAndSchemesOfLocalData) {
  EXPECT_TRUE(TZDocPathAccessAttempt(doc_, nullptr, nullptr));
  // Access to a local path counts as data from the file scheme on localhost.
  EXPECT_TRUE(Token().sources.contains({"file", "localhost"}));
  EXPECT_TRUE(GetSchemeAndHost(doc_, CQSText::FromUtf8("mailto:ann@a.test").get()).host ==
              "ann@a.test");

  // Leading blanks, a tab or capitals must not hide the scheme, and an empty URL is refused as
  // well.
  for (const char* url :
       {"javascript:app.alert(1)", " file:///etc/passwd", "\tDATA:text/html,x", ""}) {
    EXPECT_TRUE(IsRestrictedJSScheme(nullptr, doc_, CQSText::FromUtf8(url).get())) << url;
  }
  EXPECT_FALSE(IsRestrictedJSScheme(nullptr, doc_, CQSText::FromUtf8("https://a.test").get()));
}

TEST_F(DataAccess, SourcesSurviveASaveAndComeBackWithTheCopy) {
  const auto path = folder_ / "saved.pdf";
  PdfBuilder().Write(path);
  // Releases the fixture's first document here, as TearDown sees only the one that takes its
  // place.
  HostDocument_ReleaseDocument(doc_);
  doc_ = host::OpenDocument(path, PasswordPrompt::kNever);
  ASSERT_TRUE(Attempt(kIn, "http://a.test/data"));
  host::SaveDocument(doc_, folder_ / "copy.pdf");
  ASSERT_FALSE(gPDDSDeque.empty());
  EXPECT_TRUE(gPDDSDeque.front().sources.contains({"http", "a.test"}));

  const PDDoc copy = host::OpenDocument(folder_ / "copy.pdf", PasswordPrompt::kNever);
  EXPECT_TRUE(DocSources(copy).contains({"http", "a.test"}));
  // TearDown does not know the copy, so it is released by hand.
  HostDocument_ReleaseDocument(copy);
}

}  // namespace
