#pragma once

#include <QLabel>

namespace ui {

// The page text label. A screen reader reads what it shows: its name and its
// text are its current text, each CR LF read as one line break, and every new
// page is announced as a change of both.
class PageText : public QLabel {
    Q_OBJECT

public:
    explicit PageText(QWidget *parent);

    // Shows a page text. Qt announces the new name; this adds the change of text.
    void setPage(const QString &text);

    // The text as a screen reader gets it.
    static QString spoken(const QString &shown);
};

} // namespace ui
