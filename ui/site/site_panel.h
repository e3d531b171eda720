#pragma once
// 地点一覧: the dock beside the sheet that lists the open site's points over
// the workspace's table model, and the site's own values under the list.
// A click or Enter on a row chooses that point; what choosing does, and
// where the values go, is the window's business.

#include <QDockWidget>

class QAbstractItemModel;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace vosk {

// The site's own values as the panel shows them.
struct SiteValues {
    QString client, datum, threshold;
    bool byDepth = false;
};

class SitePanel : public QDockWidget {
    Q_OBJECT
public:
    explicit SitePanel(QWidget* parent = nullptr);

    // The rows shown; nullptr shows none.
    void SetModel(QAbstractItemModel* model);
    // Marks `row` as the current point without choosing it again.
    void ShowCurrent(int row);
    void ShowValues(const SiteValues& values);

    QTableView* Table() const { return table_; }
    QLineEdit* ClientEdit() const { return client_; }
    QLineEdit* DatumEdit() const { return datum_; }
    QLineEdit* ThresholdEdit() const { return threshold_; }
    QCheckBox* ByDepthBox() const { return byDepth_; }
    // The first SIT number of the electronic delivery.
    QSpinBox* FirstSiteBox() const { return firstSite_; }

signals:
    void PointChosen(int row);
    // A value typed and confirmed (Enter or leaving the field).
    void ClientEdited(const QString& text);
    void DatumEdited(const QString& text);
    void ThresholdEdited(const QString& text);
    void ByDepthToggled(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* table_;
    QLineEdit* client_;
    QLineEdit* datum_;
    QLineEdit* threshold_;
    QCheckBox* byDepth_;
    QSpinBox* firstSite_;
    bool showing_ = false;
};

}  // namespace vosk
