// What the VM test holds keston against. Without arguments: what keston must
// print on a machine without a supported adapter, the banner and then the No
// NIC message with no line end after it. With "ids": the vendor and device ID
// of the supported controller this build was made for, as "vvvv:dddd".
#include <stdio.h>
#include <string.h>

#include "app/run.h"
#include "nic/device_ids.h"

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "ids") == 0) {
        printf("%04x:%04x\n", SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID);
        return 0;
    }
    printf("\n%s - %s\n%s\n", VERSION_TAG, PROGRAM_TITLE, MAKER_NOTICE);
    printf("\n\nERROR: No NIC Found in System.");
    return 0;
}
