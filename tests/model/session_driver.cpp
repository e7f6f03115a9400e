/*
 * Plays a person's input on an FrmMain and reads back what the window then shows. The path is
 * newWindow, then for each step an action, from randomAction for instance, run and snapshot. run
 * publishes the action and its Observed record through m_current and m_seen, because menus and
 * boxes run their own event loops: the event filter, the cheat question and the watchdog fire
 * inside those loops and find there what to do and where to report. Deviations are gathered as
 * text in problems, and run cleans up so the next step can start from an active window without
 * open menus.
 */
#include "session_driver.h"

#include "page_facts.h"
#include "ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

namespace {

QString buttonName(int button) {
    switch (button) {
    case Qt::LeftButton:
        return QStringLiteral("left");
    case Qt::RightButton:
        return QStringLiteral("right");
    case Qt::MiddleButton:
        return QStringLiteral("middle");
    case Qt::BackButton:
        return QStringLiteral("back");
    case Qt::ForwardButton:
        return QStringLiteral("forward");
    default:
        return QStringLiteral("button %1").arg(button);
    }
}

QString modifierNames(int modifiers) {
    QStringList names;
    if (modifiers & Qt::ShiftModifier)
        names << QStringLiteral("Shift");
    if (modifiers & Qt::ControlModifier)
        names << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier)
        names << QStringLiteral("Alt");
    return names.join(u'+');
}

QString keyName(int key) {
    return QKeySequence(key).toString();
}

// The access key of each Goto item in the Goto menu.
int gotoKey(const QString &item) {
    static const QHash<QString, int> keys{
        {"mnuIntro", Qt::Key_I}, {"mnuChap1", Qt::Key_1},     {"mnuChap2", Qt::Key_2},
        {"mnuChap3", Qt::Key_3}, {"mnuChap3Boss", Qt::Key_B}, {"mnuChap4", Qt::Key_4},
        {"mnuChap5", Qt::Key_5}, {"mnuFinChap", Qt::Key_F},
    };
    return keys.value(item);
}

// The list must not be empty, since the range 0 to size - 1 would be reversed. The result refers
// into the list, which has to outlive it.
template <typename T> const T &pick(std::mt19937_64 &rng, const QList<T> &list) {
    return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(rng)];
}

bool chance(std::mt19937_64 &rng, double p) {
    return std::bernoulli_distribution(p)(rng);
}

QString objectNameOf(const QWidget *widget) {
    return widget ? widget->objectName() : QStringLiteral("none");
}

} // namespace

QString Action::describe() const {
    switch (kind) {
    case Kind::GotoFromMenuBar:
        return QStringLiteral("menu bar: %1").arg(item);
    case Kind::GotoByKeys:
        return QStringLiteral("keys Alt+E, O to %1").arg(item);
    case Kind::CheatFromMenuBar:
    case Kind::CheatByKeys: {
        const QString how = kind == Kind::CheatByKeys ? QStringLiteral("keys Alt+C to")
                                                      : QStringLiteral("menu bar:");
        const QString answer = boxKey ? QStringLiteral("key %1 in the box").arg(keyName(boxKey))
                                      : (answerYes ? QStringLiteral("Yes") : QStringLiteral("No"));
        return QStringLiteral("%1 %2 (answer if asked: %3)").arg(how, item, answer);
    }
    case Kind::Release: {
        QString text = QStringLiteral("%1 press on %2 at (%3,%4)")
                           .arg(buttonName(button), pressSurface)
                           .arg(pressAt.x())
                           .arg(pressAt.y());
        if (modifiers)
            text += QStringLiteral(" with %1").arg(modifierNames(modifiers));
        text += QStringLiteral(", %1release over %2 at (%3,%4)")
                    .arg(moveBetween ? QStringLiteral("move and ") : QString(), releaseSurface)
                    .arg(releaseAt.x())
                    .arg(releaseAt.y());
        switch (inPopup) {
        case InPopup::Escape:
            return text + QStringLiteral("; in a popup: Escape");
        case InPopup::AccessKey:
            return text + QStringLiteral("; in a popup: access key of %1").arg(item);
        case InPopup::Click:
            return text + QStringLiteral("; in a popup: click on %1").arg(item);
        }
        return text;
    }
    case Kind::Repaint:
        return QStringLiteral("repaint");
    }
    return {};
}

SessionDriver::SessionDriver() {
    qApp->installEventFilter(this);
    m_watchdog.setInterval(250);
    connect(&m_watchdog, &QTimer::timeout, this, [this] { watchdog(); });
    m_watchdog.start();
}

