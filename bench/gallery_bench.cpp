// The collection window's gallery over 10,000 set cards, each with a
// 1600×1200 photo: its first screen with the thumbnails already in the
// shared cache, against reading just those thumbnails from it; with the
// cache empty, against decoding and scaling just those photos; and scrolling
// the whole gallery a page at a time, its longest frame and its memory.
// The window is shown maximised on a 1920×1080 screen.
// Each figure is printed with its goal, and FAIL beside a goal missed.
#include "BenchCatalogue.h"
#include "core/app/ProgramFolder.h"
#include "core/collection/CollectionModel.h"
#include "core/collection/Thumbnails.h"
#include "ui/collection/GalleryView.h"
#include "ui/collection/TfrmCollezione.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int kCards = 10000;
constexpr int kDistinct = 8;

// The machine is shared: the best of a few runs is the figure least
// disturbed by whatever else runs, for each side of a ratio alike.
double best(const std::vector<double> &runs) { return *std::min_element(runs.begin(), runs.end()); }

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

double residentMb()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : file.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void line(const char *what, double value, const char *unit, double goal, const char *goalText)
{
    std::printf("%-48s %9.2f %s   goal %s%s\n", what, value, unit, goalText, value <= goal ? "" : "   FAIL");
}

// A few photos with the detail of real ones (gradients and grain), linked
// under every card's photo name: the disk holds kDistinct photos only.
void writePhotos(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("Schedario"));
    QRandomGenerator random(7);
    QStringList distinct;
    for (int i = 0; i < kDistinct; ++i) {
        QImage photo(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const int grain = int(random.bounded(48));
                line[x] = qRgb((x / 7 + i * 40 + grain) & 255, (y / 5 + grain) & 255, ((x + y) / 11 + i * 20) & 255);
            }
        }
        QPainter painter(&photo);
        painter.setBrush(QColor::fromHsv(i * 45, 200, 220));
        painter.drawEllipse(QRect(300, 200, 900, 700));
        painter.end();
        const QString path = folder + QStringLiteral("/photo_%1.jpg").arg(i);
        photo.save(path, "JPG", 90);
        distinct << path;
    }
    for (int n = 1; n <= kCards; ++n) {
        const QString name = folder + QStringLiteral("/Schedario/BLOKKO_%1.jpg").arg(n);
        QFile::remove(name);
        if (::link(QFile::encodeName(distinct.at(n % kDistinct)).constData(), QFile::encodeName(name).constData()) != 0)
            QFile::copy(distinct.at(n % kDistinct), name);
    }
}

// Waits until every card on the gallery's screen shows its thumbnail, and
// the screen has been drawn with them.
void untilFirstScreen(GalleryView *gallery)
{
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const QList<int> rows = gallery->visibleRows();
        if (rows.isEmpty())
            continue;
        bool all = true;
        for (int row : rows)
            if (gallery->thumbnails()->find(gallery->photoOf(row)).state != ThumbnailQueue::State::Ready) {
                all = false;
                break;
            }
        if (all) {
            gallery->viewport()->repaint();
            return;
        }
    }
}

void showView(const QString &view)
{
    QSettings(ProgramFolder::file(QStringLiteral("Collezione.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Collezione/Vista"), view);
}

// Opens the window on the table, then switches to the gallery: the time to
// its first screen with every thumbnail drawn.
double firstScreen(QList<int> *rows = nullptr)
{
    showView(QStringLiteral("Tabella"));
    TfrmCollezione window;
    window.showWithOwnGeometry();
    while (window.model()->pending() || !window.isVisible())
        QApplication::processEvents();
    window.grdSchede->repaint();
    QApplication::processEvents();
    QElapsedTimer timer;
    double painted = -1;
    struct FirstPaint : QObject {
        QElapsedTimer *timer;
        double *at;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && *at < 0)
                *at = timer->nsecsElapsed() / 1e6;
            return false;
        }
    } first;
    first.timer = &timer;
    first.at = &painted;
    window.lstGalleria->viewport()->installEventFilter(&first);
    timer.start();
    window.chkGalleria->click();
    const double clicked = ms(timer);
    untilFirstScreen(window.lstGalleria);
    const double took = ms(timer);
    window.lstGalleria->viewport()->removeEventFilter(&first);
    std::printf("  switched %.1f ms, first drawing %.1f ms, every thumbnail %.1f ms\n", clicked, painted, took);
    if (rows) {
        *rows = window.lstGalleria->visibleRows();
        std::printf("window %dx%d, its gallery %dx%d\n", window.width(), window.height(),
                    window.lstGalleria->viewport()->width(), window.lstGalleria->viewport()->height());
    }
    // The thumbnails made are written before the window goes.
    while (window.lstGalleria->thumbnails()->busy())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return took;
}

} // namespace

