/*
 * Keeps a Site in list_ as the one record of the points and survey values, and mirrors it into the
 * table, the survey edits, the by-depth box and the first-drawn spin box. Each user edit goes to
 * list_ first through a setter that may refuse it; then the widgets are refilled from list_, so
 * they show what the site holds. The filling_ flag blocks the signals that refilling raises.
 * Refresh rebuilds the section from the chosen first point and gives it to SectionPreview, which
 * paints it scaled to fit. Site files are opened and saved under a FileLock and a FileFingerprint
 * kept by BindSiteFile, so a later save over the same file can notice outside changes; print, save
 * and delivery each build their output anew from list_.
 */
#include "ui/section/site_section_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QSpinBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/cp932.h"
#include "platform/drive_map.h"
#include "platform/message_service.h"
#include "platform/qt_canvas.h"
#include "platform/sheet_output.h"
#include "platform/string_table.h"
#include "render/site_section_drawing.h"
#include "settings/settings_store.h"
#include "site/delivery.h"
#include "site/site_file.h"
#include "ui/section/section_save.h"
#include "ui/widgets/file_dialog.h"

namespace vosk {
namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }
// The section names its files in UTF-8 on every system.
std::string Path(const QString& path) { return path.toStdString(); }
QString Shown(const std::string& path) { return U(path); }

// Shows the message only when the refusal tests true, so callers can pass any Build, AddFile or
// ReadSectionSheet result without checking it first.
void ShowRefusal(const SectionRefusal& r) {
    if (r) ShowMessage(r.text);
}

// The columns that edit a value of the point, with the field they edit.
struct PointColumn {
    int column;
    PointField field;
};
// Links each editable point column to the PointField it edits. IsEditable, OnCellChanged and
// FillTable all read this table, so a new editable point column needs an entry here.
constexpr PointColumn kPointColumns[] = {
    {CSiteSectionDlg::kLatitudeColumn, PointField::Latitude},
    {CSiteSectionDlg::kLongitudeColumn, PointField::Longitude},
    {CSiteSectionDlg::kMethodCodeColumn, PointField::MethodCode},
    {CSiteSectionDlg::kMethodColumn, PointField::Method},
    {CSiteSectionDlg::kAccuracyColumn, PointField::Accuracy},
};

// Position and the kPointColumns are editable; the name, elevation and file cells come from the
// sheet. FillTable applies this only when it creates a cell's item.
bool IsEditable(int column) {
    if (column == CSiteSectionDlg::kPositionColumn) return true;
    for (const PointColumn& c : kPointColumns)
        if (c.column == column) return true;
    return false;
}

// The name cell of a point whose name another point has too.
const QColor kSharedNameColour(255, 214, 153);

const char* const kSiteFilter = "地点ファイル (*.vks);;すべてのファイル (*)";

}  // namespace

// The widget may shrink to this size; it stretches in both directions to take the room the dialog
// layout leaves beside the table.
SectionPreview::SectionPreview(const SettingsStore& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setMinimumSize(297, 210);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Assigns *section to section_, so paintEvent draws from this member and not from the caller's
// object, which in Refresh is a local. A null section only clears shown_ and blanks the page.
void SectionPreview::Show(const SiteSection* section) {
    shown_ = section != nullptr;
    section_ = section ? *section : SiteSection{};
    update();
}

void SectionPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    // The page as large as fits, centred.
    const double scale = std::min((width() - 8) / kSectionPageWidthMm, (height() - 8) / kSectionPageHeightMm);
    // Written as !(scale > 0) so that a zero, negative (widget narrower than the margins) or NaN
    // scale all stop before any drawing.
    if (!(scale > 0)) return;
    // Example: a scale of 2.0 px/mm gives floor(50.8) = 50 dpi, so a 100 mm page edge becomes
    // int(100 * 50 / 25.4) = 196 px. Flooring keeps the page no larger than the fit, and the
    // minimum of 1 keeps QtCanvas from getting zero.
    const int dpi = std::max(1, static_cast<int>(std::floor(scale * 25.4)));
    const QSize page(static_cast<int>(kSectionPageWidthMm * dpi / 25.4), static_cast<int>(kSectionPageHeightMm * dpi / 25.4));
    painter.translate((width() - page.width()) / 2, (height() - page.height()) / 2);
    // Without a section the page is painted in the window colour, so the empty state looks
    // different from a blank white drawing.
    painter.fillRect(QRect(QPoint(0, 0), page), shown_ ? Qt::white : palette().color(QPalette::Window));
    if (!shown_) return;
    // The clip keeps anything drawn past the page edge out of the dark margin.
    painter.setClipRect(QRect(QPoint(0, 0), page));
    QtCanvas canvas(&painter, dpi, dpi);
    DrawSiteSection(canvas, section_, settings_);
}

