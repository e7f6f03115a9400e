/*
 * Checks the guide's tables and rules with no window open. Page codes lead through viewFor() to a
 * map picture and a checked menu item, while the Goto and cheat tables supply each item's text,
 * caption or flags. Expected values are written out again here or come from the facts fixture, so
 * a deliberate change to a table has to be made in both places. The last test follows the cheat
 * question through several calls that share one flag.
 */
#include "guide/cheats.h"
#include "guide/pages.h"
#include "page_facts.h"

#include <QStringList>
#include <QTest>

#include <limits>

using namespace guide;

namespace {

// Gives the first row with this item, or null if there is none. magicHeadersDifferOnlyInTheList()
// uses the result directly, so the names it passes must be in the table.
const CheatRow *cheat(std::string_view item) {
    for (const CheatRow &r : cheatPages())
        if (r.item == item)
            return &r;
    return nullptr;
}

// The text the program's tables hold for a menu item.
QString textOf(const QString &item) {
    // The Goto table is searched before the cheat table and the first match wins; an item in
    // neither gives an empty text.
    for (const PageRow &r : kGotoPages)
        if (QString::fromUtf8(r.item) == item)
            return QString::fromUtf8(r.text);
    for (const CheatRow &r : cheatPages())
        if (QString::fromUtf8(r.item) == item)
            return QString::fromUtf8(r.text);
    return {};
}

} // namespace

