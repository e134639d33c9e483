#include "core/transfer/SheetRows.h"

#include "core/app/Messages.h"
#include "core/transfer/FileFormats.h"
#include "core/transfer/ReadAhead.h"
#include "core/transfer/Transfer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <expat.h>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Transfer {

namespace {

constexpr qint64 kBlock = 64 * 1024;
// The limits of the spreadsheet programs: a sheet beyond them was made by
// none of them.
constexpr qint64 kMostRows = 1048576;
constexpr qint64 kMostColumns = 16384;
constexpr qsizetype kMostCellChars = 32767;
constexpr qsizetype kMostSheets = 10000;
// The program's own bounds, which keep the reading of any file in little
// memory: the text of one row (far beyond what a card holds), the shared
// strings all together (counted as they take memory), a part read whole, the
// rows parsed ahead of the caller (likewise), the depth of nested elements,
// and the bytes parsed without an element or a text coming of them (a token
// that long is no spreadsheet's).
constexpr qsizetype kMostRowChars = 262144;
// Non-empty cells of a sheet, repeats counted: about a hundred columns on
// every row a sheet can have. Past it the rows would be read for hours.
constexpr qint64 kMostCells = 100'000'000;
constexpr qint64 kMostShared = 64 * 1024 * 1024;
constexpr qint64 kLargestPart = 16 * 1024 * 1024;
constexpr qint64 kRowsAhead = 4 * 1024 * 1024;
constexpr int kDeepest = 100000;
constexpr qint64 kLongestToken = 4 * 1024 * 1024;
// Far beyond every limit and far from an overflow: counts stop there.
constexpr qint64 kBeyond = qint64(1) << 40;

// a + b for counts from 0 to kBeyond, stopping at kBeyond.
qint64 saturated(qint64 a, qint64 b) { return std::min(a + b, kBeyond); }

// A repeat count as a file writes it: 1 when it reads as none or as less.
qint64 countOf(QStringView text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 1)
        return 1;
    return std::min(n, kBeyond);
}

// One pass over the entries of the zip.
class Zip {
public:
    explicit Zip(const QString &path) : r_(fileFormats().readZip(path, kBlock))
    {
        if (!r_)
            throw Error(notSheetMessage());
    }

    // The next entry's name; false at the end. An encrypted entry is a
    // workbook protected by a password.
    bool next(QString &name)
    {
        ZipEntry e;
        const ZipReader::Step step = r_->next(e);
        if (step == ZipReader::Step::End)
            return false;
        if (step == ZipReader::Step::Failed)
            throw Error(notSheetMessage());
        if (e.encrypted)
            throw Error(Messages::sheetProtected());
        name = e.name;
        size_ = std::max<qint64>(e.size, 0);
        return true;
    }
    qint64 size() const { return size_; }
    // The next block of the current entry; empty at its end.
    QByteArray block()
    {
        QByteArray bytes(kBlock, Qt::Uninitialized);
        const qint64 n = r_->read(bytes.data(), kBlock);
        if (n < 0)
            throw Error(notSheetMessage());
        bytes.truncate(qsizetype(n));
        return bytes;
    }
    // The current entry whole, `name` refused beyond kLargestPart.
    QByteArray whole(const QString &name)
    {
        QByteArray all;
        for (QByteArray b = block(); !b.isEmpty(); b = block()) {
            if (all.size() + b.size() > kLargestPart)
                throw Error(Messages::sheetPartTooLarge(name));
            all += b;
        }
        return all;
    }

private:
    std::unique_ptr<ZipReader> r_;
    qint64 size_ = 0;
};

QStringView attr(const QXmlStreamAttributes &attributes, QLatin1StringView localName)
{
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == localName)
            return a.value();
    return {};
}

// The attributes of the reader's current element are a copy: take them once
// per element (attributes_ below), or through this for a single look-up.
QString attr(const QXmlStreamReader &x, QLatin1StringView localName)
{
    return attr(x.attributes(), localName).toString();
}

// A plain decimal, [-]digits[.digits], as the general conversion below writes
// it, read straight from its characters: up to fifteen significant digits and
// a magnitude from 1e-4 to below 1e15, where that conversion gives the digits
// back as written without the zeros that say nothing. Anything else (zero
// among them) is left to it.
std::optional<QString> plainNumberText(QStringView value)
{
    const auto digit = [&](qsizetype i) { return value[i] >= u'0' && value[i] <= u'9'; };
    const qsizetype size = value.size();
    qsizetype i = 0;
    const bool negative = size > 0 && value[0] == u'-';
    if (negative)
        ++i;
    const qsizetype intStart = i;
    while (i < size && digit(i))
        ++i;
    const qsizetype intEnd = i;
    qsizetype fracStart = i;
    qsizetype fracEnd = i;
    if (i < size && value[i] == u'.') {
        fracStart = ++i;
        while (i < size && digit(i))
            ++i;
        fracEnd = i;
        if (fracEnd == fracStart)
            return std::nullopt;
    }
    if (i != size || intEnd == intStart)
        return std::nullopt;
    qsizetype first = intStart;
    while (first < intEnd && value[first] == u'0')
        ++first;
    qsizetype last = fracEnd;
    while (last > fracStart && value[last - 1] == u'0')
        --last;
    const qsizetype intDigits = intEnd - first;
    qsizetype significant = intDigits + (last - fracStart);
    if (intDigits == 0) {
        qsizetype z = fracStart;
        while (z < last && value[z] == u'0')
            ++z;
        if (z == last || z - fracStart > 3)
            return std::nullopt; // zero, or below 1e-4
        significant = last - z;
    }
    if (intDigits > 15 || significant > 15)
        return std::nullopt;
    QString text;
    text.reserve(significant + 5);
    if (negative)
        text += u'-';
    if (intDigits > 0)
        text += value.sliced(first, intDigits);
    else
        text += u'0';
    if (last > fracStart) {
        text += u',';
        text += value.sliced(fracStart, last - fracStart);
    }
    return text;
}

} // namespace