CSiteSectionDlg::CSiteSectionDlg(const SettingsStore& settings, QWidget* parent, RecentSites* recent)
    : QDialog(parent), settings_(settings), recent_(recent) {
    setWindowTitle(QStringLiteral("地点一覧・断面図"));
    auto* layout = new QHBoxLayout(this);

    // Left: the points, the survey's values and what is made from them.
    auto* left = new QVBoxLayout;
    // The column count and the header labels below follow the Column enum order; a new column
    // needs a label in the same place.
    table_ = new QTableWidget(0, kColumnCount);
    table_->setObjectName(QStringLiteral("points"));
    table_->setHorizontalHeaderLabels({QStringLiteral("位置 m"), QStringLiteral("地点"), QStringLiteral("地盤高"),
                                       QStringLiteral("緯度 (度 分 秒)"), QStringLiteral("経度 (度 分 秒)"),
                                       QStringLiteral("取得方法コード"), QStringLiteral("取得方法"),
                                       QStringLiteral("読取精度"), QStringLiteral("ファイル")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // AnyKeyPressed lets typing start an edit, so values can be entered without double-clicking
    // first.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setMinimumWidth(560);
    left->addWidget(table_, 1);

    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("追加(&A)..."));
    remove_ = new QPushButton(QStringLiteral("削除(&D)"));
    up_ = new QPushButton(QStringLiteral("上へ(&U)"));
    down_ = new QPushButton(QStringLiteral("下へ(&N)"));
    add->setObjectName(QStringLiteral("add"));
    remove_->setObjectName(QStringLiteral("remove"));
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    for (QPushButton* b : {add, remove_, up_, down_}) rowButtons->addWidget(b);
    rowButtons->addStretch();
    auto* open = new QPushButton(QStringLiteral("地点ファイルを開く(&O)..."));
    auto* saveSite = new QPushButton(QStringLiteral("地点ファイルの保存(&W)..."));
    recentButton_ = new QPushButton(QStringLiteral("最近の地点ファイル(&R)"));
    open->setObjectName(QStringLiteral("openSite"));
    saveSite->setObjectName(QStringLiteral("saveSite"));
    recentButton_->setObjectName(QStringLiteral("recentSites"));
    // The menu is created empty and owned by the button; RebuildRecentMenu refills it each time
    // the recent list changes.
    recentButton_->setMenu(new QMenu(recentButton_));
    for (QPushButton* b : {open, saveSite, recentButton_}) rowButtons->addWidget(b);
    left->addLayout(rowButtons);

    auto* options = new QGridLayout;
    // Setting the buddy lets the label's & mnemonic move focus to the field beside it.
    auto label = [](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setBuddy(buddy);
        return l;
    };
    // list_ is already constructed here, so the edits start with the empty site's values; OpenSite
    // later refills them through FillSurveyFields.
    client_ = new QLineEdit(U(list_.Client()));
    client_->setObjectName(QStringLiteral("client"));
    datum_ = new QLineEdit(U(list_.Datum()));
    datum_->setObjectName(QStringLiteral("datum"));
    datum_->setMaximumWidth(80);
    threshold_ = new QLineEdit(U(list_.Threshold()));
    threshold_->setObjectName(QStringLiteral("threshold"));
    threshold_->setMaximumWidth(80);
    options->addWidget(label("発注機関名称(&C):", client_), 0, 0);
    options->addWidget(client_, 0, 1, 1, 3);
    options->addWidget(label("測地系コード(&G):", datum_), 1, 0);
    options->addWidget(datum_, 1, 1);
    options->addWidget(label("しきい値 Nd:", threshold_), 1, 2);
    options->addWidget(threshold_, 1, 3);
    byDepth_ = new QCheckBox(QStringLiteral("深さで並べる (地盤高を使わない)(&B)"));
    options->addWidget(byDepth_, 2, 0, 1, 4);
    firstDrawn_ = new QSpinBox;
    firstDrawn_->setObjectName(QStringLiteral("firstDrawn"));
    // A placeholder range; FillTable sets the real upper bound from the number of points.
    firstDrawn_->setRange(1, 1);
    options->addWidget(label("断面図の最初の地点:", firstDrawn_), 3, 0);
    options->addWidget(firstDrawn_, 3, 1);
    options->setColumnStretch(4, 1);
    left->addLayout(options);

    drawnNote_ = new QLabel;
    drawnNote_->setObjectName(QStringLiteral("drawnNote"));
    left->addWidget(drawnNote_);
    note_ = new QLabel;
    note_->setWordWrap(true);
    note_->setObjectName(QStringLiteral("note"));
    left->addWidget(note_);

    auto* outputButtons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("印刷(&P)..."));
    auto* save = new QPushButton(QStringLiteral("断面図の保存(&S)..."));
    auto* deliver = new QPushButton(QStringLiteral("電子納品(&E)..."));
    save->setObjectName(QStringLiteral("saveSection"));
    deliver->setObjectName(QStringLiteral("deliver"));
    firstSite_ = new QSpinBox;
    firstSite_->setObjectName(QStringLiteral("firstSite"));
    firstSite_->setRange(1, kMaxSiteNumber);
    firstSite_->setPrefix(QStringLiteral("SIT"));
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    outputButtons->addWidget(print);
    outputButtons->addWidget(save);
    outputButtons->addWidget(deliver);
    outputButtons->addWidget(label("最初の番号:", firstSite_));
    outputButtons->addWidget(firstSite_);
    outputButtons->addStretch();
    outputButtons->addWidget(close);
    left->addLayout(outputButtons);
    layout->addLayout(left, 0);

    preview_ = new SectionPreview(settings_);
    layout->addWidget(preview_, 1);

    // Enter in the threshold or a cell only takes the value: no button is
    // the default.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(add, &QPushButton::clicked, this, &CSiteSectionDlg::OnAdd);
    connect(remove_, &QPushButton::clicked, this, &CSiteSectionDlg::OnRemove);
    // Both move buttons share OnMove; the step's sign chooses MoveUp or MoveDown and is also the
    // amount the selected row moves.
    connect(up_, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(open, &QPushButton::clicked, this, &CSiteSectionDlg::OnOpenSite);
    connect(saveSite, &QPushButton::clicked, this, &CSiteSectionDlg::OnSaveSite);
    connect(print, &QPushButton::clicked, this, &CSiteSectionDlg::OnPrint);
    connect(save, &QPushButton::clicked, this, &CSiteSectionDlg::OnSave);
    connect(deliver, &QPushButton::clicked, this, &CSiteSectionDlg::OnDeliver);
    // Close goes through reject, so the unsaved-changes question is asked here too, as for Escape
    // and the window's close button.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // FillTable's own setText calls raise itemChanged; filling_ keeps them from being taken as
        // user edits.
        if (!filling_) OnCellChanged(item->row(), item->column(), item->text());
    });
    // A new current row only needs the remove and move buttons updated, which FillTable does. When
    // FillTable itself moves the current cell, its filling_ guard makes this nested call return at
    // once.
    connect(table_, &QTableWidget::currentCellChanged, this, [this] { FillTable(table_->currentRow()); });
    connect(threshold_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (filling_) return;
        // Each keystroke is stored and the section rebuilt, so the preview follows the threshold
        // as it is typed.
        list_.SetThreshold(text.toStdString());
        Changed();
    });
    // The survey's texts are checked when the user has typed them.
    connect(client_, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field unedited returns here, so focus moving through it does not mark the
        // list modified.
        if (client_->text().toStdString() == list_.Client()) return;
        if (SiteRefusal r = list_.SetClient(client_->text().toStdString())) ShowMessage(r.text);
        else Changed();
        // Refilled after success or refusal, so the field shows the stored form or, after a
        // refusal, the old value again.
        FillSurveyFields();
    });
    connect(datum_, &QLineEdit::editingFinished, this, [this] {
        if (datum_->text().toStdString() == list_.Datum()) return;
        if (SiteRefusal r = list_.SetDatum(datum_->text().toStdString())) ShowMessage(r.text);
        else Changed();
        FillSurveyFields();
    });
    connect(byDepth_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        if (SectionRefusal r = list_.SetByDepth(on)) {
            ShowRefusal(r);
            // Blocks toggled while the box is put back to the stored value, so the revert does not
            // re-enter this handler.
            QSignalBlocker block(byDepth_);
            byDepth_->setChecked(list_.ByDepth());
        } else {
            modified_ = true;
        }
        Refresh();
    });
    // The first drawn point is not part of the site, so changing it rebuilds the preview without
    // marking the list modified.
    connect(firstDrawn_, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) Refresh();
    });
    RebuildRecentMenu();
    // With -1 no row is made current, and on an empty list the buttons start disabled.
    FillTable(-1);
    Refresh();
    resize(1320, 640);
}

