#pragma once
// The main window of the bare Qt program of the guide's shape: a menu bar with
// File, Edit and Cheats, Edit holding a "Goto to" submenu of eight pages that
// a right-button release over the client area also pops up, three group boxes
// and a word-wrapped label that shows the page chosen. Default style and font.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace bare {

class Client : public QWidget {
public:
    QMenu *popup = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::RightButton && popup)
            popup->exec(QCursor::pos());
    }
};

inline QMainWindow *mainWindow() {
    auto *main = new QMainWindow;
    main->setWindowTitle("Bare shape");
    main->menuBar()->addMenu("&File")->addAction("E&xit", qApp, &QApplication::quit);
    QMenu *gotoMenu = main->menuBar()->addMenu("&Edit")->addMenu("G&oto to");
    gotoMenu->setObjectName("mnuGoto");
    main->menuBar()->addMenu("&Cheats")->addAction("&Item");
    auto *client = new Client;
    client->popup = gotoMenu;
    main->setCentralWidget(client);
    const QRect frames[] = {{8, 8, 130, 145}, {145, 8, 250, 80}, {8, 160, 130, 120}};
    for (const QRect &r : frames)
        (new QGroupBox("Frame", client))->setGeometry(r);
    auto *text = new QLabel(QString("A page of advice. ").repeated(30), client);
    text->setWordWrap(true);
    text->setGeometry(150, 95, 240, 185);
    auto *pages = new QActionGroup(main);
    const char *captions[] = {"&Introduction",   "Chapter &1", "Chapter &2", "Chapter &3",
                              "Chapter 3 &Boss", "Chapter &4", "Chapter &5", "&Final Chapter"};
    for (const char *caption : captions) {
        QAction *page = gotoMenu->addAction(caption);
        page->setCheckable(true);
        pages->addAction(page);
        QObject::connect(page, &QAction::triggered, text,
                         [text, page] { text->setText(page->text().repeated(20)); });
    }
    main->setFixedSize(402, 285 + main->menuBar()->sizeHint().height());
    return main;
}

} // namespace bare
