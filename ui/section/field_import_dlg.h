#pragma once
// "野帳データの取り込み": what an import of a field record found, listed as
// the check window lists its findings: the problems that refused it (エラー)
// and the warnings of an import that went ahead (警告).

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QTableWidget;

namespace vosk {

class CFieldImportDlg : public QDialog {
    Q_OBJECT
public:
    // `problems` and `warnings` are UTF-8; a refused import has problems.
    CFieldImportDlg(const std::vector<std::string>& problems, const std::vector<std::string>& warnings,
                    QWidget* parent = nullptr);

    QLabel* Headline() const { return headline_; }
    QTableWidget* Findings() const { return findings_; }

private:
    QLabel* headline_;
    QTableWidget* findings_;
};

}  // namespace vosk