// A number as the program writes it: decimal comma, no exponent where the
// digits allow, at most fifteen significant digits.
QString numberText(QStringView value)
{
    if (std::optional<QString> plain = plainNumberText(value))
        return std::move(*plain);
    bool ok = false;
    const double v = QLocale::c().toDouble(value, &ok);
    QString text;
    if (ok && std::isfinite(v) && (v == 0 || (std::fabs(v) >= 1e-4 && std::fabs(v) < 1e15)))
        text = QString::number(v, 'g', 15);
    else
        text = value.toString();
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

namespace {

QString dateText(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A text of a workbook with its escaped characters read: "_x" and four hex
// digits and "_" stand for the character of that code ("_x000D_" a carriage
// return, "_x005F_" the underscore, which so escapes a text that would read
// as such a code).
QString unescaped(QString text)
{
    qsizetype at = text.indexOf(QLatin1String("_x"));
    if (at < 0)
        return text;
    const auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') ? int(u - u'0')
               : (u >= u'a' && u <= u'f') ? int(u - u'a' + 10)
               : (u >= u'A' && u <= u'F') ? int(u - u'A' + 10)
                                          : -1;
    };
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        int code = 0;
        bool escape = at + 6 < text.size() && text[at + 6] == u'_';
        for (qsizetype i = at + 2; escape && i < at + 6; ++i) {
            const int digit = hex(text[i]);
            escape = digit >= 0;
            code = code * 16 + digit;
        }
        if (!escape) {
            at = text.indexOf(QLatin1String("_x"), at + 1);
            continue;
        }
        out += QStringView(text).sliced(from, at - from);
        out += QChar(char16_t(code));
        from = at + 7;
        at = text.indexOf(QLatin1String("_x"), from);
    }
    out += QStringView(text).sliced(from);
    return out;
}

// A part of the file read through QXmlStreamReader, with what no
// spreadsheet's part holds refused: entity declarations (which would be
// expanded into the cells), a reference to an entity the reader does not
// know, elements nested deeper than kDeepest, a token longer than
// kLongestToken (the reader keeps it whole). `sheet` names the sheet in the
// messages; `stalled` gives the message for an endless token.
class XmlPart {
public:
    explicit XmlPart(QString sheet, std::function<QString()> stalled = {})
        : sheet_(std::move(sheet)), stalled_(std::move(stalled))
    {
    }
    // More of the part; `last`: the part ends with it.
    void add(const QByteArray &bytes, bool last)
    {
        if (!bytes.isEmpty()) {
            x.addData(bytes);
            unread_ += bytes.size();
        }
        last_ = last;
    }
    // The next token into `t`; false once what was added is used up, or at
    // the end of the document. Throws for a part damaged or hostile.
    bool next(QXmlStreamReader::TokenType &t)
    {
        if (x.tokenType() == QXmlStreamReader::EndDocument)
            return false;
        t = x.readNext();
        if (t == QXmlStreamReader::Invalid) {
            if (x.error() != QXmlStreamReader::PrematureEndOfDocumentError || last_)
                throw Error(notSheetMessage());
            if (unread_ > kLongestToken)
                throw Error(stalled_ ? stalled_() : notSheetMessage());
            return false;
        }
        unread_ = 0;
        if (t == QXmlStreamReader::StartElement) {
            if (++depth_ > kDeepest)
                throw Error(notSheetMessage());
        } else if (t == QXmlStreamReader::EndElement) {
            --depth_;
        } else if (t == QXmlStreamReader::DTD) {
            if (!x.entityDeclarations().isEmpty() || x.text().contains(QLatin1String("<!ENTITY")))
                throw Error(Messages::sheetEntities(sheet_));
        } else if (t == QXmlStreamReader::EntityReference) {
            throw Error(notSheetMessage());
        }
        return true;
    }
    // Reads a whole part to its end, each token given to `token`.
    template<typename Token>
    void readWhole(const QByteArray &bytes, Token token)
    {
        add(bytes, true);
        QXmlStreamReader::TokenType t;
        while (next(t))
            token(t);
    }
    void setSheet(const QString &sheet) { sheet_ = sheet; }

    QXmlStreamReader x;

private:
    QString sheet_;
    std::function<QString()> stalled_;
    qint64 unread_ = 0; // bytes added since the last token
    int depth_ = 0;
    bool last_ = false;
};

// A relationship of a package's part: its type (the last piece of its URI,
// "worksheet") and the part it points to, as the zip names it.
struct Relationship {
    QString type;
    QString target;
};

// The relationships in `rels`, those of the part named `source` ("" for the
// package): each target is relative to the source's folder, or to the
// package's root when it starts with "/"; external ones are left out.
QHash<QString, Relationship> relationships(const QByteArray &rels, const QString &source, const QString &file)
{
    QHash<QString, Relationship> all;
    if (rels.isEmpty())
        return all;
    const QString folder = source.left(source.lastIndexOf(QLatin1Char('/')) + 1);
    XmlPart part(file);
    part.readWhole(rels, [&](QXmlStreamReader::TokenType t) {
        if (t != QXmlStreamReader::StartElement || part.x.name() != QLatin1String("Relationship"))
            return;
        const QXmlStreamAttributes a = part.x.attributes();
        if (attr(a, QLatin1String("TargetMode")) == QLatin1String("External"))
            return;
        QString target = QUrl::fromPercentEncoding(attr(a, QLatin1String("Target")).toUtf8());
        target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
        target = QDir::cleanPath(target);
        const QStringView type = attr(a, QLatin1String("Type"));
        all.insert(attr(a, QLatin1String("Id")).toString(),
                   {type.sliced(type.lastIndexOf(u'/') + 1).toString(), target});
    });
    return all;
}

// The name of the relationships' part of `part`: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels".
QString relsOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

enum class Kind { Ods, Xlsx };

// What a first pass over the zip tells: its kind and, for a workbook, where
// its parts are, found through the package's relationships.
struct Package {
    Kind kind = Kind::Ods;
    QString file;                       // the file's name, for the messages
    QString workbook;                   // the workbook part
    QHash<QString, Relationship> parts; // the workbook's relationships, by id
    // The target of the workbook's first relationship of this type.
    QString part(QLatin1StringView type) const
    {
        for (const Relationship &r : parts)
            if (r.type == type)
                return r.target;
        return QString();
    }
};

// Refuses a zip that names an entry twice (readers differ in which copy they
// take) and a workbook protected by a password (its entries encrypted, or an
// OpenDocument whose manifest gives how its parts were encrypted).
Package scan(const QString &path)
{
    Package package;
    package.file = QFileInfo(path).fileName();
    Zip zip(path);
    QHash<QString, QString> names; // lower case: as named
    QHash<QString, QByteArray> rels;
    qint64 relsBytes = 0;
    bool content = false;
    bool encrypted = false;
    QString name;
    while (zip.next(name)) {
        const QString key = name.toLower();
        if (names.contains(key))
            throw Error(Messages::sheetPartTwice(name));
        names.insert(key, name);
        if (name == QLatin1String("content.xml")) {
            content = true;
        } else if (name == QLatin1String("META-INF/manifest.xml")) {
            encrypted = zip.whole(name).contains("encryption-data");
        } else if (key.endsWith(QLatin1String(".rels"))) {
            const QByteArray bytes = zip.whole(name);
            relsBytes += bytes.size();
            if (relsBytes > kLargestPart)
                throw Error(Messages::sheetPartTooLarge(name));
            rels.insert(key, bytes);
        }
    }
    if (encrypted)
        throw Error(Messages::sheetProtected());
    if (content)
        return package;
    package.kind = Kind::Xlsx;
    const auto top = relationships(rels.value(QStringLiteral("_rels/.rels")), QString(), package.file);
    for (const Relationship &r : top) {
        if (r.type != QLatin1String("officeDocument") || !names.contains(r.target.toLower()))
            continue;
        package.workbook = names.value(r.target.toLower());
        package.parts = relationships(rels.value(relsOf(r.target).toLower()), r.target, package.file);
        for (Relationship &p : package.parts)
            p.target = names.value(p.target.toLower(), p.target);
        return package;
    }
    throw Error(notSheetMessage());
}

// The cells of one row, filled in order, with gaps; `chars` counts their
// characters.
struct RowBuilder {
    QStringList cells;
    qsizetype chars = 0;
    void put(qsizetype column, const QString &text)
    {
        if (text.isEmpty())
            return;
        while (cells.size() < column)
            cells.append(QString());
        cells.append(text);
        chars += text.size();
    }
};

class SheetSource : public RowSource {
public:
    SheetSource(const QString &path, const QString &entry, const QString &kind, const QString &sheet)
        : zip_(path), kind_(kind), sheet_(sheet)
    {
        QString name;
        while (zip_.next(name)) {
            if (name == entry) {
                size_ = zip_.size();
                return;
            }
        }
        throw Error(notSheetMessage());
    }
    bool next(QStringList &row) override
    {
        // The entry is unpacked ahead while the blocks before are parsed: a
        // sheet's XML is several times the size of its zip, and unpacking it
        // is a good part of reading it.
        if (!blocks_)
            blocks_ = std::make_unique<ReadAhead<QByteArray>>(
                [this](QByteArray &bytes) {
                    bytes = zip_.block();
                    return !bytes.isEmpty();
                },
                16);
        while (rows_.empty()) {
            // The parser stopped with enough rows waiting: it goes on with
            // what it was given before another block.
            if (paused_ && !finished_) {
                paused_ = false;
                resume();
                continue;
            }
            if (done_)
                return false;
            QByteArray bytes;
            if (!blocks_->next(bytes))
                done_ = true;
            else
                position_ += bytes.size();
            // What follows the sheet's end is read (the zip checks its
            // entries whole) but no longer parsed.
            if (!finished_)
                feed(bytes, done_);
        }
        Queued &front = rows_.front();
        if (width_ < 0)
            width_ = front.cells.size();
        while (front.cells.size() < width_)
            front.cells.append(QString());
        if (--front.repeat > 0) {
            row = front.cells; // shared with the repeats still to come
            return true;
        }
        queued_ -= front.weight;
        row = std::move(front.cells);
        rows_.pop_front();
        return true;
    }
    qint64 position() const override { return position_; }
    qint64 size() const override { return std::max(size_, position_); }
    QString encoding() const override { return kind_; }
    QChar separator() const override { return QChar(); }

protected:
    // Parses the next block of the entry (`last`: the entry ends with it,
    // `bytes` may then be empty); throws for a damaged sheet. The parser
    // pauses (paused_) once enough rows wait.
    virtual void feed(const QByteArray &bytes, bool last) = 0;
    // Goes on parsing what feed() was given.
    virtual void resume() = 0;

    // The number of the row being read (1 the first).
    qint64 currentRow() const { return rowsBefore_ + emptyRows_ + 1; }
    void skipRows(qint64 count) { emptyRows_ = saturated(emptyRows_, count); }

    // A finished row, `repeat` times. Empty rows wait until a row with cells
    // follows them, so that a sheet's endless empty tail is never produced;
    // a row is kept once, however often repeated.
    void endRow(QStringList cells, qsizetype chars, qint64 repeat)
    {
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        if (cells.isEmpty()) {
            skipRows(repeat);
            return;
        }
        const qint64 last = currentRow() + repeat - 1;
        if (last > kMostRows)
            throw Error(Messages::sheetRowsLimit(sheet_));
        qint64 filled = 0;
        for (const QString &cell : std::as_const(cells))
            filled += cell.isEmpty() ? 0 : 1;
        // At most 16,384 cells a row and 1,048,576 rows: no overflow.
        cells_ += filled * repeat;
        if (cells_ > kMostCells)
            throw Error(Messages::sheetTooManyCells(sheet_, QString::number(currentRow())));
        if (emptyRows_ > 0)
            queue(QStringList(), 0, emptyRows_);
        queue(std::move(cells), chars, repeat);
        rowsBefore_ = last;
        emptyRows_ = 0;
    }
    // Whether enough rows wait for the parser to pause.
    bool full() const { return queued_ > kRowsAhead; }

    // The checks of a cell's text and of a row's.
    void checkCell(qsizetype chars) const
    {
        if (chars > kMostCellChars)
            throw Error(Messages::sheetCellLimit(sheet_, QString::number(currentRow())));
    }
    void checkRow(qint64 lastColumn, qsizetype chars) const
    {
        if (lastColumn >= kMostColumns)
            throw Error(Messages::sheetColumnsLimit(sheet_, QString::number(currentRow())));
        if (chars > kMostRowChars)
            throw Error(Messages::sheetRowTooLarge(sheet_, QString::number(currentRow())));
    }

    Zip zip_;
    std::unique_ptr<ReadAhead<QByteArray>> blocks_; // after zip_: it ends first
    QString kind_;
    QString sheet_;
    qint64 size_ = 0;
    qint64 position_ = 0;
    bool done_ = false;
    bool finished_ = false;
    bool paused_ = false;

private:
    struct Queued {
        QStringList cells;
        qint64 repeat = 1;
        qint64 weight = 0;
    };
    void queue(QStringList cells, qsizetype chars, qint64 repeat)
    {
        const qint64 weight = qint64(cells.size()) * qint64(sizeof(QString)) + qint64(chars) * 2 + 64;
        queued_ += weight;
        rows_.push_back({std::move(cells), repeat, weight});
    }

    qint64 rowsBefore_ = 0;
    qint64 emptyRows_ = 0;
    qint64 queued_ = 0;
    qint64 cells_ = 0; // non-empty cells so far, repeats counted
    qsizetype width_ = -1;
    std::deque<Queued> rows_;
};

// content.xml of an OpenDocument spreadsheet.
class OdsSource : public SheetSource {
public:
    OdsSource(const QString &path, int sheet)
        : SheetSource(path, QStringLiteral("content.xml"), QStringLiteral("ODS"), QFileInfo(path).fileName()),
          xml_(QFileInfo(path).fileName(), [this] { return stalled(); }), sheetNumber_(sheet)
    {
    }

private:
    void feed(const QByteArray &bytes, bool last) override
    {
        xml_.add(bytes, last);
        resume();
    }
    void resume() override
    {
        QXmlStreamReader::TokenType t;
        while (!finished_ && !paused_ && xml_.next(t)) {
            token(t);
            if (full())
                paused_ = true;
        }
    }
    // A token that does not end: the text of a cell beyond any cell's length,
    // or no sheet's.
    QString stalled() const
    {
        if (inTable_ && inCell_ && paragraphs_ > 0)
            return Messages::sheetCellLimit(sheet_, QString::number(currentRow()));
        return notSheetMessage();
    }

    void token(QXmlStreamReader::TokenType t)
    {
        const QXmlStreamReader &x = xml_.x;
        if (t == QXmlStreamReader::StartElement) {
            const QStringView n = x.name();
            if (n == QLatin1String("table") && x.prefix() == QLatin1String("table")) {
                inTable_ = ++table_ == sheetNumber_;
                if (inTable_) {
                    sheet_ = attr(x, QLatin1String("name"));
                    xml_.setSheet(sheet_);
                }
            } else if (!inTable_) {
                return;
            } else if (n == QLatin1String("table-row")) {
                row_ = RowBuilder();
                column_ = 0;
                rowRepeat_ = countOf(attr(x.attributes(), QLatin1String("number-rows-repeated")));
            } else if (n == QLatin1String("table-cell") || n == QLatin1String("covered-table-cell")) {
                inCell_ = true;
                paragraphs_ = 0;
                text_.clear();
                const QXmlStreamAttributes a = x.attributes();
                cellRepeat_ = countOf(attr(a, QLatin1String("number-columns-repeated")));
                value_ = valueOf(a);
            } else if (inCell_ && n == QLatin1String("annotation")) {
                ++annotation_;
            } else if (inCell_ && !annotation_) {
                if (n == QLatin1String("p") || n == QLatin1String("h")) {
                    if (paragraphs_++ > 0)
                        text_ += QLatin1Char('\n');
                } else if (n == QLatin1String("s")) {
                    const qint64 c = std::min<qint64>(countOf(attr(x.attributes(), QLatin1String("c"))), kMostCellChars + 1);
                    text_ += QString(qsizetype(c), QLatin1Char(' '));
                } else if (n == QLatin1String("tab")) {
                    text_ += QLatin1Char('\t');
                } else if (n == QLatin1String("line-break")) {
                    text_ += QLatin1Char('\n');
                }
                checkCell(text_.size());
            }
        } else if (t == QXmlStreamReader::Characters) {
            if (inTable_ && inCell_ && !annotation_ && paragraphs_ > 0) {
                text_ += x.text();
                checkCell(text_.size());
            }
        } else if (t == QXmlStreamReader::EndElement && inTable_) {
            const QStringView n = x.name();
            if (n == QLatin1String("annotation") && annotation_) {
                --annotation_;
            } else if (n == QLatin1String("table-cell") || n == QLatin1String("covered-table-cell")) {
                inCell_ = false;
                const QString cell = value_ ? *value_ : text_;
                // Empty cells, however often repeated, only move the column;
                // a repeated value is written out, within the sheet's width.
                if (!cell.isEmpty()) {
                    checkRow(column_ + cellRepeat_ - 1, row_.chars + qsizetype(std::min<qint64>(cellRepeat_, kMostColumns)) * cell.size());
                    for (qint64 i = 0; i < cellRepeat_; ++i)
                        row_.put(qsizetype(column_ + i), cell);
                }
                column_ = saturated(column_, cellRepeat_);
            } else if (n == QLatin1String("table-row")) {
                endRow(std::move(row_.cells), row_.chars, rowRepeat_);
            } else if (n == QLatin1String("table") && x.prefix() == QLatin1String("table")) {
                finished_ = true;
            }
        }
    }

    // The cell's value from its attributes; none for text.
    static std::optional<QString> valueOf(const QXmlStreamAttributes &a)
    {
        const QStringView type = attr(a, QLatin1String("value-type"));
        if (type == QLatin1String("float") || type == QLatin1String("currency") || type == QLatin1String("percentage"))
            return numberText(attr(a, QLatin1String("value")));
        if (type == QLatin1String("date")) {
            const QStringView v = attr(a, QLatin1String("date-value"));
            const QDate d = QDate::fromString(v.left(10).toString(), Qt::ISODate);
            if (d.isValid())
                return dateText(d);
            return std::nullopt;
        }
        if (type == QLatin1String("boolean"))
            return attr(a, QLatin1String("boolean-value")).toString();
        return std::nullopt;
    }

    XmlPart xml_;
    QString text_;
    int sheetNumber_;
    int table_ = -1;
    bool inTable_ = false;
    bool inCell_ = false;
    int annotation_ = 0;
    int paragraphs_ = 0;
    qint64 rowRepeat_ = 1;
    qint64 cellRepeat_ = 1;
    qint64 column_ = 0;
    std::optional<QString> value_;
    RowBuilder row_;
};

// What a worksheet of an xlsx needs from the rest of the file.
struct Workbook {
    QStringList names;           // sheet names in order
    QStringList entries;         // their worksheet entries
    std::vector<QString> shared; // shared strings, read once
    std::vector<qint64> tooLong; // the shared strings beyond a cell's length, in order (kept empty)
    QList<bool> dateStyles;      // for each cell style, whether it shows a date
    bool date1904 = false;
};


// Whether a number format shows a date: a day or a year outside quotes,
// brackets and escapes, or a month with no hour or second in the format (an
// m beside those is minutes). A date with its time is a date; a time alone,
// or an elapsed time ([h], [mm], [ss]), is not.
bool dateFormat(QStringView code)
{
    bool dayOrYear = false;
    bool month = false;
    bool time = false;
    bool quoted = false;
    const auto timeLetter = [](QChar c) {
        c = c.toLower();
        return c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s');
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('[')) {
            const qsizetype start = i + 1;
            while (i < code.size() && code[i] != QLatin1Char(']'))
                ++i;
            // A colour or a locale is skipped; an elapsed time is a time.
            const QStringView inside = code.mid(start, i - start);
            if (!inside.isEmpty() && timeLetter(inside[0])
                && std::all_of(inside.begin(), inside.end(),
                               [&](QChar x) { return x.toLower() == inside[0].toLower(); }))
                time = true;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y'))
            dayOrYear = true;
        else if (c == QLatin1Char('m'))
            month = true;
        else if (c == QLatin1Char('h') || c == QLatin1Char('s'))
            time = true;
    }
    return dayOrYear || (month && !time);
}


// The shared strings of a workbook, streamed: each with its escapes read,
// the phonetic guide left out; one beyond a cell's length kept empty and
// noted (a cell that uses it is refused); false once they take more than
// kMostShared, the rest then left unread.
bool readShared(Zip &zip, Workbook &book, const QString &sheet)
{
    // A text too long even to be read whole is a table beyond the bound.
    bool endless = false;
    XmlPart part(sheet, [&] {
        endless = true;
        return notSheetMessage();
    });
    QString text;
    bool tooLong = false;
    int phonetic = 0;
    bool inT = false;
    qint64 weight = 0;
    for (;;) {
        const QByteArray bytes = zip.block();
        part.add(bytes, bytes.isEmpty());
        QXmlStreamReader::TokenType t;
        for (;;) {
            try {
                if (!part.next(t))
                    break;
            } catch (const Error &) {
                if (endless)
                    return false;
                throw;
            }
            const QXmlStreamReader &x = part.x;
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == QLatin1String("si")) {
                    text.clear();
                    tooLong = false;
                } else if (x.name() == QLatin1String("rPh")) {
                    ++phonetic;
                } else if (x.name() == QLatin1String("t")) {
                    inT = true;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (x.name() == QLatin1String("si")) {
                    if (tooLong) {
                        book.tooLong.push_back(qint64(book.shared.size()));
                        text.clear();
                    }
                    book.shared.push_back(unescaped(text));
                    text = QString();
                    weight += qint64(sizeof(QString)) + 32 + qint64(book.shared.back().size()) * 2;
                    if (weight > kMostShared)
                        return false;
                } else if (x.name() == QLatin1String("rPh")) {
                    --phonetic;
                } else if (x.name() == QLatin1String("t")) {
                    inT = false;
                }
            } else if (t == QXmlStreamReader::Characters && inT && !phonetic && !tooLong) {
                text += x.text();
                // Escapes take seven characters for one: the text as read is
                // bounded by that much.
                if (text.size() > kMostCellChars
                    && (text.size() > 7 * kMostCellChars || unescaped(text).size() > kMostCellChars)) {
                    tooLong = true;
                    text.clear();
                }
            }
        }
        if (bytes.isEmpty())
            return true;
    }
}

