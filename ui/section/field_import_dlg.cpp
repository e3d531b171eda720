/*
 * Builds the field-record import report dialog once, from the problem and warning lists. The
 * headline depends only on whether there are problems. The table lists the errors first, then the
 * warnings, one read-only row each, and a single OK button closes the dialog.
 */
#include "ui/section/field_import_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vosk {
namespace {

// Converts with the size given, so every byte of the string is taken, embedded NULs included.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

CFieldImportDlg::CFieldImportDlg(const std::vector<std::string>& problems, const std::vector<std::string>& warnings,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("野帳データの取り込み"));
    // Any problem means the import was refused and nothing was written.
    headline_ = new QLabel(problems.empty()
                               ? QStringLiteral("取り込みました。次の点を確かめてください。")
                               : QStringLiteral("取り込めませんでした (何も書いていません)。次の問題を直してください。"));
    headline_->setWordWrap(true);

    findings_ = new QTableWidget(0, 2);
    findings_->setHorizontalHeaderLabels({QStringLiteral("種別"), QStringLiteral("内容")});
    findings_->verticalHeader()->hide();
    findings_->verticalHeader()->setDefaultSectionSize(findings_->fontMetrics().height() + 6);
    findings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    findings_->setSelectionBehavior(QAbstractItemView::SelectRows);
    findings_->setSelectionMode(QAbstractItemView::SingleSelection);
    findings_->horizontalHeader()->setStretchLastSection(true);
    // Each call appends one row at the end; the table takes ownership of the items set into it.
    auto add = [this](const QString& kind, const std::string& text) {
        const int line = findings_->rowCount();
        findings_->insertRow(line);
        findings_->setItem(line, 0, new QTableWidgetItem(kind));
        findings_->setItem(line, 1, new QTableWidgetItem(Q(text)));
    };
    for (const std::string& p : problems) add(QStringLiteral("エラー"), p);
    for (const std::string& w : warnings) add(QStringLiteral("警告"), w);
    // Runs after all rows are in, so the kind column fits its widest label.
    findings_->resizeColumnToContents(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // Giving `this` as parent installs the layout on the dialog; the stretch of 1 gives the table
    // any extra height.
    auto* column = new QVBoxLayout(this);
    column->addWidget(headline_);
    column->addWidget(findings_, 1);
    column->addWidget(buttons);
    resize(720, 420);
}

}  // namespace vosk