SessionDriver::~SessionDriver() {
    // The filter goes first, so events sent while the window is torn down no longer reach this
    // object.
    qApp->removeEventFilter(this);
    m_window.reset();
}

bool SessionDriver::makeActive() {
    // Activation may arrive as a later event, so the request is repeated and events are run until
    // it takes effect or 2 seconds have passed. A timeout gives false.
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != m_window.get() && waited.elapsed() < 2000) {
        m_window->activateWindow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return QApplication::activeWindow() == m_window.get();
}

bool SessionDriver::newWindow() {
    // The old window is destroyed before the new one is built; the assignment alone would let two
    // exist for a moment.
    m_window.reset();
    m_window = std::make_unique<FrmMain>();
    m_window->setCheatQuestion([this](FrmMain *window) {
        if (m_seen)
            m_seen->asked = true;
        // Without a box key no box opens: the action's answer is returned directly, or true when
        // no action is running.
        if (!m_current || !m_current->boxKey)
            return m_current ? m_current->answerYes : true;
        const int key = m_current->boxKey;
        // Queued before the box opens, because askWithWarningBox below returns the answer and so
        // holds this call until the box is closed; the timer fires in the box's own loop.
        QTimer::singleShot(0, this, [this, key] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                if (m_seen)
                    m_seen->problems << QStringLiteral("no warning box is open to answer");
                return;
            }
            if (box->windowTitle() != QStringLiteral("Cheater!") ||
                box->text() !=
                    QStringLiteral("Are you sure you want to cheat? Fine! spoil the fun!"))
                m_seen->problems << QStringLiteral("warning box reads \"%1\": \"%2\"")
                                        .arg(box->windowTitle(), box->text());
            QTest::keyClick(box, Qt::Key(key));
        });
        return FrmMain::askWithWarningBox(window);
    });
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get()) && makeActive();
}

Snapshot SessionDriver::snapshot() const {
    Snapshot s;
    FrmMain *w = m_window.get();
    s.page = w->curPage();
    // isHidden() reads the picture's own flag, where isVisible() would also depend on its parents.
    // Names are gathered in a list, so two pictures shown at once, or none, stay distinguishable
    // from the normal single one.
    for (const QString &name : model::mapPictures())
        if (!w->findChild<QWidget *>(name)->isHidden())
            s.visiblePictures << name;
    for (const QString &name : model::gotoItems())
        if (w->findChild<QAction *>(name)->isChecked())
            s.checkedItems << name;
    s.caption = w->findChild<QGroupBox *>(QStringLiteral("Framemap"))->title();
    // Reduced to a page name, the form in which the model keeps its text; an unrecognised text
    // comes through as "unknown: ...".
    s.text = facts::identify(w->findChild<QLabel *>(QStringLiteral("lbltxt"))->text());
    s.cheatWarned = w->cheatWarned();
    s.moviesEnabled = w->findChild<QAction *>(QStringLiteral("mnuMovies"))->isEnabled();
    return s;
}

QWidget *SessionDriver::surfaceWidget(const QString &surface) const {
    if (surface == QLatin1String("menubar"))
        return m_window->menuBar();
    return m_window->findChild<QWidget *>(surface);
}

// Finds a random point, in window coordinates, where the surface itself is hit. False means the
// surface is missing or hidden, or that 64 tries found no free spot; at is then left unchanged,
// which randomAction relies on.
bool SessionDriver::pointOn(const QString &surface, std::mt19937_64 &rng, QPoint &at) const {
    QWidget *widget = surfaceWidget(surface);
    if (!widget || !widget->isVisible())
        return false;
    const QRect area = widget->rect();
    for (int attempt = 0; attempt < 64; ++attempt) {
        // right() and bottom() are the last pixels inside the rectangle and the distribution
        // includes both ends: a widget 100 wide gives x from 0 to 99.
        const QPoint local(std::uniform_int_distribution<int>(area.left(), area.right())(rng),
                           std::uniform_int_distribution<int>(area.top(), area.bottom())(rng));
        const QPoint inWindow = widget->mapTo(m_window.get(), local);
        if (m_window->childAt(inWindow) != widget)
            continue; // covered by one of its children
        if (widget == m_window->menuBar() && m_window->menuBar()->actionAt(local))
            continue; // only the bar's empty end: a title opens its own menu
        at = inWindow;
        return true;
    }
    return false;
}

