// The import's preview of a large file, read as the import window reads it:
// the first rows of a 100,000-row CSV and .xlsx export and the cards of the
// 100,000-card catalogue they go into, on a thread of their own while the
// window's events go on. A timer of the window ticks every 5 ms meanwhile;
// the longest pause between two ticks is printed against the time of the
// same reading done alone, on the window's thread (goal: at most 0.1: the
// window never stops answering for longer than a tenth of the reading).
// Prints FAIL beside a miss.
#include "LinkedModules.h"
#include "BenchCatalogue.h"

#include "core/cards/CardStore.h"
#include "core/transfer/CsvExport.h"
#include "core/transfer/CsvImport.h"
#include "core/transfer/XlsxExport.h"
#include "ui/transfer/BackgroundReading.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

void readPreview(const QString &file, const CardStore &catalogue, Transfer::Reading *reading)
{
    const Transfer::Preview preview = Transfer::preview(file, 20, 0, 0, reading);
    const Transfer::PresentCards present(catalogue, reading);
    if (preview.rows.size() != 20)
        qFatal("the preview read %d rows", int(preview.rows.size()));
}

void measure(const char *what, const QString &file, const CardStore &catalogue)
{
    QElapsedTimer timer;
    timer.start();
    readPreview(file, catalogue, nullptr);
    const double aloneMs = timer.nsecsElapsed() / 1e6;

    qint64 longest = 0;
    QElapsedTimer sinceTick;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    tick.start(5);
    sinceTick.start();
    timer.restart();
    readInBackground(nullptr, QStringLiteral("Lettura del file in corso..."),
                     [&](Transfer::Reading &reading) { readPreview(file, catalogue, &reading); });
    const double backgroundMs = timer.nsecsElapsed() / 1e6;
    longest = std::max(longest, sinceTick.nsecsElapsed());
    tick.stop();
    const double ratio = longest / 1e6 / aloneMs;
    std::printf("%s: reading alone %8.1f ms, in the background %8.1f ms, longest pause of the window %6.1f ms\n",
                what, aloneMs, backgroundMs, longest / 1e6);
    std::printf("%s pause ratio: %.3f (goal: at most 0.1)%s\n", what, ratio, ratio > 0.1 ? "  FAIL" : "");
}

} // namespace

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv, 100000);
    linkModulesIn();
    const QString folder = program.folder.path() + QLatin1Char('/');
    const CardStore catalogue(folder + QStringLiteral("Catalogo_BLOKKO.pro"), Schede::TSchedaSet);
    const QString csv = folder + QStringLiteral("catalogo.csv");
    const QString xlsx = folder + QStringLiteral("catalogo.xlsx");
    Transfer::exportCsv(catalogue, csv);
    Transfer::exportXlsx(catalogue, xlsx);
    std::printf("== the import's preview of 100,000 rows beside a catalogue of 100,000 cards ==\n");
    measure("CSV", csv, catalogue);
    measure(".xlsx", xlsx, catalogue);
    return 0;
}
