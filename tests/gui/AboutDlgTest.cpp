// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/AboutDlg.h"
#include "components/Colors.h"
#include "platform/win/ProgramModule.h"
#include "support/HttpTestServer.h"
#include "update/VersionInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace glyx {

// Catches the addresses the dialog asks the desktop to open.
class OpenedUrls : public QObject {
  Q_OBJECT
public:
  // The Open slot, named as a string, takes the http, https and mailto schemes, so every
  // QDesktopServices::openUrl call the dialog makes is recorded here instead of starting a browser
  // or mail program.
  OpenedUrls() {
    for (const char *scheme : {"http", "https", "mailto"})
      QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  // The handlers refer to this object, so they are removed before it is destroyed; otherwise a
  // later openUrl would reach a dead receiver.
  ~OpenedUrls() override {
    for (const char *scheme : {"http", "https", "mailto"})
      QDesktopServices::unsetUrlHandler(scheme);
  }
  // Addresses in the order the dialog asked to open them.
  std::vector<QUrl> Urls;
public slots:
  void Open(const QUrl &Url) { Urls.push_back(Url); }
};

namespace {

QString Qt16(const std::u16string &Text) {
  return QString::fromStdU16String(Text);
}

// Sends the press and the release synchronously, two pixels in from the top-left corner, so the
// widget reacts at once without the window needing focus; the release carries no held buttons, as
// a real release does.
void Click(QWidget *Widget) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, Widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, Widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Widget, &press);
  QApplication::sendEvent(Widget, &release);
}

// The program's version data: the file version has four numbers and the product version three, so
// appending ".0" to the product version gives the file version, and Comments is empty.
TEST(VersionInfo, ProgramCarriesItsProductData) {
  const TVersionInfo &info = ProgramVersionInfo();
  EXPECT_EQ(info.ProductName, u"Glyphary");
  EXPECT_FALSE(info.Copyright.empty());
  EXPECT_FALSE(info.Description.empty());
  EXPECT_TRUE(info.Comments.empty());
  EXPECT_FALSE(info.License.empty());
  EXPECT_TRUE(QString::fromStdU16String(info.FileVersion)
                  .contains(QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)")));
  EXPECT_EQ(info.FileVersionText, info.FileVersion);
  EXPECT_EQ(Qt16(info.ProductVersion) + ".0", Qt16(info.FileVersion));
  EXPECT_FALSE(info.DebugBuild || info.PreReleaseBuild);
}

// Every prefix of the version resource, from empty up to one byte short of the whole, must fail to
// read; each time the stale ProductName is cleared while FileName still gets the given name. Over
// 100 bytes means many cut points are tried.
TEST(VersionInfo, CutResourceReadsNothing) {
  const auto resource = ProgramResource(1, RT_VERSION);
  ASSERT_GT(resource.size(), 100u);
  for (std::size_t size = 0; size < resource.size(); ++size) {
    TVersionInfo info;
    info.ProductName = u"stale";
    EXPECT_FALSE(ReadVersionInfo(resource.first(size), "x", info)) << size;
    EXPECT_TRUE(info.ProductName.empty());
    EXPECT_EQ(info.FileName, "x");
  }
}

// An empty prefix leaves the dialog without an update check, so the status line stays hidden.
TEST(AboutDialog, ShowsProductDataInEachLanguage) {
  const TVersionInfo &info = ProgramVersionInfo();
  struct Case {
    TLanguage Language;
    const char *Caption, *Version;
  } cases[] = {{lngEn, "About Glyphary", "Version "}, {lngCz, "O programu Glyphary", "Verze "}};
  for (const Case &c : cases) {
    TdlgAbout dialog(nullptr, "", c.Language);
    dialog.show();
    // Lets the shown dialog finish its layout before its texts and width are read.
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), c.Caption);
    // The version label is the language's word followed by the four-number file version.
    EXPECT_EQ(dialog.lVer->text(), c.Version + Qt16(info.FileVersion));
    EXPECT_EQ(dialog.lProduct->text(), "Glyphary");
    EXPECT_EQ(dialog.lCR->text(), Qt16(info.Copyright));
    EXPECT_EQ(dialog.lDesc->text(), Qt16(info.Description)) << "no comments: the description";
    EXPECT_TRUE(dialog.lLicense->text().endsWith(": " + Qt16(info.License)));
    EXPECT_EQ(Qt16(info.License), "GPL-3.0-or-later");
    EXPECT_TRUE(dialog.lLibraries->text().contains(QString("Qt %1").arg(qVersion())));
    EXPECT_TRUE(dialog.lLibraries->text().contains(QRegularExpression(R"(libspng \d+\.\d+)")));
    EXPECT_EQ(dialog.width(), 600);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.UpdateCheck(), nullptr) << "without a prefix there is no update check";
    EXPECT_FALSE(dialog.lUpdate->isVisible());
  }
}

