/*
 * Defines the main window's menu bar as compile-time tables. Each menu is an array of MenuItem
 * holding a command id, a caption with its & accelerator, a shortcut text and a prompt; the part
 * of the prompt after a newline is the tool tip, and entries with id 0 are separators. MakeMenu
 * pairs each array with its deduced length, and kMenus puts the menus in the order the menu::
 * indices name, which a static_assert checks. MenuBar hands the whole array to the window builder,
 * and CommandPrompt looks up one command's prompt across the menus and the toolbar-only page
 * commands.
 */
#include "app/command_table.h"

namespace vosk {
namespace {

using namespace command;

// The kRecentFile and kRecentSite entries are turned into submenus by the window rather than
// actions; their prompts have no newline, so they carry a status tip only.
constexpr MenuItem kFileMenu[] = {
    {kNew, "新規作成(&N)", "Ctrl+N", "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {kOpen, "開く(&O)...", "Ctrl+O", "既存のﾌｧｲﾙを開く\n開く"},
    {kSave, "上書き保存(&S)", "Ctrl+S", "作業中のﾌｧｲﾙを上書きして保存\n保存"},
    {kSaveAs, "名前を付けて保存(&A)...", "", "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},
    {0, "", "", ""},
    {kImportCsv, "CSV の取り込み(&I)...", "", "表計算ソフトの CSV ファイルの打撃回数を新しいデータにする\nCSV の取り込み"},
    {kExportCsv, "CSV の書き出し(&E)...", "", "測定データを表計算ソフト用の CSV ファイルに書き出す\nCSV の書き出し"},
    {kImportField, "野帳データの取り込み(&F)...", "",
     "野外記録アプリの CSV・JSON や多地点の表から、地点ごとのデータシートと地点ファイルを作る\n野帳データの取り込み"},
    {kExportDrawing, "図面の書き出し(&G)...", "",
     "データシートを PDF・PNG・SVG・DXF の図面ファイルに書き出す\n図面の書き出し"},
    {kExportWorkbook, "Excel ブックに書き出し...", "",
     "一覧と地点ごとのシート (見出し、測定データ、土質、Nd グラフ) を Excel ブックに書き出す\nExcel ブックに書き出し"},
    {0, "", "", ""},
    {kPrint, "印刷(&P)...", "Ctrl+P", "作業中のﾌｧｲﾙを印刷\n印刷"},
    {kPrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", "", "印刷ｲﾒｰｼﾞを表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {kPrintSetup, "ﾌﾟﾘﾝﾀの設定(&R)...", "", "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更\n印刷設定"},
    {0, "", "", ""},
    {kOpenSite, "地点ファイルを開く(&T)...", "", "1 つの現場の地点をまとめた地点ファイルを開き、地点一覧に並べる\n地点ファイルを開く"},
    {kNewSite, "新しい地点ファイル(&W)...", "", "空の地点ファイルを作り、地点を追加していく\n新しい地点ファイル"},
    {kSaveAll, "すべて保存(&L)", "Ctrl+Shift+S", "変更のある地点のデータシートと地点ファイルをすべて保存\nすべて保存"},
    {kRecentSite, "最近使った地点ﾌｧｲﾙ", "", "指定の地点ファイルを開く"},
    {0, "", "", ""},
    {kRecentFile, "最近使ったﾌｧｲﾙ", "", "指定のﾌｧｲﾙを開く"},
    {0, "", "", ""},
    {kExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", "", "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
};

// The captions come from the shared constants so that the window can rebuild them as the caption,
// then ": " and the step's name, while the menu starts with the plain words.
constexpr MenuItem kEditMenu[] = {
    {kUndo, kUndoCaption, "Ctrl+Z", "直前の変更を取り消す\n元に戻す"},
    {kRedo, kRedoCaption, "Ctrl+Y", "取り消した変更をやり直す\nやり直し"},
};

// None of these prompts contains a newline, so the window gives these commands a status tip but no
// tool tip.
constexpr MenuItem kDataMenu[] = {
    {kHeading, "見出し(&M)", "", "タイトル、調査名など"},
    {kBlowData, "測定データ(&A)", "", "打撃回数、土質名データ"},
    {kSoilName, "土質名(&D)", "", "土質地質名 - - - 様式2で有効"},
    {kJacicSoilName, "JACIC土質名(&T) ", "", "JACIC版互換 土質名 - - - 様式2で有効"},
    {0, "", "", ""},
    {kPageFooter, "ページ(&P)", "", "ページ、フッタ"},
    {0, "", "", ""},
    {kCheckData, "データのチェック(&C)", "", "測定データを試験の規則で確かめ、換算N値を表示"},
};

// The window enables these items from the site's current row, so, for example, the item with
// kPointUp is disabled on row 0 and the one with kPointDown on the last row.
constexpr MenuItem kSiteMenu[] = {
    {kPreviousPoint, "前の地点(&P)", "Alt+Up", "地点一覧の 1 つ前の地点のデータシートを表示\n前の地点"},
    {kNextPoint, "次の地点(&N)", "Alt+Down", "地点一覧の 1 つ後の地点のデータシートを表示\n次の地点"},
    {0, "", "", ""},
    {kAddPoints, "地点の追加(&A)...", "", "既存のデータシートを地点として加える\n地点の追加"},
    {kNewPoint, "新しい地点(&W)...", "", "現在の地点の調査件名・日付・試験者などを引き継いだ新しいデータシートを加える\n新しい地点"},
    {kRemovePoint, "地点の削除(&D)", "", "現在の地点を地点一覧から外す (データシートは残る)\n地点の削除"},
    {kPointUp, "上へ(&U)", "", "現在の地点を 1 つ上へ\n上へ"},
    {kPointDown, "下へ(&O)", "", "現在の地点を 1 つ下へ\n下へ"},
    {0, "", "", ""},
    {kSiteSection, "断面図(&S)", "", "地点を標高で並べた断面図を表示\n断面図"},
    {kDeliver, "電子納品(&E)...", "", "各地点の交換データと報告書を電子納品のフォルダに書く\n電子納品"},
    {0, "", "", ""},
    {kCloseSite, "地点ファイルを閉じる(&C)", "", "地点ファイルを閉じ、1 枚のデータシートの画面に戻る\n地点ファイルを閉じる"},
};

// The window makes all three of these items checkable; the kSitePanel item is also hidden and
// shown together with the site.
constexpr MenuItem kViewMenu[] = {
    {kToolBar, "ﾂｰﾙ ﾊﾞｰ(&T)", "", "ﾂｰﾙ ﾊﾞｰの 表示/非表示\nﾂｰﾙ ﾊﾞｰの表示切り替え"},
    {kStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "", "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
    {kSitePanel, "地点一覧(&P)", "", "地点一覧の 表示/非表示\n地点一覧の表示切り替え"},
};

constexpr MenuItem kSettingsMenu[] = {
    {kLayout, "表とグラフの配置  マージン(Y)", "", "データ表、グラフのサイズ・位置  マージン"},
    {kLineStyle, "線種(L)", "", "罫線、グラフグリッド線の太さと会社名の設定"},
    {kDigits, "表示桁数(&D)", "", "データ表の表示桁数"},
    {0, "", "", ""},
    {kEngineers, "技術者名(&M)", "", "試験者名の登録編集"},
    {kRemarks, "記事短文(&K)", "", "記事用短文の登録、編集"},
    {0, "", "", ""},
    {kFonts, "フォント(&F)", "", "活字の書体、サイズ"},
    {kEnterKey, "キーの動作(&E)", "", "Enterキーに対する動作応答"},
    {kSetup, "セットアップ(&S)", "", "このプログラムのインストール先の表示、確認"},
};

// kAbout is also placed on the toolbar by the window, so it has a status-bar prompt and a tool
// tip.
constexpr MenuItem kHelpMenu[] = {
    {kAbout, "ﾊﾞｰｼﾞｮﾝ情報(&A)", "", "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {kGuide, "操作＆ヘルプ(&H)", "", "操作方法"},
    {kUserGuide, "ユーザーズガイド(&U)", "", "画面の写真付きの使い方をブラウザで開く"},
};

// Toolbar-only commands.
constexpr MenuItem kPageCommands[] = {
    {kPreviousPage, "", "", "前のページ\n前頁"},
    {kNextPage, "", "", "次のページ\n次頁"},
};

// Taking the array by reference lets N be deduced, so a menu's count always matches its table when
// entries are added or removed.
template <size_t N>
constexpr Menu MakeMenu(std::string_view title, const MenuItem (&items)[N]) {
    return Menu{title, items, static_cast<int>(N)};
}

// The position of each menu here must equal its menu:: index, because the window indexes its built
// menus by those constants.
constexpr Menu kMenus[] = {
    MakeMenu("ﾌｧｲﾙ(&F)", kFileMenu),   MakeMenu("編集(&E)", kEditMenu), MakeMenu("データ(&A)", kDataMenu),
    MakeMenu("地点(&P)", kSiteMenu),   MakeMenu("表示(&V)", kViewMenu),   MakeMenu("設定(&S)", kSettingsMenu), MakeMenu("ﾍﾙﾌﾟ(&H)", kHelpMenu),
};
// Compilation fails if a menu is inserted or reordered here without the menu:: indices following.
// The pointers can be compared during constant evaluation because each table is a distinct
// constexpr array.
static_assert(kMenus[menu::kFile].items == kFileMenu && kMenus[menu::kEdit].items == kEditMenu &&
              kMenus[menu::kData].items == kDataMenu && kMenus[menu::kSite].items == kSiteMenu &&
              kMenus[menu::kView].items == kViewMenu && kMenus[menu::kSettings].items == kSettingsMenu &&
              kMenus[menu::kHelp].items == kHelpMenu);

}  // namespace

// `count` is an out-parameter and must not be null. The returned pointer is to static storage, so
// it stays valid for the whole run.
const Menu* MenuBar(int* count) {
    *count = static_cast<int>(std::size(kMenus));
    return kMenus;
}

// Linear search: every menu in bar order first, then the toolbar-only commands, and the first item
// with the id wins. For example, kNextPage matches no menu item and is found in kPageCommands. An
// unknown id gives an empty view, which the caller cannot tell apart from an item whose prompt is
// empty.
std::string_view CommandPrompt(int id) {
    for (const Menu& m : kMenus)
        for (int i = 0; i < m.count; ++i)
            if (m.items[i].id == id) return m.items[i].prompt;
    for (const MenuItem& item : kPageCommands)
        if (item.id == id) return item.prompt;
    return {};
}

}  // namespace vosk
