#include "TranslateLanguageFixture.h"

namespace {

const TranslateBook kKoreanBooks[66] = {
    {"창", "창"},      {"출", "출"},     {"레", "레"},      {"민", "민"},     {"신", "신"},     {"수", "수"},
    {"삿", "삿"},      {"룻", "룻"},     {"삼상", "삼상1"}, {"삼하", "삼하"}, {"왕상", "왕상1"}, {"왕하", "왕하"},
    {"대상", "대상"},  {"대하", "대하2"}, {"스", "스"},      {"느", "느"},     {"에", "에"},     {"욥", "욥"},
    {"시", "시"},      {"잠", "잠"},     {"전", "전"},      {"아", "아"},     {"사", "사"},     {"렘", "렘"},
    {"애", "애"},      {"겔", "겔"},     {"단", "단"},      {"호", "호"},     {"욜", "욜"},     {"암", "암"},
    {"옵", "옵"},      {"욘", "욘"},     {"미", "미"},      {"나", "나"},     {"합", "합"},     {"습", "습"},
    {"학", "학"},      {"슥", "슥"},     {"말", "말"},      {"마", "마"},     {"막", "막"},     {"눅", "눅"},
    {"요", "요"},      {"행", "행"},     {"롬", "롬"},      {"고전", "고전"}, {"고후", "고후2"}, {"갈", "갈"},
    {"엡", "엡"},      {"빌", "빌"},     {"골", "골"},      {"살전", "살전"}, {"살후", "살후"}, {"딤전", "딤전1"},
    {"딤후", "딤후"},  {"딛", "딛"},     {"몬", "몬"},      {"히", "히"},     {"약", "약"},     {"벧전", "벧전1"},
    {"벧후", "벧후"},  {"요일", "요일1"}, {"요이", "요이"}, {"요삼", "요삼"}, {"유", "유"},     {"계", "계"},
};

const TranslateRow kKoreanRows[] = {
    // The settings screen and the common commands.
    {"Ok", "오케이"},
    {"Cancel", "취소"},
    {"Yes", "네"},
    {"No", "아니오"},
    {"Delete", "삭제"},
    {"Error", "오류"},
    {"Exit", "나가기"},
    {"Search", "탐색"},
    {"Settings", "설정"},
    {"Language", "언어"},
    {"Night_mode", "야간 모드"},
    {"Default", "디폴트"},
    {"Recommended", "추천"},
    {"Off", "꺼짐"},
    {"General_settings", "일반 세팅"},
    {"Bible_pane_settings", "성경 구역 세팅"},
    {"Dictionary_pane_settings", "사전 구역 세팅"},
    {"Reset_all_to_default", "모든 것을 기본으로 리셋"},
    {"The_language_will_be_changed_only_after_restarting_the_application_", "이 어플을 다시 시작해야 언어가 바뀝니다."},
    {"Bibles", "성경"},
    {"Dictionary_selection_for_words", "단어를 위한 사전 선택"},
    {"Gray_style", "그레이 종류"},
    {"Icon_bar", "아이콘 바"},
    {"Without_these_words_", "이들 단어 생략"},
    {"Move_to_next_chapter", "다음 장으로 이동"},
    {"License", "라이센스"},
    {"Information_", "정보:"},
    {"File_path_", "파일 경로"},
    {"Are_you_sure_you_want_to_delete_this_item_", "이 항목을 삭제하시겠습니까?"},
    // Values that stay English are hits like any other.
    {"Continue_reading_", "Continue reading…"},
    {"_2_min_", "2분"},
    {"_2_hour", "2시간"},
    {"Operating_system", "OS"},
    // The program's name, in Latin letters, with a particle or noun joined on.
    {"app_name", "Lumenverse"},
    {"Please_restart_Lumenverse_for_the_changes_to_take_effect_",
     "변경내용을 확인하려면 Lumenverse를 다시 시작하세요."},
    {"Do_you_want_to_close_Lumenverse_now_", "Lumenverse를 닫겠습니까?"},
    {"A_newer_version_of_Lumenverse_program_is_available_", "Lumenverse 새로운 성경 버전이 존재합니다"},
    {"Visit_the_Lumenverse_web_site", "Lumenverse웹사이트를 방문하세요"},
    // A leading blank kept as "&#160;", by both row keys.
    {"_row_s_", "&#160;열"},
    {"row_s_", "&#160;열"},
    // Morphology words whose capital marks a letter.
    {"iMperative", "명령형(M)"},
    {"iNfinitive", "부정사(N)"},
    {"peRfect", "완료형®"},
    // Plain text where English has markup; typographic quotes; straight quotes.
    {"You_can_download_and_install_more_than__b_150_Bible_translations__b__and_more_than__b_40_dictionaries__b__"
     "from_the_web_page_",
     "150개 이상의 성경 번역본과 40가지의 사전을 다운로드 하여 설치하실 수 있습니다"},
    {"If_you_run_this_application_on_Windows_Vista__or_above__then_please_start_it_in_administrator_mode__Instead_of_"
     "double_clicking_the_program_icon_to_launch_it__right_click_the_icon_and_choose__Run_as_Administrator__from_the_"
     "shortcut_menu_",
     "이 프로그램을 윈도우즈 비스타에서 돌릴 때에는 관리자 모드에서 하십시오. 프로그램 설치는 더블 클릭을 하지 "
     "마시고, 오른쪽 클릭을 해서 단축메뉴 중 ’관리자로 가동’을 선택하세요."},
    {"You_can_start_using_of_this_database_copying_the___bbl__file_into_the__databases__directory",
     "\".bbl\" 파일을 \"databases\" 디렉토리에 복사하면 이 데이터베이스를 사용할 수 있습니다"},
    // One Korean text serves several keys, case pairs included.
    {"BOOK", "책"},
    {"Book", "책"},
    {"Book_", "책"},
    {"Books", "책"},
    {"CHAPTER", "장"},
    {"Chapter", "장"},
    {"Chapter_", "장"},
    {"Clause", "절"},
    {"VERSE", "절"},
    {"Verse", "절"},
    {"Find", "찾기"},
    {"Look_up", "찾기"},
    {"Look_up_in_dictionary", "사전 찾기"},
    {"Search_in_dictionary", "사전 찾기"},
    {"None", "없음"},
    {"Null", "없음"},
    {"Pick", "선택"},
    {"Select", "선택"},
    {"Sample_", "샘플:"},
    {"Samples_", "샘플:"},
    {"Strong_number", "스트롱 번호"},
    {"Strong_s_number", "스트롱 번호"},
    {"Tab", "탭"},
    {"tab", "탭"},
    {"Hit", "조회수"},
    {"Hits_", "조회수"},
    // The placeholder pair keeps its prefix; no book number reaches it.
    {"NUM_01____", "01_---"},
    {"NUM_02____", "02_---"},
};

class TranslateKorean : public TranslateLanguageTest {};

} // namespace

TEST_F(TranslateKorean, Rows) { expectRows("ko", TranslateHelper::dictionary_ko(), kKoreanRows); }

TEST_F(TranslateKorean, BookNames)
{
    expectBooks("ko", kKoreanBooks);
    // Stored without the prefix, so nothing is cut: the long name keeps its digit.
    EXPECT_EQ(TranslateHelper::dictionary_ko().value(QStringLiteral("NUM_02_1_Samuel")), QStringLiteral("삼상1"));
    EXPECT_EQ(MyBookUtil::getBookVerseName(43, 3, 16), QStringLiteral("요 3:16"));
}

TEST_F(TranslateKorean, Lookups)
{
    const TranslateRow cases[] = {
        // The toolbar rows, which the settings screen passes in key form, have texts.
        {"Bible_toolbar_visibility", "성경 도구 모음 표시"},
        {"Panel_toolbar_visibility", "패널 도구 모음 표시"},
        {"Send errorlog.txt", "Send errorlog.txt"},
        {"book", "book"},
        // English wording reaches the same entry as the key form.
        {"Are you sure you want to delete this item?", "이 항목을 삭제하시겠습니까?"},
        {"row(s)", " 열"},
    };
    expectLookups("ko", cases);
}
