/*
 * Chooses the pages of the guide one after another and checks that caption, page code, text,
 * picture and check mark change together. One table of pages drives most of the tests:
 * rowsOfPages() turns it into data rows that carry an index, each test chooses that page by its
 * own route, and expectPage() compares the window with the table entry. Further tests compare
 * rendered images, mix in the cheat items, which disturb the check marks, and try the popup over
 * the map of each page. Each row starts from a fresh window on the introduction.
 */
#include "window_fixture.h"

#include "art/pictures.h"

#include <QFontMetrics>
#include <QRandomGenerator>

// The Goto pages: what each item shows, from the menu bar and from the popup.
class TestPages : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // The members point to string literals, so copies of a Page stay valid after the list they
    // came from is gone.
    struct Page {
        const char *item;
        int code;
        const char *caption;
        const char *picture;
        const char *textStart;
    };
    // The order is that of the Goto menu, not of the codes: the boss page has index 4 but code 6,
    // and chapter 4 has index 5 but code 4. Some tests use fixed indexes, so a row inserted here
    // shifts what they refer to.
    static QList<Page> pages() {
        return {
            {"mnuIntro", 0, "Map", "PicBlank", "Hi there, and welcome"},
            {"mnuChap1", 1, "Forest Frontier", "PicChap1", "Sadly, this is the only chapter"},
            {"mnuChap2", 2, "The Cave", "PicChap2", "Get to level 3 or higher"},
            {"mnuChap3", 3, "Forever Plain", "PicChap3", "Hooray! A new member, Wistella"},
            {"mnuChap3Boss", 6, "Chapter 3 Boss", "PicBoss1", "Wh-wh-whoa!"},
            {"mnuChap4", 4, "Into Kethmoor", "PicChap4", "You've made it to Kethmoor."},
            {"mnuChap5", 5, "Return to Plain", "PicChap5", "Run, Orin, run!"},
            {"mnuFinChap", 7, "Morvax's Ambition", "PicBlank", "Woooooooooah!"},
        };
    }

    // A failing check returns from this helper alone. Qt Test records the failure, but the calling
    // test continues with its next statement.
    void expectPage(const Page &p) {
        QCOMPARE(f->caption(), QString(p.caption));
        QCOMPARE(int(f->window()->curPage()), p.code);
        QVERIFY2(f->text().startsWith(p.textStart), qPrintable(f->text()));
        QCOMPARE(f->visiblePictures(), QStringList{p.picture});
        QCOMPARE(f->checkedItems(), QStringList{p.item});
    }

    // Shared by several _data functions. Like pages() and expectPage() it stands above the private
    // slots, because Qt Test would run it as a test if it were one of them.
    void rowsOfPages() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < pages().size(); ++i)
            QTest::newRow(pages()[i].item) << i;
    }

