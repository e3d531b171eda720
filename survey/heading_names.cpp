/*
 * Looks up the Japanese title of a heading field number in one fixed table of number and title
 * pairs, searched from the start on each call. A number not in the table, whether out of range or
 * a field with no title, gives an empty view, so callers must treat empty as having no title.
 */
#include "survey/heading_names.h"

#include <algorithm>
#include <iterator>

#include "survey/survey_data.h"

namespace vosk {
namespace {

// Pairs a heading field number with its UTF-8 title; the title views a string literal, so it stays
// valid for the whole run.
struct Named {
    int field;
    std::string_view title;
};

// Entry order does not matter to the lookup, but a number listed twice would always give its first
// title.
constexpr Named kTitles[] = {
    {heading::kSurveyName1, "調査件名1"},
    {heading::kSurveyName2, "調査件名2"},
    {heading::kPointNumber, "地点番号"},
    {heading::kDatePrefix, "試験年月日の年号"},
    {heading::kYear, "試験年月日 年"},
    {heading::kMonth, "試験年月日 月"},
    {heading::kDay, "試験年月日 日"},
    {heading::kTester, "試験者"},
    {heading::kDatumKind, "AP.TP種別"},
    {heading::kElevation, "孔口標高 (m)"},
    {heading::kTestDepth, "試験深さ (m)"},
    {heading::kRodLength, "ロッド長さ (m)"},
    {heading::kWeather, "天候"},
    {heading::kDepthScale, "グラフ深度縮尺 1/n"},
    {heading::kRemark1, "特記事項 1行目"},
    {heading::kRemark2, "特記事項 2行目"},
    {heading::kRemark3, "特記事項 3行目"},
    {heading::kJgsFrame, "タイトルにJGS枠線を付ける (1 / 0)"},
    {heading::kCompanyName, "調査業者名"},
    {heading::kDigitsNd, "Nd表示桁数 (保存時に設定)"},
    {heading::kSheetStyle, "様式 (0 = 様式1, 1 = 様式2)"},
    {heading::kMaxDepth, "最大深さ (保存時に設定)"},
    {heading::kMemo, "メモ"},
    {heading::kTwoColumns, "データ表を2つ(2段組み)にする (1 / 0)"},
    {heading::kVerticalSoilNames, "土質名を縦書き優先にする (1 / 0)"},
    {heading::kElevationInParentheses, "孔口標高データを （ ）で囲む (1 / 0)"},
    {heading::kCompanyRight, "調査業者名の位置 (0 = 左端, 1 = 右端)"},
    {heading::kRowsPerPage, "データ表 1頁行数 (0 = 41行, 1 = 40行, 2 = 50行)"},
    {heading::kNdScale, "グラフ Nd目盛り n/10mm"},
    {heading::kFooterBefore, "ページ 前文字"},
    {heading::kFooterStartPage, "ページ 頁(開始頁)"},
    {heading::kFooterAfter, "ページ 後文字"},
    {heading::kFooterFromBottomLine, "フッタ トップマージンの基準 (0 = 用紙上端から, 1 = 下線から)"},
    {heading::kFooterTopMm, "フッタ トップマージン 用紙上端から mm"},
    {heading::kFooterBelowLineMm, "フッタ トップマージン 下線から mm"},
    {heading::kFooterCentred, "フッタ レフトマージンの基準 (0 = 用紙左端から, 1 = 用紙左右中央)"},
    {heading::kFooterLeftMm, "フッタ レフトマージン 用紙左端から mm"},
    {heading::kFooterCentreMm, "フッタ レフトマージン 用紙左右中央から mm"},
    {heading::kJacicSoilNames, "JACIC要領形式の土質名入力画面 (1 / 0)"},
};

}  // namespace

std::string_view HeadingFieldTitle(int field) {
    // Linear search over the table: HeadingFieldTitle(heading::kWeather) finds the pair with that
    // number and returns "天候".
    auto it = std::find_if(std::begin(kTitles), std::end(kTitles), [field](const Named& n) { return n.field == field; });
    return it == std::end(kTitles) ? std::string_view{} : it->title;
}

}  // namespace vosk
