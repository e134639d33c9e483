#pragma once
// The preview of a CSV import: the first rows of the file under their
// headings, a field chosen for each column (proposed from the headings,
// changeable), the cells that will be cut or cannot be read marked. The
// heading row is found by the reading and can be chosen here; the rows
// above it are said to be skipped. Another sheet or heading row is read on
// a thread of its own, under a progress dialog with "Annulla". The window
// opens as large as its columns need within the screen, and keeps the size
// it is given in the windows' settings file.

#include "core/cards/RecordLayout.h"
#include "core/transfer/CsvImport.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TfrmImporta : public QDialog {
    Q_OBJECT
public:
    // Reads the preview of a sheet under a heading row (0: the one found).
    using Reload = std::function<Transfer::Preview(int sheet, qint64 headingRow, Transfer::Reading &)>;
    // `present`: the catalogue's cards, whose rows are marked; `reload` reads
    // the preview of another sheet of a spreadsheet, or under another
    // heading row.
    TfrmImporta(const RecordLayout &layout, const Transfer::Preview &preview, const QString &target,
                QWidget *parent = nullptr, const Transfer::PresentCards *present = nullptr,
                Reload reload = {});

    QLabel *lblInfo;
    QTableWidget *grdAnteprima; // row 0: a field box per column; then the rows
    QPushButton *btnImporta;
    QPushButton *btnAnnulla;
    QLabel *lblLegenda;
    QCheckBox *chkSaltaPresenti; // "Salta le schede già presenti", on
    QComboBox *cmbFoglio;        // the sheet of a spreadsheet (shown with more than one)
    QLabel *lblRigaIntestazione; // "Riga di intestazione:"
    QSpinBox *spnIntestazione;   // the heading row's number in the file
    QLabel *lblSaltate;          // the rows above the headings, skipped

    // The field box of a column (objectName "cmbCampo" + column number).
    QComboBox *fieldBox(int column) const;
    Transfer::Mapping mapping() const;
    // What the import is to do: the sheet, the skipping of present cards and
    // the cells corrected in the grid.
    Transfer::ImportOptions options() const;
    // Whether preview row `row` (0 the first row of the file after the
    // headings) is a card already in the catalogue.
    bool rowPresent(int row) const;

    // The marks of a preview cell: what will be stored, and why it is marked.
    static QColor cutColour();
    static QColor unreadableColour();
    static QColor presentColour();

    // The key of the window's geometry in the windows' settings file.
    static QString geometryKey();

    void done(int result) override;

private slots:
    void mark();

private:
    void fill();
    QString info() const;
    QString skippedText() const;
    // Reads the preview again (another sheet or heading row): false when
    // it was cancelled or failed, the preview shown staying as it was.
    bool readAgain(int sheet, qint64 headingRow);
    // Columns as wide as their texts and field boxes, the window as large
    // as the grid then needs, within the screen.
    void fitToContent();

    const RecordLayout &layout_;
    QString target_;
    Transfer::Preview preview_;
    const Transfer::PresentCards *present_;
    Reload reload_;
    QList<QComboBox *> boxes_;
    QList<bool> presentRows_;
};
