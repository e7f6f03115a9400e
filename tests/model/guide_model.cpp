/*
 * Keeps the expected state of the guide window as plain data, changed through two entry points,
 * chooseGoto and chooseCheat. Both look the item up in a constant table, set text and caption, and
 * go through showPage to change the page code, so that code, picture and check mark move together.
 * The item lists handed out are built from the same tables, which keeps menu order and behaviour
 * in one place.
 */
#include "guide_model.h"

#include "page_facts.h"

#include <QHash>

namespace model {

namespace {

struct GotoPage {
    const char *item;
    int page;
    const char *caption;
};

// Menu order. The boss stands fifth in the menu and has page code 6.
const GotoPage kGotoPages[] = {
    {"mnuIntro", 0, "Map"},
    {"mnuChap1", 1, "Forest Frontier"},
    {"mnuChap2", 2, "The Cave"},
    {"mnuChap3", 3, "Forever Plain"},
    {"mnuChap3Boss", 6, "Chapter 3 Boss"},
    {"mnuChap4", 4, "Into Kethmoor"},
    {"mnuChap5", 5, "Return to Plain"},
    {"mnuFinChap", 7, "Morvax's Ambition"},
};

constexpr int kCheatPage = 8;

struct CheatPage {
    const char *item;
    bool showsCheatPage; // false: the page code and the map stay as they were
};

const CheatPage kCheatPages[] = {
    {"mnuLevel", true},         {"mnuOrinMagic", false}, {"mnuDaskmag", false},
    {"mnuWistellaMagic", true}, {"mnuMoola", true},      {"mnuMovies", true},
};

// The page text an item shows, by its name in the page facts.
QString textOf(const QString &item) {
    for (const facts::Page &page : facts::pages())
        if (page.item == item)
            return page.name;
    Q_ASSERT_X(false, "textOf", "an item that shows no page");
    return {};
}

// The map picture and the checked Goto item of each page code.
QString pictureOf(int page) {
    // Page 3 gives PicChap3 and the boss's page 6 gives PicBoss1; 0, 7 and 8 fall to the blank
    // picture.
    switch (page) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return QStringLiteral("PicChap%1").arg(page);
    case 6:
        return QStringLiteral("PicBoss1");
    default:
        return QStringLiteral("PicBlank"); // introduction, final chapter, cheat pages
    }
}

QString checkedItemOf(int page) {
    for (const GotoPage &row : kGotoPages)
        if (row.page == page)
            return QLatin1String(row.item);
    // Page 8 has no row in the Goto table, so a cheat page leaves no item checked.
    return {};
}

} // namespace

const QStringList &gotoItems() {
    static const QStringList items = [] {
        QStringList list;
        for (const GotoPage &row : kGotoPages)
            list << QLatin1String(row.item);
        return list;
    }();
    return items;
}

const QStringList &cheatItems() {
    static const QStringList items = [] {
        QStringList list;
        for (const CheatPage &row : kCheatPages)
            list << QLatin1String(row.item);
        return list;
    }();
    return items;
}

const QStringList &mapPictures() {
    static const QStringList pictures{"PicChap1", "PicChap2", "PicChap3", "PicChap4",
                                      "PicChap5", "PicBoss1", "PicBlank"};
    return pictures;
}

const QStringList &surfaces() {
    static const QStringList all{
        // The fourteen surfaces whose right-button release opens the Goto menu ...
        "client", "Framemap", "Frame1", "lbltxt", "Label1", "Label2", "Label3", "Label4",
        "PicBlank", "PicChap1", "PicChap2", "PicChap3", "PicChap4", "PicChap5",
        // ... and those where a release does nothing.
        "FrameDis", "PicBoss1", "PicShop", "PicTresure", "PicEnterance", "PicExit", "menubar"};
    return all;
}

bool releaseOpensGotoMenu(const QString &surface, Qt::MouseButton button) {
    // Takes the first 14 entries, so the order of surfaces() matters: a surface added to the
    // opening group must go before FrameDis, and the count must grow with it.
    static const QStringList opening = surfaces().mid(0, 14);
    return button == Qt::RightButton && opening.contains(surface);
}

void Guide::showPage(int page) {
    m_state.page = page;
    m_state.picture = pictureOf(page);
    m_state.checkedItem = checkedItemOf(page);
}

void Guide::chooseGoto(const QString &item) {
    for (const GotoPage &row : kGotoPages) {
        if (item == QLatin1String(row.item)) {
            m_state.caption = QLatin1String(row.caption);
            m_state.text = textOf(item);
            showPage(row.page);
            return;
        }
    }
    Q_ASSERT_X(false, "chooseGoto", "not a Goto item");
}

bool Guide::enabled(const QString &item) const {
    // Names other than the movies item are reported as enabled, without a check that they exist.
    return item != QLatin1String("mnuMovies") || m_state.moviesEnabled;
}

bool Guide::asksBefore(const QString &cheatItem) const {
    return enabled(cheatItem) && !m_state.cheatWarned;
}

void Guide::chooseCheat(const QString &item, bool answerYes) {
    // Tested before the warning, so a dead movies item does not use up the one-time question.
    if (!enabled(item))
        return;
    // An answer of No on the first cheat leaves the page as it was, yet the next cheat goes ahead
    // without asking, and answerYes is then ignored.
    if (!m_state.cheatWarned) {
        // Warned from the question on, whatever the answer.
        m_state.cheatWarned = true;
        if (!answerYes)
            return;
    }
    for (const CheatPage &row : kCheatPages) {
        if (item != QLatin1String(row.item))
            continue;
        if (row.showsCheatPage)
            showPage(kCheatPage);
        // showPage(8) has emptied this already; the clear matters for the two rows that skip
        // showPage. From chapter 2, mnuOrinMagic keeps page 2 and PicChap2 but drops the check on
        // mnuChap2.
        m_state.checkedItem.clear();
        if (item == QLatin1String("mnuMovies"))
            m_state.moviesEnabled = false;
        m_state.text = textOf(item);
        m_state.caption = QStringLiteral("Map");
        return;
    }
    Q_ASSERT_X(false, "chooseCheat", "not a cheat item");
}

} // namespace model
