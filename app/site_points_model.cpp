/*
 * Presents the workspace's points as a flat table, one row per point and kColumnCount columns.
 * Each data call reads straight from SiteWorkspace: its site rows, documents and summaries. Edits
 * to the position column and the five point-field columns go back through SetPosition and
 * SetPointField, and a refused value shows its message and is rejected. Workspace signals drive
 * the views: RowsChanged resets the model, PointChanged repaints a row and the name column,
 * SiteChanged repaints every cell, and CurrentChanged refreshes the bold name. Notes on shared
 * point names are built for all rows at once and cached until a row or a name may have changed.
 */
#include "app/site_points_model.h"

#include <QBrush>
#include <QFileInfo>
#include <QFont>

#include "app/site_workspace.h"
#include "app/vosk_doc.h"
#include "platform/cp932.h"
#include "platform/message_service.h"
#include "site/site.h"

namespace vosk {
namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

// The columns that edit a value of the point, with the field they edit.
struct PointColumn {
    int column;
    PointField field;
};
// flags, data and setData all find their columns in this table, so an entry here makes a column
// both editable and read from the point's matching field.
constexpr PointColumn kPointColumns[] = {
    {SitePointsModel::kLatitudeColumn, PointField::Latitude},
    {SitePointsModel::kLongitudeColumn, PointField::Longitude},
    {SitePointsModel::kMethodCodeColumn, PointField::MethodCode},
    {SitePointsModel::kMethodColumn, PointField::Method},
    {SitePointsModel::kAccuracyColumn, PointField::Accuracy},
};

// A linear search over the table; nullptr means the column is not a point field.
const PointColumn* PointColumnOf(int column) {
    for (const PointColumn& c : kPointColumns)
        if (c.column == column) return &c;
    return nullptr;
}

const char* const kHeaders[] = {"地点",   "ファイル",       "位置 m",   "地盤高",     "緯度 (度 分 秒)",
                                "経度 (度 分 秒)", "取得方法コード", "取得方法", "読取精度", "最終深さ m",
                                "最大 Nd", "エラー",         "警告"};
// Keeps the header list and the Column enum the same length, checked at compile time.
static_assert(std::size(kHeaders) == SitePointsModel::kColumnCount);

// The name cell of a point whose name another point has too.
const QColor kSharedNameColour(255, 214, 153);

QString Number(double value, int decimals) { return QString::number(value, 'f', decimals); }

}  // namespace

SitePointsModel::SitePointsModel(SiteWorkspace& workspace) : workspace_(workspace) {
    // A full reset is used because rows may have been added, removed or reordered. The name cache
    // is marked stale first, so views asking again after the reset get fresh notes.
    connect(&workspace_, &SiteWorkspace::RowsChanged, this, [this] {
        sharedStale_ = true;
        beginResetModel();
        endResetModel();
    });
    connect(&workspace_, &SiteWorkspace::PointChanged, this, &SitePointsModel::RowChanged);
    connect(&workspace_, &SiteWorkspace::SiteChanged, this, [this] {
        // The guard avoids building index(-1, …) when the site has no rows.
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
    });
    // The current point is shown in bold.
    connect(&workspace_, &SiteWorkspace::CurrentChanged, this, [this] {
        // Only the name column's FontRole is refreshed, since the current row changes nothing
        // else.
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::FontRole});
    });
}

QString SitePointsModel::SharedNameNote(int row) const {
    // The whole cache is rebuilt on the first call after it goes stale. If rows 0 and 3 are both
    // named A, both get "地点名 A が 2 地点にあります (1, 4 行目)", with the rows shown counting from 1. Row
    // numbers past the resized vector are skipped.
    if (sharedStale_) {
        sharedNotes_.assign(static_cast<size_t>(workspace_.Count()), QString());
        for (const SharedPointName& shared : SharedPointNames(workspace_.GetSite())) {
            QStringList at;
            for (size_t r : shared.rows) at << QString::number(r + 1);
            const QString note = QStringLiteral("地点名 %1 が %2 地点にあります (%3 行目)")
                                     .arg(U(shared.name))
                                     .arg(shared.rows.size())
                                     .arg(at.join(QStringLiteral(", ")));
            for (size_t r : shared.rows)
                if (r < sharedNotes_.size()) sharedNotes_[r] = note;
        }
        sharedStale_ = false;
    }
    // A row outside the cache yields an empty note; a negative row cast to size_t is too large and
    // lands there as well.
    return static_cast<size_t>(row) < sharedNotes_.size() ? sharedNotes_[static_cast<size_t>(row)] : QString();
}

