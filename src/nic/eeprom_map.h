// Where the adapter keeps what in its EEPROM. The last word is the checksum
// word (eeprom/checksum.h).
#pragma once

#include <stdint.h>

// Words 0 to 2: the MAC address, each word low byte first.
constexpr uint16_t WORD_MAC_FIRST = 0;
constexpr int MAC_WORDS = 3;
// Words 8 and 9: the board's printed-wiring-assembly number.
constexpr uint16_t WORD_PWA_FIRST = 8;
constexpr int PWA_WORDS = 2;
// An image file programs everything from here on, never the MAC address.
constexpr uint16_t WORD_IMAGE_FIRST = WORD_MAC_FIRST + MAC_WORDS;

// Word 0x0A: the controller's configuration read at power-up.
constexpr uint16_t WORD_CONFIG = 0x0A;
constexpr uint16_t CONFIG_WOL_ENABLED = 0x0020;
constexpr uint16_t CONFIG_BOOT_ROM_DISABLED = 0x0800;
// Word 0x31: the boot agent's menu options; a set bit switches one off.
constexpr uint16_t WORD_BOOT_AGENT = 0x31;
constexpr uint16_t AGENT_SETUP_MENU_OFF = 0x0001;
constexpr uint16_t AGENT_TITLE_MESSAGE_OFF = 0x0002;
constexpr uint16_t AGENT_PROTOCOL_SELECT_OFF = 0x0004;
constexpr uint16_t AGENT_BOOT_ORDER_OFF = 0x0008;
constexpr uint16_t AGENT_LEGACY_WAKEUP_OFF = 0x0010;