// On a dark program palette (the "Dark" theme) the dialog is dark too, its texts readable.
TEST(AboutDialog, FollowsADarkPalette) {
  // The palette is program-wide, so the old one is kept and put back at the end, or the dark
  // colours would reach later tests.
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Window, QColor(0x2B, 0x2E, 0x33));
  dark.setColor(QPalette::Base, QColor(0x1E, 0x20, 0x24));
  dark.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
  for (const bool isDark : {false, true}) {
    QApplication::setPalette(isDark ? dark : before);
    TdlgAbout dialog(nullptr, "", lngEn);
    // A panel's window colour has lightness below 128 exactly when the dark palette is in use.
    for (QWidget *panel : {dialog.Panel1, dialog.Panel2})
      EXPECT_EQ(panel->palette().color(QPalette::Window).lightness() < 128, isDark);
    // Each label's text against its parent's window colour must reach a contrast ratio of 4.5 or
    // more in both palettes.
    for (const QLabel *label : {dialog.lDesc, dialog.lProduct, dialog.lLicense})
      EXPECT_GE(ContrastRatio(label->palette().color(QPalette::WindowText),
                              label->parentWidget()->palette().color(QPalette::Window)),
                4.5)
          << label->text().toStdString();
  }
  QApplication::setPalette(before);
}

// The licence's name opens its text, which the program carries.
TEST(AboutDialog, TheLicenceCanBeRead) {
  TdlgAbout dialog(nullptr, "", lngEn);
  dialog.show();
  // ShowLicenceText returns the reader dialog it opened, which must hold the licence's full text
  // in a plain text view.
  QDialog *reader = dialog.ShowLicenceText();
  ASSERT_NE(reader, nullptr);
  const auto *text = reader->findChild<QPlainTextEdit *>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->toPlainText().contains("GNU GENERAL PUBLIC LICENSE"));
  EXPECT_TRUE(text->toPlainText().contains("Version 3, 29 June 2007"));
  reader->close();
}

// The links show only when the build names the homepage and the address; the middle panel is
// just as high as its lines either way.
TEST(AboutDialog, LinksShowWhenConfiguredAndOpenHomepageAndMail) {
  // With homepage, address and licence blanked, those three labels must stay hidden and the middle
  // panel shrink to about three lines of library text.
  TVersionInfo info = ProgramVersionInfo();
  info.Homepage = info.EMail = info.License = u"";
  TdlgAbout plain(nullptr, "", lngEn, info);
  plain.show();
  EXPECT_FALSE(plain.lWWW->isVisible());
  EXPECT_FALSE(plain.lEmail->isVisible());
  EXPECT_FALSE(plain.lLicense->isVisible());
  EXPECT_LE(plain.Panel1->height(), 3 * plain.lLibraries->height());

  info.Homepage = u"https://glyphary.test/";
  info.EMail = u"help@glyphary.test";
  OpenedUrls opened;
  TdlgAbout dialog(nullptr, "", lngEn, info);
  dialog.show();
  // The homepage label shows the address without its scheme.
  EXPECT_EQ(dialog.lWWW->text(), "glyphary.test/");
  EXPECT_EQ(dialog.lEmail->text(), "help@glyphary.test");
  // The shown link lies wholly inside the middle panel, which makes the dialog taller than the one
  // without links.
  EXPECT_TRUE(dialog.Panel1->rect().contains(dialog.lWWW->geometry()));
  EXPECT_GT(dialog.height(), plain.height());
  Click(dialog.lWWW);
  Click(dialog.lEmail);
  // The address label is opened as a mailto: link, the homepage as written.
  ASSERT_EQ(opened.Urls.size(), 2u);
  EXPECT_EQ(opened.Urls[0], QUrl("https://glyphary.test/"));
  EXPECT_EQ(opened.Urls[1], QUrl("mailto:help@glyphary.test"));
}

