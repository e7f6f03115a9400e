#pragma once

#include <QLabel>
#include <QTextLayout>

#include <memory>

namespace ui {

// The page text label. A screen reader reads what it shows: its name and its
// text are its current text, each CR LF read as one line break, and its text
// interface knows where each character stands, so that a review goes through
// the lines the label shows.
class PageText : public QLabel {
    Q_OBJECT

public:
    explicit PageText(QWidget *parent);
    ~PageText() override;

    // Shows a page text. Qt announces the new name; this adds the change of text.
    void setPage(const QString &text);

    // The text as a screen reader gets it.
    static QString spoken(const QString &shown);

    // The label's lines as it draws them (its font, its width, word wrap, a CR
    // LF starting a new line), as offsets into spoken(text()).
    struct Line {
        int start = 0; // the first character
        int end = 0;   // one past the last, the line break included
    };
    QList<Line> lines() const;
    // The box of one character in the label's own coordinates; null past the
    // end of the text.
    QRect characterRect(int offset) const;
    // The character under a point of the label, or -1 where there is none.
    int offsetAt(QPoint point) const;

private:
    // The layout the label's painting makes of its text, kept until the text,
    // font or width change.
    struct Layout;
    const Layout &layout() const;
    mutable std::unique_ptr<Layout> m_layout;
};

} // namespace ui
