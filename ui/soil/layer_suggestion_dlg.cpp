/*
 * Builds the layer suggestion dialog and the widget that draws its two depth graphs. The
 * constructor reads the input rows from the survey once and parses the relation, falling back to
 * the default. It lays out a slider, a spin box, a summary label, a table and the graph widget,
 * and connects the slider and the spin box to Recompute. Recompute turns the slider step into a
 * sensitivity, asks SuggestLayers for a new suggestion, refills the table and schedules a repaint.
 * On each paint the graph widget reads the rows and layers back through the dialog's accessors.
 */
#include "ui/soil/layer_suggestion_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "survey/numbers.h"

namespace vosk {
namespace {

// Passes the view's size explicitly, so the view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString Fixed(double value) { return Q(FormatFixed(value, 2)); }
// An absent value shows as "-" in the table, the same mark used for an empty converted N.
QString Fixed(const std::optional<double>& value) { return value ? Fixed(*value) : QStringLiteral("-"); }

// A round step for an axis up to `span` with about `marks` marks: 1, 2 or 5
// times a power of ten.
double AxisStep(double span, int marks) {
    // The span is clamped to 1e-9 so that log10 stays finite when every depth or value is zero.
    const double raw = std::max(span, 1e-9) / marks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= raw) return f * power;
    // Reached when even 5 times the power falls short. Example: span 7.3 m with 8 marks gives raw
    // 0.9125 and power 0.1; 0.1, 0.2 and 0.5 are all below raw, so the step is 1.0.
    return 10 * power;
}

// Gives the smallest multiple of step not below value, and never less than one step. The 1e-9
// keeps a value already on a multiple from going one step further. Example: 7.3 with step 1 gives
// 8, and 0 gives 1.
double RoundUp(double value, double step) { return std::max(step, std::ceil(value / step - 1e-9) * step); }

// The two graphs against depth: Nd as a step line of the rows, the
// cumulative blows through the rows' depths, the suggested boundaries
// dashed across both.
class LayerGraphs : public QWidget {
public:
    // Keeps only a reference to the dialog and reads its rows and layers again at every paint, so
    // it always draws the current suggestion.
    explicit LayerGraphs(const CLayerSuggestionDlg& dialog) : dialog_(dialog) {
        setMinimumSize(520, 420);
        setObjectName(QStringLiteral("graphs"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        const std::vector<LayerInputRow>& rows = dialog_.Rows();
        // With no rows only the white background is drawn.
        if (rows.empty()) return;

        const QFontMetrics metrics(font());
        const int text = metrics.height();
        // The left margin fits a depth label such as "00.0". The right margin holds the boundary
        // depth labels. The top margin holds two text lines: the titles and the scale numbers.
        const int left = metrics.horizontalAdvance(QStringLiteral("00.0")) + 10, right = 56, top = 2 * text + 6,
                  bottom = 10, gap = 24;
        // The two panels share the same height and top, so the single depth mapping y serves both.
        const int panel = (width() - left - right - gap) / 2;
        const QRect ndBox(left, top, panel, height() - top - bottom);
        const QRect blowBox(left + panel + gap, top, panel, ndBox.height());

        double deepest = 0, ndMax = 0, blowsTotal = 0;
        for (const LayerInputRow& r : rows) {
            // Depths are held in cm and drawn in metres; the deepest row bottom sets the depth
            // axis.
            deepest = std::max(deepest, r.depthCm / 100);
            if (r.nd) ndMax = std::max(ndMax, *r.nd);
            // Negative blow counts add nothing, so the cumulative curve never turns back.
            blowsTotal += std::max(0.0, r.n);
        }
        const double depthStep = AxisStep(deepest, 8);
        const double depthEnd = RoundUp(deepest, depthStep);
        // The Nd and blow axes span at least 10. Example: ndMax 3 gives span 10; AxisStep(10, 4)
        // has raw 2.5, so the step is 5, and RoundUp(10, 5) ends the axis at 10.
        const double ndStep = AxisStep(std::max(ndMax, 10.0), 4);
        const double ndEnd = RoundUp(std::max(ndMax, 10.0), ndStep);
        const double blowStep = AxisStep(std::max(blowsTotal, 10.0), 4);
        const double blowEnd = RoundUp(std::max(blowsTotal, 10.0), blowStep);
        // Linear maps: depth 0 sits at the panels' top edge and depthEnd at their bottom; a value
        // from 0 to end runs across a box from its left edge to its right.
        auto y = [&](double m) { return ndBox.top() + m / depthEnd * ndBox.height(); };
        auto xIn = [](const QRect& box, double v, double end) { return box.left() + v / end * box.width(); };

        // Frames, depth marks and the scales along the top.
        p.setPen(QPen(QColor(200, 200, 200), 1));
        // Only the inner grid lines are drawn; the frames cover depth 0 and depthEnd.
        for (double m = depthStep; m < depthEnd - 1e-9; m += depthStep)
            for (const QRect& box : {ndBox, blowBox}) p.drawLine(QPointF(box.left(), y(m)), QPointF(box.right(), y(m)));
        p.setPen(Qt::black);
        p.drawRect(ndBox);
        p.drawRect(blowBox);
        // The 1e-9 lets repeated floating additions of the step still reach the label at depthEnd.
        for (double m = 0; m <= depthEnd + 1e-9; m += depthStep)
            p.drawText(QRectF(0, y(m) - text / 2.0, left - 4, text), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(m, 'g', 4));
        p.drawText(QRectF(0, 0, left + 20, text), Qt::AlignLeft, QStringLiteral("深さ m"));
        // Draws each title on the first text line and the scale numbers on the second, each
        // centred in a 60-pixel cell.
        auto scale = [&](const QRect& box, double step, double end, const QString& title) {
            p.drawText(QRectF(box.left(), 0, box.width(), text), Qt::AlignHCenter, title);
            for (double v = 0; v <= end + 1e-9; v += step)
                p.drawText(QRectF(xIn(box, v, end) - 30, text + 2, 60, text), Qt::AlignHCenter, QString::number(v));
        };
        scale(ndBox, ndStep, ndEnd, QStringLiteral("Nd"));
        scale(blowBox, blowStep, blowEnd, QStringLiteral("累積打撃回数 ΣN"));

        // Each layer's mean Nd as a pale band behind the rows.
        for (const SuggestedLayer& l : dialog_.Layers())
            if (l.ndMean)
                p.fillRect(QRectF(QPointF(ndBox.left(), y(l.topM)), QPointF(xIn(ndBox, *l.ndMean, ndEnd), y(l.bottomM))),
                           QColor(255, 226, 180));

        // Nd of each row over its Δh, joined into one step line.
        QPainterPath steps;
        // started records whether the path has a current point. A row without Nd clears it, so the
        // line shows a gap there instead of bridging it.
        bool started = false;
        for (const LayerInputRow& r : rows) {
            if (!r.nd) {
                started = false;
                continue;
            }
            // A value past the axis end is drawn at the right edge.
            const double x = xIn(ndBox, std::min(*r.nd, ndEnd), ndEnd);
            // Each row covers the interval from its depth minus Δh down to its depth, drawn as a
            // vertical segment at its Nd.
            const QPointF from(x, y((r.depthCm - r.deltaHCm) / 100)), to(x, y(r.depthCm / 100));
            // Joining the previous row's end to this row's start draws the horizontal riser of the
            // step.
            if (started) steps.lineTo(from);
            else steps.moveTo(from);
            steps.lineTo(to);
            started = true;
        }
        p.setPen(QPen(QColor(20, 60, 160), 1.6));
        p.drawPath(steps);

        QPolygonF blows;
        double sum = 0;
        const LayerInputRow& first = rows.front();
        // The cumulative curve starts from zero blows at the top of the first row.
        blows << QPointF(xIn(blowBox, 0, blowEnd), y((first.depthCm - first.deltaHCm) / 100));
        for (const LayerInputRow& r : rows) {
            sum += std::max(0.0, r.n);
            // One point per row, at its bottom depth. Example: rows with N 3 and 5 give points at
            // 0, 3 and 8.
            blows << QPointF(xIn(blowBox, sum, blowEnd), y(r.depthCm / 100));
        }
        p.drawPolyline(blows);
        p.setBrush(QColor(20, 60, 160));
        for (const QPointF& at : blows) p.drawEllipse(at, 2, 2);
        // The brush is reset so shapes drawn later are not filled.
        p.setBrush(Qt::NoBrush);

        // The boundaries between the layers, dashed across both graphs.
        const std::vector<SuggestedLayer>& layers = dialog_.Layers();
        // The last layer's bottom is the end of the data, not a boundary. The k + 1 form also
        // draws nothing for an empty or single-layer suggestion.
        for (size_t k = 0; k + 1 < layers.size(); ++k) {
            const double at = y(layers[k].bottomM);
            p.setPen(QPen(QColor(200, 30, 30), 1.4, Qt::DashLine));
            p.drawLine(QPointF(ndBox.left(), at), QPointF(blowBox.right(), at));
            p.setPen(QColor(200, 30, 30));
            // Each boundary depth is labelled in the right margin, level with its dashed line.
            p.drawText(QRectF(blowBox.right() + 4, at - text / 2.0, right - 4, text), Qt::AlignLeft | Qt::AlignVCenter,
                       Fixed(layers[k].bottomM));
        }
    }

private:
    const CLayerSuggestionDlg& dialog_;
};

}  // namespace

// The rows are built from the survey only here; every later change of the controls recomputes from
// these rows.
CLayerSuggestionDlg::CLayerSuggestionDlg(const SurveyData& survey, const QString& relation, QWidget* parent)
    : QDialog(parent), rows_(LayerInputRows(survey)) {
    setWindowTitle(QStringLiteral("層区分の提案"));
    const std::optional<NRelation> parsed = ParseNRelation(relation.toStdString());
    // The text shown in the table header and the relation used are chosen together: an unparsable
    // input falls back to kDefaultRelation for both.
    relationText_ = parsed ? relation : Q(kDefaultRelation);
    relation_ = parsed ? *parsed : *ParseNRelation(kDefaultRelation);

    graphs_ = new LayerGraphs(*this);

    sensitivity_ = new QSlider(Qt::Horizontal);
    sensitivity_->setObjectName(QStringLiteral("sensitivity"));
    // The slider is symmetric around 0, and 0 gives sensitivity 1.
    sensitivity_->setRange(-kSensitivitySteps, kSensitivitySteps);
    sensitivity_->setValue(0);
    sensitivity_->setPageStep(5);
    sensitivity_->setMinimumWidth(200);
    minThickness_ = new QSpinBox;
    minThickness_->setObjectName(QStringLiteral("minThickness"));
    minThickness_->setRange(static_cast<int>(kLowestMinLayerThicknessCm), static_cast<int>(kHighestMinLayerThicknessCm));
    minThickness_->setSingleStep(5);
    minThickness_->setValue(static_cast<int>(kDefaultMinLayerThicknessCm));
    minThickness_->setSuffix(QStringLiteral(" cm"));

    auto* controls = new QGridLayout;
    controls->addWidget(new QLabel(QStringLiteral("感度")), 0, 0);
    controls->addWidget(new QLabel(QStringLiteral("少ない")), 0, 1);
    controls->addWidget(sensitivity_, 0, 2);
    controls->addWidget(new QLabel(QStringLiteral("多い")), 0, 3);
    controls->addWidget(new QLabel(QStringLiteral("最小層厚")), 1, 0);
    controls->addWidget(minThickness_, 1, 1, 1, 2, Qt::AlignLeft);
    summary_ = new QLabel;
    // The summary spans both control rows in column 4, which takes the spare width.
    controls->addWidget(summary_, 0, 4, 2, 1);
    controls->setColumnStretch(4, 1);

    // Eight columns, matching the eight texts FillTable writes for each layer.
    table_ = new QTableWidget(0, 8);
    table_->setObjectName(QStringLiteral("layers"));
    table_->setHorizontalHeaderLabels({QStringLiteral("上端 m"), QStringLiteral("下端 m"), QStringLiteral("層厚 m"),
                                       QStringLiteral("Nd 平均"), QStringLiteral("Nd 最小"), QStringLiteral("Nd 最大"),
                                       QStringLiteral("行"), QStringLiteral("換算N (N=%1)").arg(relationText_)});
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // The table only displays; nothing in it is edited or selected.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumWidth(560);

    apply_ = new QPushButton(QStringLiteral("適用"));
    cancel_ = new QPushButton(QStringLiteral("キャンセル"));
    apply_->setDefault(true);
    // Apply only accepts the dialog; the caller reads Layers() and writes them itself.
    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("適用すると下端深度を土質名の表に書き込みます (OK で確定)。")), 1);
    buttons->addWidget(apply_);
    buttons->addWidget(cancel_);