private slots:
    void initTestCase() { WindowFixture::prepareApplication(); }
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void fromTheMenuBar_data() { rowsOfPages(); }
    void fromTheMenuBar() {
        QFETCH(int, index);
        // pages() returns a temporary list, so the entry is copied. A reference to it would dangle
        // after this line.
        const Page p = pages()[index];
        // The introduction is already on show at load, so without this detour its row would pass
        // even if the item did nothing.
        f->item("mnuChap2")->trigger(); // start somewhere else
        f->item(p.item)->trigger();
        expectPage(p);
    }

    void fromThePopup_data() { rowsOfPages(); }
    void fromThePopup() {
        QFETCH(int, index);
        const Page p = pages()[index];
        f->item("mnuChap4")->trigger();
        // The last argument names the item to choose while the popup is open. The page is checked
        // after the popup has been dealt with.
        QVERIFY(f->pressAndRelease(f->control("lbltxt"), {60, 60}, f->control("lbltxt"), {60, 60},
                                   Qt::RightButton, {}, p.item));
        expectPage(p);
    }

    void byAccessKeys() {
        // Edit, Goto to, then the item's key, as a person types it.
        auto *edit = f->window()->findChild<QMenu *>("mnuEdit");
        edit->popup(f->window()->mapToGlobal(QPoint(40, 20)));
        QTRY_VERIFY(edit->isVisible());
        // O is the access key in "G&oto to", and B further down is the one in "Chapter 3 &Boss",
        // which is entry 4 of pages(). The waits between the keys matter because a key must reach
        // a menu that is already open.
        QTest::keyClick(edit, Qt::Key_O);
        auto *go = f->window()->findChild<QMenu *>("mnuGoto");
        QTRY_VERIFY(go->isVisible());
        QTest::keyClick(go, Qt::Key_B);
        QTRY_VERIFY(!go->isVisible());
        expectPage(pages()[4]);
    }

    void choosingThePageOnShowChangesNothing_data() { rowsOfPages(); }
    void choosingThePageOnShowChangesNothing() {
        QFETCH(int, index);
        const Page p = pages()[index];
        f->item(p.item)->trigger();
        const QImage before = f->window()->grab().toImage();
        // Triggering a checkable action normally toggles it, so a second choice could take the
        // mark off. expectPage() demands that the mark is still there, and the image comparison
        // covers the rest of the window.
        f->item(p.item)->trigger();
        expectPage(p);
        QCOMPARE(f->window()->grab().toImage(), before);
    }

    void introductionAgainEqualsTheStart() {
        const QImage start = f->window()->grab().toImage();
        const QString startText = f->text();
        f->item("mnuFinChap")->trigger();
        f->item("mnuIntro")->trigger();
        QCOMPARE(f->text(), startText);
        QCOMPARE(f->window()->grab().toImage(), start);
    }

    void finalChapterShowsThreeParagraphs() {
        f->item("mnuFinChap")->trigger();
        // The text separates paragraphs with "\r\n", so two separators give three parts. Rewriting
        // them as "\n" would leave a single part here.
        const QStringList paragraphs = f->text().split("\r\n");
        QCOMPARE(paragraphs.size(), 3);
        for (const QString &p : paragraphs)
            QVERIFY(!p.trimmed().isEmpty());
        // No empty line between them: the label's height is that of the wrapped paragraphs.
        const QFontMetrics fm(f->label("lbltxt")->font());
        int lines = 0;
        // Counts the wrapped lines of each paragraph by dividing its height by the line spacing:
        // at 13 pixels a line, a paragraph 39 pixels high has 3 lines. 217 is the label's width,
        // and the height of 10000 merely leaves room enough.
        for (const QString &p : paragraphs)
            lines += fm.boundingRect(QRect(0, 0, 217, 10000), Qt::TextWordWrap, p).height() /
                     fm.lineSpacing();
        QCOMPARE(f->label("lbltxt")->heightForWidth(217), lines * fm.lineSpacing());
    }

    // Every page's text shows whole in the fixed-size label.
    void everyTextFits_data() { rowsOfPages(); }
    void everyTextFits() {
        QFETCH(int, index);
        f->item(pages()[index].item)->trigger();
        f->expectTextFits();
    }

    // The map display follows the page code alone, whatever was shown or cleared before.
    void refreshAfterCheatClearedTheMarks() {
        f->item("mnuChap2")->trigger();
        f->item("mnuOrinMagic")->trigger(); // clears every mark, keeps the chapter 2 map
        QCOMPARE(f->checkedItems(), QStringList{});
        QCOMPARE(f->visiblePictures(), QStringList{"PicChap2"});
        // Chooses the chapter whose map is still on show. The item must restore its mark and the
        // other parts all the same, so the handler may not stop early just because the picture is
        // already right.
        f->item("mnuChap2")->trigger();
        expectPage(pages()[2]);
    }

    void afterTheCheatPageAChapterRestoresItsView() {
        f->item("mnuLevel")->trigger();
        QCOMPARE(f->checkedItems(), QStringList{});
        f->item("mnuChap3")->trigger();
        expectPage(pages()[3]);
    }

    void invariantsAfterAnySequence() {
        // The fixed seed repeats the same 300 choices on each run, so a failure can be reproduced.
        QRandomGenerator random(20261222);
        const QList<Page> all = pages();
        for (int i = 0; i < 300; ++i) {
            const Page &p = all[int(random.bounded(all.size()))];
            f->item(p.item)->trigger();
            // Exactly one picture may be visible after each step, since the maps share one
            // rectangle. expectPage() then checks that it is the right one.
            QCOMPARE(f->visiblePictures().size(), 1);
            QVERIFY(f->checkedItems().size() <= 1);
            expectPage(p);
        }
    }

    // Each picture on its control at natural size, one picture pixel to one
    // screen pixel, as the window draws it.
    void picturesOnTheirControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("picture");
        QTest::newRow("blank map at start") << "PicBlank"
                                            << "" << int(art::Picture::Blank);
        QTest::newRow("shop marker") << "PicShop"
                                     << "" << int(art::Picture::Shop);
        QTest::newRow("treasure marker") << "PicTresure"
                                         << "" << int(art::Picture::Treasure);
        QTest::newRow("entrance marker") << "PicEnterance"
                                         << "" << int(art::Picture::Entrance);
        QTest::newRow("exit marker") << "PicExit"
                                     << "" << int(art::Picture::Exit);
        QTest::newRow("chapter 1 map") << "PicChap1"
                                       << "mnuChap1" << int(art::Picture::Chap1);
        QTest::newRow("chapter 2 map") << "PicChap2"
                                       << "mnuChap2" << int(art::Picture::Chap2);
        QTest::newRow("chapter 3 map") << "PicChap3"
                                       << "mnuChap3" << int(art::Picture::Chap3);
        QTest::newRow("chapter 4 map") << "PicChap4"
                                       << "mnuChap4" << int(art::Picture::Chap4);
        QTest::newRow("chapter 5 map") << "PicChap5"
                                       << "mnuChap5" << int(art::Picture::Chap5);
        QTest::newRow("boss") << "PicBoss1"
                              << "mnuChap3Boss" << int(art::Picture::Boss);
        // PicBlank serves two pages. This row shows that it comes back with the right artwork
        // after the window has left the introduction.
        QTest::newRow("blank map on the final chapter") << "PicBlank"
                                                        << "mnuFinChap" << int(art::Picture::Blank);
    }
    void picturesOnTheirControls() {
        QFETCH(QString, control);
        QFETCH(QString, page);
        QFETCH(int, picture);
        if (!page.isEmpty())
            f->item(page.toLatin1())->trigger();
        // QImage treats images of different formats as unequal, so both sides are converted to
        // RGB32 before their pixels are compared.
        const QImage expected =
            art::render(art::Picture(picture)).convertToFormat(QImage::Format_RGB32);
        const QImage shot = f->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // copy() below counts image pixels, while mapTo() gives widget coordinates. The two agree
        // only at a ratio of 1.
        QCOMPARE(shot.devicePixelRatio(), 1.0);
        const QPoint at = f->control(control.toLatin1())->mapTo(f->window(), QPoint(0, 0));
        QCOMPARE(shot.copy(QRect(at, expected.size())), expected);
    }

    // The popup over each page's map: the boss picture swallows the release,
    // the frame's margin around it still opens the menu.
    void popupOverEachPage_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("opensOverPicture");
        // Wrapping the name in QString compares the text, where two char pointers would be
        // compared by address. Only the boss row gets false.
        for (const Page &p : pages())
            QTest::newRow(p.item) << p.item << p.picture << (QString(p.picture) != "PicBoss1");
    }
    void popupOverEachPage() {
        QFETCH(QString, item);
        QFETCH(QString, picture);
        QFETCH(bool, opensOverPicture);
        f->item(item.toLatin1())->trigger();
        QCOMPARE(f->click(f->control(picture.toLatin1()), {50, 50}, Qt::RightButton),
                 opensOverPicture);
        // x = 3 lies left of the picture, which starts at x = 8 in the frame, so this click
        // reaches the frame itself and must open the menu on the boss page too.
        QVERIFY(f->click(f->control("Framemap"), {3, 80}, Qt::RightButton));
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