CSiteSectionDlg::~CSiteSectionDlg() {
    // Hiding the dialog on its way out can still commit an open cell editor:
    // nothing may reach the list, which is gone by then.
    for (QObject* sender : {static_cast<QObject*>(table_), static_cast<QObject*>(threshold_),
                            static_cast<QObject*>(client_), static_cast<QObject*>(datum_),
                            static_cast<QObject*>(byDepth_), static_cast<QObject*>(firstDrawn_)})
        disconnect(sender, nullptr, this, nullptr);
}

// row and column come from the item whose text changed; r indexes list_.Rows(), which FillTable
// keeps the same length as the table.
void CSiteSectionDlg::OnCellChanged(int row, int column, const QString& text) {
    const size_t r = static_cast<size_t>(row);
    if (column == kPositionColumn) {
        // The position is stored as typed without a refusal check, and the cell is not refilled
        // here.
        list_.SetPosition(r, text.toStdString());
        Changed();
        return;
    }
    for (const PointColumn& c : kPointColumns) {
        if (c.column != column) continue;
        // An unchanged value returns early; this also stops the FillTable below from starting
        // another round of changes.
        if (list_.Rows()[r].point.Field(c.field) == text.toStdString()) return;
        if (SiteRefusal refusal = list_.SetPointField(r, c.field, text.toStdString())) ShowMessage(refusal.text);
        else modified_ = true;
        // The cell shows what the site holds: the tidy form, or the old value.
        FillTable(table_->currentRow());
        return;
    }
}

