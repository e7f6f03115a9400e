// The mends for the toolkit's menu faults: what each one keeps from growing,
// and that the menus look the same with them.
#include "ui/look.h"
#include "ui/qt_workarounds.h"

#include <QApplication>
#include <QCommonStyle>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// A style that notes the palette every primitive is drawn with.
class PaletteRecorder : public QCommonStyle {
public:
    QSet<qint64> *keys = nullptr;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        keys->insert(option->palette.cacheKey());
        QCommonStyle::drawPrimitive(element, option, painter, widget);
    }
};

// A submenu item's option as the styles build it for its arrow: the palette a
// fresh copy, changed to the given text colour.
QStyleOptionMenuItem arrowOption(const QColor &text) {
    QStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 12, 12);
    option.state = QStyle::State_Enabled;
    option.palette = QApplication::palette();
    option.palette.setColor(QPalette::ButtonText, text);
    return option;
}

} // namespace

class TestQtWorkarounds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
        ui::applyLook();
    }

    // Drawn ten times, each time with a freshly changed palette: how many
    // palettes (cache keys) the style underneath sees.
    void arrowPalettes_data() {
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("menuItem");
        QTest::addColumn<int>("colours"); // sets of colours drawn in turn
        QTest::addColumn<int>("expected");
        QTest::newRow("submenu arrow, one colour")
            << int(QStyle::PE_IndicatorArrowRight) << true << 1 << 1;
        QTest::newRow("submenu arrow, plain and highlighted")
            << int(QStyle::PE_IndicatorArrowRight) << true << 2 << 2;
        QTest::newRow("right-to-left submenu arrow")
            << int(QStyle::PE_IndicatorArrowLeft) << true << 1 << 1;
        QTest::newRow("arrow of another control: untouched")
            << int(QStyle::PE_IndicatorArrowRight) << false << 1 << 10;
        QTest::newRow("menu frame: untouched") << int(QStyle::PE_FrameMenu) << true << 1 << 10;
    }

    void arrowPalettes() {
        QFETCH(int, element);
        QFETCH(bool, menuItem);
        QFETCH(int, colours);
        QFETCH(int, expected);
        QSet<qint64> keys;
        auto *recorder = new PaletteRecorder;
        recorder->keys = &keys;
        std::unique_ptr<QStyle> style(ui::withMenuArrowMend(recorder));
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        const QColor text[] = {Qt::black, Qt::white};
        for (int i = 0; i < 10; ++i) {
            const QStyleOptionMenuItem item = arrowOption(text[i % colours]);
            QStyleOption other;
            other.QStyleOption::operator=(item);
            style->drawPrimitive(QStyle::PrimitiveElement(element),
                                 menuItem ? static_cast<const QStyleOption *>(&item) : &other,
                                 &painter, nullptr);
        }
        QCOMPARE(keys.size(), expected);
    }

    // A highlighted submenu item, drawn by the classic style with and without
    // the mend: the same pixels.
    void highlightedSubmenuItemLooksTheSame() {
        QMenu menu;
        QAction *submenu = menu.addMenu("G&oto to")->menuAction();
        menu.setActiveAction(submenu);
        QStyleOptionMenuItem option;
        option.initFrom(&menu);
        option.rect = QRect(0, 0, 120, 22);
        option.text = submenu->text();
        option.menuItemType = QStyleOptionMenuItem::SubMenu;
        option.state |= QStyle::State_Selected | QStyle::State_Enabled;
        option.maxIconWidth = 16;
        auto draw = [&](QStyle *style) {
            QImage image(option.rect.size(), QImage::Format_RGB32);
            image.fill(Qt::gray);
            QPainter painter(&image);
            style->drawControl(QStyle::CE_MenuItem, &option, &painter, &menu);
            return image;
        };
        std::unique_ptr<QStyle> plain(QStyleFactory::create("Windows"));
        std::unique_ptr<QStyle> mended(ui::withMenuArrowMend(QStyleFactory::create("Windows")));
        const QImage expected = draw(plain.get());
        QCOMPARE(draw(mended.get()), expected);
        QCOMPARE(draw(mended.get()), expected); // drawn again from the cached arrow
    }

    // A menu opened and closed again and again: the application stays
    // connected to its window's focusObjectChanged at most once. Each such
    // connection passes one emission on as the application's own.
    void menuWindowConnectedAtMostOnce() {
        QMainWindow window;
        QMenu *menu = new QMenu(&window);
        menu->addAction("&Introduction");
        menu->addAction("Chapter &1");
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (int i = 0; i < 20; ++i) {
            menu->popup(window.geometry().center());
            QTRY_VERIFY(menu->isVisible() &&
                        QGuiApplication::focusWindow() == menu->windowHandle());
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        }
        QSignalSpy passedOn(qApp, &QGuiApplication::focusObjectChanged);
        emit menu->windowHandle()->focusObjectChanged(menu);
        QVERIFY2(passedOn.count() <= 1,
                 qPrintable(QStringLiteral("%1 connections").arg(passedOn.count())));
    }
};

QTEST_MAIN(TestQtWorkarounds)
#include "tst_qt_workarounds.moc"
