#pragma once
// The site files opened or saved last, kept in the program's profile beside
// the recent data sheets.

#include <QStringList>

namespace vosk {

// The site files opened or saved last, newest first (the window keeps them
// in the profile; tests in memory).
class RecentSites {
public:
    virtual ~RecentSites() = default;
    virtual QStringList Files() const = 0;
    virtual void Add(const QString& file) = 0;
};

class ProfileRecentSites : public RecentSites {
public:
    QStringList Files() const override;
    void Add(const QString& file) override;
};

}  // namespace vosk
