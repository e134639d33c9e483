#include "ui/transfer/TfrmImporta.h"

#include "ui/base/Widgets.h"

#include "core/app/ProgramFolder.h"
#include "core/transfer/Transfer.h"
#include "ui/platform/Platform.h"
#include "ui/transfer/BackgroundReading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString settingsPath() { return ProgramFolder::file(QStringLiteral("Collezione.ini")); }

const QString kReadingLabel = QStringLiteral("Lettura del file in corso...");

// No column wider than this when the window opens: a long note keeps its
// tooltip and the other columns stay in view.
constexpr int kWidestColumn = 320;
// Nor a window narrower than this: its texts would wrap line after line.
constexpr int kNarrowest = 640;

} // namespace

TfrmImporta::TfrmImporta(const RecordLayout &layout, const Transfer::Preview &preview,
                         const QString &target, QWidget *parent,
                         const Transfer::PresentCards *present, Reload reload)
    : QDialog(parent), layout_(layout), target_(target), preview_(preview), present_(present),
      reload_(std::move(reload))
{
    setObjectName(QStringLiteral("frmImporta"));
    setWindowTitle(QStringLiteral(" Vetrinora - Importazione schede da CSV"));

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);

    cmbFoglio = new QComboBox(this);
    cmbFoglio->setObjectName(QStringLiteral("cmbFoglio"));
    cmbFoglio->addItems(preview.sheets);
    cmbFoglio->setCurrentIndex(preview.sheet);
    cmbFoglio->setVisible(preview.sheets.size() > 1);
    connect(cmbFoglio, &QComboBox::activated, this, [this](int sheet) {
        if (sheet != preview_.sheet)
            readAgain(sheet, 0);
    });

    lblRigaIntestazione = new QLabel(QStringLiteral("Riga di intestazione:"), this);
    lblRigaIntestazione->setObjectName(QStringLiteral("lblRigaIntestazione"));
    spnIntestazione = new QSpinBox(this);
    spnIntestazione->setObjectName(QStringLiteral("spnIntestazione"));
    spnIntestazione->setKeyboardTracking(false);
    spnIntestazione->setEnabled(bool(reload_));
    lblRigaIntestazione->setBuddy(spnIntestazione);
    connect(spnIntestazione, &QSpinBox::valueChanged, this, [this](int row) {
        if (row != preview_.headingRow)
            readAgain(preview_.sheet, row);
    });
    lblSaltate = new QLabel(this);
    lblSaltate->setObjectName(QStringLiteral("lblSaltate"));
    lblSaltate->setWordWrap(true);

    grdAnteprima = new QTableWidget(this);
    grdAnteprima->setObjectName(QStringLiteral("grdAnteprima"));
    grdAnteprima->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed);
    selectTheCurrentEntry(grdAnteprima);
    grdAnteprima->horizontalHeader()->setDefaultSectionSize(160);
    connect(grdAnteprima, &QTableWidget::itemChanged, this, &TfrmImporta::mark);

    lblLegenda = new QLabel(QStringLiteral("In rosso le celle che saranno troncate alla lunghezza del "
                                           "campo, in giallo i valori che non si possono leggere "
                                           "(si possono correggere qui), in azzurro le schede già "
                                           "presenti nel catalogo."),
                            this);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    lblLegenda->setWordWrap(true);

    chkSaltaPresenti = new QCheckBox(QStringLiteral("Salta le schede già presenti"), this);
    chkSaltaPresenti->setObjectName(QStringLiteral("chkSaltaPresenti"));
    chkSaltaPresenti->setChecked(true);

    btnImporta = new QPushButton(QStringLiteral("Importa"), this);
    btnImporta->setObjectName(QStringLiteral("btnImporta"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    connect(btnImporta, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(lblInfo, 1);
    top->addWidget(cmbFoglio);
    auto *headingLine = new QHBoxLayout;
    headingLine->addWidget(lblRigaIntestazione);
    headingLine->addWidget(spnIntestazione);
    headingLine->addWidget(lblSaltate, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblLegenda, 1);
    buttons->addWidget(chkSaltaPresenti);
    buttons->addWidget(btnImporta);
    buttons->addWidget(btnAnnulla);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(top);
    layoutBox->addLayout(headingLine);
    layoutBox->addWidget(grdAnteprima, 1);
    layoutBox->addLayout(buttons);
    fill();

    // What the settings hold is checked by Qt: a geometry that does not
    // read, or lies off every screen, is not used.
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    if (!restoreGeometry(settings.value(geometryKey()).toByteArray()))
        fitToContent();
    // The window opens in its grid, whatever stands above it.
    grdAnteprima->setFocus();
}

QString TfrmImporta::geometryKey() { return QStringLiteral("Importazione/Geometria"); }

void TfrmImporta::done(int result)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(geometryKey(), saveGeometry());
    QDialog::done(result);
}

void TfrmImporta::fitToContent()
{
    ensurePolished();
    grdAnteprima->resizeColumnsToContents();
    QHeaderView *columns = grdAnteprima->horizontalHeader();
    int width = grdAnteprima->verticalHeader()->sizeHint().width() + 2 * grdAnteprima->frameWidth();
    for (int col = 0; col < grdAnteprima->columnCount(); ++col) {
        if (columns->sectionSize(col) > kWidestColumn)
            columns->resizeSection(col, kWidestColumn);
        width += columns->sectionSize(col);
    }
    grdAnteprima->resizeRowsToContents();
    int height = columns->sizeHint().height() + 2 * grdAnteprima->frameWidth();
    for (int row = 0; row < grdAnteprima->rowCount(); ++row)
        height += grdAnteprima->rowHeight(row);
    // The screen less the window's title bar, which the desktop adds.
    const QSize screenArea = (parentWidget() ? parentWidget()->screen() : screen())->availableGeometry().size()
                             - QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QMargins margins = layout()->contentsMargins();
    // A grid cut by the screen's width gets its scroll bar.
    width = std::max(width + margins.left() + margins.right(), kNarrowest);
    if (width > screenArea.width()) {
        width = screenArea.width();
        height += grdAnteprima->horizontalScrollBar()->sizeHint().height();
    }
    width = std::max(width, layout()->totalMinimumSize().width());
    // What the rest of the window takes at that width: the texts above and
    // below the grid wrap.
    const int whole = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                    : layout()->totalSizeHint().height();
    height += whole - grdAnteprima->sizeHint().height();
    if (height > screenArea.height()) {
        height = screenArea.height();
        width = std::min(width + grdAnteprima->verticalScrollBar()->sizeHint().width(), screenArea.width());
    }
    resize(width, height);
}

bool TfrmImporta::readAgain(int sheet, qint64 headingRow)
{
    const auto restore = [this] {
        const QSignalBlocker sheets(cmbFoglio);
        const QSignalBlocker rows(spnIntestazione);
        cmbFoglio->setCurrentIndex(preview_.sheet);
        spnIntestazione->setValue(int(preview_.headingRow));
    };
    if (!reload_) {
        restore();
        return false;
    }
    try {
        Transfer::Preview read;
        if (!readInBackground(this, kReadingLabel,
                              [&](Transfer::Reading &reading) { read = reload_(sheet, headingRow, reading); })) {
            restore();
            return false;
        }
        preview_ = std::move(read);
        fill();
        return true;
    } catch (const Transfer::Error &e) {
        platform::warning(this, e.message());
        restore();
        return false;
    }
}

QString TfrmImporta::skippedText() const
{
    const Transfer::Preview &p = preview_;
    QString text;
    if (!p.headingNamesFields)
        text = QStringLiteral("Nessuna delle prime righe nomina un campo della scheda: come intestazione "
                              "è presa la prima riga non vuota. ");
    if (p.headingRow == 2)
        text += QStringLiteral("La riga 1, sopra l'intestazione, non sarà importata.");
    else if (p.headingRow > 2)
        text += QStringLiteral("Le righe da 1 a %1, sopra l'intestazione, non saranno importate.")
                    .arg(p.headingRow - 1);
    return text.trimmed();
}

QString TfrmImporta::info() const
{
    const Transfer::Preview &p = preview_;
    const QString more = p.moreRows ? QStringLiteral(" (ne seguono altre)") : QString();
    if (!p.sheets.isEmpty())
        return QStringLiteral("Destinazione: %1 — foglio di calcolo %2, foglio \"%3\". Prime %4 righe del foglio%5.")
            .arg(QFileInfo(target_).fileName(), p.encoding, p.sheets.value(p.sheet))
            .arg(p.rows.size())
            .arg(more);
    const QString separator = p.separator.isNull() ? QStringLiteral("foglio di Vetrinora")
                              : p.separator == QLatin1Char('\t') ? QStringLiteral("tabulazione")
                                                                  : QString(p.separator);
    return QStringLiteral("Destinazione: %1 — codifica %2, separatore %3. Prime %4 righe del file%5.")
        .arg(QFileInfo(target_).fileName(), p.encoding, separator)
        .arg(p.rows.size())
        .arg(more);
}

// The grid of the preview shown: row 0 holds the field boxes.
void TfrmImporta::fill()
{
    const QSignalBlocker blocker(grdAnteprima);
    lblInfo->setText(info());
    lblSaltate->setText(skippedText());
    {
        const QSignalBlocker rows(spnIntestazione);
        const qint64 last = preview_.rowNumbers.isEmpty() ? preview_.headingRow : preview_.rowNumbers.last();
        spnIntestazione->setRange(1, int(std::min<qint64>(std::max(last, preview_.headingRow), 1 << 30)));
        spnIntestazione->setValue(int(preview_.headingRow));
    }
    {
        const QSignalBlocker sheets(cmbFoglio);
        cmbFoglio->setCurrentIndex(preview_.sheet);
    }
    grdAnteprima->clear();
    grdAnteprima->setRowCount(int(preview_.rows.size()) + 1);
    grdAnteprima->setColumnCount(int(preview_.headings.size()));
    QStringList columns;
    for (qsizetype col = 0; col < preview_.headings.size(); ++col)
        columns.append(Transfer::columnName(preview_.headings, col));
    grdAnteprima->setHorizontalHeaderLabels(columns);
    QStringList rowLabels{QStringLiteral("Campo")};
    for (int row = 0; row < preview_.rows.size(); ++row)
        rowLabels.append(QString::number(preview_.rowNumbers.value(row, row + 2)));
    grdAnteprima->setVerticalHeaderLabels(rowLabels);
    boxes_.clear();
    const Transfer::Mapping proposed = Transfer::proposeMapping(layout_, preview_.headings);
    for (int col = 0; col < preview_.headings.size(); ++col) {
        auto *box = new QComboBox(grdAnteprima);
        box->setObjectName(QStringLiteral("cmbCampo%1").arg(col));
        box->addItem(QStringLiteral("(non importare)"), -1);
        for (int f = 0; f < int(layout_.fields.size()); ++f)
            box->addItem(Transfer::heading(layout_.fields[size_t(f)]), f);
        box->setCurrentIndex(box->findData(proposed.value(col, -1)));
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmImporta::mark);
        grdAnteprima->setCellWidget(0, col, box);
        boxes_.append(box);
        for (int row = 0; row < preview_.rows.size(); ++row)
            grdAnteprima->setItem(row + 1, col, new QTableWidgetItem(preview_.rows[row].value(col)));
    }
    mark();
}

