#pragma once
// The electronic delivery of a site run from the window: a progress dialog
// for more than one point, the question before an earlier delivery in the
// folder is replaced, and the report (with the delivery's warnings).

class QString;
class QWidget;

namespace vosk {

class Site;
struct SettingsStore;

// Delivers `site` into `dir` from SIT`firstSite`; false when nothing was delivered.
bool RunDelivery(const Site& site, const QString& dir, int firstSite, const SettingsStore& settings, QWidget* parent);

}  // namespace vosk
