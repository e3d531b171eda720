#pragma once
// "層区分の提案": the layer boundaries suggested from the blow table, for the
// engineer to review before they go into a soil name dialog's grid. The Nd
// and the cumulative blows are drawn against depth side by side with the
// suggested boundaries dashed across both, the layers are listed, and the
// sensitivity and the minimum thickness change the suggestion at once. The
// suggestion is soil/layer_suggestion.h; this dialog only shows it. 適用
// accepts it; the soil dialog writes it into its grid.

#include <QDialog>
#include <QString>
#include <vector>

#include "entry/converted_n.h"
#include "soil/layer_suggestion.h"

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;

namespace vosk {

struct SurveyData;

class CLayerSuggestionDlg : public QDialog {
    Q_OBJECT
public:
    // The slider's steps: the sensitivity is 10^(step / 20), 0.1 … 10.
    static constexpr int kSensitivitySteps = 20;

    // `relation` is the converted-N relation of the check window; one that
    // does not parse is taken as nd/1.5.
    CLayerSuggestionDlg(const SurveyData& survey, const QString& relation, QWidget* parent = nullptr);

    QSlider* SensitivitySlider() const { return sensitivity_; }
    QSpinBox* MinThicknessBox() const { return minThickness_; }
    QTableWidget* LayerTable() const { return table_; }
    QWidget* Graphs() const { return graphs_; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The suggestion as the controls stand.
    const std::vector<SuggestedLayer>& Layers() const { return suggestion_.layers; }
    const std::vector<LayerInputRow>& Rows() const { return rows_; }

private:
    void Recompute();
    void FillTable();

    std::vector<LayerInputRow> rows_;
    NRelation relation_;
    QString relationText_;
    LayerSuggestion suggestion_;
    QSlider* sensitivity_ = nullptr;
    QSpinBox* minThickness_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
    QWidget* graphs_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace vosk
