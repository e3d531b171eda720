#pragma once
// ファイル → 図面の書き出し...: the report sheet as a drawing file, the kind
// told by the name's suffix as the tool's render command tells it: a PDF of
// every page, a DXF of every page side by side, or a PNG or SVG picture of
// the page shown in the window. A name without a suffix is a PDF.

#include <QString>

namespace vosk {

class FileDialogs;
struct SettingsStore;
struct SurveyData;

// Returns true when the file was written; `documentPath` names the drawing
// offered (the sheet's name with the drawing's suffix).
bool RunDrawingExport(const SurveyData& survey, const SettingsStore& settings, int currentPage, FileDialogs& dialogs,
                      const QString& documentPath);

}  // namespace vosk
