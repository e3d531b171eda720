#pragma once
// The points of the open site as one table: every view of them (the panel)
// shares it. Location columns are edited in place; the site keeps the rules
// (a refused value shows its message and stays as it was).

#include <QAbstractTableModel>
#include <vector>

namespace vosk {

class SiteWorkspace;

class SitePointsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kNameColumn,
        kFileColumn,
        kPositionColumn,
        kElevationColumn,
        kLatitudeColumn,
        kLongitudeColumn,
        kMethodCodeColumn,
        kMethodColumn,
        kAccuracyColumn,
        kLastDepthColumn,
        kMaxNdColumn,
        kErrorsColumn,
        kWarningsColumn,
        kColumnCount
    };

    explicit SitePointsModel(SiteWorkspace& workspace);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void RowChanged(int row);
    // The note on a point whose name another point shares, empty when none.
    QString SharedNameNote(int row) const;

    SiteWorkspace& workspace_;
    mutable std::vector<QString> sharedNotes_;
    mutable bool sharedStale_ = true;
};

}  // namespace vosk
