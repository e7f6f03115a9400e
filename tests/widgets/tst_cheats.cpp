/*
 * Drives the main window through its cheat items and compares what it shows: page code, caption,
 * text, pictures, menu marks and whether the movies item is enabled. One table of cheats feeds
 * most of the tests as data rows, and a snapshot of the window taken before and after a step tells
 * whether anything moved. Each row gets a fresh window, which matters because the warning is asked
 * once per window and the disabled movies item stays disabled. Until the last test the fixture
 * answers the question, going ahead unless told otherwise; that test puts the window's real
 * message box back and answers it by key.
 */
#include "window_fixture.h"

#include <optional>

#include <QMessageBox>
#include <QPushButton>

// The Cheats menu: the one-time warning and the six cheat pages.
class TestCheats : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // One row of expectations. showsCheatPage is false where the cheat replaces caption and text
    // but leaves the chapter's page code and picture in place.
    struct Cheat {
        const char *item;
        const char *textContains;
        bool showsCheatPage;
    };
    static QList<Cheat> cheats() {
        return {
            {"mnuLevel", "''1->GAME(9)''", true},
            {"mnuOrinMagic", "1->GAME(17)", false},
            {"mnuDaskmag", "1->GAME2(17)", false},
            {"mnuWistellaMagic", "1->GAME3(17)", true},
            {"mnuMoola", "''999999->GAME4(5)''", true},
            {"mnuMovies", "Are you kiddin?! I'm not going to tell ya!", true},
        };
    }
    // Rows carry an index into cheats(), so a new entry there is picked up by each test that uses
    // these rows; the item name labels the row in the output.
    void rowsOfCheats() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cheats().size(); ++i)
            QTest::newRow(cheats()[i].item) << i;
    }

    // What a user could see change, plus the page code. The defaulted comparison covers every
    // field, so a field added here is checked by all the snapshot tests at once.
    struct Snapshot {
        int page;
        QString caption, text;
        QStringList pictures, checked;
        bool moviesEnabled;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const {
        return {f->window()->curPage(), f->caption(),      f->text(),
                f->visiblePictures(),   f->checkedItems(), f->item("mnuMovies")->isEnabled()};
    }

private slots:
    void initTestCase() { WindowFixture::prepareApplication(); }
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void eachCheatPage_data() { rowsOfCheats(); }
    void eachCheatPage() {
        QFETCH(int, index);
        // Copied, since cheats() returns a temporary list that is gone after this statement.
        const Cheat c = cheats()[index];
        f->item("mnuChap2")->trigger();
        f->item(c.item)->trigger();
        QCOMPARE(f->timesAsked(), 1);
        QVERIFY(f->window()->cheatWarned());
        QVERIFY2(f->text().contains(c.textContains), qPrintable(f->text()));
        QCOMPARE(f->caption(), QString("Map"));
        // Holds for the magic pages too: the page code stays 2, yet Chapter 2 loses its mark.
        QCOMPARE(f->checkedItems(), QStringList{});
        if (c.showsCheatPage) {
            QCOMPARE(int(f->window()->curPage()), 8);
            QCOMPARE(f->visiblePictures(), QStringList{"PicBlank"});
        } else {
            // The magic pages of Orin and Dask leave the chapter's map and code alone.
            QCOMPARE(int(f->window()->curPage()), 2);
            QCOMPARE(f->visiblePictures(), QStringList{"PicChap2"});
        }
        QCOMPARE(f->item("mnuMovies")->isEnabled(), QString(c.item) != "mnuMovies");
    }

    void firstAnswerNoChangesNothingButTheFlag_data() { rowsOfCheats(); }
    void firstAnswerNoChangesNothingButTheFlag() {
        QFETCH(int, index);
        f->item("mnuChap5")->trigger();
        const Snapshot before = snapshot();
        f->answerCheats(false);
        f->item(cheats()[index].item)->trigger();
        QCOMPARE(f->timesAsked(), 1);
        QVERIFY(f->window()->cheatWarned());
        // The warned flag is left out of the snapshot, as it is the one thing a No does change.
        QVERIFY(snapshot() == before);
        // The next click on any cheat goes straight to its page.
        f->item("mnuLevel")->trigger();
        QCOMPARE(f->timesAsked(), 1);
        QVERIFY(f->text().contains("1->GAME(9)"));
    }

    void noSecondWarningInARun() {
        for (const Cheat &c : cheats())
            f->item(c.item)->trigger();
        // In this second round the movies item is already disabled, so its trigger does nothing;
        // the other five run again without a question.
        for (const Cheat &c : cheats())
            f->item(c.item)->trigger();
        QCOMPARE(f->timesAsked(), 1);
    }

    void moviesAnsweredNoStaysEnabledThenDisablesItself() {
        f->answerCheats(false);
        f->item("mnuMovies")->trigger();
        QVERIFY(f->item("mnuMovies")->isEnabled());
        QVERIFY(!f->text().contains("kiddin"));
        f->item("mnuMovies")->trigger();
        QCOMPARE(f->text(), QString("Are you kiddin?! I'm not going to tell ya!"));
        QVERIFY(!f->item("mnuMovies")->isEnabled());
        f->item("mnuChap1")->trigger();
        QVERIFY(!f->item("mnuMovies")->isEnabled()); // for the rest of the run
    }

    void sameCheatTwiceShowsTheSamePage_data() { rowsOfCheats(); }
    void sameCheatTwiceShowsTheSamePage() {
        QFETCH(int, index);
        f->item("mnuChap3")->trigger();
        f->item(cheats()[index].item)->trigger();
        const Snapshot once = snapshot();
        // For the movies row this trigger is ignored, because the first one disabled the item.
        f->item(cheats()[index].item)->trigger();
        QVERIFY(snapshot() == once);
    }

    void aGotoItemRestoresItsWholePage_data() { rowsOfCheats(); }
    void aGotoItemRestoresItsWholePage() {
        QFETCH(int, index);
        f->item("mnuChap3Boss")->trigger();
        const Snapshot boss = snapshot();
        f->item(cheats()[index].item)->trigger();
        // After a magic page the page code is still the boss chapter's, so choosing that chapter
        // again must bring back caption, text and mark even though the code does not change.
        f->item("mnuChap3Boss")->trigger();
        Snapshot again = snapshot();
        again.moviesEnabled = boss.moviesEnabled; // the movies item stays disabled
        QVERIFY(again == boss);
    }

    void popupShowsNoMarkAfterACheat() {
        f->item("mnuMoola")->trigger();
        // A placeholder that only the inspector clears: if it never runs, the comparison below
        // fails instead of passing on an empty list.
        QStringList checkedInPopup{"unseen"};
        f->inspectPopup = [&](QMenu *popup) {
            checkedInPopup.clear();
            for (QAction *a : popup->actions())
                if (a->isChecked())
                    checkedInPopup << a->objectName();
        };
        QVERIFY(f->click(f->control("lbltxt"), {20, 20}, Qt::RightButton));
        QCOMPARE(checkedInPopup, QStringList{});
    }

    void everyCheatTextFits_data() { rowsOfCheats(); }
    void everyCheatTextFits() {
        QFETCH(int, index);
        f->item(cheats()[index].item)->trigger();
        f->expectTextFits();
    }

    // The window's own box: its words, its buttons, and how it answers.
    void realWarningBox_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("goesAhead");
        QTest::newRow("Enter takes the default, Yes") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape answers No") << int(Qt::Key_Escape) << false;
        QTest::newRow("Y answers Yes") << int(Qt::Key_Y) << true;
        QTest::newRow("N answers No") << int(Qt::Key_N) << false;
    }
    void realWarningBox() {
        QFETCH(int, key);
        QFETCH(bool, goesAhead);
        f->window()->setCheatQuestion(&FrmMain::askWithWarningBox);
        // The box is read and always answered in its own loop; the checks come once
        // it has closed, since a check that failed in there would leave it open.
        struct Seen {
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QMessageBox::StandardButtons buttons;
            bool defaultIsYes = false;
            QWidget *parent = nullptr;
            bool modal = false;
        };
        // Stays empty unless the timer finds the box, which keeps "no box" apart from a box with
        // wrong contents.
        std::optional<Seen> seen;
        // Queued before the trigger below, which does not return until the box is answered; the
        // timer fires inside the box's own loop.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Any message box that is up but not the active modal window is dismissed, so the
            // trigger can return and the missing value is reported.
            if (!box) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *other = qobject_cast<QMessageBox *>(w); other && other->isVisible())
                        other->reject();
                return;
            }
            // Copied before the key is sent, since the key closes the box. The parent is kept only
            // to compare its address.
            seen = Seen{box->windowTitle(),
                        box->text(),
                        box->icon(),
                        box->standardButtons(),
                        box->defaultButton() == box->button(QMessageBox::Yes),
                        box->parentWidget(),
                        box->isModal()};
            QTest::keyClick(box, Qt::Key(key));
        });
        f->item("mnuLevel")->trigger();
        QVERIFY2(seen, "no warning box was the active modal window");
        QCOMPARE(seen->title, QString("Cheater!"));
        QCOMPARE(seen->text, QString("Are you sure you want to cheat? Fine! spoil the fun!"));
        QCOMPARE(seen->icon, QMessageBox::NoIcon);
        QCOMPARE(seen->buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(seen->defaultIsYes);
        QCOMPARE(seen->parent, f->window());
        QVERIFY(seen->modal);
        QVERIFY(f->window()->cheatWarned());
        // Either answer sets the warned flag, but only Yes reaches the page: Escape gives
        // goesAhead false, and the text must then lack "1->GAME(9)".
        QCOMPARE(f->text().contains("1->GAME(9)"), goesAhead);
    }
};

QTEST_MAIN(TestCheats)
#include "tst_cheats.moc"