// The choices depend on the generator and on which surfaces are visible now, so adding, dropping
// or reordering a draw changes the actions that follow from a given seed.
Action SessionDriver::randomAction(std::mt19937_64 &rng) const {
    Action a;
    // Rolls 0 to 19 are Goto, 20 to 37 cheats, 38 to 96 mouse releases and 97 to 99 repaints: 20,
    // 18, 59 and 3 percent.
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
    if (roll < 20) {
        a.kind = chance(rng, 0.75) ? Action::Kind::GotoFromMenuBar : Action::Kind::GotoByKeys;
        a.item = pick(rng, model::gotoItems());
    } else if (roll < 38) {
        a.kind = chance(rng, 0.7) ? Action::Kind::CheatFromMenuBar : Action::Kind::CheatByKeys;
        a.item = pick(rng, model::cheatItems());
        a.answerYes = chance(rng, 0.6);
        if (chance(rng, 0.15)) {
            static const QList<int> keys{Qt::Key_Y, Qt::Key_N, Qt::Key_Return, Qt::Key_Escape};
            a.boxKey = pick(rng, keys);
            // Kept in step with the key: Y and Return count as Yes, N and Escape as No.
            a.answerYes = a.boxKey == Qt::Key_Y || a.boxKey == Qt::Key_Return;
        }
    } else if (roll < 97) {
        a.kind = Action::Kind::Release;
        // Hidden surfaces are drawn again until one offers a point, so the window must be shown,
        // or the loop would not end.
        do
            a.pressSurface = pick(rng, model::surfaces());
        while (!pointOn(a.pressSurface, rng, a.pressAt));
        if (chance(rng, 0.7)) {
            a.releaseSurface = a.pressSurface;
            a.releaseAt = a.pressAt;
            // The result of pointOn can be ignored: on failure releaseAt keeps the press point.
            if (chance(rng, 0.4))
                pointOn(a.pressSurface, rng, a.releaseAt);
        } else {
            do
                a.releaseSurface = pick(rng, model::surfaces());
            while (!pointOn(a.releaseSurface, rng, a.releaseAt));
        }
        a.moveBetween = a.releaseAt != a.pressAt && chance(rng, 0.5);
        // Repeats are weights: of nine entries four are right, two left, and one each middle, back
        // and forward.
        static const QList<int> buttons{Qt::RightButton,  Qt::RightButton, Qt::RightButton,
                                        Qt::RightButton,  Qt::LeftButton,  Qt::LeftButton,
                                        Qt::MiddleButton, Qt::BackButton,  Qt::ForwardButton};
        a.button = pick(rng, buttons);
        for (int modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
            if (chance(rng, 0.2))
                a.modifiers |= modifier;
        static const QList<Action::InPopup> choices{
            Action::InPopup::Escape, Action::InPopup::AccessKey, Action::InPopup::Click};
        a.inPopup = pick(rng, choices);
        a.item = pick(rng, model::gotoItems());
    } else {
        a.kind = Action::Kind::Repaint;
    }
    return a;
}

bool SessionDriver::eventFilter(QObject *watched, QEvent *event) {
    // Active only while release() runs, and for the first popup of an action, since run clears
    // m_popup. isWindow() leaves out a menu embedded in another widget.
    if (m_watchPopups && event->type() == QEvent::Show) {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (menu && menu->isWindow() && !m_popup) {
            m_popup = menu;
            if (m_seen)
                m_seen->popupOpened = true;
            // Handled once the menu runs its own loop.
            QTimer::singleShot(0, this, [this, menu] { handlePopup(menu); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void SessionDriver::handlePopup(QMenu *popup) {
    // The call is queued, so the action may have ended by now.
    if (!m_current || !m_seen)
        return;
    Observed &seen = *m_seen;
    if (QApplication::activePopupWidget() != popup) {
        seen.problems << QStringLiteral("the popup %1 is not the active popup (%2 is)")
                             .arg(objectNameOf(popup),
                                  objectNameOf(QApplication::activePopupWidget()));
        popup->hide();
        return;
    }
    if (popup->objectName() != QLatin1String("mnuGoto"))
        seen.problems
            << QStringLiteral("the popup is %1, not the Goto menu").arg(popup->objectName());
    QStringList items;
    for (const QAction *action : popup->actions())
        items << action->objectName();
    if (items != model::gotoItems())
        seen.problems << QStringLiteral("the popup holds %1").arg(items.join(u' '));
    // The menu should open with its corner at the release point. That is checked only when a menu
    // of this size fits there on the screen's usable area, since Qt moves a menu that would stick
    // out.
    const QPoint pointer = m_window->mapToGlobal(m_current->releaseAt);
    const QRect screen = popup->screen()->availableGeometry();
    if (screen.contains(QRect(pointer, popup->size())) && popup->pos() != pointer)
        seen.problems << QStringLiteral("the popup opened at (%1,%2), the pointer is at (%3,%4)")
                             .arg(popup->pos().x())
                             .arg(popup->pos().y())
                             .arg(pointer.x())
                             .arg(pointer.y());

    auto *choice = m_window->findChild<QAction *>(m_current->item);
    switch (m_current->inPopup) {
    case Action::InPopup::Escape:
        QTest::keyClick(popup, Qt::Key_Escape);
        break;
    case Action::InPopup::AccessKey:
        QTest::keyClick(popup, Qt::Key(gotoKey(m_current->item)));
        break;
    case Action::InPopup::Click: {
        const QPoint at = popup->actionGeometry(choice).center();
        QTest::mouseMove(popup, at);
        QTest::mouseClick(popup, Qt::LeftButton, {}, at);
        break;
    }
    }
    // Escape, key and click should each close the menu; one left open would keep its loop running
    // and block the action.
    if (popup->isVisible()) {
        seen.problems << QStringLiteral("the popup stayed open after the choice");
        popup->hide();
    }
}

void SessionDriver::release(const Action &a, Observed &seen) {
    // Events are sent to the native window and not to a widget, so Qt's own delivery rules decide
    // which widget receives the press and the release.
    QWindow *window = m_window->windowHandle();
    m_watchPopups = true;
    const auto button = Qt::MouseButton(a.button);
    const auto modifiers = Qt::KeyboardModifiers(a.modifiers);
    // The offscreen platform's pointer does not follow synthetic events: move it
    // with them, as a person's pointer goes where the mouse events happen.
    QCursor::setPos(window->mapToGlobal(a.pressAt));
    QTest::mouseMove(window, a.pressAt);
    QTest::mousePress(window, button, modifiers, a.pressAt);
    QCoreApplication::processEvents();
    if (seen.popupOpened)
        seen.problems << QStringLiteral("a popup opened on the press");
    QCursor::setPos(window->mapToGlobal(a.releaseAt));
    if (a.moveBetween)
        QTest::mouseMove(window, a.releaseAt);
    // If the menu runs its loop inside this call, handlePopup answers it there and the call
    // returns after it has closed. The watch stays on through the processing below to catch a menu
    // shown by a queued event.
    QTest::mouseRelease(window, button, modifiers, a.releaseAt);
    QCoreApplication::processEvents();
    m_watchPopups = false;
}

// Sends the key to the popup that is open, or to the window if none is, so successive calls walk
// down the menus: Alt+E opens mnuEdit, then O goes to mnuEdit and opens mnuGoto. True means the
// expected menu is now the active popup.
bool SessionDriver::openMenuByKeys(int key, int modifiers, const char *expected, Observed &seen) {
    QWidget *target = QApplication::activePopupWidget();
    QTest::keyClick(target ? target : m_window.get(), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    QWidget *open = QApplication::activePopupWidget();
    if (open && open->objectName() == QLatin1String(expected))
        return true;
    seen.problems << QStringLiteral("%1 opened %2 instead of %3 (active window %4, focus %5)")
                         .arg(QKeySequence(key | modifiers).toString(), objectNameOf(open),
                              QLatin1String(expected), objectNameOf(QApplication::activeWindow()),
                              objectNameOf(QApplication::focusWidget()));
    return false;
}

void SessionDriver::gotoByKeys(const Action &a, Observed &seen) {
    // The second key is sent only if the first menu opened; past this test the active popup is
    // mnuGoto.
    if (!openMenuByKeys(Qt::Key_E, Qt::AltModifier, "mnuEdit", seen) ||
        !openMenuByKeys(Qt::Key_O, 0, "mnuGoto", seen))
        return;
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(gotoKey(a.item)));
}

void SessionDriver::cheatByKeys(const Action &a, Observed &seen) {
    if (!openMenuByKeys(Qt::Key_C, Qt::AltModifier, "mnuCheat", seen))
        return;
    QWidget *cheats = QApplication::activePopupWidget();
    if (a.item == QLatin1String("mnuLevel")) {
        QTest::keyClick(cheats, Qt::Key_U);
        return;
    }
    if (a.item.endsWith(QLatin1String("mag")) || a.item.endsWith(QLatin1String("Magic"))) {
        if (!openMenuByKeys(Qt::Key_A, 0, "mnuAllMag", seen))
            return;
        const int key = a.item == QLatin1String("mnuOrinMagic") ? Qt::Key_N
                        : a.item == QLatin1String("mnuDaskmag") ? Qt::Key_A
                                                                : Qt::Key_T;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(key));
        return;
    }
    // The money and movies items share N: each N moves the highlight on, Enter chooses.
    auto *menu = static_cast<QMenu *>(cheats);
    const int presses = a.item == QLatin1String("mnuMoola") ? 1 : 2;
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(menu, Qt::Key_N);
    const QAction *highlighted = menu->activeAction();
    const bool onItem = highlighted && highlighted->objectName() == a.item;
    // Read before Enter is sent, because choosing the movies item disables it, and a live item
    // would then look dead.
    const bool deadItem = !m_window->findChild<QAction *>(a.item)->isEnabled();
    if (!onItem && !deadItem)
        seen.problems << QStringLiteral("N pressed %1 times highlights %2, not %3")
                             .arg(presses)
                             .arg(highlighted ? highlighted->objectName() : QStringLiteral("none"),
                                  a.item);
    // A disabled movies item may be passed over by the keys; then nothing is chosen.
    QTest::keyClick(menu, onItem ? Qt::Key_Return : Qt::Key_Escape);
    // Enter on the dead movies item chooses nothing and may leave the menu open.
    if (deadItem && menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
}

void SessionDriver::closeLeftovers(Observed &seen) {
    // Popups go before the modal box, and the limit of 8 keeps a menu that refuses to close from
    // looping forever.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) {
        seen.problems << QStringLiteral("menu %1 is still open after the action")
                             .arg(QApplication::activePopupWidget()->objectName());
        QApplication::activePopupWidget()->close();
    }
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        seen.problems << QStringLiteral("a modal box is still open after the action");
        modal->reject();
    }
    // Leave the menu bar's keyboard mode, which Escape out of a menu may keep.
    if (m_window->menuBar()->hasFocus())
        QTest::keyClick(m_window->menuBar(), Qt::Key_Escape);
}

// Runs from a timer, so it also fires inside the nested loop of a menu or box. Between actions
// m_current is null and it does nothing.
void SessionDriver::watchdog() {
    if (!m_current || m_actionClock.elapsed() < 10000)
        return;
    // An action that waits this long is stuck in a menu or box nobody answers.
    if (m_seen)
        m_seen->problems << QStringLiteral("the action hung in %1; closed it")
                                .arg(objectNameOf(QApplication::activePopupWidget()
                                                      ? QApplication::activePopupWidget()
                                                      : QApplication::activeModalWidget()));
    // Closing the popup and rejecting the dialog ends their loops, so the blocked call in run can
    // return. If something remains open, the next tick, 250 ms later, reports and closes again.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        modal->reject();
}

// Performs one action on the current window, which newWindow must have created, and returns what
// was seen. The action is kept by pointer, so it must stay alive during the call.
Observed SessionDriver::run(const Action &action) {
    Observed seen;
    m_current = &action;
    m_seen = &seen;
    m_popup.clear();
    m_actionClock.start();
    switch (action.kind) {
    case Action::Kind::GotoFromMenuBar:
    case Action::Kind::CheatFromMenuBar:
        // Triggers the action directly, without opening a menu; on a disabled item this does
        // nothing.
        m_window->findChild<QAction *>(action.item)->trigger();
        break;
    case Action::Kind::GotoByKeys:
        gotoByKeys(action, seen);
        break;
    case Action::Kind::CheatByKeys:
        cheatByKeys(action, seen);
        break;
    case Action::Kind::Release:
        release(action, seen);
        break;
    case Action::Kind::Repaint:
        m_window->grab();
        break;
    }
    // Queued callbacks get their turn while m_current and m_seen are still set.
    QCoreApplication::processEvents();
    closeLeftovers(seen);
    // The offscreen platform leaves a closed popup as the active window, where a
    // desktop gives the activation back to the main window: do that here.
    if (!makeActive())
        seen.problems << QStringLiteral("the main window did not become active again");
    // seen is local, so both pointers are cleared before returning; a late callback would
    // otherwise reach a dead object.
    m_current = nullptr;
    m_seen = nullptr;
    return seen;
}
