// The address log against a power cut, on files in memory that keep apart
// what the disk holds: once the run has put the new log in place, which it
// does before the card gets the address, the disk holds the new log under
// its name, so that the next card never gets the same address.
#include <gtest/gtest.h>

#include <string>

#include "ops/address_log.h"
#include "ops/address_take.h"
#include "ops/op_result.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platforms/stubs/memory_files.h"

namespace {

std::string printed;

std::string file(const char* name) {
    size_t size = 0;
    const uint8_t* bytes = memory_files_get(name, &size);
    return bytes == nullptr ? std::string("<absent>") : std::string(reinterpret_cast<const char*>(bytes), size);
}

class AddressLogPowerCut : public ::testing::Test {
   protected:
    void SetUp() override {
        printed.clear();
        memory_files_reset(1999, 6, 15);
    }
    void TearDown() override { address_list_release(); }

    // A complete new log holding `text`, its name in `name`.
    static void write_new_log(const char* text, char (&name)[ADDRESS_LOG_TEMPORARY_CHARS]) {
        TextWriter log;
        ASSERT_EQ(address_log_create(log, name), FILE_OK);
        text_write(log, text);
        ASSERT_TRUE(text_commit_close_write(log));
    }

    void put(const char* name, const std::string& bytes) {
        ASSERT_TRUE(memory_files_put(name, bytes.data(), bytes.size()));
    }
};

TEST_F(AddressLogPowerCut, TheNewLogIsOnTheDiskOnceCommitted) {
    put("eelog.dat", "OLD\r\n");
    char name[ADDRESS_LOG_TEMPORARY_CHARS];
    write_new_log("NEW\n", name);
    ASSERT_TRUE(address_log_commit(name));
    memory_files_power_cut();
    EXPECT_EQ(file("eelog.dat"), "NEW\r\n");
    EXPECT_EQ(file(name), "<absent>");
    EXPECT_EQ(file(ADDRESS_LOG_BACKUP_NAME), "<absent>");
    EXPECT_EQ(memory_files_count(), 1);
}

// The list that is the log, as a bench advances it card by card.
TEST_F(AddressLogPowerCut, ALineTakenFromTheListStaysTakenAfterAPowerCut) {
    put("eelog.dat", "024858AA0001\t6/14/1999\r\n024858AA0002\r\n024858AA0003\r\n");
    ASSERT_EQ(address_list_start("EELOG.DAT"), FILE_OK);
    EXPECT_EQ(address_log_form(), ADDRESS_LOG_IN_PLACE);
    AddressTaken taken{};
    AddressChoice choice;
    ASSERT_EQ(address_write_log(1, "EELOG.DAT", taken, LocalDate{1999, 6, 15}, choice), OP_OK) << printed;
    ASSERT_TRUE(choice.found);
    EXPECT_STREQ(choice.mac_text, "024858AA0002");
    memory_files_power_cut();
    EXPECT_EQ(file("eelog.dat"), "024858AA0001\t6/14/1999\r\n024858AA0002\t6/15/1999\r\n024858AA0003\r\n");
    EXPECT_EQ(memory_files_count(), 1);
}

// Before the commit nothing of the new log is on the disk's folder: a power
// cut then leaves the old log, whose line no card has yet.
TEST_F(AddressLogPowerCut, AnUncommittedLogLeavesTheOldOne) {
    put("eelog.dat", "OLD\r\n");
    char name[ADDRESS_LOG_TEMPORARY_CHARS];
    write_new_log("NEW\n", name);
    memory_files_power_cut();
    EXPECT_EQ(file("eelog.dat"), "OLD\r\n");
    EXPECT_EQ(memory_files_count(), 1);
}

}  // namespace

// The platform's console and process, as far as the address log needs them.
void console_clear() {}
void console_write(const char* text, size_t length) { printed.append(text, length); }
void console_wait_key() {}
void console_key_status_pause() {}
uint32_t process_run_number() { return 0; }
