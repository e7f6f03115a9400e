#pragma once

#include "guide_model.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <random>

class FrmMain;
class QMenu;
class QWidget;

// One thing a person does to the guide's main window.
struct Action {
    enum class Kind {
        GotoFromMenuBar, // the item's action triggered from the menu bar
        GotoByKeys,      // Alt+E, O, the item's access key
        CheatFromMenuBar,
        CheatByKeys, // Alt+C and the access keys down to the item, Enter where keys are shared
        Release,     // a press on one surface and a release, with the Goto menu handled if it opens
        Repaint,     // the window painted into a pixmap
    };
    enum class InPopup { Escape, AccessKey, Click };

    Kind kind = Kind::Repaint;
    QString item; // Goto or cheat item; for a release, the item to choose in the popup

    // Cheat items: the answer if the question is asked; boxKey 0 answers in
    // place of the box, any other key is pressed in the window's real box.
    bool answerYes = true;
    int boxKey = 0;

    // Releases, in the window's coordinates.
    QString pressSurface, releaseSurface;
    QPoint pressAt, releaseAt;
    int button = 0; // a Qt::MouseButton
    int modifiers = 0;
    bool moveBetween = false;
    InPopup inPopup = InPopup::Escape;

    QString describe() const;
};

// What the window shows, read through its public interface and its controls
// found by name.
struct Snapshot {
    int page = -1;
    QStringList visiblePictures;
    QStringList checkedItems;
    QString caption;
    QString text; // the page the label's text is, by its facts
    bool cheatWarned = false;
    bool moviesEnabled = false;
};

// What happened while one action ran, besides the window's state.
struct Observed {
    bool asked = false;
    bool popupOpened = false;
    QStringList problems; // menus that did not open or close as a person would see
};

// Runs actions against a real main window.
class SessionDriver : public QObject {
public:
    SessionDriver();
    ~SessionDriver() override;

    // A fresh window, loaded, shown and active.
    bool newWindow();
    FrmMain *window() const { return m_window.get(); }

    Snapshot snapshot() const;
    Observed run(const Action &action);

    // A random action: a press is put only where its surface shows now.
    Action randomAction(std::mt19937_64 &rng) const;
    // A point of the surface that the toolkit hands the press to, or false if
    // the surface shows nowhere now.
    bool pointOn(const QString &surface, std::mt19937_64 &rng, QPoint &at) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool makeActive();
    QWidget *surfaceWidget(const QString &surface) const;
    void release(const Action &action, Observed &seen);
    void gotoByKeys(const Action &action, Observed &seen);
    void cheatByKeys(const Action &action, Observed &seen);
    void handlePopup(QMenu *popup);
    void closeLeftovers(Observed &seen);
    void watchdog();
    bool openMenuByKeys(int key, int modifiers, const char *expected, Observed &seen);

    std::unique_ptr<FrmMain> m_window;
    const Action *m_current = nullptr;
    Observed *m_seen = nullptr;
    bool m_watchPopups = false;
    QPointer<QMenu> m_popup;
    QTimer m_watchdog;
    QElapsedTimer m_actionClock;
};
