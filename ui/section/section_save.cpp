/*
 * Saves the site section as a landscape drawing page at kSectionPictureDpi. The format is chosen
 * by the file's suffix, with PDF when the suffix is unknown.
 */
#include "ui/section/section_save.h"

#include <filesystem>

#include "platform/sheet_output.h"
#include "render/site_section_drawing.h"

namespace vosk {

QString SectionSaveFilters() { return DrawingFileFilters(); }

bool SaveSectionDrawing(const QString& path, const SiteSection& section, const SettingsStore& settings) {
    // toStdU16String keeps non-ASCII names intact in the filesystem path.
    const std::filesystem::path file(path.toStdU16String());
    auto draw = [&](Canvas& canvas) { DrawSiteSection(canvas, section, settings); };
    return WriteDrawingPage(file, DrawingFormatOf(file).value_or(DrawingFormat::Pdf), kSectionPictureDpi, draw,
                            PageOrientation::Landscape);
}

}  // namespace vosk