// Returns at once if a fill is already under way, because setting the current cell below raises
// currentCellChanged, which calls back in here.
void CSiteSectionDlg::FillTable(int current) {
    if (filling_) return;
    filling_ = true;
    const auto& rows = list_.Rows();
    // Rows are only added or dropped when the count differs, so the items of rows that stay are
    // reused rather than rebuilt.
    if (table_->rowCount() != static_cast<int>(rows.size())) table_->setRowCount(static_cast<int>(rows.size()));
    // Points of one name are marked, not refused: the contract may want them.
    std::vector<QString> sharedName(rows.size());
    // Example: name A in rows 0 and 2 gives both rows the note with count 2 and rows "1, 3"; rows
    // with a unique name keep an empty note and so no tint or tooltip.
    for (const SharedPointName& shared : SharedPointNames(list_)) {
        QStringList at;
        for (size_t r : shared.rows) at << QString::number(r + 1);
        const QString note = QStringLiteral("地点名 %1 が %2 地点にあります (%3 行目)")
                                 .arg(U(shared.name))
                                 .arg(shared.rows.size())
                                 .arg(at.join(QStringLiteral(", ")));
        for (size_t r : shared.rows) sharedName[r] = note;
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Site::Row& row = rows[static_cast<size_t>(r)];
        const SitePoint& point = row.point;
        QString texts[kColumnCount];
        texts[kPositionColumn] = U(row.position);
        if (point.sheet.survey) {
            // Builds a section point only to read the displayed name and whether the sheet has a
            // ground elevation; the name comes back in CP932 and is converted for display.
            const SectionPoint p = MakeSectionPoint(*point.sheet.survey, point.sheet.file, 0, 1, false);
            texts[kNameColumn] = U(Cp932ToUtf8(p.name));
            if (p.hasElevation) texts[kElevationColumn] = U(Cp932ToUtf8(point.sheet.survey->heading[heading::kElevation]));
        }
        for (const PointColumn& c : kPointColumns) texts[c.column] = U(point.Field(c.field));
        texts[kFileColumn] = QFileInfo(Shown(point.sheet.file)).fileName();
        // A sheet that could not be read stays in its row, marked, so the user can mend it.
        if (!point.sheet.survey) texts[kFileColumn] += QStringLiteral(" (読めません)");
        for (int c = 0; c < kColumnCount; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                if (!IsEditable(c)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                table_->setItem(r, c, item);
            }
            // Only changed texts are set, so cells that stay the same are not touched.
            if (item->text() != texts[c]) item->setText(texts[c]);
            if (c == kNameColumn) {
                const QString& note = sharedName[static_cast<size_t>(r)];
                item->setToolTip(note);
                item->setBackground(note.isEmpty() ? QBrush() : QBrush(kSharedNameColour));
            }
            if (c == kFileColumn) {
                item->setToolTip(point.sheet.survey ? Shown(point.sheet.file)
                                                    : Shown(point.sheet.file) + QStringLiteral("\n") + U(point.unreadable));
                item->setForeground(point.sheet.survey ? palette().color(QPalette::Text) : QColor(Qt::red));
            }
        }
    }
    // Clamps to the last row, e.g. after removing the last point of five, a current of 4 becomes
    // 3. On an empty list it becomes -1 and the current cell is left alone.
    if (current >= static_cast<int>(rows.size())) current = static_cast<int>(rows.size()) - 1;
    if (current >= 0 && table_->currentRow() != current) table_->setCurrentCell(current, kPositionColumn);
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    // Read after the move above, so the buttons reflect the row actually current: up needs a row
    // above, down needs one below.
    const int at = table_->currentRow();
    remove_->setEnabled(at >= 0);
    up_->setEnabled(at > 0);
    down_->setEnabled(at >= 0 && at + 1 < static_cast<int>(rows.size()));
    // The section draws kMaxSectionPoints from the point chosen.
    const int lastFirst = std::max(1, static_cast<int>(rows.size()) - kMaxSectionPoints + 1);
    // Narrowing the range can clamp the value and emit valueChanged; filling_ is still set, so
    // that handler skips Refresh.
    firstDrawn_->setRange(1, lastFirst);
    firstDrawn_->setEnabled(lastFirst > 1);
    filling_ = false;
}

