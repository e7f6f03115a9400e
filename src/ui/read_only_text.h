#pragma once

#include <QAccessibleTextInterface>

namespace ui {

// What a text interface says of a text no one edits or selects: its caret at
// the start, no selection, no attributes. The text itself is the subclass's.
class ReadOnlyTextInterface : public QAccessibleTextInterface {
public:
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
};

} // namespace ui
