#include "guide/cheats.h"
#include "guide/pages.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <limits>

using namespace guide;

namespace {

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

const PageRow *row(std::string_view item) {
    for (const PageRow &r : kGotoPages)
        if (r.item == item)
            return &r;
    return nullptr;
}

const CheatRow *cheat(std::string_view item) {
    for (const CheatRow &r : cheatPages())
        if (r.item == item)
            return &r;
    return nullptr;
}

// Every fact must appear, in this order, in the text.
bool inOrder(const QString &text, const QStringList &facts, QString *missing) {
    qsizetype from = 0;
    for (const QString &fact : facts) {
        const qsizetype at = text.indexOf(fact, from, Qt::CaseInsensitive);
        if (at < 0) {
            *missing = fact;
            return false;
        }
        from = at + fact.size();
    }
    return true;
}

} // namespace

class TestGuide : public QObject {
    Q_OBJECT

private slots:
    void pageView_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("checked");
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
        QTest::newRow("cheat page: blank map, nothing checked") << 8 << "PicBlank"
                                                                << "";
    }
    void pageView() {
        QFETCH(int, code);
        QFETCH(QString, picture);
        QFETCH(QString, checked);
        const auto view = viewFor(static_cast<PageCode>(code));
        QVERIFY(view.has_value());
        QCOMPARE(qs(view->picture), picture);
        QCOMPARE(qs(view->checkedItem), checked);
        QVERIFY(std::find(kMapPictures.begin(), kMapPictures.end(), view->picture) !=
                kMapPictures.end());
    }

    void pageViewOutOfRange_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("-1") << -1;
        QTest::newRow("9") << 9;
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
        QCOMPARE(qs(r.item), item);
        QCOMPARE(int(r.code), code);
        QCOMPARE(qs(r.frameCaption), caption);
        // Each row's page checks its own item.
        QCOMPARE(qs(viewFor(r.code)->checkedItem), item);
    }

    void chapterFourTextIsExact() {
        QCOMPARE(qs(row("mnuChap4")->text),
                 QString("You've made it to Kethmoor. Here, you won't find anything so just "
                         "finish it as soon as possible."));
    }

    // The points each text must make, in order, and its designed length.
    void textFacts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<int>("designedLength");
        QTest::newRow("introduction") << qs(row("mnuIntro")->text)
                                      << QStringList{"welcome",
                                                     "my electronic strategy guide",
                                                     "Quorvane",
                                                     "I made the game",
                                                     "hard time",
                                                     "stink",
                                                     "browse around",
                                                     "advantage",
                                                     "dramatically reduce the fun",
                                                     "..."}
                                      << 315;
        QTest::newRow("chapter 1")
            << qs(row("mnuChap1")->text)
            << QStringList{"only chapter", "shop",           "stock up",  "chapter 3",
                           "full version", "back and forth", "chapter 1", "chapter 2"}
            << 190;
        QTest::newRow("chapter 2") << qs(row("mnuChap2")->text)
                                   << QStringList{"level 3 or higher",
                                                  "cave",
                                                  "treasures",
                                                  "items",
                                                  "money",
                                                  "collect",
                                                  "Before you leave the cave",
                                                  "back a chapter",
                                                  "at least one magic spell"}
                                   << 285;
        QTest::newRow("chapter 3")
            << qs(row("mnuChap3")->text)
            << QStringList{"new member",        "Wistella",  "joined",    "heal",
                           "useful in battles", "chapter 3", "level 12!!"}
            << 190;
        QTest::newRow("boss") << qs(row("mnuChap3Boss")->text)
                              << QStringList{"Wh-wh-",
                                             "first battle",
                                             "boss",
                                             "pure strength",
                                             "Regular attacks",
                                             "slight resistance against physical attacks",
                                             "magic",
                                             "level 12 or lower",
                                             "not impossible",
                                             "level 18 or higher",
                                             "2 magic spells"}
                              << 405;
        QTest::newRow("chapter 5") << qs(row("mnuChap5")->text)
                                   << QStringList{"Run, Orin",
                                                  "running effect",
                                                  "awesome?",
                                                  "returned to the plain",
                                                  "nothing",
                                                  "different except the enemies",
                                                  "level 25 or higher",
                                                  "all the magic spells"}
                                   << 200;
        QTest::newRow("final chapter") << qs(row("mnuFinChap")->text)
                                       << QStringList{"Wooooo",
                                                      "last chapter",
                                                      "Morvax",
                                                      "evil sorcerer",
                                                      "careful",
                                                      "ancient book",
                                                      "most powerful magic",
                                                      "\r\n",
                                                      "resistant to almost "
                                                      "everything",
                                                      "kill him",
                                                      "survive",
                                                      "\r\n",
                                                      "pisses Orin off",
                                                      "really awesome",
                                                      "(",
                                                      "some other series?)",
                                                      "mystic knight",
                                                      "practically invincible",
                                                      "flick away",
                                                      "strongest magic",
                                                      "little finger",
                                                      "Enjoy tormenting Morvax",
                                                      "new-found power"}
                                       << 620;
        QTest::newRow("levels cheat") << qs(cheat("mnuLevel")->text)
                                      << QStringList{"before you enter a battle",
                                                     "''Press Enter...''",
                                                     "''2nd''",
                                                     "''STAT''",
                                                     "GAME",
                                                     "''1->GAME(9)''",
                                                     "-> sign",
                                                     "next to the key 1",
                                                     "GAME2",
                                                     "GAME3",
                                                     "chapter 3",
                                                     "NEVER",
                                                     "GAME4!!!"}
                                      << 320;
        QTest::newRow("money cheat") << qs(cheat("mnuMoola")->text)
                                     << QStringList{"before you enter a battle",
                                                    "''Press Enter...''",
                                                    "''2nd''",
                                                    "''STAT''",
                                                    "GAME4",
                                                    "''999999->GAME4(5)''",
                                                    "-> sign",
                                                    "next to the key 1"}
                                     << 240;
    }
    void textFacts() {
        QFETCH(QString, text);
        QFETCH(QStringList, facts);
        QFETCH(int, designedLength);
        QString missing;
        QVERIFY2(inOrder(text, facts, &missing), qPrintable("missing or out of order: " + missing));
        // About the designed length, so that the page fits its label.
        QVERIFY2(std::abs(text.size() - designedLength) <= designedLength * 15 / 100,
                 qPrintable(QString("length %1 against %2").arg(text.size()).arg(designedLength)));
        QVERIFY2(!text.contains('"'), "quotes are two apostrophes, never a double quote");
        QVERIFY2(!text.contains(QChar(0x2192)), "the sign is ASCII ->");
        QVERIFY(!text.endsWith("\r\n"));
        QVERIFY(!text.startsWith("\r\n"));
    }

    void onlyTheFinalChapterHasLineBreaks() {
        for (const PageRow &r : kGotoPages) {
            const QString text = qs(r.text);
            const int breaks = int(text.count("\r\n"));
            QCOMPARE(breaks, r.item == "mnuFinChap" ? 2 : 0);
            QCOMPARE(int(text.count('\n')), breaks); // no bare LF
            QCOMPARE(int(text.count('\r')), breaks); // no bare CR
        }
    }

    void moviesTextIsExact() {
        QCOMPARE(qs(cheat("mnuMovies")->text),
                 QString("Are you kiddin?! I'm not going to tell ya!"));
    }

    void magicPages_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("list");
        QTest::newRow("Orin edits GAME") << "mnuOrinMagic"
                                         << "GAME";
        QTest::newRow("Dask edits GAME2") << "mnuDaskmag"
                                          << "GAME2";
        QTest::newRow("Wistella edits GAME3") << "mnuWistellaMagic"
                                              << "GAME3";
    }
    void magicPages() {
        QFETCH(QString, item);
        QFETCH(QString, list);
        const QString text = qs(cheat(item.toStdString())->text);
        const QStringList lines = text.split("\r\n");
        QCOMPARE(lines.size(), 10);
        const QStringList expected{"1->" + list + "(17)",  "1->" + list + "(19)",
                                   "1->" + list + "(21)",  "1->" + list + "(23)",
                                   "10->" + list + "(18)", "20->" + list + "(20)",
                                   "30->" + list + "(22)", "40->" + list + "(24)"};
        QCOMPARE(lines.mid(1, 8), expected);
        QCOMPARE(lines.last(), QString("Notice that the ''->'' sign is found near the key 1."));
        const QString header = lines.first();
        QVERIFY(header.endsWith(':'));
        QString missing;
        QVERIFY2(inOrder(header,
                         {"''Press Enter...''", "''2nd''", "''STAT''", "List manager",
                          "toggle down", " " + list + " ", "enter", "modify"},
                         &missing),
                 qPrintable(missing));
        for (const QString &line : lines)
            QVERIFY(!line.isEmpty());
        QVERIFY(!text.contains('"'));
    }

    void magicHeadersDifferOnlyInTheList() {
        QString orin = qs(cheat("mnuOrinMagic")->text).split("\r\n").first();
        QString dask = qs(cheat("mnuDaskmag")->text).split("\r\n").first();
        QString wistella = qs(cheat("mnuWistellaMagic")->text).split("\r\n").first();
        QCOMPARE(dask.replace(" GAME2 ", " GAME "), orin);
        QCOMPARE(wistella.replace(" GAME3 ", " GAME "), orin);
    }

    void cheatRowsInMenuOrder() {
        const QStringList items{"mnuLevel",         "mnuOrinMagic", "mnuDaskmag",
                                "mnuWistellaMagic", "mnuMoola",     "mnuMovies"};
        const QList<bool> showsCheatPage{true, false, false, true, true, true};
        QStringList got;
        QList<bool> shows;
        for (const CheatRow &r : cheatPages()) {
            got << qs(r.item);
            shows << r.showsCheatPage;
            QCOMPARE(r.disablesItself, r.item == "mnuMovies");
        }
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
        bool warned = false;
        int asked = 0;
        bool warnedWhileAsking = false;
        const auto ask = [&] {
            ++asked;
            warnedWhileAsking = warned;
            return firstAnswer;
        };
        QCOMPARE(passCheatGate(warned, ask), firstAnswer);
        QVERIFY(warned);
        QVERIFY(warnedWhileAsking);
        for (int i = 0; i < 3; ++i)
            QVERIFY(passCheatGate(warned, ask));
        QCOMPARE(asked, 1);
        QVERIFY(warned);
    }
};

QTEST_GUILESS_MAIN(TestGuide)
#include "tst_guide.moc"
