#include "window_fixture.h"

#include <QAccessible>
#include <QCursor>
#include <QMenuBar>

// What a screen reader gets from the main window: the names, texts and states
// Qt reports for it, the change events it sends, and the Goto menu reached by
// keyboard.
class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    static QAccessibleInterface *iface(QObject *object) {
        return QAccessible::queryAccessibleInterface(object);
    }
    // The page text as a person reads it on screen: a CR LF is one line break.
    QString shownText() const { return QString(f->text()).replace("\r\n", "\n"); }

    // What the screen reader reads of the page text and the map frame is what they show.
    void expectReaderSeesThePage() {
        QAccessibleInterface *text = iface(f->control("lbltxt"));
        QCOMPARE(text->role(), QAccessible::StaticText);
        QCOMPARE(text->text(QAccessible::Name), shownText());
        QAccessibleTextInterface *reading = text->textInterface();
        QVERIFY(reading);
        QCOMPARE(reading->text(0, reading->characterCount()), shownText());
        QCOMPARE(text->text(QAccessible::Description),
                 QString("A Discription of a currently selected map or and other..."));

        QAccessibleInterface *frame = iface(f->control("Framemap"));
        QCOMPARE(frame->role(), QAccessible::Grouping);
        QCOMPARE(frame->text(QAccessible::Name), f->caption());

        // The one picture on show is named; the hidden ones are not showing.
        const QStringList shown = f->visiblePictures();
        QCOMPARE(shown.size(), 1);
        for (const char *name : WindowFixture::pictures) {
            QAccessibleInterface *picture = iface(f->control(name));
            QCOMPARE(picture->role(), QAccessible::Graphic);
            QCOMPARE(picture->state().invisible, !shown.contains(name));
        }
        QVERIFY(!iface(f->control(shown.first().toLatin1()))->text(QAccessible::Name).isEmpty());
    }

    // Runs open() and, once the Goto popup it opens is up, inside() with it.
    // Returns whether a popup opened at all.
    bool withPopup(const std::function<void()> &open, const std::function<void(QMenu *)> &inside) {
        bool opened = false;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, [&] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                watcher.stop();
                opened = true;
                inside(popup);
                if (popup->isVisible())
                    popup->close();
            }
        });
        watcher.start();
        open();
        QCoreApplication::processEvents();
        watcher.stop();
        return opened;
    }

    // A key through the window system. On a Menu key press the X11 platform also
    // asks the window for a keyboard context menu; the offscreen one leaves that out.
    static void pressKey(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window, key, modifiers);
        if (key == Qt::Key_Menu) {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {}, modifiers);
            QCoreApplication::sendEvent(window, &request);
        }
    }
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        pressKey(f->window()->windowHandle(), key, modifiers);
    }

