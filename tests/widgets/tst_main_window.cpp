#include "window_fixture.h"

#include "app/main_window.h"

#include <QAccessible>
#include <QFontInfo>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>

// The main window as it loads: its controls, its menus, the right-button rule
// and the ways to leave it.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

private slots:
    // Qt Test calls this once, before the first init(), so what is set here stays in force for the
    // windows created later.
    void initTestCase() {
        WindowFixture::prepareApplication();
        // The program's own: closing its last window does not end it by itself.
        app::setQuitSetting();
    }
    // Runs before each row of a data-driven test too, not just once per function. A row that shows
    // another page or closes the window therefore leaves nothing behind for the next one, since
    // cleanup() destroys the fixture.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void windowFrame() {
        FrmMain *w = f->window();
        QCOMPARE(w->windowTitle(), QString("Quorvane Strategy Guide"));
        QCOMPARE(w->centralWidget()->size(), QSize(402, 285));
        // QRect::bottom() is the last row inside the rectangle, top + height - 1. The 1 added here
        // gives the first row below the menu bar, so the client area touches the bar with neither
        // gap nor overlap.
        QCOMPARE(w->centralWidget()->y(), w->menuBar()->geometry().bottom() + 1);
        // Equal minimum and maximum sizes keep the user from resizing the window, which the pixel
        // geometry in controls_data() relies on.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!w->menuBar()->isNativeMenuBar());
        QVERIFY(!w->windowIcon().isNull());
        // The window must carry an icon that differs from the application-wide one. The two are
        // compared as 32-pixel images because separately built QIcon objects can hold the same
        // artwork.
        QVERIFY(QApplication::windowIcon().pixmap(32).toImage() !=
                w->windowIcon().pixmap(32).toImage());
    }

    // Every control where the layout puts it, in pixels from its container.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("visible");
        // The frames sit side by side in a client area 402 pixels wide. The map frame ends at 8 +
        // 129 = 137 and the text frame starts at 144, which leaves a strip of 7 pixels between
        // them.
        QTest::newRow("map frame") << "Framemap"
                                   << "client" << QRect(8, 0, 129, 153) << "" << true;
        QTest::newRow("legend frame") << "Frame1"
                                      << "client" << QRect(8, 160, 129, 113) << "" << true;
        QTest::newRow("text frame") << "FrameDis"
                                    << "client" << QRect(144, 0, 249, 273) << "" << true;
        // The text leaves a margin of 16 pixels on both sides of its frame: 16 + 217 + 16 = 249.
        // rightButtonRule_data() aims at that margin with x = 5, so moving the label means
        // checking that point again.
        QTest::newRow("page text")
            << "lbltxt"
            << "FrameDis" << QRect(16, 16, 217, 249)
            << "A Discription of a currently selected map or and other..." << true;
        QTest::newRow("blank map")
            << "PicBlank"
            << "Framemap" << QRect(8, 16, 113, 128) << "It's a Map idiot!" << true;
        // These six lie on the same rectangle as PicBlank and start hidden. Pages swap maps by
        // visibility, not by position, so two visible at once would cover each other.
        for (const char *map :
             {"PicBoss1", "PicChap1", "PicChap2", "PicChap3", "PicChap4", "PicChap5"})
            QTest::newRow(map) << map << "Framemap" << QRect(8, 16, 113, 128) << "" << false;
        QTest::newRow("shop marker")
            << "PicShop"
            << "Frame1" << QRect(8, 16, 11, 9) << "This represents Shops" << true;
        QTest::newRow("treasure marker")
            << "PicTresure"
            << "Frame1" << QRect(8, 40, 11, 9) << "This represents Treasures" << true;
        QTest::newRow("entrance marker")
            << "PicEnterance"
            << "Frame1" << QRect(8, 64, 11, 9)
            << "This represents the starting point in the chapter" << true;
        QTest::newRow("exit marker") << "PicExit"
                                     << "Frame1" << QRect(8, 88, 11, 9)
                                     << "This represents the Exit of that chapter" << true;
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, geometry);
        QFETCH(QString, tooltip);
        QFETCH(bool, visible);
        // The table keeps names as QString, while the fixture's lookup is given Latin-1 bytes. The
        // null check comes next because the lines after it dereference the pointer.
        QWidget *c = f->control(name.toLatin1());
        QVERIFY(c);
        QCOMPARE(c->parentWidget()->objectName(), container);
        QCOMPARE(c->geometry(), geometry);
        QCOMPARE(c->toolTip(), tooltip);
        // The tooltip text doubles as the accessible description, so a changed tooltip has to be
        // changed in both places.
        QCOMPARE(c->accessibleDescription(), tooltip);
        QVERIFY(!QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).isEmpty());
        // isHidden() reports whether the widget itself was hidden, whatever the state of its
        // parents. isVisible() would also depend on the window being on screen.
        QCOMPARE(!c->isHidden(), visible);
        QVERIFY(c->isEnabled());
        QCOMPARE(c->focusPolicy(), Qt::NoFocus);
        // lbltxt is a QLabel as well but shows text, so the name prefix keeps it out of the
        // picture checks. The frames already drop out at the cast.
        if (auto *picture = qobject_cast<QLabel *>(c); picture && name.startsWith("Pic")) {
            // The artwork fills its control at natural size.
            QCOMPARE(picture->pixmap().size(), geometry.size());
            QVERIFY(!picture->hasScaledContents());
            QCOMPARE(picture->frameShape(), QFrame::NoFrame);
        }
    }

    void framesCarryTheirCaptions() {
        QCOMPARE(f->caption(), QString("Map"));
        QCOMPARE(f->window()->findChild<QGroupBox *>("Frame1")->title(), QString("Legend"));
        QCOMPARE(f->window()->findChild<QGroupBox *>("FrameDis")->title(), QString("Discription"));
    }

    // The legend labels size themselves to their caption, one line high.
    void legendLabels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("top");
        // The tops 16, 40, 64 and 88 are those of the markers in controls_data(), so each caption
        // starts level with its marker. The rows lie 24 pixels apart.
        QTest::newRow("shops") << "Label1"
                               << "Shops" << 16;
        QTest::newRow("treasure") << "Label2"
                                  << "Treasure" << 40;
        QTest::newRow("entrance, spelled as the game does") << "Label3"
                                                            << "Enterance" << 64;
        QTest::newRow("exit") << "Label4"
                              << "Exit" << 88;
    }
    void legendLabels() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, top);
        QLabel *l = f->label(name.toLatin1());
        QCOMPARE(l->text(), caption);
        QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), caption);
        QCOMPARE(l->pos(), QPoint(32, top));
        // Being exactly as large as its size hint shows that the label was sized from its caption.
        // The fixed height of 13 on the next line holds only with the font that
        // interfaceFontResolved() checks.
        QCOMPARE(l->size(), l->sizeHint());
        QCOMPARE(l->height(), 13);
        QVERIFY(!l->autoFillBackground());
        QVERIFY(!l->isHidden());
    }

    // Other tests lean on these numbers: a line spacing of 13 gives the legend labels their height
    // and lets 249 / 13 = 19 whole lines fit in the page text label.
    void interfaceFontResolved() {
        // A fallback font would change every line break, so check what really resolved.
        const QFontInfo info(f->label("lbltxt")->font());
        // QFontInfo describes the font actually in use, whereas QFont would just repeat the family
        // that was asked for, even after a fallback.
        QCOMPARE(info.family(), QString("DejaVu Sans"));
        QCOMPARE(info.pixelSize(), 11);
        QCOMPARE(QFontMetrics(f->label("lbltxt")->font()).lineSpacing(), 13);
        // Qt sets WA_SetFont on a widget that was given a font of its own. Finding it nowhere
        // means that the font is inherited, so one setting governs the whole window.
        for (QWidget *w : f->window()->findChildren<QWidget *>())
            QVERIFY2(!w->testAttribute(Qt::WA_SetFont), qPrintable(w->objectName()));
    }

    void pageTextLabel() {
        QLabel *t = f->label("lbltxt");
        QVERIFY(t->wordWrap());
        QCOMPARE(t->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(t->autoFillBackground());
        // With the default Qt::AutoText the label would guess from the content whether it is rich
        // text. Plain text shows characters such as the arrow in "999999->GAME4(5)" as they are.
        QCOMPARE(t->textFormat(), Qt::PlainText);
        QVERIFY(t->text().startsWith("Hi there, and welcome"));
        QVERIFY(t->text() != "None...");
    }

    // The page code, the visible picture and the checked menu item must agree on the introduction
    // before anything is chosen. Tests that pass an empty page name start from this state.
    void loadState() {
        QCOMPARE(int(f->window()->curPage()), 0);
        QVERIFY(!f->window()->cheatWarned());
        QCOMPARE(f->visiblePictures(), QStringList{"PicBlank"});
        QCOMPARE(f->checkedItems(), QStringList{"mnuIntro"});
    }

    // The menu tree, as a person reads it.
    void menuTree_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("file") << "mnuFile" << QStringList{"mnuExit"} << QStringList{"E&xit"};
        // A submenu appears twice under one name: as the QAction listed in its parent and as the
        // QMenu that holds its own items. mnuGoto is an item in this row and the menu in the next,
        // and mnuAllMag does the same further down. Both objects need the name.
        QTest::newRow("edit") << "mnuEdit" << QStringList{"mnuGoto"} << QStringList{"G&oto to"};
        QTest::newRow("goto") << "mnuGoto"
                              << QStringList{"mnuIntro",     "mnuChap1", "mnuChap2", "mnuChap3",
                                             "mnuChap3Boss", "mnuChap4", "mnuChap5", "mnuFinChap"}
                              << QStringList{"&Introduction",
                                             "Chapter &1: Forest Frontier",
                                             "Chapter &2: The Cave",
                                             "Chapter &3: Forever Plain",
                                             "Chapter 3 &Boss",
                                             "Chapter &4: Into Kethmoor",
                                             "Chapter &5: Return to the plain",
                                             "&Final Chapter: Morvax's Ambition"};
        QTest::newRow("cheats") << "mnuCheat"
                                << QStringList{"mnuLevel", "mnuAllMag", "mnuMoola", "mnuMovies"}
                                << QStringList{"Q&uick gain levels", "H&ave all Magics",
                                               "I&nfinite Moola", "U&nlock movies"};
        QTest::newRow("all magics")
            << "mnuAllMag" << QStringList{"mnuOrinMagic", "mnuDaskmag", "mnuWistellaMagic"}
            << QStringList{"Ori&n", "D&ask", "Wis&tella"};
    }
    void menuTree() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QFETCH(QStringList, captions);
        // The template argument picks the QMenu and not the action that shares its name.
        auto *m = f->window()->findChild<QMenu *>(menu);
        QVERIFY(m);
        QStringList names, texts;
        for (QAction *a : m->actions()) {
            QVERIFY(!a->isSeparator());
            QVERIFY(a->isEnabled());
            QVERIFY(a->isVisible());
            names << a->objectName();
            texts << a->text();
            // Each comparison states a rule in both directions: mnuExit must have a shortcut and
            // the other items must not. The next line does the same for the check mark, which only
            // mnuIntro may carry at load.
            QCOMPARE(a->shortcut().isEmpty(), a->objectName() != "mnuExit");
            QCOMPARE(a->isChecked(), a->objectName() == "mnuIntro");
        }
        QCOMPARE(names, items);
        QCOMPARE(texts, captions);
    }

    void menuBarAndShortcut() {
        QStringList top;
        for (QAction *a : f->window()->menuBar()->actions())
            top << a->text();
        QCOMPARE(top, (QStringList{"&File", "&Edit", "&Cheats"}));
        QCOMPARE(f->item("mnuExit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // NativeText is the form shown to the user. It reads "Ctrl+Q" where the platform spells
        // its modifiers out, while macOS uses symbols.
        QCOMPARE(f->item("mnuExit")->shortcut().toString(QKeySequence::NativeText),
                 QString("Ctrl+Q"));
    }

    // Access keys are unique within each menu, but for the N that Moola and movies share.
    void accessKeys() {
        // Captures the character after the ampersand, so "E&xit" gives X. Upper-casing it makes
        // keys that differ only in case count as the same key.
        const QRegularExpression key("&(.)");
        QList<QList<QAction *>> menus{f->window()->menuBar()->actions()};
        for (QMenu *m : f->window()->findChildren<QMenu *>())
            menus << m->actions();
        for (const QList<QAction *> &actions : menus) {
            QStringList keys;
            for (QAction *a : actions)
                keys << key.match(a->text()).captured(1).toUpper();
            // U comes from "Q&uick gain levels" and occurs in no other menu, so it identifies
            // Cheats. Giving another menu a U would send that menu into this branch and fail the
            // comparison.
            if (keys.contains("U")) { // the Cheats menu
                QCOMPARE(keys, (QStringList{"U", "A", "N", "N"}));
                continue;
            }
            // A set drops duplicates, so the sizes differ as soon as two items share a key. For
            // Goto the keys are I, 1, 2, 3, B, 4, 5 and F: eight in the list and eight in the set.
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        }
    }

    void sharedAccessKeyMovesTheHighlight() {
        auto *cheats = f->window()->findChild<QMenu *>("mnuCheat");
        // popup() returns at once, unlike exec(), so the test can go on to send keys to the open
        // menu.
        cheats->popup(f->window()->mapToGlobal(QPoint(100, 30)));
        QTRY_VERIFY(cheats->isVisible());
        // When several items share an access key, QMenu highlights the next match and does not
        // trigger it. The third press shows that the search wraps round, from movies back to
        // Moola, and Return then chooses the highlighted item.
        QTest::keyClick(cheats, Qt::Key_N);
        QCOMPARE(cheats->activeAction(), f->item("mnuMoola"));
        QTest::keyClick(cheats, Qt::Key_N);
        QCOMPARE(cheats->activeAction(), f->item("mnuMovies"));
        QTest::keyClick(cheats, Qt::Key_N);
        QCOMPARE(cheats->activeAction(), f->item("mnuMoola"));
        QCOMPARE(f->timesAsked(), 0); // nothing chosen yet
        QTest::keyClick(cheats, Qt::Key_Return);
        QTRY_VERIFY(!cheats->isVisible());
        QVERIFY(f->text().contains("999999->GAME4(5)"));
    }

    // A release over every surface, with every button and modifier. Only the
    // right button over the fourteen surfaces of the page opens the Goto menu.
    void rightButtonRule_data() {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("page"); // Goto item to show first, so the surface is visible
        QTest::addColumn<bool>("opens");
        struct Surface {
            const char *name;
            QPoint at;
            const char *page;
            bool opens;
        };
        // Coordinates are relative to the named surface. Where a surface has children, the point
        // is chosen to miss them: in Framemap the picture ends at 16 + 128 = 144, so y = 148 lies
        // below it. Changing the layout can put a point on a child, which the childAt() check in
        // rightButtonRule() reports.
        const Surface surfaces[] = {
            {"client", {3, 100}, "", true},   // the strip left of the frames
            {"client", {200, 280}, "", true}, // the strip below the frames
            {"Framemap", {3, 80}, "", true},  // border and margin
            {"Framemap", {60, 148}, "mnuChap3Boss", true},
            {"Frame1", {100, 34}, "", true}, // between the legend's rows
            {"lbltxt", {100, 100}, "", true},
            {"Label1", {3, 6}, "", true},
            {"Label2", {3, 6}, "", true},
            {"Label3", {3, 6}, "", true},
            {"Label4", {3, 6}, "", true},
            {"PicBlank", {56, 64}, "", true},
            {"PicChap1", {56, 64}, "mnuChap1", true},
            {"PicChap2", {56, 64}, "mnuChap2", true},
            {"PicChap3", {56, 64}, "mnuChap3", true},
            {"PicChap4", {56, 64}, "mnuChap4", true},
            {"PicChap5", {56, 64}, "mnuChap5", true},
            {"FrameDis", {5, 100}, "", false}, // its margin around the text
            {"FrameDis", {30, 3}, "", false},  // its caption
            {"PicBoss1", {56, 64}, "mnuChap3Boss", false},
            {"PicShop", {5, 4}, "", false},
            {"PicTresure", {5, 4}, "", false},
            {"PicEnterance", {5, 4}, "", false},
            {"PicExit", {5, 4}, "", false},
        };
        for (const Surface &s : surfaces) {
            // The point is part of the row name because client, Framemap and FrameDis each appear
            // twice. The first row becomes "right over client (3,100)".
            QTest::addRow("right over %s (%d,%d)", s.name, s.at.x(), s.at.y())
                << s.name << s.at << s.page << s.opens;
        }
    }
    void rightButtonRule() {
        QFETCH(QString, surface);
        QFETCH(QPoint, at);
        QFETCH(QString, page);
        QFETCH(bool, opens);
        // Most map pictures are hidden at load, so their page has to be shown before the
        // visibility check below.
        if (!page.isEmpty())
            f->item(page.toLatin1())->trigger();
        QWidget *on = f->control(surface.toLatin1());
        QVERIFY(on && on->isVisible());
        QCOMPARE(on->childAt(at), nullptr); // the point is on the surface itself
        const Qt::KeyboardModifiers modifierSets[] = {
            Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
            Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier};
        // Each row makes 25 clicks: five modifier sets, each with the right button and four
        // others. Modifiers must not change the outcome, and the other buttons must never open the
        // menu, even where the right one does.
        for (Qt::KeyboardModifiers mods : modifierSets) {
            QCOMPARE(f->click(on, at, Qt::RightButton, mods), opens);
            for (Qt::MouseButton other :
                 {Qt::LeftButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
                QVERIFY(!f->click(on, at, other, mods));
        }
        // Nothing but the popup: the page stays as it was.
        QCOMPARE(f->visiblePictures().size(), 1);
    }

    // The release counts for the surface where the button went down.
    void releaseGoesToThePressedSurface_data() {
        QTest::addColumn<QString>("pressOn");
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<QString>("releaseOn");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("opens");
        // Each row pairs a surface that opens the menu with one that does not, so the result tells
        // which end counted. Here the text opens it and the frame's margin does not, so true means
        // that the press decided.
        QTest::newRow("pressed on the text, released over the text frame")
            << "lbltxt" << QPoint(100, 100) << "FrameDis" << QPoint(5, 100) << "" << true;
        QTest::newRow("pressed on the boss, released over the map frame's margin")
            << "PicBoss1" << QPoint(56, 64) << "Framemap" << QPoint(3, 80) << "mnuChap3Boss"
            << false;
        QTest::newRow("pressed on a marker, released over its label")
            << "PicShop" << QPoint(5, 4) << "Label1" << QPoint(3, 6) << "" << false;
        QTest::newRow("pressed on a label, released over a marker")
            << "Label2" << QPoint(3, 6) << "PicTresure" << QPoint(5, 4) << "" << true;
    }
    void releaseGoesToThePressedSurface() {
        QFETCH(QString, pressOn);
        QFETCH(QPoint, pressAt);
        QFETCH(QString, releaseOn);
        QFETCH(QPoint, releaseAt);
        QFETCH(QString, page);
        QFETCH(bool, opens);
        if (!page.isEmpty())
            f->item(page.toLatin1())->trigger();
        QCOMPARE(f->pressAndRelease(f->control(pressOn.toLatin1()), pressAt,
                                    f->control(releaseOn.toLatin1()), releaseAt, Qt::RightButton),
                 opens);
    }

    void popupIsTheGotoMenu() {
        QMenu *popupSeen = nullptr;
        // The hook hands the test the popup while it is open. It captures locals by reference,
        // which is sound because the click happens inside this function and cleanup() drops the
        // fixture before the next test.
        f->inspectPopup = [&](QMenu *popup) {
            popupSeen = popup;
        };
        f->click(f->control("lbltxt"), {50, 50}, Qt::RightButton);
        // Comparing pointers requires the popup to be the menu bar's own Goto menu, not a copy
        // with equal items. Check marks and captions therefore cannot drift apart between the two.
        QCOMPARE(popupSeen, f->window()->findChild<QMenu *>("mnuGoto"));
    }

    void popupOpensAtThePointer() {
        QPoint popupAt;
        QPoint pointer;
        f->inspectPopup = [&](QMenu *popup) {
            popupAt = popup->pos();
            pointer = QCursor::pos();
        };
        // The real cursor is placed on the point that is clicked next. The hook reads the popup's
        // position and the cursor's together, so both describe the same moment.
        QCursor::setPos(f->control("lbltxt")->mapToGlobal(QPoint(40, 60)));
        f->click(f->control("lbltxt"), {40, 60}, Qt::RightButton);
        QCOMPARE(popupAt, pointer);
    }

    // Leaving: Exit, Ctrl+Q and closing the window all end the event loop, under
    // the program's own quit setting (the toolkit's would end it on the close).
    void leaving_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("File, Exit") << "menu";
        QTest::newRow("Ctrl+Q") << "ctrl+q";
        QTest::newRow("closing the window") << "close";
    }
    void leaving() {
        QFETCH(QString, how);
        FrmMain *w = f->window();
        w->activateWindow();
        // Qt delivers a shortcut such as Ctrl+Q only to the active window, so activation has to be
        // complete before the key is sent.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // A zero timer fires once the event loop runs, so the action takes place inside exec()
        // below. Quitting before the loop had started would have no effect on it.
        QTimer::singleShot(0, w, [&] {
            if (how == "menu")
                f->item("mnuExit")->trigger();
            else if (how == "ctrl+q")
                QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
            else
                w->close();
        });
        QTimer deadline; // a bound, not a wait: the loop ends long before
        deadline.setSingleShot(true);
        // If nothing ends the loop within five seconds, it exits with 99 and the comparison with 0
        // fails, where the run would otherwise hang. The timer is a local, so it cannot fire into
        // a later row.
        connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        deadline.start(5000);
        // The application's own loop, as the program runs it.
        QCOMPARE(QApplication::exec(), 0);
    }

    // At the hand-over the splash goes before the main window shows, so for a
    // moment the program has no window at all. Its quit setting keeps it
    // running through that moment, however long it lasts: here a splash that
    // counts as a window (a plain one, not of the splash type) closes, and
    // the main window shows 50 ms later. Under the toolkit's setting the loop
    // ends as the splash closes, before the main window ever shows (showing it
    // in the same step would hide that: the toolkit drops its pending quit
    // when a window shows). Only the main window's close ends it here.
    void keepsRunningWhileNoWindowShows() {
        f.reset(); // no window but the two of the hand-over
        QWidget splash;
        splash.resize(188, 237);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QPointer<FrmMain> main;
        bool shown = false;
        QTimer noWindow; // the moment with no window, not a wait for a result
        noWindow.setSingleShot(true);
        noWindow.setInterval(50);
        connect(&noWindow, &QTimer::timeout, [&] {
            main = app::buildMainWindow();
            main->show();
            shown = true;
            QTimer::singleShot(0, main, [&] { main->close(); });
        });
        QTimer::singleShot(0, &noWindow, [&] {
            splash.close();
            noWindow.start();
        });
        QTimer deadline; // a bound, not a wait
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        deadline.start(5000);
        const int status = QApplication::exec();
        QVERIFY2(shown, "the loop ended when the splash closed, before the main window showed");
        QCOMPARE(status, 0);
        delete main.data(); // it deletes itself on its close, once the loop runs again
    }
};

// Supplies main() with the application object. The class is declared in a .cpp file, so the moc
// output for its Q_OBJECT macro has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