// Serves the update page from a local test server; Current is the program's own file version, used
// to build a page that reports no newer version.
class AboutDialogUpdate : public ::testing::Test {
protected:
  // Shows the dialog with the prefix ABC against the test page and waits for the outcome.
  void Check(TdlgAbout &Dialog) {
    // The page address is set before show, so the check that starts on show asks the test server;
    // the wait lasts up to 10000 ms, until the wait icon is gone and the status is visible.
    Dialog.UpdateCheck()->ProductInfo.SetURL(Server.Url("/webupdate.html"));
    Dialog.show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !Dialog.icoWait->isVisible() && Dialog.lUpdate->isVisible(); }, 10000));
  }

  const std::string Current =
      QString::fromStdU16String(ProgramVersionInfo().FileVersion).toStdString();
  test::HttpTestServer Server;
};

TEST_F(AboutDialogUpdate, StatusLineShowsEachOutcome) {
  struct Case {
    std::string Page;
    TLanguage Language;
    QString Text;
    bool Warning;
  } cases[] = {
      {test::MetaLine("ABCName", "Glyphary") + test::MetaLine("ABCVersion", Current), lngEn,
       "You use latest version.", false},
      {test::MetaLine("ABCName", "Glyphary") + test::MetaLine("ABCVersion", "99.0") +
           test::MetaLine("ABCDownload", "x.bin"),
       lngEn, "New version 99.0 available. Click here to download it.", true},
      {test::MetaLine("ABCName", "Glyphary") + test::MetaLine("ABCVersion", "99.0"), lngCz,
       "Nová verze 99.0 je k dispozici. Pokud ji chcete stáhnout, klikněte zde.", true},
      // Unprefixed names belong to another product: nothing is found.
      {test::MetaLine("Name", "Glyphary") + test::MetaLine("Version", "99.0"), lngEn,
       "Cannot get update information.", true},
  };
  for (const Case &c : cases) {
    // Each case replaces the page before a fresh dialog asks for it.
    Server.Route("/webupdate.html", c.Page);
    TdlgAbout dialog(nullptr, "ABC", c.Language);
    Check(dialog);
    EXPECT_EQ(dialog.lUpdate->text(), c.Text);
    // The warning icon shows for every outcome but "latest version", and the OK icon only for
    // that.
    EXPECT_EQ(dialog.icoWarn->isVisible(), c.Warning);
    EXPECT_EQ(dialog.icoOK->isVisible(), !c.Warning);
    EXPECT_FALSE(dialog.icoWait->isVisible());
  }
  // Only the update page was fetched, not the "x.bin" download the page offers.
  for (const auto &request : Server.Requests())
    EXPECT_TRUE(request.starts_with("GET /webupdate.html")) << "the dialog never downloads";
}

// ABCPage names a page relative to the homepage; a click on the status opens the two joined.
TEST_F(AboutDialogUpdate, ClickOnTheStatusOpensTheHomepageWithThePage) {
  Server.Route("/webupdate.html", test::MetaLine("ABCName", "Glyphary") +
                                      test::MetaLine("ABCVersion", Current) +
                                      test::MetaLine("ABCPage", "download.html"));
  OpenedUrls opened;
  TVersionInfo info = ProgramVersionInfo();
  info.Homepage = u"https://glyphary.test/";
  TdlgAbout dialog(nullptr, "ABC", lngEn, info);
  Check(dialog);
  ASSERT_EQ(dialog.lUpdate->text(), "You use latest version.");
  Click(dialog.lUpdate);
  ASSERT_EQ(opened.Urls.size(), 1u);
  EXPECT_EQ(opened.Urls[0], QUrl("https://glyphary.test/download.html"));
}

} // namespace
} // namespace glyx

#include "AboutDlgTest.moc"
