#include "driver/actions.h"

void perform_actions(const Options& options) {
    (void)options;  // the EEPROM operations join here as they are built
}
