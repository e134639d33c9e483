// The charts module: the statistics window's charts, with Qt Charts.
#include "charts/QtChartMaker.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using platform::ChartSpec;

// The room Qt Charts leaves on each side of an axis label, and the margin of
// the text box it measures a label with.
constexpr qreal kLabelPadding = 4;
constexpr qreal kTextMargin = 2;
// The smallest size the names beside side bars shrink to when the rows are
// lower than the text.
constexpr int kSmallestNamePixels = 8;

// Numbers on the axes are written the Italian way ("100.000", "1.234,50"),
// whatever the system's locale.
QLocale italian() { return QLocale(QLocale::Italian, QLocale::Italy); }

// The labels along the categories of a bar chart, kept whole at every size of
// the chart as it lays itself out.
// - Bars standing on a horizontal axis (years): every label across when they
//   fit, else every label turned upright, else one label every few bars (2, 5,
//   10...), across; the axis is a QCategoryAxis with a label on the value of
//   each labelled bar.
// - Bars lying beside a vertical axis (names): each name whole on the left of
//   its bar, in the chart's left margin, made as wide as the widest name; when
//   the rows are lower than the text, the text gets smaller down to 8 pixels;
//   the values along the bottom fewer when they would not be written whole.
class CategoryLabels : public QObject {
public:
    CategoryLabels(QChart *chart, QStringList labels, QAbstractAxis *axis, QValueAxis *values)
        : QObject(chart), labels_(std::move(labels)), axis_(axis), values_(values),
          ticks_(values->tickCount()), interval_(values->tickInterval())
    {
        connect(chart, &QChart::plotAreaChanged, this, &CategoryLabels::fit);
        if (auto *beside = qobject_cast<QBarCategoryAxis *>(axis)) {
            // Qt Charts would cut each name to the height of its row less a
            // padding: the names are this chart's own texts instead.
            beside->setLabelsVisible(false);
            const QFont font = beside->labelsFont();
            const QFontMetricsF metrics(font);
            qreal widest = 0;
            for (const QString &label : labels_) {
                auto *item = new QGraphicsSimpleTextItem(label, chart);
                item->setFont(font);
                item->setBrush(beside->labelsBrush());
                names_ << item;
                widest = std::max(widest, metrics.horizontalAdvance(label));
            }
            QMargins margins = chart->margins();
            margins.setLeft(margins.left() + int(std::ceil(widest)) + 2 * int(kLabelPadding));
            chart->setMargins(margins);
        } else {
            place(1, 0);
        }
    }

private:
    void fit(const QRectF &plot)
    {
        if (labels_.isEmpty() || plot.isEmpty())
            return;
        if (!names_.isEmpty()) {
            fitBeside(plot);
            fitValues(plot);
            return;
        }
        const qsizetype count = labels_.size();
        const QFontMetricsF metrics(axis_->labelsFont());
        qreal wide = 0;
        for (const QString &label : labels_)
            wide = std::max(wide, metrics.horizontalAdvance(label));
        wide += 2 * kTextMargin;
        const qreal high = metrics.height() + 2 * kTextMargin;
        // The width Qt Charts gives each label of an interval axis before it
        // cuts the label short: the axis shared by the labels and one more.
        const auto room = [&](qsizetype shown) { return plot.width() / qreal(shown + 1) - 2 * kLabelPadding; };
        int step = 1;
        qreal angle = 0;
        if (room(count) >= wide) {
        } else if (room(count) >= high) {
            angle = -90;
        } else {
            step = 0;
            for (int candidate : {2, 5, 10, 20, 50, 100, 200, 500, 1000})
                if (room((count + candidate - 1) / candidate) >= wide) {
                    step = candidate;
                    break;
                }
            if (step == 0) {
                step = int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
                angle = -90;
            }
        }
        place(step, angle);
    }

    // One label every `step` bars, turned by `angle`.
    void place(int step, qreal angle)
    {
        if (step == step_ && angle == angle_)
            return;
        step_ = step;
        angle_ = angle;
        auto *axis = static_cast<QCategoryAxis *>(axis_);
        for (const QString &label : axis->categoriesLabels())
            axis->remove(label);
        axis->setStartValue(-0.5);
        for (qsizetype i = 0; i < labels_.size(); i += step)
            axis->append(labels_.at(i), qreal(i));
        axis->setLabelsAngle(int(angle));
    }

    void fitBeside(const QRectF &plot)
    {
        const qreal row = plot.height() / qreal(names_.size());
        QFont font = static_cast<QBarCategoryAxis *>(axis_)->labelsFont();
        int pixels = QFontInfo(font).pixelSize();
        font.setPixelSize(pixels);
        while (QFontMetricsF(font).height() > row && pixels > kSmallestNamePixels)
            font.setPixelSize(--pixels);
        const QFontMetricsF metrics(font);
        // The labels in the order given, from the top down.
        for (qsizetype i = 0; i < names_.size(); ++i) {
            QGraphicsSimpleTextItem *item = names_.at(i);
            item->setFont(font);
            const qreal width = metrics.horizontalAdvance(item->text());
            const qreal middle = plot.top() + (qreal(i) + 0.5) * row;
            item->setPos(plot.left() - 2 * kLabelPadding - width, middle - metrics.height() / 2);
        }
    }