void CSiteSectionDlg::FillSurveyFields() {
    // filling_ keeps the threshold and by-depth handlers from storing these values again; setText
    // does not raise editingFinished, so client and datum need no guard.
    filling_ = true;
    client_->setText(U(list_.Client()));
    datum_->setText(U(list_.Datum()));
    threshold_->setText(U(list_.Threshold()));
    byDepth_->setChecked(list_.ByDepth());
    filling_ = false;
}

// The spin box counts from 1; Build takes a 0-based index, so a value of 1 draws from the first
// row.
size_t CSiteSectionDlg::FirstDrawn() const { return static_cast<size_t>(firstDrawn_->value() - 1); }

void CSiteSectionDlg::Changed() {
    modified_ = true;
    Refresh();
}

// The drawn note appears only when there are more points than one section holds; otherwise it is
// cleared.
bool CSiteSectionDlg::Refresh() {
    const size_t count = list_.Count();
    if (count > static_cast<size_t>(kMaxSectionPoints)) {
        // Example: with K + 7 points and the box at 8, first is 8 and the note names points 8 to
        // min(K + 7, 8 + K - 1) = K + 7.
        const size_t first = FirstDrawn() + 1;
        drawnNote_->setText(QStringLiteral("断面図には %1〜%2 地点目を描きます (全 %3 地点、一度に %4 地点まで)")
                                .arg(first)
                                .arg(std::min(count, first + kMaxSectionPoints - 1))
                                .arg(count)
                                .arg(kMaxSectionPoints));
    } else {
        drawnNote_->clear();
    }
    SiteSection section;
    SectionRefusal r = list_.Build(section, FirstDrawn());
    if (r) {
        // An empty list is no fault: the page just stays empty.
        note_->setText(r.kind == SectionRefusal::NoPoints ? QStringLiteral("データシートを追加してください")
                                                           : U(r.text));
        preview_->Show(nullptr);
        return false;
    }
    // On success the note holds DatumWarning's text for the built section, replacing any earlier
    // refusal text.
    note_->setText(U(DatumWarning(section)));
    preview_->Show(&section);
    return true;
}

bool CSiteSectionDlg::AddFiles(const QStringList& files) {
    bool added = false;
    for (const QString& f : files) {
        // Each file is tried in order; a refused one shows its message and the rest are still
        // tried.
        if (SectionRefusal r = list_.AddFile(Path(f))) {
            ShowRefusal(r);
            // Stops at the first TooManyPoints refusal instead of showing the same refusal for
            // each remaining file.
            if (r.kind == SectionRefusal::TooManyPoints) break;
            continue;
        }
        added = true;
    }
    if (added) modified_ = true;
    // After any addition the last row becomes current; otherwise the current row stays.
    FillTable(added ? static_cast<int>(list_.Count()) - 1 : table_->currentRow());
    Refresh();
    return added;
}

