// The screen clear through the video BIOS: every cell of the text screen
// blank in light grey on black, the cursor at the top left. Output is
// redirected to a file meanwhile, so only what is written to video memory
// here is on the screen to be cleared.
#include "check.h"
#include "groups.h"
#include "machine.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t BIOS_VIDEO_MODE = 0x449;
constexpr uint32_t BIOS_SCREEN_COLUMNS = 0x44A;
constexpr uint32_t BIOS_SCREEN_LAST_ROW = 0x484;
constexpr uint8_t MONOCHROME_MODE = 7;
constexpr uint32_t COLOUR_TEXT_MEMORY = 0xB8000;
constexpr uint32_t MONOCHROME_TEXT_MEMORY = 0xB0000;
constexpr uint16_t BLANK_CELL = 0x0720;  // a space, light grey on black
constexpr uint16_t MARK_CELL = 0x1E58;   // 'X', yellow on blue

uint32_t text_memory() {
    return machine_far_read8(BIOS_VIDEO_MODE) == MONOCHROME_MODE ? MONOCHROME_TEXT_MEMORY : COLOUR_TEXT_MEMORY;
}

}  // namespace

void test_console() {
    const uint32_t columns = machine_far_read16(BIOS_SCREEN_COLUMNS);
    const uint32_t rows = machine_far_read8(BIOS_SCREEN_LAST_ROW) + 1u;
    const uint32_t cells = columns * rows;
    const uint32_t screen = text_memory();
    machine_far_write16(screen, MARK_CELL);
    machine_far_write16(screen + (cells / 2) * 2, MARK_CELL);
    machine_far_write16(screen + (cells - 1) * 2, MARK_CELL);

    console_clear();
    uint32_t blank = 0;
    for (uint32_t cell = 0; cell < cells; ++cell) blank += machine_far_read16(screen + cell * 2) == BLANK_CELL;
    check_equal(blank, cells, "console: clear blanks every cell, light grey on black");
    const CursorPosition cursor = machine_cursor();
    check(cursor.row == 0 && cursor.column == 0, "console: clear puts the cursor at the top left");
    // The test script checks these bytes in the redirected output.
    console_write("console: line\nends\n", 19);
}
