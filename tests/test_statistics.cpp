// The statistics of the collection: the figures against a small known
// catalogue and archive, and the statistics window opened from the
// collection window with its charts, tables, copy, print and saved files.

#include "TestSupport.h"

#include "core/cards/Schede.h"
#include "core/collection/CardFile.h"
#include "core/collection/CollectionModel.h"
#include "core/collection/Statistics.h"
#include "ui/app/Roster.h"
#include "ui/app/TfrmAvvio.h"
#include "ui/base/HelpWindows.h"
#include "ui/collection/TfrmCollezione.h"
#include "ui/collection/TfrmStatistiche.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using Fields = CardFields;
using Statistics::Group;

namespace {

// Six sets and four MOCs with every case the figures meet: amounts that do
// not read (and an empty one), purchase dates in each form and some that are
// no date, years that are no year, pieces grouped by thousands or not a
// number, empty themes and designers.
void writeCollection(const TestProgramFolder &folder)
{
    folder.writeCards(QStringLiteral("Catalogo_BLOKKO.pro"), Schede::TSchedaSet,
                      {{{"NomeSet", "Faro"}, {"Tema", "City"}, {"AnnoUscita", "2019"}, {"DataAcquisto", "25/12/2019"},
                        {"NumeroPezzi", "1.500"}, {"Valore", "100,00"}, {"InVendita", "Sì"}},
                       {{"NomeSet", "Drago"}, {"Tema", "Castelli"}, {"AnnoUscita", "2019"}, {"DataAcquisto", "5/3/20"},
                        {"NumeroPezzi", "300"}, {"Valore", "250,50"}, {"InVendita", "No"}},
                       {{"NomeSet", "Nave"}, {"Tema", "Pirati"}, {"AnnoUscita", "1989"}, {"DataAcquisto", "2021-06-01"},
                        {"NumeroPezzi", "abc"}, {"Valore", "abc"}, {"InVendita", "Sì"}},
                       {{"NomeSet", "Torre"}, {"Tema", "Castelli"}, {"AnnoUscita", "circa 1990"},
                        {"DataAcquisto", "12/2020"}, {"Valore", "1200,00"}, {"InVendita", "No"}},
                       {{"NomeSet", "Treno"}, {"Tema", "City"}, {"AnnoUscita", "2020"}, {"DataAcquisto", "regalo"},
                        {"NumeroPezzi", "700"}, {"Valore", "49,90"}, {"InVendita", "Sì"}},
                       {{"NomeSet", "Castello"}, {"AnnoUscita", "2019"}, {"NumeroPezzi", "100"}, {"Valore", "10,00"},
                        {"InVendita", "No"}}});
    folder.writeCards(QStringLiteral("Castelli.moc"), Schede::TSchedaMOC,
                      {{{"NomeProgetto", "Fortezza"}, {"Tema", "Castelli"}, {"Designer", "Anna"},
                        {"StatoProgetto", "Finito"}, {"CostoTotale", "300,00"}, {"NumeroPezzi", "2000"},
                        {"InVendita", "No"}},
                       {{"NomeProgetto", "Borgo"}, {"Tema", "Castelli"}, {"Designer", "Anna"},
                        {"StatoProgetto", "In corso"}, {"CostoTotale", "75,25"}, {"NumeroPezzi", "500"},
                        {"InVendita", "Sì"}},
                       {{"NomeProgetto", "Ponte"}, {"Tema", "City"}, {"Designer", "Marco"}, {"StatoProgetto", "Finito"},
                        {"NumeroPezzi", "50"}, {"InVendita", "No"}},
                       {{"NomeProgetto", "Mulino"}, {"Tema", "Castelli"}, {"StatoProgetto", "Finito"},
                        {"CostoTotale", "12,00"}, {"NumeroPezzi", "1.200"}, {"InVendita", "No"}}});
}

QString groupsText(const QList<Group> &groups)
{
    QStringList parts;
    for (const Group &g : groups)
        parts << QStringLiteral("%1 %2 %3 %4").arg(g.name).arg(g.cards).arg(g.cents).arg(g.unreadable);
    return parts.join(QStringLiteral("; "));
}

QStringList tableRows(const QTableWidget *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QList<double> barValues(QWidget *window, const char *chartName)
{
    auto *view = window->findChild<QChartView *>(QString::fromLatin1(chartName));
    if (!view || view->chart()->series().isEmpty())
        return {};
    auto *series = qobject_cast<QAbstractBarSeries *>(view->chart()->series().front());
    if (!series || series->barSets().isEmpty())
        return {};
    QList<double> values;
    for (int i = 0; i < series->barSets().front()->count(); ++i)
        values << series->barSets().front()->at(i);
    // As read: bars lying on their side from the top down.
    if (qobject_cast<QHorizontalBarSeries *>(series))
        std::reverse(values.begin(), values.end());
    return values;
}

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Themes, designers and states with the long names collectors give them.
const QStringList kLongThemes = {
    QStringLiteral("Castelli e cavalieri del Medioevo"), QStringLiteral("Città moderna e servizi pubblici"),
    QStringLiteral("Pirati dei Caraibi e navi corsare"), QStringLiteral("Esplorazione spaziale e stazioni orbitali"),
    QStringLiteral("Treni e ferrovie a vapore"), QStringLiteral("Creature fantastiche della foresta"),
    QStringLiteral("Corse automobilistiche di Formula"), QStringLiteral("Architettura dei grandi monumenti"),
    QStringLiteral("Mondo sottomarino e sommergibili"), QStringLiteral("Fattoria e vita di campagna"),
    QStringLiteral("Vigili del fuoco e soccorso alpino"), QStringLiteral("Avventure nella giungla perduta"),
    QStringLiteral("Robot e macchine del futuro"), QStringLiteral("Aeroporto internazionale e aerei di linea"),
    QStringLiteral("Polizia stradale e pattuglie cittadine"), QStringLiteral("Deserto egizio e piramidi misteriose"),
    QStringLiteral("Parco divertimenti e giostre"), QStringLiteral("Cantiere edile e macchine movimento terra"),
    QStringLiteral("Villaggio natalizio innevato"), QStringLiteral("Isole tropicali e villaggi di pescatori"),
    QStringLiteral("Musei di storia naturale e dinosauri"), QStringLiteral("Stazione di ricerca polare artica"),
    QStringLiteral("Mercato medievale e botteghe artigiane"), QStringLiteral("Astronavi della galassia lontana")};
const QStringList kLongDesigners = {
    QStringLiteral("Maria Teresa Bonaventura Castiglioni"), QStringLiteral("Gianluca Pierfrancesco Montecchi"),
    QStringLiteral("Anna Sofia Della Valle Ruspoli"), QStringLiteral("Bartolomeo Ludovico Sanseverino"),
    QStringLiteral("Giovanna Elisabetta Quattrocchi"), QStringLiteral("Pierluigi Massimiliano Zanardelli")};
const QStringList kLongStates = {QStringLiteral("In progettazione sulla carta"),
                                 QStringLiteral("In costruzione avanzata"), QStringLiteral("Finito e fotografato"),
                                 QStringLiteral("Smontato per recuperare i pezzi")};

// 460 sets of the long themes released and bought from 1980 to 2026, one
// worth 98.765,40 €, and 40 MOCs of long designers and states: every amount
// reads, so no table has an unreadable one.
void writeLargeCollection(const TestProgramFolder &folder)
{
    folder.writeCards(QStringLiteral("Catalogo_BLOKKO.pro"), Schede::TSchedaSet, 460, [](Record &r, int i) {
        r.setText("NomeSet", QStringLiteral("Set numero %1").arg(i));
        r.setText("Tema", kLongThemes.at((i * 7) % kLongThemes.size()));
        r.setText("AnnoUscita", QString::number(1980 + i % 47));
        r.setText("DataAcquisto", QStringLiteral("15/6/%1").arg(1980 + (i * 13) % 47));
        r.setText("Valore", i == 1 ? QStringLiteral("98765,40") : QStringLiteral("%1,50").arg(100 + (i * 37) % 900));
        r.setText("InVendita", i % 3 == 0 ? QStringLiteral("Sì") : QStringLiteral("No"));
    });
    folder.writeCards(QStringLiteral("Officina.moc"), Schede::TSchedaMOC, 40, [](Record &r, int i) {
        r.setText("NomeProgetto", QStringLiteral("Progetto %1").arg(i));
        r.setText("Tema", kLongThemes.at(i % kLongThemes.size()));
        r.setText("Designer", kLongDesigners.at(i % kLongDesigners.size()));
        r.setText("StatoProgetto", kLongStates.at(i % kLongStates.size()));
        r.setText("CostoTotale", QStringLiteral("%1,00").arg(20 * i));
        r.setText("InVendita", QStringLiteral("No"));
    });
}

// A text the chart shows: an axis label, a name beside a bar, a title.
struct ChartText {
    QString text;
    QRectF place; // in the view's scene
};

// The texts of a chart view that can be seen, Qt Charts' own and the
// chart's.
QList<ChartText> shownTexts(const QChartView *view)
{
    QList<ChartText> texts;
    for (QGraphicsItem *item : view->scene()->items()) {
        QString text;
        if (auto *rich = dynamic_cast<QGraphicsTextItem *>(item))
            text = rich->toPlainText();
        else if (auto *plain = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            text = plain->text();
        else
            continue;
        if (item->isVisible() && !text.trimmed().isEmpty())
            texts << ChartText{text, item->sceneBoundingRect()};
    }
    return texts;
}

// The first column of a table: the groups' names, the years.
QStringList firstColumn(const QTableWidget *table, int limit)
{
    QStringList names;
    for (int r = 0; r < table->rowCount() && r < limit; ++r)
        names << table->item(r, 0)->text();
    return names;
}

} // namespace

class TestStatistics : public ProgramTest {
    Q_OBJECT

    TfrmCollezione *collection() const { return roster->frmCollezione(); }

    void openCollection(const QString &shown)
    {
        roster->showWindow(roster->frmAvvio());
        QTest::mouseClick(roster->frmAvvio()->imgCollezione, Qt::LeftButton);
        QVERIFY(collection()->isVisible());
        QComboBox *box = collection()->cmbCatalogo;
        box->setCurrentIndex(box->findText(shown));
        QCOMPARE(box->currentText(), shown);
        emit box->activated(box->currentIndex());
    }

    TfrmStatistiche *openStatistics()
    {
        QTest::mouseClick(collection()->cmdStatistiche, Qt::LeftButton);
        // An earlier window, closed, may wait to be deleted.
        QList<TfrmStatistiche *> open;
        for (TfrmStatistiche *w : collection()->findChildren<TfrmStatistiche *>())
            if (w->isVisible())
                open << w;
        if (open.size() != 1 || !QTest::qWaitForWindowActive(open.front()))
            return nullptr;
        return open.front();
    }

private slots:
    // Every figure of the whole collection, counted by hand.
    void figuresOfTheWholeCollection()
    {
        writeCollection(*folder);
        const Statistics::Figures f = Statistics::compute(CardFile::everything());
        QCOMPARE(f.cards, 10);
        QCOMPARE(f.sets, 6);
        QCOMPARE(f.mocs, 4);
        QCOMPARE(f.cents, 199765);
        QCOMPARE(f.unreadable, 2); // "abc" and an empty cost
        QCOMPARE(f.forSale, 4);
        QCOMPARE(f.forSaleCents, 22515);
        QCOMPARE(f.forSaleUnreadable, 1);
        QCOMPARE(f.pieces, 6350);
        QCOMPARE(f.piecesCounted, 8);
        QCOMPARE(f.piecesUnreadable, 1);
        QCOMPARE(f.noReleaseYear, 1);
        QCOMPARE(f.noPurchaseDate, 2);
        QVERIFY(!f.overflow);
        QCOMPARE(groupsText(f.byTheme),
                 QStringLiteral("Castelli 5 183775 0; City 3 14990 1; (non indicato) 1 1000 0; Pirati 1 0 1"));
        QCOMPARE(groupsText(f.byReleaseYear), QStringLiteral("1989 1 0 1; 2019 3 36050 0; 2020 1 4990 0"));
        // 25/12/2019, 5/3/20, 2021-06-01 and 12/2020; "regalo" and an empty date apart.
        QCOMPARE(groupsText(f.byPurchaseYear), QStringLiteral("2019 1 10000 0; 2020 2 145050 0; 2021 1 0 1"));
        QCOMPARE(groupsText(f.byDesigner), QStringLiteral("Anna 2 37525 0; (non indicato) 1 1200 0; Marco 1 0 1"));
        QCOMPARE(groupsText(f.byState), QStringLiteral("Finito 3 31200 1; In corso 1 7525 0"));
        QStringList top;
        for (const Statistics::Card &c : f.mostValuable)
            top << QStringLiteral("%1 %2 %3 %4").arg(c.name, c.file).arg(c.position).arg(c.cents);
        QCOMPARE(top, (QStringList{"Torre Catalogo BLOKKO 4 120000", "Fortezza Castelli 1 30000",
                                   "Drago Catalogo BLOKKO 2 25050", "Faro Catalogo BLOKKO 1 10000",
                                   "Borgo Castelli 2 7525", "Treno Catalogo BLOKKO 5 4990",
                                   "Mulino Castelli 4 1200", "Castello Catalogo BLOKKO 6 1000"}));
    }

    // Only the chosen cards count; the ten most valuable are ten, equal
    // amounts in file order.
    void chosenCardsAndTheTopTen()
    {
        folder->writeCards(QStringLiteral("Catalogo_BLOKKO.pro"), Schede::TSchedaSet, 14, [](Record &r, int i) {
            r.setText("NomeSet", QStringLiteral("Set %1").arg(i));
            r.setText("Valore", QStringLiteral("%1,00").arg(i <= 2 ? 50 : i));
        });
        const QList<CardFile> files{CardFile::catalogue()};
        Statistics::Figures f = Statistics::compute(files);
        QCOMPARE(f.mostValuable.size(), Statistics::kMostValuable);
        QCOMPARE(f.mostValuable.front().name, QStringLiteral("Set 1")); // 50,00 before Set 2's, in file order
        QCOMPARE(f.mostValuable.at(1).name, QStringLiteral("Set 2"));
        QCOMPARE(f.mostValuable.at(2).name, QStringLiteral("Set 14"));
        QCOMPARE(f.mostValuable.back().name, QStringLiteral("Set 7"));

        f = Statistics::compute(files, std::vector<std::vector<qint64>>{{0, 4, 13}});
        QCOMPARE(f.cards, 3);
        QCOMPARE(f.cents, 5000 + 500 + 1400);
        QCOMPARE(f.mostValuable.size(), 3);
        f = Statistics::compute(files, std::vector<std::vector<qint64>>(1));
        QCOMPARE(f.cards, 0);
        QCOMPARE(f.mostValuable.size(), 0);
    }

    // Through the collection window: the whole collection's window shows
    // the figures in its tables and charts, in Italian form.
    void windowOverTheWholeCollection()
    {
        writeCollection(*folder);
        openCollection(QStringLiteral("Tutta la collezione"));
        QCOMPARE(collection()->cmdStatistiche->text(), QStringLiteral("&Statistiche"));
        TfrmStatistiche *w = openStatistics();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->lblTitolo->text(), QStringLiteral("Statistiche: Tutta la collezione"));
        QCOMPARE(w->lblRiepilogo->text(),
                 QStringLiteral("10 schede (6 set, 4 MOC). Valore: 1.997,65 €. In vendita: 4 schede per 225,15 €. "
                                "Pezzi in totale: 6.350. Importi non leggibili, non sommati: 2 schede. Numero "
                                "pezzi non leggibile: 1 scheda."));
        QStringList tabs;
        for (int i = 0; i < w->tabGrafici->count(); ++i)
            tabs << w->tabGrafici->tabText(i);
        QCOMPARE(tabs, (QStringList{"Per tema", "Per anno di uscita", "Per anno di acquisto", "In vendita",
                                    "Le dieci più preziose", "MOC per designer", "MOC per stato"}));
        QCOMPARE(tableRows(w->tblTema), (QStringList{"Castelli|5|1.837,75 €|0", "City|3|149,90 €|1",
                                                     "(non indicato)|1|10,00 €|0", "Pirati|1|0,00 €|1"}));
        QCOMPARE(barValues(w, "chtTema"), (QList<double>{1837.75, 149.90, 10.0, 0.0}));
        QCOMPARE(tableRows(w->tblAnnoUscita),
                 (QStringList{"1989|1|0,00 €|1", "2019|3|360,50 €|0", "2020|1|49,90 €|0"}));
        QCOMPARE(tableRows(w->tblAnnoAcquisto),
                 (QStringList{"2019|1|100,00 €|0", "2020|2|1.450,50 €|0", "2021|1|0,00 €|1"}));
        QCOMPARE(barValues(w, "chtAnnoAcquisto"), (QList<double>{100.0, 1450.50, 0.0}));
        QCOMPARE(tableRows(w->tblInVendita), (QStringList{"In vendita|4|225,15 €|1", "Non in vendita|6|1.772,50 €|1",
                                                          "Totale|10|1.997,65 €|2"}));
        QCOMPARE(tableRows(w->tblPiuPreziose).front(), QStringLiteral("1|Torre|Catalogo BLOKKO|4|1.200,00 €"));
        QCOMPARE(tableRows(w->tblPiuPreziose).size(), 8);
        QCOMPARE(tableRows(w->tblDesigner),
                 (QStringList{"Anna|2|375,25 €|0", "(non indicato)|1|12,00 €|0", "Marco|1|0,00 €|1"}));
        QCOMPARE(barValues(w, "chtDesigner"), (QList<double>{2, 1, 1}));
        QCOMPARE(tableRows(w->tblStato), (QStringList{"Finito|3|312,00 €|1", "In corso|1|75,25 €|0"}));
        auto *pie = w->findChild<QChartView *>(QStringLiteral("chtInVendita"));
        QVERIFY(pie);
        auto *slices = qobject_cast<QPieSeries *>(pie->chart()->series().front());
        QVERIFY(slices);
        QCOMPARE(slices->slices().front()->value(), 225.15);

        // A second opening replaces the first window.
        QPointer<TfrmStatistiche> first = w;
        QVERIFY(openStatistics());
        QTRY_VERIFY(!first);
    }

    // With a filter written in the collection window, the statistics
    // count exactly the cards the table shows.
    void theFilterApplies()
    {
        writeCollection(*folder);
        openCollection(QStringLiteral("Catalogo BLOKKO"));
        QTest::keyClicks(collection()->txtFiltro, "castel");
        QCOMPARE(collection()->model()->rowCount(), 3); // Drago, Torre (theme) and Castello (name)
        TfrmStatistiche *w = openStatistics();
        QVERIFY(w);
        QCOMPARE(w->lblTitolo->text(), QStringLiteral("Statistiche: Catalogo BLOKKO, schede filtrate per «castel»"));
        QCOMPARE(w->figures().cards, collection()->model()->rowCount());
        QCOMPARE(w->figures().cents, 146050);
        QCOMPARE(tableRows(w->tblTema), (QStringList{"Castelli|2|1.450,50 €|0", "(non indicato)|1|10,00 €|0"}));
        QCOMPARE(w->figures().byDesigner.size(), 0);
    }

    // The selected cells, or the whole table, go to the clipboard as
    // tab-separated lines, by the button and by Ctrl+C.
    void copyToTheClipboard()
    {
        writeCollection(*folder);
        openCollection(QStringLiteral("Tutta la collezione"));
        TfrmStatistiche *w = openStatistics();
        QVERIFY(w);
        QTest::mouseClick(w->cmdCopia, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Tema\tSchede\tValore\tImporti non leggibili\nCastelli\t5\t1.837,75 €\t0\n"
                                "City\t3\t149,90 €\t1\n(non indicato)\t1\t10,00 €\t0\nPirati\t1\t0,00 €\t1\n"));
        w->tabGrafici->setCurrentIndex(5);
        w->tblDesigner->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
        w->tblDesigner->setRangeSelected(QTableWidgetSelectionRange(2, 2, 2, 2), true);
        w->tblDesigner->setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(w->tblDesigner, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Anna\t2\t\n(non indicato)\t1\t\n\t\t0,00 €\n"));
    }

    // Saved as a PNG picture of every chart and as an A4 PDF of a page per
    // chart, read back; a file that cannot be written is said so.
    void saveAsPictureAndDocument()
    {
        writeCollection(*folder);
        openCollection(QStringLiteral("Tutta la collezione"));
        TfrmStatistiche *w = openStatistics();
        QVERIFY(w);
        const QString png = folder->file(QStringLiteral("grafici")); // no suffix: a picture
        services->chosenFiles << png;
        QTest::mouseClick(w->cmdSalva, Qt::LeftButton);
        QCOMPARE(services->fileDialogs.size(), 1);
        QCOMPARE(services->fileDialogs.front().request.filters, TfrmStatistiche::saveFilters());
        QCOMPARE(services->texts(), QStringList());
        const QImage picture(png + QStringLiteral(".png"));
        QCOMPARE(picture.size(), QSize(1600, 70 + 4 * 450));
        // Charts were drawn: the picture is far from a white page.
        int coloured = 0;
        for (int y = 0; y < picture.height(); y += 5)
            for (int x = 0; x < picture.width(); x += 5)
                coloured += picture.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY2(coloured > picture.width() * picture.height() / 25 / 20, qPrintable(QString::number(coloured)));

        const QString pdf = folder->file(QStringLiteral("Statistiche.pdf"));
        services->chosenFiles << pdf;
        QTest::mouseClick(w->cmdSalva, Qt::LeftButton);
        // The second save starts where the first one saved.
        QCOMPARE(services->fileDialogs.size(), 2);
        QCOMPARE(services->fileDialogs.last().request.startFolder, QDir::cleanPath(folder->path()));
        const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+7\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842 pts \\(A4\\)"))), qPrintable(info));
        const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 7);
        QVERIFY2(pages.at(0).contains(QStringLiteral("Valore per tema")), qPrintable(pages.at(0)));
        QVERIFY(pages.at(0).contains(QStringLiteral("Castelli")));
        QVERIFY(pages.at(0).contains(QStringLiteral("1.837,75 €")));
        QVERIFY(pages.at(4).contains(QStringLiteral("Torre")));
        QVERIFY(pages.at(6).contains(QStringLiteral("In corso")));

        services->chosenFiles << folder->file(QStringLiteral("manca/Statistiche.pdf"));
        QTest::mouseClick(w->cmdSalva, Qt::LeftButton);
        QCOMPARE(services->texts(),
                 QStringList{QStringLiteral("Non è stato possibile salvare il file \"%1\". Controlla che la "
                                            "cartella esista e che si possa scrivere, poi riprova.")
                                 .arg(folder->file(QStringLiteral("manca/Statistiche.pdf")))});
    }

