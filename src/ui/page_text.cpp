#include "page_text.h"

#include "read_only_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ui {

struct PageText::Layout {
    QString text;
    QFont font;
    int width = -1;
    bool wrapped = false;
    QTextLayout drawn;
    QList<int> shownAt; // where each character of the spoken text stands in the label's text
    QList<QTextLine> lines;

    // The spoken offset of a place in the label's text: a CR of a CR LF counts
    // with the LF that follows it.
    int spokenAt(int shown) const {
        return int(std::lower_bound(shownAt.cbegin(), shownAt.cend(), shown) - shownAt.cbegin());
    }
};

namespace {

// A read-only text with no caret and no selection. A plain label offers its
// text only as its name; this one also offers it through the text interface,
// with the place of every character on the screen.
class PageTextAccessible : public QAccessibleWidget, public ReadOnlyTextInterface {
public:
    explicit PageTextAccessible(PageText *label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name)
            return current();
        return QAccessibleWidget::text(which);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    QString text(int startOffset, int endOffset) const override {
        const QString all = current();
        startOffset = qBound(0, startOffset, int(all.size()));
        endOffset = qBound(startOffset, endOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(current().size()); }

    // In screen coordinates, as the interface has them.
    QRect characterRect(int offset) const override {
        const QRect box = label()->characterRect(offset);
        if (box.isNull())
            return box;
        return {label()->mapToGlobal(box.topLeft()), box.size()};
    }
    int offsetAtPoint(const QPoint &point) const override {
        return label()->offsetAt(label()->mapFromGlobal(point));
    }

    // Lines are the label's own; words, sentences and the rest come from the text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
        return line(lineAt(offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
        const int at = lineAt(offset);
        return line(at < 0 ? -1 : at - 1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
        const int at = lineAt(offset);
        return line(at < 0 ? -1 : at + 1, startOffset, endOffset);
    }

private:
    PageText *label() const { return static_cast<PageText *>(widget()); }
    QString current() const { return PageText::spoken(label()->text()); }

    // The line holding a character; the end of the text counts with the last line.
    int lineAt(int offset) const {
        const QList<PageText::Line> lines = label()->lines();
        if (offset < 0 || offset > characterCount() || lines.isEmpty())
            return -1;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (offset < lines[i].end)
                return int(i);
        return int(lines.size() - 1);
    }
    QString line(int index, int *startOffset, int *endOffset) const {
        const QList<PageText::Line> lines = label()->lines();
        if (index < 0 || index >= lines.size()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = lines[index].start;
        *endOffset = lines[index].end;
        return text(*startOffset, *endOffset);
    }
};

QAccessibleInterface *pageTextInterface(const QString &className, QObject *object) {
    if (className == QLatin1String(PageText::staticMetaObject.className()))
        if (auto *label = qobject_cast<PageText *>(object))
            return new PageTextAccessible(label);
    return nullptr;
}

} // namespace

PageText::PageText(QWidget *parent) : QLabel(parent) {
    // Before anything asks for this label's interface; Qt keeps each one it made.
    QAccessible::installFactory(pageTextInterface);
}

PageText::~PageText() = default;

void PageText::setPage(const QString &text) {
    const QString before = spoken(this->text());
    setText(text);
    const QString after = spoken(text);
    if (before == after)
        return;
    QAccessibleTextUpdateEvent event(this, 0, before, after);
    QAccessible::updateAccessibility(&event);
}

QString PageText::spoken(const QString &shown) {
    return QString(shown).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

const PageText::Layout &PageText::layout() const {
    const int width = contentsRect().width();
    if (m_layout && m_layout->text == text() && m_layout->font == font() &&
        m_layout->width == width && m_layout->wrapped == wordWrap())
        return *m_layout;
    auto made = std::make_unique<Layout>();
    made->text = text();
    made->font = font();
    made->width = width;
    made->wrapped = wordWrap();
    // As the painter's text layout takes a label's plain text: a CR draws as a
    // space, an LF breaks the line.
    QString drawn = text();
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const bool crBeforeLf = drawn[i] == u'\r' && i + 1 < drawn.size() && drawn[i + 1] == u'\n';
        if (!crBeforeLf)
            made->shownAt.append(int(i));
        if (drawn[i] == u'\r')
            drawn[i] = u' ';
        else if (drawn[i] == u'\n')
            drawn[i] = QChar::LineSeparator;
    }
    made->shownAt.append(int(drawn.size()));
    made->drawn.setText(drawn);
    made->drawn.setFont(font());
    QTextOption option;
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    made->drawn.setTextOption(option);
    // Lines on whole pixels, each after the font's leading.
    const qreal leading = QFontMetricsF(font()).leading();
    qreal height = -leading;
    made->drawn.beginLayout();
    for (QTextLine line = made->drawn.createLine(); line.isValid();
         line = made->drawn.createLine()) {
        line.setLineWidth(wordWrap() ? qMax(0, width) : 0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        made->lines.append(line);
    }
    made->drawn.endLayout();
    m_layout = std::move(made);
    return *m_layout;
}

QList<PageText::Line> PageText::lines() const {
    const Layout &laid = layout();
    QList<Line> found;
    for (const QTextLine &line : laid.lines)
        found.append(
            {laid.spokenAt(line.textStart()), laid.spokenAt(line.textStart() + line.textLength())});
    return found;
}

QRect PageText::characterRect(int offset) const {
    const Layout &laid = layout();
    if (offset < 0 || offset >= laid.shownAt.size() - 1)
        return {};
    const int shown = laid.shownAt[offset];
    const QTextLine line = laid.drawn.lineForTextPosition(shown);
    if (!line.isValid())
        return {};
    const QChar character = laid.drawn.text().at(shown);
    qreal left = line.cursorToX(shown);
    // The last character of a line ends where its own width does; a line
    // break has none.
    qreal right = left;
    if (shown + 1 < line.textStart() + line.textLength())
        right = line.cursorToX(shown + 1);
    else if (character != QChar::LineSeparator)
        right = left + QFontMetricsF(font()).horizontalAdvance(character);
    // A space that ends a wrapped line hangs past the edge, where nothing shows.
    if (wordWrap())
        right = qMin(right, qreal(laid.width));
    left = qMin(left, right);
    // Whole pixels, rounded so that neighbours meet without overlapping.
    const int x = qRound(left);
    const QRect box(x, qRound(line.y()), qRound(right) - x, qCeil(line.height()));
    return box.translated(contentsRect().topLeft());
}

int PageText::offsetAt(QPoint point) const {
    const Layout &laid = layout();
    const QPoint inside = point - contentsRect().topLeft();
    for (const QTextLine &line : laid.lines) {
        if (inside.y() < line.y() || inside.y() >= line.y() + line.height())
            continue;
        // The character whose box holds the point, as characterRect() draws the boxes.
        const int first = laid.spokenAt(line.textStart());
        const int end = laid.spokenAt(line.textStart() + line.textLength());
        for (int offset = first; offset < end; ++offset)
            if (characterRect(offset).contains(point))
                return offset;
        return -1;
    }
    return -1;
}

} // namespace ui
