#pragma once
// A plain table of many points, as other field apps and spreadsheets write
// it: one row per blow group, a header line naming the columns in any order
// (the point: 地点 or point; the blow count: N or 打撃回数; the depth in cm:
// h, 深さ or depth; optionally the remark: 記事 or remark), the rows of a
// point in depth order. Comma or tab separated, UTF-8 (with or without a
// BOM) or CP932.
//
//     地点,N,h,記事
//     No.1,3,10,
//     No.1,5,20,礫混じり

#include <string_view>

#include "site/field_data.h"

namespace vosk {

// Reads the table's bytes; the points in the order they first appear,
// numbered from 1 in that order.
FieldRead ReadFieldTable(std::string_view bytes);

}  // namespace vosk
