#pragma once
// The main window of the bare Qt program of the guide's shape: a menu bar with
// File, Edit and Cheats, Edit holding a "Goto to" submenu of eight pages that
// a right-button release over the client area also pops up, three group boxes
// and a word-wrapped label. Choosing a page does what the guide's page switch
// does, in plain Qt: the first group box takes the page's caption, shows the
// page's picture (one of seven labels in it) and hides the others, the label
// takes the page's text, and each Goto item's check mark is set or cleared.
// Default style and font.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>

#include <memory>
#include <vector>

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
    std::vector<QGroupBox *> boxes;
    for (const QRect &r : frames) {
        boxes.push_back(new QGroupBox("Frame", client));
        boxes.back()->setGeometry(r);
    }
    // The first box's pictures, one shown at a time: 113 x 128, each its own grey.
    std::vector<QLabel *> pictures;
    for (int i = 0; i < 7; ++i) {
        QImage image(113, 128, QImage::Format_RGB888);
        image.fill(qRgb(40 + 25 * i, 40 + 25 * i, 40 + 25 * i));
        pictures.push_back(new QLabel(boxes[0]));
        pictures.back()->setPixmap(QPixmap::fromImage(image));
        pictures.back()->setGeometry(8, 16, 113, 128);
        pictures.back()->setVisible(i == 6);
    }
    auto *text = new QLabel(QString("A page of advice. ").repeated(30), client);
    text->setWordWrap(true);
    text->setGeometry(150, 95, 240, 185);
    struct Page {
        const char *item;    // the Goto item
        const char *caption; // the first box's caption
        int picture;         // the picture shown
    };
    static const Page pages[] = {{"&Introduction", "Map", 6},
                                 {"Chapter &1", "Forest Frontier", 0},
                                 {"Chapter &2", "The Cave", 1},
                                 {"Chapter &3", "Forever Plain", 2},
                                 {"Chapter 3 &Boss", "Chapter 3 Boss", 5},
                                 {"Chapter &4", "Into Kethmoor", 3},
                                 {"Chapter &5", "Return to Plain", 4},
                                 {"&Final Chapter", "Morvax's Ambition", 6}};
    auto items = std::make_shared<std::vector<QAction *>>();
    for (const Page &page : pages) {
        QAction *item = gotoMenu->addAction(page.item);
        item->setCheckable(true);
        items->push_back(item);
        QObject::connect(item, &QAction::triggered, text, [=, &page] {
            boxes[0]->setTitle(page.caption);
            for (std::size_t i = 0; i < pictures.size(); ++i)
                pictures[i]->setVisible(int(i) == page.picture);
            text->setText(item->text().repeated(20));
            for (QAction *other : *items)
                other->setChecked(other == item);
        });
    }
    items->front()->setChecked(true);
    main->setFixedSize(402, 285 + main->menuBar()->sizeHint().height());
    return main;
}

} // namespace bare