bool CSiteSectionDlg::AddOpenSheet(const QString& file) {
    SectionSheet sheet;
    // A sheet that cannot be read shows why and adds nothing.
    if (SectionRefusal r = ReadSectionSheet(Path(file), sheet)) {
        ShowRefusal(r);
        return false;
    }
    SitePoint point;
    point.sheet = std::move(sheet);
    // The point is placed at the position NextPosition gives; a refusal from Append leaves the
    // list as it was.
    if (SiteRefusal r = list_.Append(std::move(point), list_.NextPosition())) {
        ShowMessage(r.text);
        return false;
    }
    FillTable(static_cast<int>(list_.Count()) - 1);
    Refresh();
    return true;
}

void CSiteSectionDlg::OnAdd() {
    auto dialog = MakeFileDialog(this, QStringLiteral("データシートを追加"), QString(),
                                 QStringLiteral("簡易動的ｺｰﾝ貫入試験ﾃﾞｰﾀ (*.vkr);;すべてのファイル (*)"));
    // ExistingFiles lets several sheets be chosen at once; they are added in the order the dialog
    // returns them.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    const QStringList files = RunFileDialog(*dialog);
    if (!files.isEmpty()) AddFiles(files);
}

void CSiteSectionDlg::OnRemove() {
    const int at = table_->currentRow();
    // Nothing happens without a current row or when Remove refuses it.
    if (at < 0 || !list_.Remove(static_cast<size_t>(at))) return;
    // The table is refilled before Changed rebuilds the section; FillTable clamps the current row
    // when the last row was removed.
    FillTable(at);
    Changed();
}

void CSiteSectionDlg::OnMove(int step) {
    const int at = table_->currentRow();
    if (at < 0) return;
    const bool moved = step < 0 ? list_.MoveUp(static_cast<size_t>(at)) : list_.MoveDown(static_cast<size_t>(at));
    if (!moved) return;
    // The selection follows the moved row, so pressing the same button again keeps moving it.
    FillTable(at + step);
    Changed();
}

