/*
 * Turns the open document into a single export row and writes any list of rows as an xlsx workbook
 * at a path the user picks. ExportWorkbook proposes a name beside nearFile, settles the extension
 * of the chosen path, resolves the N relation with a fallback to the default, and reports a failed
 * write through the save-failed message.
 */
#include "app/workbook_command.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "app/data_commands.h"
#include "app/file_dialogs.h"
#include "app/vosk_doc.h"
#include "platform/drive_map.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "platform/xlsx_output.h"
#include "site/workbook.h"

namespace vosk {
namespace {

const QString kWorkbookFilter = QStringLiteral("Excel ブック(*.xlsx)|*.xlsx|すべて(*.*)|*.*||");
const QString kWorkbookExtension = QStringLiteral("xlsx");

}  // namespace

std::vector<Site::Row> OpenSheetRows(const CVoskDoc& doc) {
    Site::Row row;
    row.point.sheet.file = doc.PathName().toStdString();
    // The row holds its own SurveyData built from the document's survey, shared through the
    // pointer rather than pointing into the document.
    row.point.sheet.survey = std::make_shared<const SurveyData>(doc.Survey());
    row.position = "0";
    return {row};
}

bool ExportWorkbook(const std::vector<Site::Row>& rows, FileDialogs& dialogs, const QString& nearFile) {
    QString initial;
    if (!nearFile.isEmpty()) {
        const QFileInfo info(nearFile);
        // The proposal keeps everything before the last dot of nearFile, so "/a/K-1.v2.vkr"
        // becomes "/a/K-1.v2.xlsx"; an empty nearFile leaves the proposal empty.
        initial = info.dir().filePath(info.completeBaseName() + QStringLiteral(".") + kWorkbookExtension);
    }
    std::optional<QString> chosen = dialogs.SavePath(kWorkbookFilter, initial);
    if (!chosen) return false;
    QString path = *chosen;
    // The trailing dot is dropped first so that "book." becomes "book.xlsx", not "book..xlsx"; any
    // other suffix, such as "book.xls", is kept as chosen.
    if (path.endsWith(QLatin1Char('.'))) path.chop(1);
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".") + kWorkbookExtension;

    const QString relationText = ConvertedNRelation();
    std::optional<NRelation> relation = ParseNRelation(relationText.toStdString());
    // The shown text is decided before the fallback below, because after it relation is always set
    // and an unparsable text could no longer be told apart.
    const std::string shownRelation = relation ? relationText.toStdString() : std::string(kDefaultRelation);
    if (!relation) relation = ParseNRelation(kDefaultRelation);
    if (!WriteWorkbookXlsx(BuildWorkbook(rows, *relation, shownRelation), PathFromUtf8(path.toStdString()))) {
        ShowMessage(message::kSaveFailed);
        return false;
    }
    return true;
}

}  // namespace vosk
