#pragma once
// The recovery folder of a test that empties it between cases. On Linux the
// test's XDG_DATA_HOME moves it into the test's own folder; on Windows it is
// in the user's profile, which no variable moves, so Qt's test folders stand
// in there and the user's copies are never touched.

#include <QDir>
#include <QStandardPaths>

#include "app/vosk_app.h"

namespace vosk::test {

// Called first in initTestCase, by the parent and by its child processes alike.
inline void UseTestRecoveryFolder() {
#ifdef Q_OS_WIN
    QStandardPaths::setTestModeEnabled(true);
#endif
}

inline void EmptyRecoveryFolder() { QDir(CVoskApp::RecoveryFolder()).removeRecursively(); }

}  // namespace vosk::test