bool CSiteSectionDlg::MayDiscard() {
    // An empty list is let go without asking, even when it was changed.
    if (!modified_ || list_.Count() == 0) return true;
    return ShowMessage("地点一覧の変更は保存されていません。保存しないで進めてよいですか？", MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

void CSiteSectionDlg::reject() {
    if (MayDiscard()) QDialog::reject();
}

bool CSiteSectionDlg::OpenSite(const QString& file) {
    if (!MayDiscard()) return false;
    std::optional<OpenClaim> claim;
    std::error_code ec;
    // Reopening the file whose lock is already held keeps that lock instead of claiming it again;
    // an error from equivalent counts as a different file.
    if (siteLock_.Held() && std::filesystem::equivalent(siteLock_.File(), PathFromUtf8(Path(file)), ec))
        claim.emplace();  // opened again here: the lock held stays
    else
        claim = ClaimForOpening(PathFromUtf8(Path(file)), Path(QFileInfo(file).fileName()));
    // No claim means opening was refused or declined, and the list stays as it was.
    if (!claim) return false;
    // Taken before reading; SiteMaySave later compares the file on disk against it through
    // ChangedSince.
    const FileFingerprint fingerprint = FingerprintOf(PathFromUtf8(Path(file)));
    Site read;
    std::vector<std::string> notes;
    if (SiteRefusal r = ReadSiteFile(Path(file), read, notes)) {
        ShowMessage(r.text);
        return false;
    }
    // Only reached after a successful read, so a failed open leaves list_, siteFile_ and the held
    // lock untouched.
    list_ = std::move(read);
    // siteFile_ must be set before BindSiteFile, which compares the held lock's file against it.
    siteFile_ = file;
    BindSiteFile(std::move(claim->lock), fingerprint, claim->readOnly);
    modified_ = false;
    if (recent_) recent_->Add(file);
    RebuildRecentMenu();
    FillSurveyFields();
    // Selects the first row when the file has points; FillSurveyFields comes first so the survey
    // edits match the new list.
    FillTable(list_.Count() ? 0 : -1);
    Refresh();
    // Sheets that could not be read are named once, together.
    std::string joined;
    for (const std::string& n : notes) joined += (joined.empty() ? "" : "\n") + n;
    if (!joined.empty()) ShowMessage(joined);
    return true;
}

bool CSiteSectionDlg::SaveSite(const QString& file) {
    std::optional<FileLock> lock;
    // SiteMaySave may refuse, ask the user, or hand back a lock to keep for a file under another
    // name.
    if (!SiteMaySave(file, lock)) return false;
    if (SiteRefusal r = WriteSiteFile(list_, Path(file))) {
        ShowMessage(r.text);
        return false;
    }
    siteFile_ = file;
    // An empty FileLock is passed when no new lock was claimed; BindSiteFile then keeps the held
    // one if it belongs to this file. A saved file is never read-only.
    BindSiteFile(lock ? std::move(*lock) : FileLock(), FingerprintOf(PathFromUtf8(Path(file))), false);
    modified_ = false;
    if (recent_) recent_->Add(file);
    RebuildRecentMenu();
    return true;
}

void CSiteSectionDlg::BindSiteFile(FileLock lock, const FileFingerprint& read, bool readOnly) {
    std::error_code ec;
    // The held lock is replaced by any held new lock, when no lock is held, or when it belongs to
    // another file than siteFile_; only an empty lock for the same file keeps it.
    if (lock.Held() || !siteLock_.Held() ||
        !std::filesystem::equivalent(siteLock_.File(), PathFromUtf8(Path(siteFile_)), ec))
        siteLock_ = std::move(lock);
    siteRead_ = read;
    siteReadOnly_ = readOnly;
    // The read-only state is shown in the title, together with the file's name.
    setWindowTitle(readOnly ? QStringLiteral("地点一覧・断面図 - %1 [読み取り専用]").arg(QFileInfo(siteFile_).fileName())
                            : QStringLiteral("地点一覧・断面図"));
}

bool CSiteSectionDlg::SiteMaySave(const QString& file, std::optional<FileLock>& lock) {
    const std::filesystem::path path = PathFromUtf8(Path(file));
    const std::string name = Path(QFileInfo(file).fileName());
    std::error_code ec;
    // False when no file was opened or saved yet, or when equivalent fails, so such saves take the
    // other-file path.
    const bool sameFile = !siteFile_.isEmpty() && std::filesystem::equivalent(PathFromUtf8(Path(siteFile_)), path, ec);
    if (siteReadOnly_ || !sameFile) {
        // Another name, or the file opened read-only: refused while someone has it open.
        lock = ClaimForSaving(path, name);
        // For another file a held lock is enough; for the same file opened read-only, a successful
        // claim goes on to the change check below.
        if (!lock || !sameFile) return lock.has_value();
    }
    // The file read, saved as itself: a change made there meanwhile is asked about.
    if (!ChangedSince(siteRead_, path)) return true;
    switch (AskAboutChangedFile(name)) {
        case ChangedFileChoice::Replace: return true;
        // Save As runs its own save through OnSaveSite; false stops this save so the same list is
        // not also written to this file.
        case ChangedFileChoice::SaveAs: OnSaveSite(); return false;
        case ChangedFileChoice::Cancel: break;
    }
    return false;
}

void CSiteSectionDlg::OnOpenSite() {
    if (!MayDiscard()) return;
    auto dialog = MakeFileDialog(this, QStringLiteral("地点ファイルを開く"), siteFile_, QString::fromUtf8(kSiteFilter));
    dialog->setFileMode(QFileDialog::ExistingFile);
    const QStringList files = RunFileDialog(*dialog);
    if (!files.isEmpty()) {
        // OpenSite asks MayDiscard again; with modified_ cleared that check passes without a
        // second question.
        modified_ = false;  // already asked
        OpenSite(files.first());
    }
}

void CSiteSectionDlg::OnSaveSite() {
    auto dialog = MakeFileDialog(this, QStringLiteral("地点ファイルの保存"),
                                 siteFile_.isEmpty() ? QStringLiteral("地点一覧.vks") : siteFile_,
                                 QString::fromUtf8(kSiteFilter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    const QStringList files = RunFileDialog(*dialog);
    if (files.isEmpty()) return;
    QString file = files.first();
    // A name without a suffix gets .vks: "site" becomes "site.vks", while "site.txt" is kept as
    // typed.
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".vks");
    SaveSite(file);
}

void CSiteSectionDlg::RebuildRecentMenu() {
    QMenu* menu = recentButton_->menu();
    // Old actions go before the new ones are added, so each rebuild shows the current list once.
    menu->clear();
    const QStringList files = recent_ ? recent_->Files() : QStringList();
    int n = 0;
    for (const QString& f : files) {
        // Numbered with & from 1, so each entry's number is its keyboard shortcut; each action
        // captures its own path by value.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(f));
        connect(a, &QAction::triggered, this, [this, f] { OpenSite(f); });
    }
    recentButton_->setEnabled(!files.isEmpty());
}

bool CSiteSectionDlg::DeliverTo(const QString& dir) {
    DeliveryOptions options;
    options.dir = Path(dir);
    options.firstSite = firstSite_->value();
    std::unique_ptr<QProgressDialog> progress;
    // A single point gets no progress dialog; with more, it counts one step per point.
    if (list_.Count() > 1) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("電子納品を書いています..."),
                                                     QStringLiteral("中止"), 0, static_cast<int>(list_.Count()), this);
        progress->setWindowModality(Qt::WindowModal);
        // The dialog appears only if delivery takes longer than 500 ms.
        progress->setMinimumDuration(500);
        // Called by the delivery after each point; it returns false once the user has cancelled.
        options.progress = [&progress](size_t done, size_t) {
            progress->setValue(static_cast<int>(done));
            return !progress->wasCanceled();
        };
    }
    DeliveryResult r = DeliverSite(list_, options, settings_, OpenSheetPdf);
    // An earlier delivery at the target is replaced only after the user agrees; the second run
    // uses the same options with replace set.
    if (r.kind == DeliveryResult::TargetExists) {
        if (ShowMessage(r.text + "\n置き換えますか？", MessageButtons::YesNo) != MessageAnswer::Yes) return false;
        options.replace = true;
        r = DeliverSite(list_, options, settings_, OpenSheetPdf);
    }
    // The progress dialog is closed before any result message so it does not stay open behind it.
    progress.reset();
    if (r.kind != DeliveryResult::Delivered) {
        ShowMessage(r.text);
        return false;
    }
    // Named with the system's separators, as the warnings after it name the sheets.
    std::string text = "電子納品を書きました: " + PathToUtf8(PathFromUtf8(options.dir).make_preferred()) + " (" +
                       std::to_string(list_.Count()) + " 地点)";
    for (const std::string& w : r.warnings) text += "\n" + w;
    ShowMessage(text);
    return true;
}

void CSiteSectionDlg::OnDeliver() {
    // The folder may be a new name: the delivery makes it.
    auto dialog = MakeFolderDialog(this, QStringLiteral("電子納品のフォルダ (BORING を置くフォルダ)"),
                                   QFileInfo(siteFile_).path());
    const QStringList dirs = RunFileDialog(*dialog);
    if (!dirs.isEmpty()) DeliverTo(dirs.first());
}

bool CSiteSectionDlg::SectionForOutput(SiteSection& section) {
    // Built fresh from the chosen first point; unlike Refresh, an empty list is shown as a refusal
    // here.
    SectionRefusal r = list_.Build(section, FirstDrawn());
    ShowRefusal(r);
    return !r;
}

bool CSiteSectionDlg::SaveTo(const QString& path) {
    SiteSection section;
    if (!SectionForOutput(section)) return false;
    const bool ok = SaveSectionDrawing(path, section, settings_);
    // A failed write shows the general save message; SaveSectionDrawing gives no other reason.
    if (!ok) ShowMessage(message::kSaveFailed);
    return ok;
}

void CSiteSectionDlg::OnSave() {
    SiteSection section;
    // Built before the file dialog so that no file name is asked for when the section cannot be
    // drawn; SaveTo builds it again.
    if (!SectionForOutput(section)) return;
    // A build without SVG or DXF output does not offer it.
    auto dialog = MakeFileDialog(this, QStringLiteral("断面図の保存"), QStringLiteral("断面図.pdf"), SectionSaveFilters());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    const QStringList files = RunFileDialog(*dialog);
    if (files.isEmpty()) return;
    // SectionSavePath turns the chosen name and name filter into the path SaveTo writes.
    SaveTo(SectionSavePath(files.first(), dialog->selectedNameFilter()));
}

bool CSiteSectionDlg::PrintTo(QPrinter& printer) {
    SiteSection section;
    if (!SectionForOutput(section)) return false;
    // Set again here because PrintTo may be called without OnPrint's dialog.
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessage(message::kDeviceError);
        return false;
    }
    // Drawn on the paper grid and scaled to the printer, as the sheet is.
    painter.setTransform(QTransform::fromScale(static_cast<double>(printer.logicalDpiX()) / kPaperDpi,
                                               static_cast<double>(printer.logicalDpiY()) / kPaperDpi));
    QtCanvas canvas(&painter, kPaperDpi, kPaperDpi);
    DrawSiteSection(canvas, section, settings_);
    painter.end();
    return true;
}

void CSiteSectionDlg::OnPrint() {
    SiteSection section;
    // Checked before the print dialog so that the user is not asked for a printer when nothing can
    // be printed.
    if (!SectionForOutput(section)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

}  // namespace vosk