private slots:
    void initTestCase() { WindowFixture::prepareApplication(); }
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void atStart() { expectReaderSeesThePage(); }

    // Every page, chosen from a page that differs from it in caption and text.
    void eachPage_data() {
        QTest::addColumn<QString>("item");
        for (const char *item : {"mnuIntro", "mnuChap1", "mnuChap2", "mnuChap3", "mnuChap3Boss",
                                 "mnuChap4", "mnuChap5", "mnuFinChap", "mnuLevel", "mnuOrinMagic",
                                 "mnuDaskmag", "mnuWistellaMagic", "mnuMoola", "mnuMovies"})
            QTest::newRow(item) << item;
    }
    void eachPage() {
        QFETCH(QString, item);
        f->item(item == "mnuChap2" ? "mnuChap4" : "mnuChap2")->trigger();
        f->item(item.toLatin1())->trigger();
        expectReaderSeesThePage();
        QVERIFY(!shownText().contains('\r'));
    }

    // The menu items keep their captions, access keys, shortcut and states.
    void menuItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        QTest::newRow("exit") << "mnuExit"
                              << "Exit"
                              << "Ctrl+Q";
        QTest::newRow("introduction") << "mnuIntro"
                                      << "Introduction"
                                      << "Alt+I";
        QTest::newRow("boss") << "mnuChap3Boss"
                              << "Chapter 3 Boss"
                              << "Alt+B";
        QTest::newRow("final chapter") << "mnuFinChap"
                                       << "Final Chapter: Morvax's Ambition"
                                       << "Alt+F";
        QTest::newRow("movies") << "mnuMovies"
                                << "Unlock movies"
                                << "Alt+n"; // as the caption has it
    }
    void menuItems() {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(QString, keys);
        QAction *action = f->item(item.toLatin1());
        QAccessibleInterface *menu = iface(action->associatedObjects().constFirst());
        QAccessibleInterface *entry = nullptr;
        for (int i = 0; i < menu->childCount(); ++i)
            if (menu->child(i)->object() == action)
                entry = menu->child(i);
        QVERIFY(entry);
        QCOMPARE(entry->role(), QAccessible::MenuItem);
        QCOMPARE(entry->text(QAccessible::Name), name);
        QCOMPARE(entry->text(QAccessible::Accelerator), keys);
        QCOMPARE(entry->state().checked, action->isChecked());
        QVERIFY(!entry->state().disabled);
        // A page changes the marks; the movies page disables its own item.
        f->item("mnuChap3Boss")->trigger();
        f->item("mnuMovies")->trigger();
        QCOMPARE(entry->state().checked, false);
        QCOMPARE(entry->state().disabled, item == "mnuMovies");
        f->item("mnuChap3Boss")->trigger();
        QCOMPARE(entry->state().checked, item == "mnuChap3Boss");
    }

    // The Menu key and Shift+F10 open the Goto menu at the page text, wherever the
    // pointer is, with its first item ready: Escape closes it, Enter chooses.
    void keyboardOpensTheGotoMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void keyboardOpensTheGotoMenu() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        FrmMain *w = f->window();
        const auto open = [&] {
            // The main window is active again once a popup has closed, as under X11.
            w->activateWindow();
            QTRY_COMPARE(QGuiApplication::focusWindow(), w->windowHandle());
            pressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        f->item("mnuChap2")->trigger();
        QCursor::setPos(w->mapToGlobal(QPoint(w->width() - 5, w->height() - 5)));
        const QPoint corner = f->control("lbltxt")->mapToGlobal(QPoint(0, 0));

        QMenu *seen = nullptr;
        QVERIFY(withPopup(open, [&](QMenu *popup) {
            seen = popup;
            QCOMPARE(popup->pos(), corner);
            QCOMPARE(popup->activeAction(), f->item("mnuIntro"));
            QTest::keyClick(popup, Qt::Key_Escape);
            QVERIFY(!popup->isVisible());
        }));
        QCOMPARE(seen, w->findChild<QMenu *>("mnuGoto"));
        QCOMPARE(f->caption(), QString("The Cave")); // Escape chose nothing

        QVERIFY(withPopup(open, [&](QMenu *popup) { QTest::keyClick(popup, Qt::Key_Return); }));
        QCOMPARE(f->checkedItems(), QStringList{"mnuIntro"});
        QVERIFY(withPopup(open, [&](QMenu *popup) {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }));
        QCOMPARE(f->checkedItems(), QStringList{"mnuChap2"});
        QCOMPARE(f->caption(), QString("The Cave"));

        // The mouse rule is as it was: at the pointer, with nothing highlighted.
        const QPoint at(40, 60);
        QCursor::setPos(f->control("lbltxt")->mapToGlobal(at));
        f->inspectPopup = [&](QMenu *popup) {
            QCOMPARE(popup->pos(), QCursor::pos());
            QCOMPARE(popup->activeAction(), nullptr);
        };
        QVERIFY(f->click(f->control("lbltxt"), at, Qt::RightButton));
        QVERIFY(!f->click(f->control("PicShop"), {5, 4}, Qt::RightButton));
    }

    // No second menu over an open one, and nothing takes the keyboard focus.
    // Kept last: should a second menu open over the first, every loop is ended.
    void keyboardWhileAMenuIsOpen() {
        FrmMain *w = f->window();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        int shown = 0;
        connect(w->findChild<QMenu *>("mnuGoto"), &QMenu::aboutToShow, [&] { ++shown; });
        // Presses both keys once in the open popup, then closes it.
        bool pressed = false;
        QTimer keys;
        keys.setInterval(0);
        connect(&keys, &QTimer::timeout, [&] {
            QWidget *popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            if (!pressed) {
                pressed = true;
                pressKey(popup->windowHandle(), Qt::Key_Menu);
                pressKey(popup->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
                return;
            }
            popup->close();
        });
        // A menu opened inside the first one runs a loop of its own, nested in the
        // first one's: no close reaches the outer one, so end them all.
        QTimer nested;
        nested.setInterval(0);
        connect(&nested, &QTimer::timeout, [&] {
            if (shown > 1)
                QCoreApplication::exit(1);
        });
        keys.start();
        nested.start();
        pressKey(Qt::Key_Menu);
        QCoreApplication::processEvents();
        keys.stop();
        nested.stop();
        QVERIFY(pressed);
        QCOMPARE(shown, 1);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        for (int i = 0; i < 3; ++i)
            pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