// The workbook's sheets, its styles and, when `strings`, its shared
// strings, from the parts the package's relationships give. `sheet` is the
// sheet to be read, named in the messages.
Workbook readWorkbook(const QString &path, const Package &package, bool strings, int sheet = -1)
{
    Zip zip(path);
    Workbook book;
    QList<QString> ids;
    QHash<int, bool> customDate;
    QList<int> styleFormats;
    bool found = false;
    bool sharedFit = true;
    const QString sharedPart = package.part(QLatin1String("sharedStrings"));
    const QString stylesPart = package.part(QLatin1String("styles"));
    QString name;
    while (zip.next(name)) {
        if (name == package.workbook) {
            found = true;
            XmlPart part(package.file);
            part.readWhole(zip.whole(name), [&](QXmlStreamReader::TokenType t) {
                const QXmlStreamReader &x = part.x;
                if (t != QXmlStreamReader::StartElement)
                    return;
                if (x.name() == QLatin1String("sheet")) {
                    book.names.append(attr(x, QLatin1String("name")));
                    ids.append(attr(x, QLatin1String("id")));
                } else if (x.name() == QLatin1String("workbookPr")) {
                    const QStringView d = attr(x.attributes(), QLatin1String("date1904"));
                    book.date1904 = d == QLatin1String("1") || d == QLatin1String("true");
                }
            });
        } else if (strings && sharedFit && !sharedPart.isEmpty() && name == sharedPart) {
            // Named after the sheet when the workbook came first, as it does
            // in the files of the spreadsheet programs.
            sharedFit = readShared(zip, book, book.names.value(sheet, package.file));
        } else if (!stylesPart.isEmpty() && name == stylesPart) {
            XmlPart part(package.file);
            bool inXfs = false;
            part.readWhole(zip.whole(name), [&](QXmlStreamReader::TokenType t) {
                const QXmlStreamReader &x = part.x;
                if (t == QXmlStreamReader::StartElement) {
                    if (x.name() == QLatin1String("numFmt"))
                        customDate.insert(attr(x, QLatin1String("numFmtId")).toInt(),
                                          dateFormat(attr(x, QLatin1String("formatCode"))));
                    else if (x.name() == QLatin1String("cellXfs"))
                        inXfs = true;
                    else if (inXfs && x.name() == QLatin1String("xf"))
                        styleFormats.append(attr(x, QLatin1String("numFmtId")).toInt());
                } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
                    inXfs = false;
                }
            });
        }
    }
    if (!found)
        throw Error(notSheetMessage());
    if (!sharedFit)
        throw Error(Messages::sharedStringsTooLarge(book.names.value(sheet)));
    for (const QString &id : ids) {
        const Relationship r = package.parts.value(id);
        book.entries.append(r.type == QLatin1String("worksheet") ? r.target : QString());
    }
    for (const int f : styleFormats)
        book.dateStyles.append(customDate.contains(f) ? customDate.value(f) : ((f >= 14 && f <= 17) || f == 22));
    return book;
}

