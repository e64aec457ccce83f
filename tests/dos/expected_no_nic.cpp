// Prints what KESTON.COM must write to its redirected standard output on a
// PC without a supported adapter (DOSBox, QEMU): the banner, then the No NIC
// message, with DOS's CR LF line ends and no line end after the message.
#include <stdio.h>

#include "app/run.h"

int main() {
    printf("\r\n%s - %s\r\n%s\r\n", VERSION_TAG, PROGRAM_TITLE, MAKER_NOTICE);
    printf("\r\n\r\nERROR: No NIC Found in System.");
    return 0;
}
