#include "window_fixture.h"

#include <QAccessible>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPainter>

// Calls back each time a widget is shown.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget *watched, std::function<void()> shown) : m_shown(std::move(shown)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Show)
            m_shown();
        return false;
    }

private:
    std::function<void()> m_shown;
};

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

        // The frame holds one picture for the reader, always showing, where the
        // picture on show is and named after it; the seven it stacks are not
        // among its children.
        const QStringList shown = f->visiblePictures();
        QCOMPARE(shown.size(), 1);
        QWidget *onShow = f->control(shown.first().toLatin1());
        QCOMPARE(frame->childCount(), 1);
        QAccessibleInterface *picture = frame->child(0);
        QVERIFY(picture);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QVERIFY(!picture->state().invisible);
        QCOMPARE(picture->text(QAccessible::Name),
                 WindowFixture::pictureNames.value(shown.first()));
        QCOMPARE(picture->text(QAccessible::Description), onShow->toolTip());
        QCOMPARE(picture->rect(), QRect(onShow->mapToGlobal(QPoint(0, 0)), onShow->size()));
        QCOMPARE(frame->indexOfChild(picture), 0);
        QCOMPARE(picture->parent()->object(), f->control("Framemap"));
        const QPoint inside = picture->rect().center();
        QCOMPARE(frame->childAt(inside.x(), inside.y()), picture);
    }

    // The page text's lines as a review reads them: (start, end, text) of each.
    struct ReadLine {
        int start, end;
        QString text;
    };
    static QList<ReadLine> readLines(QAccessibleTextInterface *reading) {
        QList<ReadLine> lines;
        int offset = 0;
        while (offset < reading->characterCount()) {
            ReadLine line;
            line.text =
                reading->textAtOffset(offset, QAccessible::LineBoundary, &line.start, &line.end);
            if (line.start != offset || line.end <= offset) {
                qWarning("line at %d reads as %d-%d", offset, line.start, line.end);
                return {};
            }
            lines << line;
            offset = line.end;
        }
        return lines;
    }

    // The label as a reader's lines and rectangles describe it: each line's text
    // drawn where its first character is, in the label's font and colours.
    static QImage drawnFromLines(QLabel *label, QAccessibleTextInterface *reading,
                                 const QList<ReadLine> &lines) {
        QImage drawn(label->size(), QImage::Format_RGB32);
        drawn.fill(label->palette().color(label->backgroundRole()));
        QPainter painter(&drawn);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(label->foregroundRole()));
        const qreal ascent = QFontMetricsF(label->font()).ascent();
        for (const ReadLine &line : lines) {
            const QRect first = reading->characterRect(line.start);
            const QPoint at = label->mapFromGlobal(first.topLeft());
            painter.drawText(QPointF(at.x(), at.y() + ascent), QString(line.text).remove('\n'));
        }
        return drawn;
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

    // The page text's lines, words and characters as the label shows them: its
    // own line breaks and wrapping, each character's place on the screen.
    void textGeometry_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("paragraphs"); // lines that start after a line break
        QTest::newRow("introduction") << "mnuIntro" << 1;
        QTest::newRow("chapter 2") << "mnuChap2" << 1;
        QTest::newRow("final chapter") << "mnuFinChap" << 3;
        QTest::newRow("Orin's magic page") << "mnuOrinMagic" << 10;
        QTest::newRow("movies") << "mnuMovies" << 1;
    }
    void textGeometry() {
        QFETCH(QString, item);
        QFETCH(int, paragraphs);
        f->item(item.toLatin1())->trigger();
        QLabel *label = f->label("lbltxt");
        QAccessibleTextInterface *reading = iface(label)->textInterface();
        const QString all = reading->text(0, reading->characterCount());

        const QList<ReadLine> lines = readLines(reading);
        QVERIFY(!lines.isEmpty());
        QString joined;
        int afterBreak = 1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            joined += lines[i].text;
            QCOMPARE(lines[i].text, all.mid(lines[i].start, lines[i].end - lines[i].start));
            // A line break ends its line, and only there.
            QCOMPARE(lines[i].text.count('\n'), int(lines[i].text.endsWith('\n')));
            if (i > 0 && lines[i - 1].text.endsWith('\n'))
                ++afterBreak;
            // Stepping back and forth goes line by line.
            int start = 0, end = 0;
            const QString before = reading->textBeforeOffset(
                lines[i].start + 1, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(before, i > 0 ? lines[i - 1].text : QString());
            const QString after =
                reading->textAfterOffset(lines[i].start, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(after, i + 1 < lines.size() ? lines[i + 1].text : QString());
        }
        QCOMPARE(joined, all);
        QCOMPARE(afterBreak, paragraphs);
        // As many lines as the label needs, and more than one wherever it wraps.
        const int lineHeight = QFontMetrics(label->font()).lineSpacing();
        QCOMPARE(lines.size(), label->heightForWidth(label->width()) / lineHeight);

        // Drawn from the lines and their rectangles, the text is what the label shows.
        QCOMPARE(drawnFromLines(label, reading, lines),
                 label->grab().toImage().convertToFormat(QImage::Format_RGB32));

        // Each character inside the label, one line high, on its line, found at its centre.
        const QRect area(label->mapToGlobal(QPoint(0, 0)), label->size());
        for (const ReadLine &line : lines) {
            const QRect first = reading->characterRect(line.start);
            for (int offset = line.start; offset < line.end; ++offset) {
                const QRect box = reading->characterRect(offset);
                QCOMPARE(box.top(), first.top());
                QCOMPARE(box.height(), lineHeight);
                QVERIFY2(box.left() >= area.left() &&
                             box.left() + box.width() <= area.right() + 1 &&
                             box.top() >= area.top() && box.bottom() <= area.bottom(),
                         qPrintable(QString("character %1 at %2,%3 %4 wide")
                                        .arg(offset)
                                        .arg(box.x())
                                        .arg(box.y())
                                        .arg(box.width())));
                // Only a line break, or a space hanging at the edge, has no width.
                if (all[offset] == '\n' || (all[offset] == ' ' && offset + 1 == line.end))
                    if (box.width() == 0)
                        continue;
                QVERIFY(box.width() > 0);
                QCOMPARE(reading->offsetAtPoint(box.center()), offset);
            }
        }
        QVERIFY(reading->characterRect(reading->characterCount()).isNull());
        QCOMPARE(reading->offsetAtPoint(area.bottomRight() + QPoint(5, 5)), -1);
        QCOMPARE(reading->offsetAtPoint(QPoint(area.left() + 2, area.bottom() - 1)), -1);

        // Words and characters as the text has them.
        int start = 0, end = 0;
        const QString word = reading->textAtOffset(1, QAccessible::WordBoundary, &start, &end);
        QVERIFY2(!word.isEmpty() && all.startsWith(word) && start == 0, qPrintable(word));
        QCOMPARE(reading->textAtOffset(3, QAccessible::CharBoundary, &start, &end), all.mid(3, 1));
        QCOMPARE(start, 3);
    }

    // The page object a screen reader is sent to: named by the caption,
    // described by where the page stands, its text the caption and the page's
    // lines; reported focused, though it never takes the keyboard focus, and
    // nothing of it on the screen.
    void pageReader_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("where");
        QTest::newRow("introduction") << "mnuIntro"
                                      << "Goto to, page 1 of 8";
        QTest::newRow("chapter 2") << "mnuChap2"
                                   << "Goto to, page 3 of 8";
        QTest::newRow("final chapter") << "mnuFinChap"
                                       << "Goto to, page 8 of 8";
        QTest::newRow("Orin's magic") << "mnuOrinMagic"
                                      << "Cheats, Orin";
    }
    void pageReader() {
        QFETCH(QString, item);
        QFETCH(QString, where);
        QWidget *reader = f->control("PageReader");
        QVERIFY(reader);
        QAccessibleInterface *page = iface(reader);
        const QImage before = f->window()->grab().toImage();
        f->answerCheats(true);
        f->item("mnuChap2")->trigger();
        f->item(item.toLatin1())->trigger();
        QCOMPARE(page->text(QAccessible::Name), f->caption());
        QCOMPARE(page->text(QAccessible::Description), where);
        QAccessibleTextInterface *reading = page->textInterface();
        QVERIFY(reading);
        QCOMPARE(reading->text(0, reading->characterCount()), f->caption() + "\n" + shownText());
        QCOMPARE(reading->cursorPosition(), 0);
        QVERIFY(page->state().focused);
        QVERIFY(!page->state().invisible);
        QCOMPARE(page->parent()->object(), f->window());
        QCOMPARE(reader->size(), QSize(0, 0));
        QCOMPARE(reader->focusPolicy(), Qt::NoFocus);
        QVERIFY(reader->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(QApplication::focusWidget(), nullptr);
        if (item == "mnuIntro")
            QCOMPARE(f->window()->grab().toImage(), before);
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