void SitePointsModel::RowChanged(int row) {
    // A name may have changed: every row's mark is asked again.
    sharedStale_ = true;
    // A rename can change other rows' marks, so the whole name column is repainted, then every
    // cell of the changed row. A row outside the table, such as -1, repaints only the names.
    if (rowCount() > 0) emit dataChanged(index(0, kNameColumn), index(rowCount() - 1, kNameColumn));
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

int SitePointsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : workspace_.Count(); }

int SitePointsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant SitePointsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Vertical header sections are shown as row numbers counting from 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= kColumnCount) return {};
    return QString::fromUtf8(kHeaders[section]);
}

Qt::ItemFlags SitePointsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the position column and the point-field columns are editable; name, file and the survey
    // figures are read-only.
    if (index.column() == kPositionColumn || PointColumnOf(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

QVariant SitePointsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    const Site::Row& site = workspace_.GetSite().Rows()[static_cast<size_t>(row)];
    const SitePoint& point = site.point;
    const CVoskDoc* doc = workspace_.Doc(row);
    if (role == Qt::FontRole && index.column() == kNameColumn && row == workspace_.Current()) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // Rows with no open document are red in every column, because this answer comes before any
    // column is checked.
    if (role == Qt::ForegroundRole && !doc) return QBrush(Qt::red);
    // Points of one name are marked, not refused: the contract may want them.
    if (index.column() == kNameColumn && (role == Qt::ToolTipRole || role == Qt::BackgroundRole)) {
        const QString note = SharedNameNote(row);
        if (note.isEmpty()) return {};
        return role == Qt::ToolTipRole ? QVariant(note) : QVariant(QBrush(kSharedNameColour));
    }
    // The tooltip shows the full path, and on rows without a document it adds the reason the sheet
    // could not be read on a second line.
    if (role == Qt::ToolTipRole && index.column() == kFileColumn)
        return doc ? U(point.sheet.file) : U(point.sheet.file) + QStringLiteral("\n") + U(point.unreadable);
    // Every column from last depth onward, that is the numbers and counts, is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= kLastDepthColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // Point-field columns come from the site's own record, so they show even when the sheet's
    // survey could not be read.
    if (const PointColumn* c = PointColumnOf(index.column())) return U(point.Field(c->field));
    switch (index.column()) {
        case kNameColumn: return point.sheet.survey ? U(workspace_.Summary(row).name) : QString();
        case kFileColumn: {
            const QString name = QFileInfo(U(point.sheet.file)).fileName();
            // A sheet that could not be read stays in its row, marked, so the user can mend it.
            if (!point.sheet.survey) return name + QStringLiteral(" (読めません)");
            // The mark of unsaved changes, as in the title.
            return doc && doc->HasUnsavedChanges() && role == Qt::DisplayRole ? name + QStringLiteral("*") : name;
        }
        case kPositionColumn: return U(site.position);
        default: break;
    }
    // Every column below needs the parsed survey, so a sheet that could not be read leaves them
    // blank.
    if (!point.sheet.survey) return {};
    const PointSummary& summary = workspace_.Summary(row);
    switch (index.column()) {
        case kElevationColumn:
            // The elevation is the survey heading's text converted from CP932, shown only when the
            // summary reports one.
            return summary.hasElevation ? U(Cp932ToUtf8(point.sheet.survey->heading[heading::kElevation])) : QString();
        // Fixed decimals: a final depth of 12.3 shows as "12.30", and a maximum Nd of 7 as "7.0".
        case kLastDepthColumn: return summary.finalDepth ? Number(*summary.finalDepth, 2) : QString();
        case kMaxNdColumn: return summary.maxNd ? Number(*summary.maxNd, 1) : QString();
        case kErrorsColumn: return summary.errors;
        case kWarningsColumn: return summary.warnings;
        default: return {};
    }
}

bool SitePointsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // Trimmed before it reaches the workspace, whose equality check then treats surrounding spaces
    // as no change.
    const QString text = value.toString().trimmed();
    if (index.column() == kPositionColumn) {
        // Position has no refusal: it always reports success, and the workspace ignores unchanged
        // text.
        workspace_.SetPosition(index.row(), text);
        return true;
    }
    const PointColumn* c = PointColumnOf(index.column());
    if (!c) return false;
    // A refusal shows its text and returns false, so the view keeps the old value.
    if (SiteRefusal r = workspace_.SetPointField(index.row(), c->field, text)) {
        ShowMessage(r.text);
        return false;
    }
    return true;
}

}  // namespace vosk
