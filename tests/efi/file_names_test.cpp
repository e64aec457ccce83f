// The UEFI backend's name resolution, on the host: Shell-style names with
// and without mapping, root and relative parts, against a table of current
// directories as the Shell would give them.
#include "platforms/efi/file_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The Shell of these cases: FS0: is current, in FS0:\DATA; FS1: sits in
// FS1:\SUB\DIR.
bool shell_directories(const char* map, char* text, size_t capacity) {
    const char* directory = nullptr;
    if (map[0] == '\0' || std::strcmp(map, "FS0:") == 0) directory = "FS0:\\DATA";
    if (std::strcmp(map, "FS1:") == 0) directory = "FS1:\\SUB\\DIR";
    if (directory == nullptr || std::strlen(directory) + 1 > capacity) return false;
    std::strcpy(text, directory);
    return true;
}

bool no_shell(const char*, char*, size_t) { return false; }

struct NameCase {
    const char* test_name;
    const char* name;
    bool with_shell;
    const char* map;  // nullptr: the name does not resolve
    const char* path;
};

const NameCase NAME_CASES[] = {
    {"relative", "IMAGE.TXT", true, "FS0:", "\\DATA\\IMAGE.TXT"},
    {"relative_case_kept", "image.txt", true, "FS0:", "\\DATA\\image.txt"},
    {"dot", ".\\A.TXT", true, "FS0:", "\\DATA\\A.TXT"},
    {"dot_dot", "..\\A.TXT", true, "FS0:", "\\A.TXT"},
    {"dot_dot_past_root", "..\\..\\..\\A.TXT", true, "FS0:", "\\A.TXT"},
    {"root", "\\LOGS\\A.TXT", true, "FS0:", "\\LOGS\\A.TXT"},
    {"slashes", "./x/../y//A.TXT", true, "FS0:", "\\DATA\\y\\A.TXT"},
    {"mapping_absolute", "fs1:\\A.TXT", true, "FS1:", "\\A.TXT"},
    {"mapping_relative", "Fs1:A.TXT", true, "FS1:", "\\SUB\\DIR\\A.TXT"},
    {"mapping_alone", "FS1:", true, "FS1:", "\\SUB\\DIR"},
    {"current_directory", ".", true, "FS0:", "\\DATA"},
    {"unknown_mapping", "FS7:A.TXT", true, nullptr, nullptr},
    {"unknown_mapping_absolute", "FS7:\\A.TXT", true, "FS7:", "\\A.TXT"},
    {"no_shell_relative", "A.TXT", false, "", "\\A.TXT"},
    {"no_shell_mapping", "FS0:A.TXT", false, nullptr, nullptr},
    {"empty", "", true, nullptr, nullptr},
    // Kept the way the FAT driver stores each component.
    {"trailing_dot", "EELOG.$$$.", true, "FS0:", "\\DATA\\EELOG.$$$"},
    {"trailing_blanks_and_dots", "eelog.dat . .", true, "FS0:", "\\DATA\\eelog.dat"},
    {"leading_blanks", "  A.TXT", true, "FS0:", "\\DATA\\A.TXT"},
    {"folder_with_trailing_dot", "LOGS.\\A.TXT", true, "FS0:", "\\DATA\\LOGS\\A.TXT"},
    {"blank_before_dot_dot_is_no_parent", " ..\\A.TXT", true, nullptr, nullptr},
    {"only_dots", "...", true, nullptr, nullptr},
};

class NameResolution : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameResolution, GivesMappingAndAbsolutePath) {
    const NameCase& c = GetParam();
    ResolvedFileName resolved{};
    const bool ok = resolve_file_name(c.name, c.with_shell ? shell_directories : no_shell, resolved);
    ASSERT_EQ(ok, c.map != nullptr);
    if (!ok) return;
    EXPECT_STREQ(resolved.map, c.map);
    EXPECT_STREQ(resolved.path, c.path);
}

INSTANTIATE_TEST_SUITE_P(Names, NameResolution, ::testing::ValuesIn(NAME_CASES),
                         [](const ::testing::TestParamInfo<NameCase>& case_info) { return case_info.param.test_name; });

TEST(NameResolution, PathThatOutgrowsItsRoomIsRefused) {
    std::string name;
    while (name.size() < FILE_PATH_CAPACITY) name += "LONGNAME\\";
    ResolvedFileName resolved{};
    EXPECT_FALSE(resolve_file_name((name + "A.TXT").c_str(), shell_directories, resolved));
}

// ".." takes back what the name itself added, so a long detour still fits.
TEST(NameResolution, DetourThroughParentsFitsWhenTheResultDoes) {
    std::string name;
    for (size_t i = 0; i < FILE_PATH_CAPACITY; ++i) name += "D\\..\\";
    ResolvedFileName resolved{};
    ASSERT_TRUE(resolve_file_name((name + "A.TXT").c_str(), shell_directories, resolved));
    EXPECT_STREQ(resolved.path, "\\DATA\\A.TXT");
}

struct SamePathCase {
    const char* a;
    const char* b;
    bool same;
};

// Two spellings of one file on a FAT volume resolve to the same path.
TEST(SamePath, SpellingsTheFatDriverTakesForOneFileAreOne) {
    const char* const spellings[] = {"eelog.$$$", "EELOG.$$$.", "eelog.$$$ ", " Eelog.$$$. .", "..\\DATA.\\EELOG.$$$"};
    ResolvedFileName first{};
    ASSERT_TRUE(resolve_file_name(spellings[0], shell_directories, first));
    for (const char* spelling : spellings) {
        ResolvedFileName other{};
        ASSERT_TRUE(resolve_file_name(spelling, shell_directories, other)) << spelling;
        EXPECT_TRUE(same_path(first.path, other.path)) << spelling;
    }
}

TEST(SamePath, IgnoresLetterCaseOnly) {
    const SamePathCase cases[] = {
        {"\\DATA\\A.TXT", "\\data\\a.txt", true},  {"\\DATA\\A.TXT", "\\DATA\\A.TXT", true},
        {"\\DATA\\A.TXT", "\\DATA\\A.TX", false},  {"\\DATA\\A.TX", "\\DATA\\A.TXT", false},
        {"\\DATA\\A.TXT", "\\DATB\\A.TXT", false},
    };
    for (const SamePathCase& c : cases) EXPECT_EQ(same_path(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

}  // namespace