// The class has no members, so each test sets up what it needs and can be run on its own.
class TestGuide : public QObject {
    Q_OBJECT

private slots:
    void pageView_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("checked");
        // Codes 0, 7 and 8 share the blank picture, so the picture alone does not tell which page
        // is shown; the checked item does.
        QTest::newRow("introduction: blank map, intro checked") << 0 << "PicBlank"
                                                                << "mnuIntro";
        QTest::newRow("chapter 1") << 1 << "PicChap1"
                                   << "mnuChap1";
        QTest::newRow("chapter 2") << 2 << "PicChap2"
                                   << "mnuChap2";
        QTest::newRow("chapter 3") << 3 << "PicChap3"
                                   << "mnuChap3";
        QTest::newRow("chapter 4") << 4 << "PicChap4"
                                   << "mnuChap4";
        QTest::newRow("chapter 5") << 5 << "PicChap5"
                                   << "mnuChap5";
        QTest::newRow("boss: PicBoss1, mnuChap3Boss") << 6 << "PicBoss1"
                                                      << "mnuChap3Boss";
        QTest::newRow("final chapter: blank map, final checked") << 7 << "PicBlank"
                                                                 << "mnuFinChap";
        // An empty name stands for no checked item at all.
        QTest::newRow("cheat page: blank map, nothing checked") << 8 << "PicBlank"
                                                                << "";
    }
    void pageView() {
        QFETCH(int, code);
        QFETCH(QString, picture);
        QFETCH(QString, checked);
        const auto view = viewFor(static_cast<PageCode>(code));
        // A failed QVERIFY leaves the slot, so the lines below never read an empty result.
        QVERIFY(view.has_value());
        QCOMPARE(QString::fromUtf8(view->picture), picture);
        QCOMPARE(QString::fromUtf8(view->checkedItem), checked);
        // The picture must also be one of kMapPictures; a name spelled alike in the view and in
        // this table but absent from that list still fails.
        QVERIFY(std::find(kMapPictures.begin(), kMapPictures.end(), view->picture) !=
                kMapPictures.end());
    }

    void pageViewOutOfRange_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("-1") << -1;
        // Valid codes run from 0 to 8, so -1 and 9 are the nearest values on either side.
        QTest::newRow("9") << 9;
        // The column holds int, hence the conversion; both 16-bit limits come back unchanged when
        // the test casts them to PageCode.
        QTest::newRow("16-bit minimum") << int(std::numeric_limits<PageCode>::min());
        QTest::newRow("16-bit maximum") << int(std::numeric_limits<PageCode>::max());
    }
    void pageViewOutOfRange() {
        QFETCH(int, code);
        QVERIFY(!viewFor(static_cast<PageCode>(code)).has_value());
    }

    void gotoPagesInMenuOrder_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("introduction keeps the caption Map") << 0 << "mnuIntro" << 0 << "Map";
        QTest::newRow("chapter 1") << 1 << "mnuChap1" << 1 << "Forest Frontier";
        QTest::newRow("chapter 2") << 2 << "mnuChap2" << 2 << "The Cave";
        QTest::newRow("chapter 3") << 3 << "mnuChap3" << 3 << "Forever Plain";
        // From here on, place and code part: the boss at index 4 has code 6, and chapter 4 at
        // index 5 has code 4. An index must not be used as a page code.
        QTest::newRow("boss stands fifth with code 6")
            << 4 << "mnuChap3Boss" << 6 << "Chapter 3 Boss";
        QTest::newRow("chapter 4") << 5 << "mnuChap4" << 4 << "Into Kethmoor";
        QTest::newRow("chapter 5 caption differs from its menu")
            << 6 << "mnuChap5" << 5 << "Return to Plain";
        QTest::newRow("final chapter") << 7 << "mnuFinChap" << 7 << "Morvax's Ambition";
    }
    void gotoPagesInMenuOrder() {
        QFETCH(int, index);
        QFETCH(QString, item);
        QFETCH(int, code);
        QFETCH(QString, caption);
        const PageRow &r = kGotoPages[std::size_t(index)];
        QCOMPARE(QString::fromUtf8(r.item), item);
        QCOMPARE(int(r.code), code);
        QCOMPARE(QString::fromUtf8(r.frameCaption), caption);
        // Each row's page checks its own item.
        QCOMPARE(QString::fromUtf8(viewFor(r.code)->checkedItem), item);
    }

    // Each page's text keeps the facts the fixture lists for it, and no other
    // page's.
    void textFacts_data() {
        QTest::addColumn<int>("index");
        // Rows carry only an index into the fixture, and take the page's name so that a failure
        // shows which page it was.
        for (int n = 0; n < facts::pages().size(); ++n)
            QTest::newRow(qPrintable(facts::pages()[n].name)) << n;
    }
    void textFacts() {
        QFETCH(int, index);
        const facts::Page &page = facts::pages()[index];
        const QString text = textOf(page.item);
        // An empty problem means that the text keeps its own page's facts. The list comparison
        // further down adds that it matches no other page.
        const QString problem = facts::problem(page, text);
        QVERIFY2(problem.isEmpty(), qPrintable(page.item + ": " + problem));
        QCOMPARE(facts::pagesMatching(text), QStringList{page.name});
    }

    // Takes the text before the first CRLF as the header, and turns GAME2 or GAME3 back into GAME.
    // What remains must equal the first header letter for letter.
    void magicHeadersDifferOnlyInTheList() {
        QString orin = QString::fromUtf8(cheat("mnuOrinMagic")->text).split("\r\n").first();
        QString dask = QString::fromUtf8(cheat("mnuDaskmag")->text).split("\r\n").first();
        QString wistella = QString::fromUtf8(cheat("mnuWistellaMagic")->text).split("\r\n").first();
        // The spaces around the word limit the replacement to the whole word. replace() changes
        // the string itself, which is why these copies are not const.
        QCOMPARE(dask.replace(" GAME2 ", " GAME "), orin);
        QCOMPARE(wistella.replace(" GAME3 ", " GAME "), orin);
    }

    void cheatRowsInMenuOrder() {
        const QStringList items{"mnuLevel",         "mnuOrinMagic", "mnuDaskmag",
                                "mnuWistellaMagic", "mnuMoola",     "mnuMovies"};
        // In step with the items above: only mnuOrinMagic and mnuDaskmag do not show the cheat
        // page, while mnuWistellaMagic does, though it is a magic list too.
        const QList<bool> showsCheatPage{true, false, false, true, true, true};
        QStringList got;
        QList<bool> shows;
        for (const CheatRow &r : cheatPages()) {
            got << QString::fromUtf8(r.item);
            shows << r.showsCheatPage;
            QCOMPARE(r.disablesItself, r.item == "mnuMovies");
        }
        // Whole lists are compared, so a missing, extra or moved row fails as well as a renamed
        // one.
        QCOMPARE(got, items);
        QCOMPARE(shows, showsCheatPage);
    }

    // The gate: warned before the answer, asked once per run.
    void warningGate_data() {
        QTest::addColumn<bool>("firstAnswer");
        QTest::newRow("first answer Yes") << true;
        QTest::newRow("first answer No") << false;
    }
    void warningGate() {
        QFETCH(bool, firstAnswer);
        // One flag goes through all the calls, as it would during a run of the program; the gate
        // sets it and later calls depend on it.
        bool warned = false;
        int asked = 0;
        bool warnedWhileAsking = false;
        const auto ask = [&] {
            ++asked;
            // Notes the flag at the moment of asking, which shows that the gate sets it before it
            // calls ask and not after the answer.
            warnedWhileAsking = warned;
            return firstAnswer;
        };
        QCOMPARE(passCheatGate(warned, ask), firstAnswer);
        QVERIFY(warned);
        QVERIFY(warnedWhileAsking);
        // Later calls pass without asking, even after a first No: that answer stops only the one
        // call. Asking again would return No here and fail the loop.
        for (int i = 0; i < 3; ++i)
            QVERIFY(passCheatGate(warned, ask));
        QCOMPARE(asked, 1);
        QVERIFY(warned);
    }
};

// A core application is enough, since the tables and the gate need no widgets.
QTEST_GUILESS_MAIN(TestGuide)
#include "tst_guide.moc"