QComboBox *TfrmImporta::fieldBox(int column) const { return boxes_.value(column); }

Transfer::Mapping TfrmImporta::mapping() const
{
    Transfer::Mapping m;
    for (const QComboBox *box : boxes_)
        m.append(box->currentData().toInt());
    return m;
}

Transfer::ImportOptions TfrmImporta::options() const
{
    Transfer::ImportOptions o;
    o.sheet = preview_.sheet;
    o.headingRow = preview_.headingRow;
    o.skipPresent = chkSaltaPresenti->isChecked();
    for (int row = 0; row < preview_.rows.size(); ++row) {
        for (int col = 0; col < preview_.headings.size(); ++col) {
            const QTableWidgetItem *item = grdAnteprima->item(row + 1, col);
            if (item && item->text() != preview_.rows[row].value(col))
                o.corrections[preview_.rowNumbers.value(row)][col] = item->text();
        }
    }
    return o;
}

bool TfrmImporta::rowPresent(int row) const { return presentRows_.value(row); }

QColor TfrmImporta::cutColour() { return QColor(0xFF, 0xC8, 0xC8); }
QColor TfrmImporta::unreadableColour() { return QColor(0xFF, 0xF0, 0xA0); }
QColor TfrmImporta::presentColour() { return QColor(0xD0, 0xE8, 0xFF); }

