/*
 * Reads the field app's JSON into a FieldRead. The document is parsed with nlohmann::json and must
 * carry schemaVersion 1. The project's names come from project.delivery, with fallbacks for the
 * title; each point is then read, and ReadMeasurement reads each of its measurements. Every fault
 * becomes a problem that names its point and sequence through FieldPlace. LocalDateOfIsoTime turns
 * a measurement's ISO 8601 time into a date of the computer's zone, counting days with
 * DaysFromCivil, and LooksLikeFieldJson is the format test DetectFieldFormat uses.
 */
#include "site/field_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "render/site_section.h"
#include "survey/csv_text.h"
#include "site/test_date.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

using nlohmann::json;

// The only schemaVersion ReadFieldJson accepts.
constexpr long kSchemaVersion = 1;

// Days from 1970-01-01 to the civil date, proleptic Gregorian.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March so the leap day falls last, in 400-year eras of 146097 days.
    // For 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and 4·146097+135080−719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// A member of an object, or null when there is none.
const json& Member(const json& object, const char* key) {
    // A static null lets a reference be returned for a missing member, and a non-object gives null
    // too, so lookups can be chained through absent objects.
    static const json kNull;
    if (!object.is_object()) return kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

std::string Shown(const json& value) {
    // For messages: a string without its quotes, anything else as JSON text, such as "null".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// A text member; numbers (a project number written as one) as they stand.
std::string Text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    // Booleans, objects, arrays and null give empty, which callers treat as absent.
    return {};
}

bool Integer(const json& value, long& out) {
    if (value.is_number_integer()) {
        const long long v = value.get<long long>();
        // Held to ±2147483647 so it fits a 32-bit long; a float counts only when whole: 3.0 gives
        // 3 and 3.5 fails.
        if (v < -2147483647LL || v > 2147483647LL) return false;
        out = static_cast<long>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 2147483647.0) return false;
        out = static_cast<long>(v);
        return true;
    }
    return value.is_string() && ParseWholeInteger(value.get<std::string>(), out);
}

bool Decimal(const json& value, double& out) {
    if (value.is_number()) {
        out = value.get<double>();
        // Infinity and NaN are refused; strings go through ParseSectionNumber.
        return std::isfinite(out);
    }
    return value.is_string() && ParseSectionNumber(value.get<std::string>(), out);
}

// The line of byte `at` of `bytes`, from 1.
int LineOf(std::string_view bytes, size_t at) {
    // Counts the newlines before byte `at`, clamped to the text's size, plus one.
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())), '\n'));
}

FieldRow ReadMeasurement(const json& m, const std::string& point, size_t index, FieldRead& read) {
    FieldRow row;
    const json& sequence = Member(m, "sequence");
    if (!Integer(sequence, row.sequence) || row.sequence < 1) {
        read.Problem(FieldPlace(point) + std::to_string(index + 1) + " 番目の測定: sequence (連番) が 1 以上の整数ではありません: " +
                     Shown(sequence));
        // A sequence of 0 makes the caller drop the row; faults of the other fields keep the row
        // but mark it unread, so CheckPoint still checks the sequence and leaves the depths out.
        row.sequence = 0;
        return row;
    }
    const std::string place = FieldPlace(point, row.sequence);
    const json& blows = Member(m, "blowCount");
    if (!Integer(blows, row.blowCount) || row.blowCount < 0) {
        read.Problem(place + "blowCount (打撃回数) が 0 以上の整数ではありません: " + Shown(blows));
        row.unread = true;
    }
    double penetration = 0;
    const json& pen = Member(m, "penetrationCm");
    if (!Decimal(pen, penetration) || !(penetration > 0)) {
        read.Problem(place + "penetrationCm (貫入量) が正の数ではありません: " + Shown(pen));
        row.unread = true;
    }
    // Set even when it did not read, so every JSON row has a penetration and CheckPoint sums them
    // for every JSON point.
    row.penetrationCm = penetration;
    const json& depth = Member(m, "cumulativeDepthCm");
    if (!Decimal(depth, row.depthCm) || !(row.depthCm > 0)) {
        read.Problem(place + "cumulativeDepthCm (累積深さ) が正の数ではありません: " + Shown(depth));
        row.unread = true;
    }
    const json& recorded = Member(m, "recordedAt");
    // A missing or null recordedAt leaves the date empty; any other value must parse.
    if (!recorded.is_null()) {
        std::optional<std::string> date = recorded.is_string() ? LocalDateOfIsoTime(recorded.get<std::string>()) : std::nullopt;
        if (!date) {
            read.Problem(place + "recordedAt (記録日時) が ISO 8601 の日時ではありません: " + Shown(recorded));
            row.unread = true;
        } else {
            row.date = *date;
        }
    }
    return row;
}

}  // namespace

