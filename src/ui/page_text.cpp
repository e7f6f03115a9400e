#include "page_text.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ui {

namespace {

// A read-only text with no caret and no selection. A plain label offers its
// text only as its name; this one also offers it through the text interface.
class PageTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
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

    // The label lays its text out itself: no character has a rectangle of its own here.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }

    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString current() const { return PageText::spoken(static_cast<QLabel *>(widget())->text()); }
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

} // namespace ui
