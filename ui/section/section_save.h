#pragma once
// The site section saved as a drawing file, the kind told by the name's
// suffix as the tool's section command tells it: PDF or DXF on the paper
// grid, SVG or PNG pictures at the section's picture resolution. What the
// section's window and dialog both save through.

#include <QString>

namespace vosk {

struct SettingsStore;
struct SiteSection;

// The save dialog's filter entries of the formats this build writes, PDF first.
QString SectionSaveFilters();

// Writes the section to `path` (an unknown suffix is written as PDF); false
// when it could not be written (the previous file is left as it was).
bool SaveSectionDrawing(const QString& path, const SiteSection& section, const SettingsStore& settings);

}  // namespace vosk