std::optional<std::string> LocalDateOfIsoTime(std::string_view t) {
    auto digits = [&](size_t at, size_t len, long& out) {
        // Checks the bounds itself, so no digit is read past the end.
        if (at + len > t.size()) return false;
        out = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    // The seconds are optional and count as 0 when absent.
    long year, month, day, hour, minute, second = 0;
    // The size test comes after the year's digits, so t[4] to t[14] are only read when the text
    // has at least 16 bytes.
    if (!digits(0, 4, year) || t.size() < 16 || t[4] != '-' || !digits(5, 2, month) || t[7] != '-' ||
        !digits(8, 2, day) || (t[10] != 'T' && t[10] != 't' && t[10] != ' ') || !digits(11, 2, hour) ||
        t[13] != ':' || !digits(14, 2, minute))
        return std::nullopt;
    size_t at = 16;
    if (at < t.size() && t[at] == ':') {
        if (!digits(at + 1, 2, second)) return std::nullopt;
        at += 3;
        if (at < t.size() && (t[at] == '.' || t[at] == ',')) {
            const size_t start = ++at;
            while (at < t.size() && t[at] >= '0' && t[at] <= '9') ++at;
            if (at == start) return std::nullopt;
        }
    }
    // A time without a zone keeps the offset 0, so it is taken as UTC.
    long offset = 0;  // minutes east of UTC
    if (at < t.size()) {
        if (t[at] == 'Z' || t[at] == 'z') {
            ++at;
        } else if (t[at] == '+' || t[at] == '-') {
            long oh = 0, om = 0;
            const int sign = t[at] == '-' ? -1 : 1;
            if (!digits(at + 1, 2, oh)) return std::nullopt;
            at += 3;
            if (at < t.size() && t[at] == ':') ++at;
            if (!digits(at, 2, om)) return std::nullopt;
            at += 2;
            if (oh > 23 || om > 59) return std::nullopt;
            offset = sign * (oh * 60 + om);
        }
    }
    // The whole text must be used; the day is checked against DaysIn for its month and year, and a
    // second of 60 allows a leap second.
    if (at != t.size() || month < 1 || month > 12 || day < 1 ||
        day > DaysIn(year, month) || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // Subtracting the offset gives UTC: 23:30 at −01:00 is 00:30 UTC on the next day.
    const long long seconds = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                              hour * 3600 + minute * 60 + second - offset * 60;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    // localtime_s reports failure by a nonzero code, localtime_r by a null pointer.
    if (localtime_s(&local, &time) != 0) return std::nullopt;
#else
    if (!localtime_r(&time, &local)) return std::nullopt;
#endif
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return std::string(text);
}

bool LooksLikeFieldJson(std::string_view bytes) {
    // Skips a byte-order mark, then tests whether the first non-blank byte is '{'.
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

FieldRead ReadFieldJson(std::string_view bytes) {
    FieldRead read;
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    json doc;
    try {
        doc = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error& e) {
        // The error's byte position, less one unless it is 0, gives the line for the message.
        read.Problem(std::to_string(LineOf(bytes, e.byte == 0 ? 0 : e.byte - 1)) + " 行目: JSON として読めません");
        return read;
    } catch (const json::exception&) {
        // A number beyond what a double holds: the parser knows no place then.
        read.Problem("JSON として読めません (数が大きすぎます)");
        return read;
    }
    if (!doc.is_object()) {
        read.Problem("JSON のオブジェクトではありません");
        return read;
    }
    const json& version = Member(doc, "schemaVersion");
    long v = 0;
    // Only a JSON integer is taken: "1" as a string and 1.0 are refused.
    if (!version.is_number_integer() || !Integer(version, v) || v != kSchemaVersion) {
        read.Problem("schemaVersion " + (version.is_null() ? std::string("がない") : Shown(version) + " の") +
                     "ファイルは読めません (読めるのは 1 です)");
        return read;
    }
    const json& project = Member(doc, "project");
    const json& delivery = Member(project, "delivery");
    FieldProject& p = read.project;
    p.surveyTitle = Text(Member(delivery, "surveyTitle"));
    // The title falls back to projectName, then projectNumber, whose number Text writes out as its
    // digits.
    if (p.surveyTitle.empty()) p.surveyTitle = Text(Member(project, "projectName"));
    if (p.surveyTitle.empty()) p.surveyTitle = Text(Member(project, "projectNumber"));
    p.tester = Text(Member(delivery, "testerName"));
    p.contractor = Text(Member(delivery, "contractorName"));
    p.client = Text(Member(delivery, "clientName"));

    const json& points = Member(doc, "points");
    if (!points.is_array()) {
        read.Problem("points (地点の一覧) がありません");
        return read;
    }
    std::map<long, size_t> numbers;  // each point number, with the index of its point
    for (size_t i = 0; i < points.size(); ++i) {
        const json& point = points[i];
        FieldPoint fp;
        fp.name = Text(Member(point, "pointName"));
        const std::string where = std::to_string(i + 1) + " 番目の地点: ";
        if (fp.name.empty()) {
            read.Problem(where + "pointName (地点名) がありません");
            continue;
        }
        const json& number = Member(point, "pointNumber");
        if (!Integer(number, fp.number) || fp.number < 1) {
            read.Problem(FieldPlace(fp.name) + "pointNumber (地点番号) が 1 以上の整数ではありません: " + Shown(number));
            continue;
        }
        // A repeated number names the point that had it first; the later point is left out.
        if (auto [it, added] = numbers.try_emplace(fp.number, i); !added) {
            read.Problem(FieldPlace(fp.name) + "地点番号 " + std::to_string(fp.number) + " は地点 " +
                         Text(Member(points[it->second], "pointName")) + " にもあります");
            continue;
        }
        fp.active = Text(Member(point, "status")) == "active";
        const json& measurements = Member(point, "measurements");
        // A null measurements counts as none, since a null's size is 0.
        if (!measurements.is_array() && !measurements.is_null()) {
            read.Problem(FieldPlace(fp.name) + "measurements (測定) が配列ではありません");
            continue;
        }
        for (size_t m = 0; m < measurements.size(); ++m) {
            FieldRow row = ReadMeasurement(measurements[m], fp.name, m, read);
            // Rows whose sequence did not read are dropped; rows with other faults stay, marked
            // unread.
            if (row.sequence != 0) fp.rows.push_back(std::move(row));
        }
        // A point whose measurements all failed to read is kept with no rows and left out by
        // CheckFieldProject.
        if (measurements.empty()) {
            read.warnings.push_back(FieldPlace(fp.name) + "測定がないので取り込みません");
            continue;
        }
        if (fp.active) read.warnings.push_back(FieldPlace(fp.name) + "測定中 (active) の地点ですが取り込みます");
        p.points.push_back(std::move(fp));
    }
    // Points 3, 1, 2 in the file come out as 1, 2, 3; the numbers are unique by now.
    std::stable_sort(p.points.begin(), p.points.end(),
                     [](const FieldPoint& a, const FieldPoint& b) { return a.number < b.number; });
    return read;
}

}  // namespace vosk