    // Fewer values along a horizontal value axis when the chart is too
    // narrow for each to be written whole.
    void fitValues(const QRectF &plot)
    {
        const QFontMetricsF metrics(values_->labelsFont());
        const int decimals = values_->labelFormat().contains(QStringLiteral(".2f")) ? 2 : 0;
        const qreal wide = metrics.horizontalAdvance(italian().toString(values_->max(), 'f', decimals))
                           + 2 * kTextMargin + 2 * kLabelPadding;
        const int fit = std::max(2, int(plot.width() / wide));
        if (values_->tickType() == QValueAxis::TicksFixed) {
            const int ticks = std::min(ticks_, fit);
            if (values_->tickCount() != ticks)
                values_->setTickCount(ticks);
            return;
        }
        // Steps of whole multiples of the chosen one.
        qreal interval = interval_;
        while (interval > 0 && std::floor(values_->max() / interval) + 1 > fit)
            interval += interval_;
        if (interval != values_->tickInterval())
            values_->setTickInterval(interval);
    }

    QStringList labels_;
    QAbstractAxis *axis_;
    QValueAxis *values_;
    int ticks_;        // the values along the axis when there is room
    qreal interval_;
    QList<QGraphicsSimpleTextItem *> names_;
    int step_ = 0;
    qreal angle_ = 0;
};

QChart *makeChart(const ChartSpec &s)
{
    auto *chart = new QChart;
    chart->setTitle(s.title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->setLocale(italian());
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    if (s.kind == ChartSpec::Kind::Pie) {
        auto *series = new QPieSeries(chart);
        for (int i = 0; i < s.labels.size(); ++i) {
            const double value = std::max(0.0, s.values.at(i));
            QPieSlice *slice = series->append(s.labels.at(i), value);
            slice->setLabel(s.sliceLabels.value(i, s.labels.at(i)));
            slice->setLabelVisible(value > 0);
        }
        chart->addSeries(series);
        chart->legend()->setAlignment(Qt::AlignBottom);
        return chart;
    }
    const QString euro = QStringLiteral("€");
    const bool side = s.kind == ChartSpec::Kind::SideBars;
    auto *set = new QBarSet(s.unit == euro ? QStringLiteral("Valore (€)") : s.unit);
    QAbstractBarSeries *series = nullptr;
    if (side)
        series = new QHorizontalBarSeries(chart);
    else
        series = new QBarSeries(chart);
    series->setBarWidth(0.7);
    series->append(set);
    chart->addSeries(series);
    QStringList labels = s.labels;
    QList<double> values = s.values;
    // Side bars read from the top down, the first (the most valuable, the
    // most numerous) on top; the axis counts its categories upwards.
    if (side) {
        std::reverse(labels.begin(), labels.end());
        std::reverse(values.begin(), values.end());
    }
    for (double v : values)
        *set << v;
    QAbstractAxis *categories = nullptr;
    if (side) {
        auto *names = new QBarCategoryAxis(chart);
        names->append(labels);
        categories = names;
    } else {
        auto *along = new QCategoryAxis(chart);
        along->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        along->setRange(-0.5, qreal(std::max<qsizetype>(1, s.labels.size())) - 0.5);
        along->setGridLineVisible(false);
        categories = along;
    }
    auto *axis = new QValueAxis(chart);
    axis->setTitleText(s.unit == euro ? QStringLiteral("Valore (€)") : s.unit);
    axis->setMin(0);
    double top = 0;
    for (double v : s.values)
        top = std::max(top, v);
    if (s.unit == euro) {
        axis->setMax(top > 0 ? top : 1);
        axis->applyNiceNumbers();
        // Whole euros, with cents only where the steps are smaller than one.
        const double interval = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
        axis->setLabelFormat(interval == std::floor(interval) ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    } else {
        // Whole numbers of MOCs.
        axis->setLabelFormat(QStringLiteral("%.0f"));
        axis->setMax(std::max(1.0, top));
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(std::max(1.0, std::ceil(top / 8)));
    }
    chart->addAxis(categories, side ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(axis, side ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(axis);
    chart->legend()->setVisible(false);
    new CategoryLabels(chart, s.labels, categories, axis);
    return chart;
}

class QtChartMaker final : public platform::ChartMaker {
public:
    QWidget *view(QWidget *parent, const ChartSpec &spec) override
    {
        auto *view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        // The view starts with an empty chart of its own, which setChart()
        // lets go of without deleting it.
        std::unique_ptr<QChart> empty(view->chart());
        view->setChart(makeChart(spec));
        return view;
    }

    void render(QPainter &painter, const ChartSpec &spec, const QRectF &area) override
    {
        QChartView view(makeChart(spec));
        view.setRenderHint(QPainter::Antialiasing);
        view.setFrameShape(QFrame::NoFrame);
        const QSize size = area.size().toSize();
        view.resize(size);
        // Drawn at twice the size into a picture of its own, whatever the
        // resolution of the printer or the document: the chart's texts keep
        // the size they have on screen.
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        view.grab(); // the chart lays itself out as the view first takes its size
        {
            QPainter onImage(&image);
            onImage.setRenderHint(QPainter::Antialiasing);
            view.render(&onImage, QRectF(QPointF(), size), QRect(QPoint(), view.viewport()->size()));
        }
        painter.drawImage(area, image);
    }
};

} // namespace

platform::ChartMaker *vetrinora_chart_maker()
{
    static QtChartMaker maker;
    return &maker;
}
