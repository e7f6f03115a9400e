#pragma once

#include <QString>
#include <QStringList>

// Tells which guide page a text of the page label is, from what each page has
// to say: the key facts of each page in their order, or the whole text where
// the guide's wording is fixed. A text that keeps every fact of exactly one page
// is that page; anything else is reported as unknown.
namespace facts {

// The pages a text can be: "intro", "chap1" .. "chap5", "boss", "final",
// "levels", "money", "movies", "magic GAME", "magic GAME2", "magic GAME3".
QStringList allPages();

// The pages whose facts the text keeps (one, for a good text).
QStringList pagesMatching(const QString &text);

// The one page the text is, or "unknown: ..." with what matched.
QString identify(const QString &text);

} // namespace facts
