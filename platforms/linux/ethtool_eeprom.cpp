#include "platforms/linux/ethtool_eeprom.h"

#include <errno.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/fmt.h"

static_assert(INTERFACE_NAME_CAPACITY == IFNAMSIZ, "an interface name is what the kernel takes");
static_assert(ETHTOOL_DRIVER_CAPACITY == sizeof(ethtool_drvinfo::driver), "the driver's name as GDRVINFO has it");

namespace {

constexpr uint32_t BYTES_PER_WORD = 2;
constexpr int BITS_PER_BYTE = 8;

// An EEPROM request: the header, its data right behind it (the header's
// flexible `data`), room for the longest.
alignas(ethtool_eeprom) uint8_t request_bytes[sizeof(ethtool_eeprom) + ETHTOOL_EEPROM_MAX_BYTES];

// A cleared request with its command and range.
ethtool_eeprom& new_request(uint32_t cmd, uint16_t first, uint16_t count) {
    memset(request_bytes, 0, sizeof request_bytes);
    ethtool_eeprom& head = *reinterpret_cast<ethtool_eeprom*>(request_bytes);
    head.cmd = cmd;
    head.offset = first * BYTES_PER_WORD;
    head.len = count * BYTES_PER_WORD;
    return head;
}

uint8_t* request_data() { return request_bytes + sizeof(ethtool_eeprom); }

// Any socket reaches the device ioctls; the one opened is kept for the run.
int kernel_call(const char* interface, void* data) {
    static int socket_fd = -1;
    if (socket_fd < 0) socket_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) socket_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return errno;
    ifreq ifr{};
    fmt_format(ifr.ifr_name, sizeof ifr.ifr_name, "%s", interface);
    ifr.ifr_data = static_cast<char*>(data);
    return ioctl(socket_fd, SIOCETHTOOL, &ifr) == 0 ? 0 : errno;
}

EthtoolCall call = kernel_call;

// Asks for `count` words from `first` and keeps the whole words of the answer.
int read_some(EthtoolEeprom& eeprom, uint16_t first, uint16_t* words, uint16_t count, uint16_t& got) {
    ethtool_eeprom& head = new_request(ETHTOOL_GEEPROM, first, count);
    const int error = call(eeprom.interface, &head);
    if (error != 0) return error;
    const uint32_t answered = head.len < count * BYTES_PER_WORD ? head.len : count * BYTES_PER_WORD;
    got = static_cast<uint16_t>(answered / BYTES_PER_WORD);
    if (got == 0) return EIO;
    const uint8_t* data = request_data();
    for (uint16_t k = 0; k < got; ++k) words[k] = static_cast<uint16_t>(data[2 * k] | data[2 * k + 1] << BITS_PER_BYTE);
    eeprom.magic = head.magic;
    eeprom.magic_known = true;
    return 0;
}

}  // namespace

void ethtool_set_call(EthtoolCall stand_in) { call = stand_in != nullptr ? stand_in : kernel_call; }

int ethtool_eeprom_open(const char* interface, EthtoolEeprom& eeprom) {
    eeprom = EthtoolEeprom{};
    fmt_format(eeprom.interface, sizeof eeprom.interface, "%s", interface);
    ethtool_drvinfo info{};
    info.cmd = ETHTOOL_GDRVINFO;
    const int error = call(eeprom.interface, &info);
    if (error != 0) return error;
    info.driver[sizeof info.driver - 1] = '\0';
    fmt_format(eeprom.driver, sizeof eeprom.driver, "%s", info.driver);
    eeprom.bytes = info.eedump_len;
    return 0;
}

int ethtool_eeprom_read(EthtoolEeprom& eeprom, uint16_t first, uint16_t* words, uint16_t count) {
    if (count * BYTES_PER_WORD > ETHTOOL_EEPROM_MAX_BYTES) return EINVAL;
    uint16_t done = 0;
    while (done < count) {
        uint16_t got = 0;
        const int error = read_some(eeprom, static_cast<uint16_t>(first + done), words + done,
                                    static_cast<uint16_t>(count - done), got);
        if (error != 0) return error;
        done = static_cast<uint16_t>(done + got);
    }
    return 0;
}

int ethtool_eeprom_write(EthtoolEeprom& eeprom, uint16_t first, const uint16_t* words, uint16_t count) {
    if (count == 0 || count * BYTES_PER_WORD > ETHTOOL_EEPROM_MAX_BYTES) return EINVAL;
    if (!eeprom.magic_known) {
        uint16_t word = 0;
        const int error = ethtool_eeprom_read(eeprom, first, &word, 1);
        if (error != 0) return error;
    }
    ethtool_eeprom& head = new_request(ETHTOOL_SEEPROM, first, count);
    head.magic = eeprom.magic;
    uint8_t* data = request_data();
    for (uint16_t k = 0; k < count; ++k) {
        data[2 * k] = static_cast<uint8_t>(words[k]);
        data[2 * k + 1] = static_cast<uint8_t>(words[k] >> BITS_PER_BYTE);
    }
    return call(eeprom.interface, &head);
}
