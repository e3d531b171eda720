/*
 * Builds a dock with a single-selection table over an outside model and, below it, edit fields for
 * the site's values plus a first-SIT spin box. A click or Enter on a row emits PointChosen.
 * Confirmed edits and the check box emit their own signals. ShowCurrent and ShowValues let the
 * window push state back in. ShowValues raises showing_ while it writes, so pushed values are not
 * reported as edits again.
 */
#include "ui/site/site_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "site/delivery.h"

namespace vosk {

SitePanel::SitePanel(QWidget* parent) : QDockWidget(QStringLiteral("地点一覧"), parent) {
    setObjectName(QStringLiteral("sitePanel"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(2, 2, 2, 2);
    table_ = new QTableView(body);
    table_->setObjectName(QStringLiteral("points"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Rows are the font's line height plus 6 pixels tall.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The filter lets eventFilter see the table's Enter key before the table does.
    table_->installEventFilter(this);
    connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) { emit PointChosen(index.row()); });
    column->addWidget(table_, 1);

    auto* values = new QGridLayout;
    client_ = new QLineEdit;
    client_->setObjectName(QStringLiteral("client"));
    datum_ = new QLineEdit;
    datum_->setObjectName(QStringLiteral("datum"));
    threshold_ = new QLineEdit;
    threshold_->setObjectName(QStringLiteral("threshold"));
    byDepth_ = new QCheckBox(QStringLiteral("深さで並べる (地盤高を使わない)(&B)"));
    byDepth_->setObjectName(QStringLiteral("byDepth"));
    // Each call appends a label and field pair at the next free grid row. The buddy makes the
    // label's & mnemonic move focus to the field.
    auto row = [values](const char* text, QWidget* field) {
        auto* label = new QLabel(QString::fromUtf8(text));
        label->setBuddy(field);
        const int at = values->rowCount();
        values->addWidget(label, at, 0);
        values->addWidget(field, at, 1);
    };
    row("発注機関名称(&C):", client_);
    row("測地系コード(&G):", datum_);
    row("しきい値 Nd:", threshold_);
    // The check box spans both columns of its own row.
    values->addWidget(byDepth_, values->rowCount(), 0, 1, 2);
    firstSite_ = new QSpinBox;
    firstSite_->setObjectName(QStringLiteral("firstSite"));
    // The shown value reads as SIT followed by the number, kept between 1 and kMaxSiteNumber.
    firstSite_->setRange(1, kMaxSiteNumber);
    firstSite_->setPrefix(QStringLiteral("SIT"));
    row("電子納品の最初の番号:", firstSite_);
    column->addLayout(values);
    // Every handler here is silent while showing_ is set. setChecked in ShowValues does emit
    // toggled, and this guard is what stops that from being echoed back as a user toggle.
    connect(client_, &QLineEdit::editingFinished, this, [this] {
        if (!showing_) emit ClientEdited(client_->text());
    });
    connect(datum_, &QLineEdit::editingFinished, this, [this] {
        if (!showing_) emit DatumEdited(datum_->text());
    });
    connect(threshold_, &QLineEdit::editingFinished, this, [this] {
        if (!showing_) emit ThresholdEdited(threshold_->text());
    });
    connect(byDepth_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) emit ByDepthToggled(on);
    });
    setWidget(body);
}

void SitePanel::SetModel(QAbstractItemModel* model) {
    table_->setModel(model);
    // Columns are sized once, when the model is set; later changes to the model do not resize
    // them.
    if (model) table_->resizeColumnsToContents();
}

void SitePanel::ShowCurrent(int row) {
    // Without a model there is nothing to mark. A negative row only clears the selection.
    if (!table_->model()) return;
    if (row < 0) {
        table_->clearSelection();
        return;
    }
    const QModelIndex at = table_->model()->index(row, 0);
    // The current index moves only when the row differs. The row is scrolled into view either way,
    // and PointChosen is never emitted here.
    if (table_->currentIndex().row() != row) table_->setCurrentIndex(at);
    table_->scrollTo(at);
}

void SitePanel::ShowValues(const SiteValues& values) {
    showing_ = true;
    // Each field is written only when its text differs, because setText would reset the cursor of
    // a field that already shows the value.
    if (client_->text() != values.client) client_->setText(values.client);
    if (datum_->text() != values.datum) datum_->setText(values.datum);
    if (threshold_->text() != values.threshold) threshold_->setText(values.threshold);
    byDepth_->setChecked(values.byDepth);
    showing_ = false;
}

bool SitePanel::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a row chooses it; while a cell is edited its editor has the
    // key, and Enter only takes the value.
    if (watched == table_ && event->type() == QEvent::KeyPress && table_->hasFocus()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->currentIndex().isValid()) {
            emit PointChosen(table_->currentIndex().row());
            // Returning true consumes the Enter so the table does not act on it as well.
            return true;
        }
    }
    // Every other event goes to the base class handling.
    return QDockWidget::eventFilter(watched, event);
}

}  // namespace vosk
