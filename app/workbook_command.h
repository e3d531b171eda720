#pragma once
// ファイル → Excel ブックに書き出し...: the points given (the open sheet
// today, a site's points when the window holds one) as one Excel workbook,
// 一覧 and a sheet with its Nd chart per point, written where the user
// chooses; the converted N by the relation last taken in the check window.

#include <QString>
#include <vector>

#include "site/site.h"

class QWidget;

namespace vosk {

class CVoskDoc;
class FileDialogs;

// The open sheet as a point of its own, at position 0.
std::vector<Site::Row> OpenSheetRows(const CVoskDoc& doc);

// Asks where (beside `nearFile`, named after it) and writes the workbook of
// `rows`; true when written. A failed write is shown as Save shows one.
bool ExportWorkbook(const std::vector<Site::Row>& rows, FileDialogs& dialogs, const QString& nearFile);

}  // namespace vosk