    auto* right = new QVBoxLayout;
    right->addLayout(controls);
    right->addWidget(table_, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(graphs_, 1);
    body->addLayout(right);
    auto* column = new QVBoxLayout(this);
    column->addLayout(body, 1);
    column->addLayout(buttons);

    connect(sensitivity_, &QSlider::valueChanged, this, &CLayerSuggestionDlg::Recompute);
    connect(minThickness_, &QSpinBox::valueChanged, this, &CLayerSuggestionDlg::Recompute);
    resize(1120, 600);
    // Computing once here makes Layers() and the table valid before the dialog is shown.
    Recompute();
}

void CLayerSuggestionDlg::Recompute() {
    LayerSuggestionOptions options;
    options.minThicknessCm = minThickness_->value();
    // Maps step s to 10^(s/20). Example: 20 gives 10, −20 gives 0.1 and 10 gives about 3.16.
    options.sensitivity = std::pow(10.0, static_cast<double>(sensitivity_->value()) / kSensitivitySteps);
    suggestion_ = SuggestLayers(rows_, options, relation_);
    // The sensitivity is shown with two significant digits, e.g. "4 層 (感度 3.2)".
    summary_->setText(QStringLiteral("%1 層 (感度 %2)").arg(suggestion_.layers.size()).arg(options.sensitivity, 0, 'g', 2));
    FillTable();
    graphs_->update();
}

void CLayerSuggestionDlg::FillTable() {
    const std::vector<SuggestedLayer>& layers = suggestion_.layers;
    // Setting the row count drops rows beyond the new count; setItem then replaces the items in
    // every remaining row.
    table_->setRowCount(static_cast<int>(layers.size()));
    for (int k = 0; k < static_cast<int>(layers.size()); ++k) {
        const SuggestedLayer& l = layers[static_cast<size_t>(k)];
        const QString texts[] = {Fixed(l.topM),
                                 Fixed(l.bottomM),
                                 Fixed(l.thicknessM),
                                 Fixed(l.ndMean),
                                 Fixed(l.ndMin),
                                 Fixed(l.ndMax),
                                 QStringLiteral("%1-%2").arg(l.firstRow).arg(l.lastRow),
                                 l.convertedN.empty() ? QStringLiteral("-") : Q(l.convertedN)};
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(k, c, item);
        }
    }
    // Widths are fitted after every refill, since the texts change with the suggestion.
    table_->resizeColumnsToContents();
}

}  // namespace vosk