    // Printed on A4 through the platform layer, a page per chart.
    void print()
    {
        writeCollection(*folder);
        openCollection(QStringLiteral("Tutta la collezione"));
        TfrmStatistiche *w = openStatistics();
        QVERIFY(w);
        QTest::mouseClick(w->cmdStampa, Qt::LeftButton);
        QCOMPARE(services->printed.size(), 1);
        const ScriptedServices::Printed &printed = services->printed.front();
        QVERIFY(!printed.preview);
        QCOMPARE(printed.job.layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(printed.job.layout.orientation(), QPageLayout::Portrait);
        QCOMPARE(printed.job.pageCount, 7);
        QCOMPARE(printed.pages.size(), 7);
        for (const QImage &page : printed.pages) {
            int dark = 0;
            for (int y = 0; y < page.height(); y += 4)
                for (int x = 0; x < page.width(); x += 4)
                    dark += qGray(page.pixel(x, y)) < 128;
            QVERIFY(dark > 100);
        }
    }

    // The statistics of 500 cards at each size of screen, the window as big
    // as the screen or as a first opening makes it (four fifths): every
    // label of every chart is whole and has a place of its own (the years
    // across, upright or one every few bars, the names beside their bars),
    // the values are written the Italian way whatever the system's locale,
    // the chart has most of the width and a column of zeros is hidden.
    void chartsAreReadableAtEverySize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("share");
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
            QTest::addRow("%dx%d whole", size.width(), size.height()) << size << 1.0;
            QTest::addRow("%dx%d first", size.width(), size.height()) << size << 0.8;
        }
    }
    void chartsAreReadableAtEverySize()
    {
        QFETCH(QSize, screen);
        QFETCH(double, share);
        writeLargeCollection(*folder);
        openCollection(QStringLiteral("Tutta la collezione"));
        TfrmStatistiche *w = openStatistics();
        QVERIFY(w);
        const qreal scale = w->devicePixelRatioF();
        const QSize logical(int(screen.width() * share / scale), int(screen.height() * share / scale));
        w->resize(logical);
        QTRY_COMPARE(w->size(), logical);

        // The first rows of each table are the bars of its chart (twenty at
        // most); the value axis reads from 0 to its top, written the Italian
        // way, in even steps.
        struct Chart {
            const char *name;
            QTableWidget *table;
            int bars;
            bool years;
            QString top;
        };
        const QList<Chart> charts = {
            {"chtTema", w->tblTema, 20, false, "150.000"},
            {"chtAnnoUscita", w->tblAnnoUscita, 47, true, "150.000"},
            {"chtAnnoAcquisto", w->tblAnnoAcquisto, 47, true, "150.000"},
            {"chtPiuPreziose", w->tblPiuPreziose, 10, false, "100.000"},
            {"chtDesigner", w->tblDesigner, 6, false, "7"},
            {"chtStato", w->tblStato, 4, false, "10"},
        };
        const QRegularExpression italianNumber(QStringLiteral("^(0|[1-9]\\d{0,2}(\\.\\d{3})*)(,\\d\\d)?$"));
        for (const Chart &c : charts) {
            const QString name = QString::fromLatin1(c.name);
            w->tabGrafici->setCurrentWidget(c.table->parentWidget());
            QCoreApplication::processEvents();
            auto *view = w->findChild<QChartView *>(name);
            QVERIFY2(view && view->isVisible(), c.name);
            QCoreApplication::processEvents();
            const QRectF seen = view->mapToScene(view->viewport()->rect()).boundingRect();
            QStringList labels = firstColumn(c.table, c.bars);
            if (c.table == w->tblPiuPreziose)
                for (int i = 0; i < labels.size(); ++i)
                    labels[i] = QStringLiteral("%1. %2").arg(i + 1).arg(c.table->item(i, 1)->text());
            QCOMPARE(labels.size(), c.bars);

            QList<ChartText> shown; // the categories' labels shown
            QStringList values;
            for (const ChartText &t : shownTexts(view)) {
                QVERIFY2(!t.text.contains(QStringLiteral("...")) && !t.text.contains(QChar(0x2026)),
                         qPrintable(QStringLiteral("%1: %2").arg(name, t.text)));
                QVERIFY2(seen.contains(t.place), qPrintable(QStringLiteral("%1: %2 out of sight").arg(name, t.text)));
                if (labels.contains(t.text))
                    shown << t;
                else if (t.text.contains(QRegularExpression(QStringLiteral("^[0-9.,]+$"))))
                    values << t.text;
            }
            for (const QString &v : values)
                QVERIFY2(italianNumber.match(v).hasMatch(), qPrintable(QStringLiteral("%1: %2").arg(name, v)));
            const auto amount = [](const QString &v) { return QString(v).remove(QLatin1Char('.')).toLongLong(); };
            std::sort(values.begin(), values.end(),
                      [&](const QString &a, const QString &b) { return amount(a) < amount(b); });
            QVERIFY2(values.size() >= 3, qPrintable(name + QLatin1Char(' ') + values.join(QLatin1Char(' '))));
            QCOMPARE(values.front(), QStringLiteral("0"));
            QCOMPARE(values.back(), c.top);
            for (qsizetype i = 2; i < values.size(); ++i)
                QCOMPARE(amount(values.at(i)) - amount(values.at(i - 1)), amount(values.at(1)));

            // Each label has a place of its own, in the order of the bars.
            std::sort(shown.begin(), shown.end(), [&](const ChartText &a, const ChartText &b) {
                return labels.indexOf(a.text) < labels.indexOf(b.text);
            });
            for (qsizetype i = 1; i < shown.size(); ++i) {
                const QRectF before = shown.at(i - 1).place, after = shown.at(i).place;
                const bool apart = c.years ? before.right() <= after.left() + 0.5 : before.bottom() <= after.top() + 0.5;
                QVERIFY2(apart, qPrintable(QStringLiteral("%1: %2 over %3").arg(name, shown.at(i - 1).text, shown.at(i).text)));
            }
            if (c.years) {
                // Years as years, the first of them and then one every few
                // bars, evenly.
                QVERIFY2(shown.size() >= 5, qPrintable(name));
                QCOMPARE(shown.front().text, labels.front());
                const qsizetype step = labels.indexOf(shown.at(1).text);
                for (qsizetype i = 0; i < shown.size(); ++i)
                    QCOMPARE(shown.at(i).text, labels.at(i * step));
                QCOMPARE(shown.size(), (labels.size() + step - 1) / step);
            } else {
                // Every name whole, beside its bar.
                QStringList names;
                for (const ChartText &t : shown)
                    names << t.text;
                QCOMPARE(names, labels);
            }

            // The chart has most of the width; the table shows its columns.
            auto *splitter = qobject_cast<QSplitter *>(c.table->parentWidget());
            QVERIFY(splitter);
            QVERIFY2(splitter->widget(0)->width() >= splitter->width() * 0.55,
                     qPrintable(QStringLiteral("%1: %2 of %3").arg(name).arg(splitter->widget(0)->width()).arg(splitter->width())));
            if (c.table != w->tblPiuPreziose)
                QVERIFY2(c.table->horizontalScrollBar()->maximum() == 0, c.name);
        }
    }

    // A column of amounts that are all zero is hidden, and left out when
    // copied and printed; the counts stay. No amount of the collection is
    // unreadable, and the one MOC the filter leaves has no cost.
    void columnsOfZerosAreHidden_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("hidden"); // the tables' hidden headings
        QTest::addColumn<QString>("copied");     // the start of the theme table copied
        QTest::newRow("every card") << QString()
                                    << QStringList{"Importi non leggibili", "Importi non leggibili",
                                                   "Importi non leggibili", "Importi non leggibili",
                                                   "Importi non leggibili"}
                                    << "Tema\tSchede\tValore\nArchitettura dei grandi monumenti\t22\t114.257,90 €";
        QTest::newRow("MOCs without a cost") << "Progetto 0"
                                             << QStringList{"Valore", "Importi non leggibili", "Costo",
                                                            "Importi non leggibili", "Costo",
                                                            "Importi non leggibili"}
                                             << "Tema\tSchede\nCastelli e cavalieri del Medioevo\t1";
    }
    void columnsOfZerosAreHidden()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, hidden);
        QFETCH(QString, copied);
        writeLargeCollection(*folder);
        folder->writeCards(QStringLiteral("Senza costo.moc"), Schede::TSchedaMOC,
                           {{{"NomeProgetto", "Progetto 0"}, {"Tema", kLongThemes.front()},
                             {"Designer", kLongDesigners.front()}, {"StatoProgetto", kLongStates.front()},
                             {"CostoTotale", "0,00"}}});
        openCollection(QStringLiteral("Tutta la collezione"));
        QTest::keyClicks(collection()->txtFiltro, qPrintable(filter));
        TfrmStatistiche *w = openStatistics();
        QVERIFY(w);
        QStringList hiddenHeadings;
        for (QTableWidget *table : {w->tblTema, w->tblAnnoUscita, w->tblAnnoAcquisto, w->tblDesigner, w->tblStato})
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->isColumnHidden(c))
                    hiddenHeadings << table->horizontalHeaderItem(c)->text();
        QCOMPARE(hiddenHeadings, hidden);
        QCOMPARE(TfrmStatistiche::tableText(w->tblTema).section(QLatin1Char('\n'), 0, 1), copied);

        // The printed page of themes has the same columns.
        const QString pdf = folder->file(QStringLiteral("Statistiche.pdf"));
        services->chosenFiles << pdf;
        QTest::mouseClick(w->cmdSalva, Qt::LeftButton);
        const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
        const QString themes = text.section(QLatin1Char('\f'), 0, 0);
        QVERIFY2(themes.contains(QRegularExpression(copied.section(QLatin1Char('\n'), 0, 0).replace(QLatin1Char('\t'), QStringLiteral("\\s+")))),
                 qPrintable(themes));
        QVERIFY2(!themes.contains(QStringLiteral("Importi")), qPrintable(themes));
    }

    // Esc closes the window, F1 opens its help topic, and the size it was
    // left at comes back at the next opening.
    void keysAndGeometry()
    {
        writeCollection(*folder);
        openCollection(QStringLiteral("Catalogo BLOKKO"));
        QPointer<TfrmStatistiche> w = openStatistics();
        QVERIFY(w);
        QVERIFY(withModal([&] { QTest::keyClick(w, Qt::Key_F1); },
                          [](QWidget *modal) {
                              auto *help = qobject_cast<TfrmGuida *>(modal);
                              QVERIFY(help);
                              QCOMPARE(help->lblTitolo->text(), QStringLiteral("Statistiche della collezione"));
                              modal->close();
                          }));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->resize(700, 500);
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!w);
        w = openStatistics();
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(700, 500));
    }
};

VETRINORA_TEST_MAIN(TestStatistics)
#include "test_statistics.moc"
