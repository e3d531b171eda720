#pragma once
// A survey as a field record gives it, before it becomes data sheets: the
// points with their blow groups in the order the record keeps them, the
// survey's names, and what was wrong with the record. The field app's CSV
// and JSON and the plain table of many points all read into this; the
// import checks it and makes the sheets and the site from it. Texts are
// UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vosk {

// The problems of one import that are named: the rest are only counted.
inline constexpr size_t kMaxNamedFieldProblems = 20;

struct FieldRow {
    long sequence = 0;  // 1 … n within the point
    long blowCount = 0;
    double depthCm = 0;  // cumulative, from the ground
    // The record's own penetration of this blow group; the plain table has none.
    std::optional<double> penetrationCm;
    std::string remark;
    std::string date;  // "YYYY-MM-DD" in the computer's time zone; empty when not known
    // A field of the row did not read: its problem is named, and the depth
    // checks of its point are left out, since they would only repeat it.
    bool unread = false;
};

struct FieldPoint {
    std::string name;
    long number = 0;      // 0 when the record numbers no point
    bool active = false;  // still being measured
    std::vector<FieldRow> rows;
};

struct FieldProject {
    std::string surveyTitle;  // 調査件名
    std::string tester;
    std::string contractor;
    std::string client;
    std::vector<FieldPoint> points;
};

// What a reader gave: the project, and the problems (each refuses the whole
// import) and warnings it found.
class FieldRead {
public:
    FieldProject project;
    std::vector<std::string> warnings;

    // Names the problem when fewer than kMaxNamedFieldProblems are named,
    // and counts it either way.
    void Problem(std::string text) {
        if (problems_.size() < kMaxNamedFieldProblems) problems_.push_back(std::move(text));
        ++problemCount_;
    }
    const std::vector<std::string>& Problems() const { return problems_; }
    size_t ProblemCount() const { return problemCount_; }
    bool Ok() const { return problemCount_ == 0; }
    // The named problems, and a last line with the count of the others.
    std::vector<std::string> ProblemLines() const {
        std::vector<std::string> lines = problems_;
        if (problemCount_ > problems_.size())
            lines.push_back("ほかに " + std::to_string(problemCount_ - problems_.size()) + " 件の問題があります");
        return lines;
    }

private:
    std::vector<std::string> problems_;
    size_t problemCount_ = 0;
};

// "地点 K-1 連番 3: " (the sequence left out when 0), so that every problem
// says where it is.
inline std::string FieldPlace(const std::string& point, long sequence = 0) {
    std::string place = "地点 " + point;
    if (sequence != 0) place += " 連番 " + std::to_string(sequence);
    return place + ": ";
}

}  // namespace vosk