// Column number of a cell reference ("C5" is 2); -1 when there is none.
// Columns far beyond the sheet's width all read as one.
qint64 columnOf(QStringView ref)
{
    qint64 column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = std::min<qint64>(column * 26 + (ref[i].toUpper().unicode() - 'A' + 1), qint64(1) << 20);
    return i == 0 ? -1 : column - 1;
}

// The same for a reference in UTF-8, as the sheet's parser gives it.
qint64 columnOf(const char *ref)
{
    qint64 column = 0;
    qsizetype i = 0;
    for (; ref[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(ref[i]);
        if (c >= 0x80)
            return columnOf(QString::fromUtf8(ref));
        const bool upper = c >= 'A' && c <= 'Z';
        if (!upper && !(c >= 'a' && c <= 'z'))
            break;
        column = std::min<qint64>(column * 26 + ((upper ? c : c - 'a' + 'A') - 'A' + 1), qint64(1) << 20);
    }
    return i == 0 ? -1 : column - 1;
}

// An attribute's whole number as QString's conversion reads it, 0 when it
// reads as none; beyond kBeyond it reads as kBeyond. Plain digits, the usual
// case, are read here.
qint64 wholeNumber(const char *text)
{
    qint64 value = 0;
    int i = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kBeyond);
    if (i > 0 && text[i] == '\0')
        return value;
    return std::clamp<qint64>(QString::fromUtf8(text).toLongLong(), -kBeyond, kBeyond);
}

