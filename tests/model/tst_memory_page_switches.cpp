// The main window's memory over many page switches: after a warm-up, ten
// thousand more switches, painted now and then, must not make the process
// keep more memory.

#include "ui/frm_main.h"
#include "ui/look.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <memory>
#include <random>

#ifndef QUORVANE_SANITIZED
#define QUORVANE_SANITIZED 0
#endif

#if QUORVANE_SANITIZED
// The sanitizer holds freed blocks back in a quarantine of up to 256 MiB, which
// would look like growth: measure with freed memory given back at once.
extern "C" const char *__asan_default_options() {
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}
#endif

namespace {

// The resident set of this process, in KiB.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return -1;
}

} // namespace

class MemoryPageSwitches : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tenThousandPageSwitchesKeepNoMemory();

private:
    // Switches pages by their Goto and cheat items, painting every so often.
    void switchPages(int count);

    std::unique_ptr<FrmMain> m_window;
    std::mt19937 m_rng{20240601};
    QList<QAction *> m_items;
};

void MemoryPageSwitches::initTestCase() {
    ui::applyLook();
    m_window = std::make_unique<FrmMain>();
    m_window->setCheatQuestion([](FrmMain *) { return true; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const char *name :
         {"mnuIntro", "mnuChap1", "mnuChap2", "mnuChap3", "mnuChap3Boss", "mnuChap4", "mnuChap5",
          "mnuFinChap", "mnuLevel", "mnuOrinMagic", "mnuDaskmag", "mnuWistellaMagic", "mnuMoola"}) {
        auto *item = m_window->findChild<QAction *>(QLatin1String(name));
        QVERIFY2(item, name);
        m_items << item;
    }
}

void MemoryPageSwitches::switchPages(int count) {
    std::uniform_int_distribution<qsizetype> anyItem(0, m_items.size() - 1);
    for (int i = 0; i < count; ++i) {
        m_items[anyItem(m_rng)]->trigger();
        if (i % 10 == 0)
            QCoreApplication::processEvents();
        if (i % 100 == 0)
            (void)m_window->grab();
    }
    QCoreApplication::processEvents();
}

void MemoryPageSwitches::tenThousandPageSwitchesKeepNoMemory() {
    switchPages(500);
    const qint64 warm = residentKiB();
    QVERIFY(warm > 0);
    switchPages(10000);
    const qint64 after = residentKiB();
    const qint64 growth = after - warm;
    std::printf("resident memory: %lld KiB after the warm-up, %lld KiB after 10000 more page "
                "switches (%+lld KiB)\n",
                warm, after, growth);
    QVERIFY2(growth < 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth)));
}

QTEST_MAIN(MemoryPageSwitches)
#include "tst_memory_page_switches.moc"
