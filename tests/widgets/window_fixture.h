#pragma once

#include "ui/frm_main.h"
#include "ui/look.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>
#include <functional>
#include <memory>

// A freshly loaded, shown main window, and the ways a person reaches into it.
class WindowFixture {
public:
    // Once per test program: the program's look, and menus that open and close
    // at once instead of animating.
    static void prepareApplication() {
        ui::applyLook();
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
        QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    }

    WindowFixture() : m_window(std::make_unique<FrmMain>()) {
        m_window->setCheatQuestion([this](FrmMain *) {
            ++m_asked;
            return m_answer;
        });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    FrmMain *window() const { return m_window.get(); }
    QWidget *control(const char *name) const { return m_window->findChild<QWidget *>(name); }
    QLabel *label(const char *name) const { return m_window->findChild<QLabel *>(name); }
    QAction *item(const char *name) const { return m_window->findChild<QAction *>(name); }
    QString caption() const { return m_window->findChild<QGroupBox *>("Framemap")->title(); }
    QString text() const { return label("lbltxt")->text(); }

    // The page text shows whole in its fixed-size label: the label's own layout
    // and the font's metrics agree on the wrapped height, and it fits.
    void expectTextFits() const {
        QLabel *t = label("lbltxt");
        const int needed = t->heightForWidth(t->width());
        const QFontMetrics fm(t->font());
        QCOMPARE(needed, fm.boundingRect(QRect(0, 0, t->width(), 100000),
                                         Qt::TextWordWrap | Qt::AlignLeft, t->text())
                             .height());
        QVERIFY2(needed <= t->height(),
                 qPrintable(QString("needs %1 px of %2").arg(needed).arg(t->height())));
    }

    // Answers the cheat question that a test gives in place of the box.
    void answerCheats(bool yes) { m_answer = yes; }
    int timesAsked() const { return m_asked; }

    // The map frame's seven pictures, of which one shows at a time.
    static constexpr std::array<const char *, 7> pictures{
        "PicChap1", "PicChap2", "PicChap3", "PicChap4", "PicChap5", "PicBoss1", "PicBlank"};

    // What a screen reader calls each of them.
    inline static const QHash<QString, QString> pictureNames{
        {"PicChap1", "Forest Frontier: map of chapter 1"},
        {"PicChap2", "The Cave: map of chapter 2"},
        {"PicChap3", "Forever Plain: map of chapter 3"},
        {"PicChap4", "Into Kethmoor: map of chapter 4"},
        {"PicChap5", "Return to Plain: map of chapter 5"},
        {"PicBoss1", "Chapter 3 Boss: picture of the boss"},
        {"PicBlank", "Map not selected"}};

    QStringList visiblePictures() const {
        QStringList shown;
        for (const char *name : pictures)
            if (!control(name)->isHidden())
                shown << name;
        return shown;
    }
    QStringList checkedItems() const {
        QStringList checked;
        for (const char *name : {"mnuIntro", "mnuChap1", "mnuChap2", "mnuChap3", "mnuChap3Boss",
                                 "mnuChap4", "mnuChap5", "mnuFinChap"})
            if (item(name)->isChecked())
                checked << name;
        return checked;
    }

    // A real press and release through the window, so that the toolkit picks the
    // surface under the pointer and grabs the mouse as it does for a person.
    // Returns whether a popup menu opened; the popup is dismissed, or the item
    // named by choose is picked in it.
    bool pressAndRelease(QWidget *pressOn, QPoint pressAt, QWidget *releaseOn, QPoint releaseAt,
                         Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {},
                         const char *choose = nullptr) {
        QWindow *handle = m_window->windowHandle();
        const QPoint down = pressOn->mapTo(m_window.get(), pressAt);
        const QPoint up = releaseOn->mapTo(m_window.get(), releaseAt);
        bool opened = false;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                opened = true;
                if (inspectPopup)
                    inspectPopup(popup);
                if (QAction *chosen = choose ? popup->findChild<QAction *>(choose) : nullptr) {
                    popup->setActiveAction(chosen);
                    QTest::keyClick(popup, Qt::Key_Return);
                }
                popup->close();
            }
        });
        watcher.start();
        QTest::mousePress(handle, button, modifiers, down);
        QTest::mouseRelease(handle, button, modifiers, up);
        // A popup opened by the release runs its own loop; give the watcher a turn
        // in case the release handling is queued.
        QCoreApplication::processEvents();
        watcher.stop();
        return opened;
    }
    // Called with the popup while it is open, before it is dismissed.
    std::function<void(QMenu *)> inspectPopup;

    bool click(QWidget *on, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
        return pressAndRelease(on, at, on, at, button, mods);
    }

private:
    std::unique_ptr<FrmMain> m_window;
    bool m_answer = true;
    int m_asked = 0;
};