// A worksheet of an xlsx, streamed through expat: the sheet of a large
// collection runs to tens of megabytes of tags around short texts, which
// expat reads several times faster than QXmlStreamReader. Expat expands the
// five predefined entities and character references, gives CDATA as text,
// turns every line end into "\n", refuses an undeclared entity or a
// document cut short; a sheet that declares entities is refused before any
// is used. Names are matched by their local part, whatever their prefix;
// expat's own namespace processing would spell out the namespace of every
// tag, so the prefixes are checked here instead: one that no enclosing
// element declares makes the sheet damaged, as it is for QXmlStreamReader.
// The text of a cell is kept as UTF-8 until the cell ends.
class XlsxSource : public SheetSource {
public:
    XlsxSource(const QString &path, const QString &entry, const QString &sheet, Workbook book)
        : SheetSource(path, entry, QStringLiteral("XLSX"), sheet), book_(std::move(book)),
          parser_(XML_ParserCreate(nullptr))
    {
        if (!parser_)
            throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XlsxSource::onStart, &XlsxSource::onEnd);
        XML_SetCharacterDataHandler(parser_, &XlsxSource::onText);
        XML_SetEntityDeclHandler(parser_, &XlsxSource::onEntity);
        XML_SetSkippedEntityHandler(parser_, &XlsxSource::onSkipped);
        XML_SetDefaultHandlerExpand(parser_, &XlsxSource::onOther);
    }
    ~XlsxSource() override { XML_ParserFree(parser_); }
    XlsxSource(const XlsxSource &) = delete;
    XlsxSource &operator=(const XlsxSource &) = delete;

