/*
 * Recognises a guide page by testing a text against a table of rules, one per page. A rule looks
 * for key phrases in a fixed order, compares the whole text, or checks a page line by line.
 * pagesMatching runs the whole table without stopping at the first hit, so overlapping rules show
 * up as several names, and identify accepts a text only when exactly one name comes back. allPages
 * reads the same table.
 */
#include "page_facts.h"

#include <QRegularExpression>

#include <functional>
#include <initializer_list>
#include <vector>

namespace facts {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every piece appears, case aside, each after the one before it.
bool inOrder(const QString &text, std::initializer_list<const char *> pieces) {
    // The search resumes after the end of the last match, so pieces cannot share characters: in
    // the levels page the "->" listed after "1->GAME(9)" has to be a second arrow. Taking the
    // earliest match leaves the most text for the pieces that follow, so no backtracking is
    // needed.
    qsizetype from = 0;
    for (const char *piece : pieces) {
        const qsizetype at = text.indexOf(QLatin1String(piece), from, Qt::CaseInsensitive);
        if (at < 0)
            return false;
        from = at + qsizetype(qstrlen(piece));
    }
    return true;
}

// Refuses a line break of either kind. An empty text passes here and fails later on the missing
// phrases.
bool oneParagraph(const QString &text) {
    return !text.contains(u'\r') && !text.contains(u'\n');
}

// The lines of a text joined by CR LF, with no stray CR or LF inside a line.
bool splitLines(const QString &text, QStringList &lines) {
    lines = text.split(kCrLf);
    // An empty line fails too, so an empty text, a blank line between paragraphs or a CR LF at the
    // end is refused. The caller's list is filled even then.
    for (const QString &line : lines)
        if (line.isEmpty() || line.contains(u'\r') || line.contains(u'\n'))
            return false;
    return true;
}

// A magic page: a header that names the list, the eight assignments, the note.
bool magicPage(const QString &text, const QString &list) {
    QStringList lines;
    if (!splitLines(text, lines) || lines.size() != 10)
        return false;
    const QString &header = lines.front();
    if (!inOrder(header, {"''Press Enter...''", "''2nd''", "''STAT''", "List manager"}) ||
        !header.endsWith(u':'))
        return false;
    // The word boundary after the optional digit makes GAME2 count as GAME2 and not as GAME. This
    // match is case-sensitive, unlike inOrder.
    static const QRegularExpression listName(QStringLiteral("\\bGAME[0-9]?\\b"));
    QStringList named;
    for (const QRegularExpressionMatch &m : listName.globalMatch(header))
        named << m.captured();
    // The header must name the expected list once and no other list: GAME next to GAME2 fails, and
    // so does GAME twice.
    if (named != QStringList{list})
        return false;
    // Ones into the odd elements first, then the amounts into the even ones.
    const int values[8] = {1, 1, 1, 1, 10, 20, 30, 40};
    const int elements[8] = {17, 19, 21, 23, 18, 20, 22, 24};
    // Index i + 1 skips the header. For GAME the first assignment is 1->GAME(17), and i = 4
    // expects 10->GAME(18).
    for (int i = 0; i < 8; ++i)
        if (lines[i + 1] != QStringLiteral("%1->%2(%3)").arg(values[i]).arg(list).arg(elements[i]))
            return false;
    return lines[9] == QStringLiteral("Notice that the ''->'' sign is found near the key 1.");
}

bool finalChapter(const QString &text) {
    QStringList p;
    if (!splitLines(text, p) || p.size() != 3)
        return false;
    // Each of the three paragraphs has its own phrases, so a phrase found in the wrong paragraph
    // does not count.
    return inOrder(p[0], {"last chapter", "Morvax", "evil sorcerer", "careful", "ancient book",
                          "most powerful magic"}) &&
           inOrder(p[1], {"resistant to almost everything", "kill him", "survive"}) &&
           inOrder(p[2], {"Morvax", "Orin", "awesome", "(", "?", ")", "mystic knight", "invincible",
                          "strongest magic", "little finger", "tormenting Morvax",
                          "Orin's new-found power"});
}

struct Page {
    const char *name;
    std::function<bool(const QString &)> keeps;
};

const std::vector<Page> &pages() {
    // Row order is also the order of the names in allPages and pagesMatching.
    static const std::vector<Page> all{
        {"intro",
         [](const QString &t) {
             return oneParagraph(t) &&
                    inOrder(t, {"welcome", "strategy guide", "Quorvane", "hard time",
                                "browse around", "dramatically reduce the fun of the game"}) &&
                    t.endsWith(QLatin1String("..."));
         }},
        {"chap1",
         [](const QString &t) {
             return oneParagraph(t) &&
                    inOrder(t, {"sadly", "only chapter", "shop", "stock up", "chapter 3",
                                "full version", "back and forth", "chapter 1", "chapter 2"});
         }},
        {"chap2",
         [](const QString &t) {
             return oneParagraph(t) &&
                    inOrder(t,
                            {"level 3 or higher", "cave", "treasures", "items and money", "collect",
                             "leave the cave", "back a chapter", "stock up", "one magic spell"});
         }},
        {"chap3",
         [](const QString &t) {
             return oneParagraph(t) && inOrder(t, {"Wistella", "joined", "heal", "battles",
                                                   "chapter 3", "level 12!!"});
         }},
        {"boss",
         [](const QString &t) {
             return oneParagraph(t) &&
                    inOrder(t, {"first battle", "boss", "pure strength", "regular attacks",
                                "resistance", "physical attacks", "magic", "level 12 or lower",
                                "not impossible", "level 18 or higher", "2 magic spells"});
         }},
        {"chap4",
         [](const QString &t) {
             // Fixed wording: a difference in case, spacing or punctuation is enough to fail.
             return t == QStringLiteral("You've made it to Kethmoor. Here, you won't find "
                                        "anything so just finish it as soon as possible.");
         }},
        {"chap5",
         [](const QString &t) {
             return oneParagraph(t) &&
                    inOrder(t, {"run", "Orin", "awesome", "returned", "plain", "different",
                                "enemies", "level 25 or higher", "all", "magic spells"});
         }},
        {"final", finalChapter},
        {"levels",
         [](const QString &t) {
             // The levels and money pages share many phrases. A text with 999999 is refused here
             // and one with GAME(9) is refused by the money rule, so a text that runs both pages
             // together matches neither.
             return oneParagraph(t) &&
                    inOrder(t, {"just before", "battle", "''Press Enter...''", "''2nd''",
                                "''STAT''", "GAME", "1->GAME(9)", "->", "next to the key 1",
                                "GAME2", "GAME3", "chapter 3", "GAME4"}) &&
                    t.endsWith(QLatin1String("!!!")) && !t.contains(QLatin1String("999999"));
         }},
        {"money",
         [](const QString &t) {
             return oneParagraph(t) &&
                    inOrder(t,
                            {"just before", "battle", "''Press Enter...''", "''2nd''", "''STAT''",
                             "GAME4", "999999->GAME4(5)", "->", "next to the key 1"}) &&
                    !t.contains(QLatin1String("GAME(9)"));
         }},
        {"movies",
         [](const QString &t) {
             return t == QStringLiteral("Are you kiddin?! I'm not going to tell ya!");
         }},
        {"magic GAME",
         [](const QString &t) {
             return magicPage(t, QStringLiteral("GAME"));
         }},
        {"magic GAME2",
         [](const QString &t) {
             return magicPage(t, QStringLiteral("GAME2"));
         }},
        {"magic GAME3",
         [](const QString &t) {
             return magicPage(t, QStringLiteral("GAME3"));
         }},
    };
    return all;
}

} // namespace

QStringList allPages() {
    QStringList names;
    for (const Page &page : pages())
        names << QLatin1String(page.name);
    return names;
}

QStringList pagesMatching(const QString &text) {
    QStringList names;
    // A quote inside a page is framed by two apostrophes, never by a double quote.
    if (text.contains(u'"'))
        return names;
    for (const Page &page : pages())
        if (page.keeps(text))
            names << QLatin1String(page.name);
    return names;
}

QString identify(const QString &text) {
    const QStringList names = pagesMatching(text);
    if (names.size() == 1)
        return names.front();
    // Reached for no match and for several; the names in brackets tell which. The two-argument
    // arg() fills both places in one pass, so a %1 inside the page text is not taken for a
    // placeholder.
    return QStringLiteral("unknown: matches [%1] in \"%2\"")
        .arg(names.join(QStringLiteral(", ")), text.left(60));
}

} // namespace facts