void printLoad(const char *when)
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average %s: %s", when, file.readLine().constData());
}

int main(int argc, char **argv)
{
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    BenchProgram program(argc, argv, kCards, "configfile=" VETRINORA_BENCH_DIR "/fullhd.json");
    QElapsedTimer making;
    making.start();
    writePhotos(program.folder.path());
    std::printf("%d cards, %d photos of 1600x1200 (%d distinct, linked), made in %.1f s\n", kCards, kCards,
                kDistinct, making.nsecsElapsed() / 1e9);
    const CardFile catalogue = CardFile::catalogue();
    printLoad("before");

    // The cards of the first screen, as the gallery lays them out.
    QList<int> rows;
    firstScreen(&rows);
    QStringList photos;
    for (int row : rows)
        photos << catalogue.photoPath(0, row + 1);
    std::printf("first screen: %lld cards\n", static_cast<long long>(photos.size()));

    // Cold: decoding and scaling just those photos, one after another.
    std::vector<double> decodes;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &photo : photos)
            if (Thumbnails::decode(photo, Thumbnails::Size::Normal).isNull())
                std::printf("not decoded: %s\n", qPrintable(photo));
        decodes.push_back(ms(timer));
    }
    const double decode = best(decodes);
    std::vector<double> colds;
    for (int run = 0; run < 5; ++run) {
        QDir(Thumbnails::folder()).removeRecursively();
        colds.push_back(firstScreen());
    }
    const double cold = best(colds);
    std::printf("%-48s %9.1f ms (%.1f ms a photo)\n", "decode and scale the first screen's photos", decode,
                decode / std::max<qsizetype>(1, photos.size()));
    std::printf("%-48s %9.1f ms\n", "first screen, cache empty", cold);
    line("first screen, cache empty (x decode)", cold / decode, "x ", 1.5, "<= 1.5");

    // Warm: the thumbnails are in the cache.
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &photo : photos)
            if (Thumbnails::cached(photo, Thumbnails::Size::Normal, Thumbnails::stamp(photo)).isNull())
                std::printf("not cached: %s\n", qPrintable(photo));
        reads.push_back(ms(timer));
    }
    const double read = best(reads);
    std::vector<double> warms;
    for (int run = 0; run < 5; ++run)
        warms.push_back(firstScreen());
    const double warm = best(warms);
    std::printf("%-48s %9.1f ms\n", "read the first screen's thumbnails", read);
    std::printf("%-48s %9.1f ms\n", "first screen, cache full", warm);
    line("first screen, cache full (x read)", warm / read, "x ", 1.5, "<= 1.5");

    // Scrolling the whole gallery a page at a time, a page every 50 ms, the
    // cache empty: the longest time the event loop was held, and memory.
    QDir(Thumbnails::folder()).removeRecursively();
    showView(QStringLiteral("Galleria"));
    TfrmCollezione window;
    window.showWithOwnGeometry();
    while (window.model()->pending())
        QApplication::processEvents();
    untilFirstScreen(window.lstGalleria);
    QApplication::processEvents();
    const double before = residentMb();
    double peak = before;
    double longest = 0;
    QScrollBar *bar = window.lstGalleria->verticalScrollBar();
    QElapsedTimer frame;
    QTimer beat;
    frame.start();
    // The same gaps counted in the window thread's own processor time: what
    // the program itself held the loop for, without the time the system
    // gave the processor to anything else.
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    double longestOwn = 0;
    double ownBefore = threadMs();
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, ms(frame));
        frame.restart();
        const double own = threadMs();
        longestOwn = std::max(longestOwn, own - ownBefore);
        ownBefore = own;
    });
    beat.start(5);
    QElapsedTimer scrolling;
    scrolling.start();
    int pages = 0;
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        ++pages;
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 50)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        peak = std::max(peak, residentMb());
    }
    untilFirstScreen(window.lstGalleria);
    beat.stop();
    peak = std::max(peak, residentMb());
    std::printf("scrolled %d pages in %.1f s\n", pages, scrolling.nsecsElapsed() / 1e9);
    line("longest frame while scrolling", longest, "ms", 50, "<= 50 ms");
    std::printf("%-48s %9.2f ms\n", "  of it the window thread's own work, at most", longestOwn);
    line("memory growth while scrolling", peak - before, "MB", 64, "< 64 MB");
    while (window.lstGalleria->thumbnails()->busy())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    printLoad("after");
    return 0;
}