void TfrmImporta::mark()
{
    const QSignalBlocker blocker(grdAnteprima);
    const Transfer::Mapping m = mapping();
    bool any = false;
    for (const int f : m)
        any = any || f >= 0;
    presentRows_.clear();
    for (int row = 0; row < preview_.rows.size(); ++row) {
        QStringList cells;
        for (int col = 0; col < m.size(); ++col)
            cells.append(grdAnteprima->item(row + 1, col)->text());
        const bool present = present_ && any
                             && present_->contains(Transfer::cardFromRow(layout_, m, cells));
        presentRows_.append(present);
        if (QTableWidgetItem *header = grdAnteprima->verticalHeaderItem(row + 1))
            header->setToolTip(present ? QStringLiteral("Scheda già presente nel catalogo") : QString());
        for (int col = 0; col < m.size(); ++col) {
            QTableWidgetItem *item = grdAnteprima->item(row + 1, col);
            item->setBackground(present ? QBrush(presentColour()) : QBrush());
            item->setToolTip(present ? QStringLiteral("Scheda già presente nel catalogo") : QString());
            if (m[col] < 0)
                continue;
            const FieldDef &field = layout_.fields[size_t(m[col])];
            const Transfer::Converted c = Transfer::convert(field, item->text());
            if (c.cut) {
                item->setBackground(cutColour());
                item->setToolTip(QStringLiteral("Sarà troncato a %1 caratteri: %2").arg(field.capacity).arg(c.text));
            } else if (c.unreadable) {
                item->setBackground(unreadableColour());
                item->setToolTip(QStringLiteral("Non si può leggere: sarà registrato %1. Correggere "
                                                "il valore qui.").arg(c.text));
            } else if (!c.replaced.isEmpty()) {
                item->setToolTip(QStringLiteral("Caratteri che saranno sostituiti: %1").arg(c.replaced));
            }
        }
    }
    btnImporta->setEnabled(any);
}
