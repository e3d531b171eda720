#pragma once
// The field app's JSON backup: the project (its number and name, and the
// delivery's names when the user gave them) and its points, each with its
// status and measurements. Times are ISO 8601 in UTC; a measurement's date
// is taken in the computer's time zone, so a blow recorded on a Japanese
// morning is dated that day. Keys not used are passed over; only schema
// version 1 is read.
//
//     {"schemaVersion": 1, "app": "cone-penetration-pwa",
//      "project": {"projectNumber": "R8-12", "projectName": "…",
//                  "delivery": {"surveyTitle": "…", "clientName": "…",
//                               "contractorName": "…", "testerName": "…"}},
//      "points": [{"pointNumber": 1, "pointName": "K-1", "status": "finished",
//                  "measurements": [{"sequence": 1, "blowCount": 3, "penetrationCm": 5,
//                                    "cumulativeDepthCm": 5, "recordedAt": "2026-09-29T23:12:05.000Z"}]}]}

#include <optional>
#include <string>
#include <string_view>

#include "site/field_data.h"

namespace vosk {

// Reads the JSON's bytes; the points in the order of their numbers. A point
// without measurements is left out with a warning, one still being measured
// is read with one.
FieldRead ReadFieldJson(std::string_view bytes);

// True when `bytes` (after a BOM and blanks) begin a JSON object.
bool LooksLikeFieldJson(std::string_view bytes);

// The local date "YYYY-MM-DD" of an ISO 8601 time ("2026-09-29T23:12:05Z",
// "…+09:00"; without a zone it is UTC); nothing when it is none.
std::optional<std::string> LocalDateOfIsoTime(std::string_view text);

}  // namespace vosk