private:
    // Where a name's local part starts; names are short, so a plain loop.
    static const char *localName(const char *name)
    {
        for (const char *c = name; *c != '\0'; ++c)
            if (*c == ':')
                return c + 1;
        return name;
    }
    static bool declaration(const char *name)
    {
        return name[0] == 'x' && std::strncmp(name, "xmlns", 5) == 0 && (name[5] == '\0' || name[5] == ':');
    }
    static bool same(const char *a, const char *b) { return std::strcmp(a, b) == 0; }
    // The value of the first attribute with this local name (namespace
    // declarations are none); "" when there is none.
    static const char *attr(const char **attributes, const char *name)
    {
        for (; attributes[0]; attributes += 2)
            if (same(localName(attributes[0]), name) && !declaration(attributes[0]))
                return attributes[1];
        return "";
    }

    // Takes the namespace declarations of an element that starts, and checks
    // the prefixes of its name and attributes.
    void bindPrefixes(const char *name, const char **attributes)
    {
        if (++depth_ > kDeepest)
            throw Error(notSheetMessage());
        for (const char **a = attributes; a[0]; a += 2)
            if (declaration(a[0]) && a[0][5] == ':')
                prefixes_.push_back({std::string(a[0] + 6), depth_});
        checkPrefix(name);
        for (const char **a = attributes; a[0]; a += 2)
            if (!declaration(a[0]))
                checkPrefix(a[0]);
    }
    void checkPrefix(const char *name) const
    {
        const char *local = localName(name);
        if (local == name)
            return;
        const std::string_view prefix(name, size_t(local - 1 - name));
        if (prefix == "xml")
            return;
        for (const Prefix &p : prefixes_)
            if (p.prefix == prefix)
                return;
        throw Error(notSheetMessage());
    }
    void unbindPrefixes()
    {
        while (!prefixes_.empty() && prefixes_.back().depth == depth_)
            prefixes_.pop_back();
        --depth_;
    }

    void feed(const QByteArray &bytes, bool last) override
    {
        // Bytes that bring no element and no text: expat keeps a token whole
        // until it ends.
        unread_ += bytes.size();
        if (unread_ > kLongestToken)
            throw Error(notSheetMessage());
        checked(XML_Parse(parser_, bytes.constData(), int(bytes.size()), last ? XML_TRUE : XML_FALSE));
    }
    void resume() override { checked(XML_ResumeParser(parser_)); }
    void checked(XML_Status status)
    {
        if (failure_)
            std::rethrow_exception(failure_);
        // The parser stops itself at the end of the sheet's rows.
        if (status == XML_STATUS_ERROR && !(finished_ && XML_GetErrorCode(parser_) == XML_ERROR_ABORTED))
            throw Error(notSheetMessage());
    }

    // Expat is C: what the handlers throw is kept, the parser stopped, and
    // the failure thrown again once XML_Parse has returned.
    template<typename Step>
    void guarded(Step step)
    {
        if (failure_ || finished_)
            return;
        try {
            step();
        } catch (...) {
            failure_ = std::current_exception();
            XML_StopParser(parser_, XML_FALSE);
        }
    }

    static void XMLCALL onStart(void *self, const XML_Char *name, const XML_Char **attributes)
    {
        auto *s = static_cast<XlsxSource *>(self);
        s->unread_ = 0;
        s->guarded([&] {
            s->bindPrefixes(name, attributes);
            s->start(localName(name), attributes);
        });
    }
    static void XMLCALL onEnd(void *self, const XML_Char *name)
    {
        auto *s = static_cast<XlsxSource *>(self);
        s->unread_ = 0;
        s->guarded([&] {
            s->end(localName(name));
            s->unbindPrefixes();
        });
    }
    static void XMLCALL onText(void *self, const XML_Char *text, int length)
    {
        auto *s = static_cast<XlsxSource *>(self);
        s->unread_ = 0;
        if (!s->inValue_ || s->phonetic_)
            return;
        s->guarded([&] {
            s->text_.append(text, size_t(length));
            // A character takes at most three bytes of UTF-8 for each of
            // its UTF-16 units.
            if (s->text_.size() > size_t(3 * kMostCellChars) && s->type_ != Type::Shared)
                s->checkCell(QString::fromUtf8(s->text_.data(), qsizetype(s->text_.size())).size());
            if (s->text_.size() > size_t(7 * kMostCellChars))
                s->checkCell(kMostCellChars + 1);
        });
    }
    static void XMLCALL onEntity(void *self, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                                 const XML_Char *, const XML_Char *, const XML_Char *)
    {
        auto *s = static_cast<XlsxSource *>(self);
        s->guarded([&] { throw Error(Messages::sheetEntities(s->sheet_)); });
    }
    static void XMLCALL onSkipped(void *self, const XML_Char *, int)
    {
        auto *s = static_cast<XlsxSource *>(self);
        s->guarded([&] { throw Error(notSheetMessage()); });
    }
    static void XMLCALL onOther(void *self, const XML_Char *, int) { static_cast<XlsxSource *>(self)->unread_ = 0; }

    void start(const char *n, const char **a)
    {
        if (same(n, "c")) {
            // One pass over the attributes: r, t and s, the first of each.
            const char *ref = nullptr;
            const char *type = nullptr;
            const char *style = nullptr;
            for (const char **at = a; at[0]; at += 2) {
                const char *local = localName(at[0]);
                if (local[0] == '\0' || local[1] != '\0' || declaration(at[0]))
                    continue;
                if (local[0] == 'r' && !ref)
                    ref = at[1];
                else if (local[0] == 't' && !type)
                    type = at[1];
                else if (local[0] == 's' && !style)
                    style = at[1];
            }
            const qint64 c = columnOf(ref ? ref : "");
            if (c >= 0)
                column_ = c;
            type_ = !type || *type == '\0'     ? Type::Number
                    : same(type, "s")           ? Type::Shared
                    : same(type, "b")           ? Type::Boolean
                    : same(type, "inlineStr")   ? Type::Inline
                    : same(type, "str") || same(type, "e") ? Type::Text
                                                           : Type::Number;
            style_ = wholeNumber(style ? style : "");
            text_.clear();
        } else if (same(n, "v") || same(n, "t")) {
            inValue_ = true;
        } else if (same(n, "row")) {
            row_ = RowBuilder();
            row_.cells.reserve(lastWidth_ > 0 ? lastWidth_ : 16);
            column_ = 0;
            const qint64 r = wholeNumber(attr(a, "r"));
            if (r > currentRow())
                skipRows(r - currentRow());
        } else if (same(n, "rPh")) {
            ++phonetic_;
        }
    }

    void end(const char *n)
    {
        switch (n[0]) {
        case 'v':
        case 't':
            if (n[1] == '\0')
                inValue_ = false;
            break;
        case 'c':
            if (n[1] == '\0') {
                const QString text = cellText();
                if (!text.isEmpty()) {
                    checkRow(column_, row_.chars + text.size());
                    row_.put(qsizetype(column_), text);
                }
                column_ = saturated(column_, 1);
            }
            break;
        case 'r':
            if (same(n, "rPh")) {
                --phonetic_;
            } else if (same(n, "row")) {
                lastWidth_ = row_.cells.size();
                endRow(std::move(row_.cells), row_.chars, 1);
                if (full() && !paused_) {
                    paused_ = true;
                    XML_StopParser(parser_, XML_TRUE);
                }
            }
            break;
        case 's':
            if (same(n, "sheetData")) {
                finished_ = true;
                XML_StopParser(parser_, XML_FALSE);
            }
            break;
        default:
            break;
        }
    }

    QString cellText() const
    {
        const QString text = QString::fromUtf8(text_.data(), qsizetype(text_.size()));
        switch (type_) {
        case Type::Shared: {
            const QStringView index = QStringView(text).trimmed();
            bool ok = false;
            const qint64 i = index.toLongLong(&ok);
            if (!ok || i < 0 || i >= qint64(book_.shared.size()))
                throw Error(Messages::sharedStringMissing(sheet_, QString::number(currentRow()), index.toString().left(20)));
            if (std::binary_search(book_.tooLong.begin(), book_.tooLong.end(), i))
                checkCell(kMostCellChars + 1);
            return book_.shared[size_t(i)];
        }
        case Type::Boolean:
            return QStringView(text).trimmed() == u"1" ? QStringLiteral("true") : QStringLiteral("false");
        case Type::Inline: {
            QString read = unescaped(text);
            checkCell(read.size());
            return read;
        }
        case Type::Text:
            checkCell(text.size());
            return text;
        case Type::Number:
            break;
        }
        if (text.isEmpty())
            return QString();
        if (style_ >= 0 && style_ < book_.dateStyles.size() && book_.dateStyles[style_]) {
            bool ok = false;
            const double serial = QLocale::c().toDouble(text, &ok);
            if (ok && serial >= 1 && serial < 2958466) {
                const QDate base = book_.date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
                return dateText(base.addDays(qint64(std::floor(serial))));
            }
        }
        checkCell(text.size());
        return numberText(text);
    }

    enum class Type { Number, Shared, Boolean, Inline, Text };

    struct Prefix {
        std::string prefix;
        int depth; // of the element that declares it
    };

    Workbook book_;
    XML_Parser parser_;
    std::exception_ptr failure_;
    std::vector<Prefix> prefixes_; // declared by the open elements, innermost last
    int depth_ = 0;
    std::string text_; // the cell's value so far, UTF-8
    qint64 column_ = 0;
    Type type_ = Type::Number;
    qint64 style_ = 0;
    bool inValue_ = false;
    int phonetic_ = 0;
    qint64 unread_ = 0;
    qsizetype lastWidth_ = 0;
    RowBuilder row_;
};

} // namespace

