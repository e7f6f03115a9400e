#pragma once

#include <QString>
#include <QStringList>

// What the guide's main window should show, kept apart from the window: the
// page code, the visible map picture, the Goto check mark, the map frame's
// caption, which page's text is shown, the one-time cheat warning and the
// movies item. It knows the guide's rules and nothing of how the program
// stores them.
namespace model {

// The eight Goto items in menu order, and the six cheat items in menu order.
const QStringList &gotoItems();
const QStringList &cheatItems();
// The seven map pictures stacked in the map frame.
const QStringList &mapPictures();

// The surfaces a mouse release can land on: the window's own area, frames,
// labels, pictures and the empty end of the menu bar.
const QStringList &surfaces();
// Whether a release of this button that went down on this surface opens the
// Goto menu.
bool releaseOpensGotoMenu(const QString &surface, Qt::MouseButton button);

struct State {
    int page = 0;
    QString picture = QStringLiteral("PicBlank");
    QString checkedItem = QStringLiteral("mnuIntro"); // empty: no item is checked
    QString caption = QStringLiteral("Map");
    QString text = QStringLiteral("intro");
    bool cheatWarned = false;
    bool moviesEnabled = true;
};

class Guide {
public:
    const State &state() const { return m_state; }

    // A Goto item chosen, from any menu.
    void chooseGoto(const QString &item);

    // Whether choosing this item does anything at all (the movies item goes
    // dead after it has been shown once).
    bool enabled(const QString &item) const;

    // Whether a click on this cheat item now must ask before it goes ahead.
    bool asksBefore(const QString &cheatItem) const;

    // A cheat item chosen; answerYes is the answer if the question is asked.
    void chooseCheat(const QString &item, bool answerYes);

private:
    void showPage(int page);
    State m_state;
};

} // namespace model