bool isZip(QByteArrayView start) { return start.startsWith("PK\x03\x04"); }

QString notSheetMessage()
{
    return QStringLiteral("Attenzione: il file scelto non è un foglio di calcolo ODS o XLSX leggibile "
                          "(è danneggiato o di un altro tipo). Salvarlo di nuovo dal programma di "
                          "fogli di calcolo, oppure come CSV. Non è stata importata nessuna scheda.");
}

QStringList sheetNames(const QString &path)
{
    const Package package = scan(path);
    if (package.kind == Kind::Xlsx)
        return readWorkbook(path, package, false).names;
    Zip zip(path);
    QString name;
    while (zip.next(name)) {
        if (name != QLatin1String("content.xml"))
            continue;
        QStringList names;
        // The rows are counted so that a cell of endless text is told as
        // the rows' reader tells it.
        qint64 before = 0;
        qint64 repeat = 0;
        bool inRow = false;
        XmlPart part(package.file, [&] {
            return inRow ? Messages::sheetCellLimit(names.value(names.size() - 1), QString::number(before + 1))
                         : notSheetMessage();
        });
        for (;;) {
            const QByteArray b = zip.block();
            part.add(b, b.isEmpty());
            QXmlStreamReader::TokenType t;
            while (part.next(t)) {
                const QXmlStreamReader &x = part.x;
                if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("table")
                    && x.prefix() == QLatin1String("table")) {
                    names.append(attr(x, QLatin1String("name")));
                    if (names.size() > kMostSheets)
                        throw Error(notSheetMessage());
                    before = 0;
                    repeat = 0;
                } else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("table-row")) {
                    before = saturated(before, repeat);
                    repeat = countOf(attr(x.attributes(), QLatin1String("number-rows-repeated")));
                    inRow = true;
                } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("table-row")) {
                    inRow = false;
                }
            }
            if (b.isEmpty())
                return names;
        }
    }
    throw Error(notSheetMessage());
}

std::unique_ptr<RowSource> openSheet(const QString &path, int sheet)
{
    const Package package = scan(path);
    if (package.kind == Kind::Ods)
        return std::make_unique<OdsSource>(path, sheet);
    Workbook book = readWorkbook(path, package, true, sheet);
    const QString entry = book.entries.value(sheet);
    if (entry.isEmpty())
        throw Error(notSheetMessage());
    const QString name = book.names.value(sheet);
    return std::make_unique<XlsxSource>(path, entry, name, std::move(book));
}

} // namespace Transfer
